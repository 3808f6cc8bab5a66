#include "app/utils/display_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/i18n/formats.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

bool isRegionPart(std::string_view part) {
  return part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) &&
         std::isalpha(static_cast<unsigned char>(part[1])) && static_cast<unsigned char>(part[0]) < 128 &&
         static_cast<unsigned char>(part[1]) < 128;
}

// "en_US.UTF-8@euro" -> "en-US".
std::string posixLocaleTag(std::string_view value) {
  std::string tag(value.substr(0, value.find_first_of(".@")));
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

}  // namespace

std::string toString(HeightUnit unit) {
  switch (unit) {
    case HeightUnit::autoUnit: return "HeightUnit.auto";
    case HeightUnit::metric: return "HeightUnit.metric";
    case HeightUnit::imperial: return "HeightUnit.imperial";
  }
  return "HeightUnit.auto";
}

HeightUnit parseHeightUnit(const ui::Json& value) {
  if (!value.is_string()) return HeightUnit::autoUnit;
  const std::string& text = value.get_ref<const std::string&>();
  if (text == "metric") return HeightUnit::metric;
  if (text == "imperial") return HeightUnit::imperial;
  return HeightUnit::autoUnit;
}

std::optional<std::string> regionOfLocale(std::string_view localeTag) {
  if (localeTag.empty()) return std::nullopt;
  std::size_t pos = localeTag.find_first_of("-_");
  while (pos != std::string_view::npos) {
    const std::size_t next = localeTag.find_first_of("-_", pos + 1);
    const std::string_view part = localeTag.substr(pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1);
    if (isRegionPart(part)) return ui::toUpperCase(part);
    pos = next;
  }
  return std::nullopt;
}

std::optional<std::string> deviceRegion() {
  static const std::optional<std::string> region = []() -> std::optional<std::string> {
    std::vector<std::string> tags;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      if (const char* value = std::getenv(name); value && *value) tags.push_back(posixLocaleTag(value));
    }
    if (const char* languages = std::getenv("LANGUAGE"); languages && *languages) {
      std::string_view list(languages);
      while (!list.empty()) {
        const std::size_t colon = list.find(':');
        tags.push_back(posixLocaleTag(list.substr(0, colon)));
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
      }
    }
    for (const std::string& tag : tags) {
      if (auto found = regionOfLocale(tag)) return found;
    }
    return std::nullopt;
  }();
  return region;
}

HeightUnit resolveHeightUnit(HeightUnit unit, const std::optional<std::string>& locale,
                             bool useDeviceRegion) {
  if (unit != HeightUnit::autoUnit) return unit;
  std::optional<std::string> region;
  if (locale) {
    region = regionOfLocale(*locale);
  } else if (useDeviceRegion) {
    region = deviceRegion();
  }
  static const std::array<const char*, 12> kImperial = {"US", "PR", "GU", "VI", "AS", "MP",
                                                        "UM", "LR", "MM", "GB", "CA", "PH"};
  if (region && std::find(kImperial.begin(), kImperial.end(), *region) != kImperial.end()) {
    return HeightUnit::imperial;
  }
  return HeightUnit::metric;
}

HeightUnit heightUnitForLanguage(HeightUnit unit) {
  return resolveHeightUnit(unit, I18n::instance().localeTag(), false);
}

std::string formatMoney(double value) {
  const double rounded = std::floor(value + 0.5);
  const std::string sign = rounded < 0 ? "-" : "";
  std::string magnitude;
  if (std::isnan(rounded)) {
    magnitude = "NaN";
  } else if (std::isinf(rounded)) {
    magnitude = "Infinity";
  } else {
    magnitude = formatNumber(std::fabs(rounded), {.maximumFractionDigits = 0});
  }
  return sign + "$ " + magnitude;
}

std::string positionLabel(std::string_view code) {
  if (code == "PG") return translate("rive.pointGuardAbbreviation");
  if (code == "SG") return translate("rive.shootingGuardAbbreviation");
  if (code == "SF") return translate("rive.smallForwardAbbreviation");
  if (code == "PF") return translate("rive.powerForwardAbbreviation");
  if (code == "C") return translate("rive.centerAbbreviation");
  return std::string(code);
}

std::string trainingTypeLabel(std::string_view trainingType) {
  static const std::map<std::string, std::string, std::less<>> kKeys = {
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
  };
  auto it = kKeys.find(trainingType);
  return it == kKeys.end() ? std::string() : translate(it->second);
}

const std::map<std::string, std::string>& lightEmblemUris() {
  static const std::map<std::string, std::string> uris = [] {
    static const ui::RegExp kDirectory("/(leagues|competitions)/");
    std::map<std::string, std::string> map;
    for (const char* name : {"a", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x", "xi", "xii"}) {
      const std::string dark = std::string("assets/rn/images/leagues/division-") + name + ".png";
      map.emplace(dark, kDirectory.replaceFirst(dark, "/$1/light/"));
    }
    return map;
  }();
  return uris;
}

bool isKnownEmblem(std::string_view path) {
  for (const auto& [dark, light] : lightEmblemUris()) {
    if (path == dark || path == light) return true;
  }
  return false;
}

std::string emblemForTheme(std::string_view path, std::string_view theme) {
  if (theme != "light") return std::string(path);
  auto it = lightEmblemUris().find(std::string(path));
  return it == lightEmblemUris().end() ? std::string(path) : it->second;
}

}  // namespace hf
