#include "app/api/headlines/headline_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/i18n/i18n.h"
#include "app/i18n/locale_decimal.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

constexpr std::array<std::pair<const char*, const char*>, 21> kTraits = {{
    {"Agreeable", "team.agreeableness"},   {"Aggressive", "team.aggressiveness"},
    {"Driving", "shared.driving"},         {"Experience", "shared.experience"},
    {"FreeThrow", "shared.freeThrow"},     {"GameShape", "team.gameShape"},
    {"Handling", "shared.handling"},       {"InsideDefense", "team.insideDefense"},
    {"InsideShot", "shared.insideShot"},   {"JumpRange", "shared.jumpRange"},
    {"JumpShot", "shared.jumpShot"},       {"OutsideDefense", "team.outsideDefense"},
    {"Passing", "shared.passing"},         {"Physical", "team.physical"},
    {"Potential", "team.potential"},       {"Practice", "team.practice"},
    {"Rebound", "shared.rebounding"},      {"ShotBlock", "team.shotBlocking"},
    {"Stamina", "shared.stamina"},         {"Strength", "team.strength"},
    {"Leadership", "team.leadership"},
}};

constexpr std::array<std::pair<const char*, const char*>, 14> kRegimens = {{
    {"GameShape", "team.gameShape"},
    {"Pressure", "team.outsideDefense"},
    {"ShotBlocking", "team.shotBlocking"},
    {"InsideDefense", "team.insideDefense"},
    {"FreeThrows", "team.freeThrows"},
    {"Stamina", "shared.stamina"},
    {"Rebounding", "shared.rebounding"},
    {"IntroductoryPractice", "other.firstPracticeTitle"},
    {"InsideScoring", "team.insideScoring"},
    {"OneOnOne", "team.oneOnOne"},
    {"OutsideShooting", "team.outsideShooting"},
    {"JumpShot", "shared.jumpShot"},
    {"BallHandling", "team.ballHandling"},
    {"Passing", "shared.passing"},
}};

constexpr std::array<const char*, 20> kLevels = {
    "team.atrocious",  "team.pitiful",    "team.awful",      "team.inept",     "team.mediocre",
    "team.average",    "team.respectable", "team.strong",    "team.proficient", "team.prominent",
    "team.prolific",   "team.sensational", "team.tremendous", "team.wondrous",  "team.marvelous",
    "team.prodigious", "team.stupendous",  "team.phenomenal", "team.colossal",  "team.legendary"};

template <std::size_t N>
const char* lookup(const std::array<std::pair<const char*, const char*>, N>& table, std::string_view code) {
  for (const auto& [from, to] : table) {
    if (code == from) return to;
  }
  return nullptr;
}

// Digits of `base` with arbitrary length, to the nearest double (infinity beyond the range).
double radixValue(std::string_view digits, int base) {
  double value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0 || digit >= base) return std::numeric_limits<double>::quiet_NaN();
    value = value * base + digit;
  }
  return value;
}

}  // namespace

double parseJsNumber(const std::optional<std::string>& text) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (!text) return kNaN;
  const std::string trimmed = ui::trim(*text);
  if (trimmed.empty()) return 0;
  if (trimmed == "Infinity" || trimmed == "+Infinity") return std::numeric_limits<double>::infinity();
  if (trimmed == "-Infinity") return -std::numeric_limits<double>::infinity();
  static const ui::RegExp decimal(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
  static const ui::RegExp radix(R"(^0([xXoObB])([0-9a-fA-F]+)$)");
  if (decimal.test(trimmed)) return std::strtod(trimmed.c_str(), nullptr);
  if (const auto match = radix.firstMatch(trimmed)) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(match->group(1)->front())));
    return radixValue(*match->group(2), letter == 'x' ? 16 : letter == 'o' ? 8 : 2);
  }
  return kNaN;
}

std::string priceText(const std::optional<std::string>& text) { return formatCurrency(parseJsNumber(text)); }

double roundHalfUp(double value) {
  if (!std::isfinite(value)) return value;
  const double floor = std::floor(value);
  return value - floor >= 0.5 ? floor + 1 : floor;
}

std::string formatCurrency(double value) {
  const double rounded = roundHalfUp(value);
  const std::string sign = rounded < 0 ? "-" : "";
  const double magnitude = std::fabs(rounded) + 0.0;  // no negative zero
  std::string digits;
  if (std::isnan(magnitude)) {
    digits = "NaN";
  } else if (std::isinf(magnitude)) {
    digits = "Infinity";
  } else {
    digits = formatLocaleDecimal(magnitude, std::nullopt, 0);
  }
  return sign + "$ " + digits;
}

std::string romanNumeralText(std::int64_t value) {
  static const std::pair<std::int64_t, const char*> kRows[] = {
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},   {4, "IV"},  {1, "I"}};
  std::string out;
  for (const auto& [row, letters] : kRows) {
    while (value >= row) {
      out += letters;
      value -= row;
    }
  }
  return out;
}

std::optional<std::int64_t> parseDigits(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  if (!std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  errno = 0;
  const unsigned long long value = std::strtoull(text->c_str(), nullptr, 10);
  if (errno == ERANGE || value > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(value);
}

std::string localeLowerCase(std::string_view text, const std::optional<std::string>& locale) {
  std::string tag = locale ? *locale : I18n::instance().localeTag();
  tag = tag.substr(0, tag.find_first_of("-_"));
  const std::string language = ui::toLowerCase(tag);
  if (language != "tr" && language != "az") return ui::toLowerCase(text);
  std::string mapped;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 3, "I\xcc\x87") == 0) {  // I + U+0307
      mapped += "i";
      i += 3;
    } else if (text.compare(i, 2, "\xc4\xb0") == 0) {  // U+0130
      mapped += "i";
      i += 2;
    } else if (text[i] == 'I') {
      mapped += "\xc4\xb1";  // U+0131
      i += 1;
    } else {
      mapped += text[i++];
    }
  }
  return ui::toLowerCase(mapped);
}

std::string levelText(double value) {
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<std::int64_t>(value));
  }
  return ui::Json(value).dump();
}

std::string skillLevelName(double level) {
  const double nearest = std::isnan(level) ? 1 : std::floor(level + 0.5);
  const int index = static_cast<int>(std::clamp(nearest, 1.0, 20.0));
  const std::string word = localeLowerCase(translate(kLevels[static_cast<std::size_t>(index - 1)]));
  return level > 20 ? word + " (" + levelText(level) + ")" : word;
}

std::string traitLabel(std::string_view code) {
  const char* key = lookup(kTraits, code);
  return key ? translate(key) : "";
}

bool isKnownTrait(std::string_view code) { return lookup(kTraits, code) != nullptr; }

std::optional<std::string> regimenLabel(std::string_view code) {
  const char* key = lookup(kRegimens, code);
  if (!key) return std::nullopt;
  return translate(key);
}

std::string competitionLabel(std::string_view trophyType) {
  const char* key = "shared.headlineCompetitionOther";
  if (trophyType == "CupTrophy") key = "shared.headlineCompetitionCup";
  if (trophyType == "LeagueChampion" || trophyType == "LeagueRunnerUp") key = "shared.headlineCompetitionLeague";
  if (trophyType == "BestTrophy") key = "shared.headlineCompetitionBest";
  if (trophyType == "MadnessTrophy" || trophyType == "MadnessRunnerUp") key = "shared.headlineCompetitionMadness";
  if (trophyType == "ContinentalChampion") key = "shared.headlineCompetitionContinental";
  if (trophyType == "WorldChampion") key = "shared.headlineCompetitionWorld";
  return translate(key);
}

std::int64_t trophyPlace(std::string_view trophyType, std::optional<std::int64_t> place) {
  if (place) return *place;
  return trophyType == "LeagueRunnerUp" || trophyType == "MadnessRunnerUp" ? 2 : 1;
}

}  // namespace hf
