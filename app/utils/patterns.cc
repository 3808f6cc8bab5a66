#include "app/utils/patterns.h"

#include <array>
#include <cstdlib>
#include <string>

#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int toInt(const std::optional<std::string>& group, int fallback) {
  return group ? std::atoi(group->c_str()) : fallback;
}

}  // namespace

const ui::RegExp& jsDateTimePattern() {
  static const ui::RegExp pattern(
      R"(^([+-]\d{6}|\d{4})(?:-(\d{2})(?:-(\d{2}))?)?(?:[Tt ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?)?([Zz]|[+-]\d{2}:?\d{2})?$)");
  return pattern;
}

const ui::RegExp& civilDatePattern() {
  static const ui::RegExp pattern(R"(^(\d{4})-(\d{2})-(\d{2})$)");
  return pattern;
}

const ui::RegExp& dateOnlyPattern() {
  static const ui::RegExp pattern(R"(^\d{4}-\d{2}-\d{2}$)");
  return pattern;
}

const ui::RegExp& displayNamePattern() {
  static const ui::RegExp pattern(R"(^[\p{L}\p{N}]([\p{L}\p{N}\p{M} '.-]*[\p{L}\p{N}\p{M}])?$)", "u");
  return pattern;
}

const ui::RegExp& teamInitialsPattern() {
  static const ui::RegExp pattern(R"(^[\p{L}\p{N}][\p{L}\p{N}\p{M}]*$)", "u");
  return pattern;
}

const ui::RegExp& romanGironePattern() {
  static const ui::RegExp pattern(R"((?:^|\s)([IVX]+)\.\d+(?=$|\s))", "i");
  return pattern;
}

const ui::RegExp& trailingSlashesPattern() {
  static const ui::RegExp pattern("/+$");
  return pattern;
}

bool isValidTeamInitials(std::string_view text) { return teamInitialsPattern().test(text); }

bool isValidDisplayName(std::string_view text) { return displayNamePattern().test(text); }

std::optional<int> leagueDivisionLevel(std::string_view leagueName) {
  const auto match = romanGironePattern().firstMatch(leagueName);
  if (!match) return std::nullopt;
  static const std::array<const char*, 12> kNumerals = {"I",   "II",  "III", "IV", "V",  "VI",
                                                        "VII", "VIII", "IX", "X",  "XI", "XII"};
  const std::string numeral = ui::toUpperCase(*match->group(1));
  for (std::size_t i = 0; i < kNumerals.size(); ++i) {
    if (numeral == kNumerals[i]) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

std::optional<std::int64_t> parseJsDate(std::string_view text) {
  const auto match = jsDateTimePattern().firstMatch(text);
  if (!match) return std::nullopt;
  const std::string yearText = *match->group(1);
  if (yearText == "-000000") return std::nullopt;
  const std::int64_t year = std::strtoll(yearText.c_str(), nullptr, 10);
  const int month = toInt(match->group(2), 1);
  const int day = toInt(match->group(3), 1);
  const bool hasTime = match->group(4).has_value();
  const int hour = toInt(match->group(4), 0);
  const int minute = toInt(match->group(5), 0);
  const int second = toInt(match->group(6), 0);
  std::string fraction = match->group(7).value_or("");
  fraction = (fraction + "000").substr(0, 3);
  const int millis = std::atoi(fraction.c_str());
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  if (hour > 24 || minute > 59 || second > 59) return std::nullopt;
  if (hour == 24 && (minute != 0 || second != 0 || millis != 0)) return std::nullopt;
  const std::optional<std::string> zone = match->group(8);
  std::int64_t offsetMinutes = 0;
  if (zone && *zone != "Z" && *zone != "z") {
    std::string digits;
    for (char c : zone->substr(1)) {
      if (c != ':') digits += c;
    }
    const int hours = std::atoi(digits.substr(0, 2).c_str());
    const int minutes = std::atoi(digits.substr(2, 2).c_str());
    if (hours > 23 || minutes > 59) return std::nullopt;
    offsetMinutes = ((*zone)[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
  }
  std::int64_t result;
  const std::int64_t timeOfDay = ((hour * 60 + minute) * 60 + second) * 1000LL + millis;
  if (hasTime && !zone) {
    if (year < -271821 || year > 275760) return std::nullopt;
    result = ui::DateTime::local(static_cast<int>(year), month, day, hour, minute, second, millis)
                 .millisecondsSinceEpoch();
  } else {
    result = daysFromCivil(year, month, day) * 86400000LL + timeOfDay - offsetMinutes * 60000LL;
  }
  constexpr std::int64_t kLimit = 8640000000000000LL;
  if (result < -kLimit || result > kLimit) return std::nullopt;
  return result;
}

}  // namespace hf
