#include "app/components/calendar/calendar_competition_theme.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/api/json_fields.h"
#include "app/api/models/trophy_next_match.h"
#include "app/components/match/team_identity.h"
#include "app/theme/color_helpers.h"

namespace hf {
namespace {

constexpr const char* kPlaceholderBanner = "assets/rn/images/placeholderBanner.png";
constexpr const char* kDefaultTint = "#FF9508";

std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  return text;
}

std::optional<std::string> brandingText(const CompetitionBranding* branding, std::string_view key) {
  if (!branding) return std::nullopt;
  return nonEmpty(jsonStringOrNull(jsonField(branding->json(), key)));
}

std::string hexText(const HfColorValue& color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", color.red8(), color.green8(), color.blue8());
  return text;
}

std::optional<std::string> accentColor(std::string_view kind, bool light) {
  if (kind == "Scrimmage" || kind == "Pickup") return light ? "#586474" : "#B5BEC9";
  const auto pair = competitionAccentPair(kind == "Championship" ? std::string_view("World") : kind);
  if (!pair) return std::nullopt;
  return hexText(light ? pair->second : pair->first);
}

}  // namespace

std::string competitionTintColor(std::string_view kind, const std::optional<std::string>& primaryTint,
                                 const std::optional<std::string>& accentTint, bool light) {
  if (auto tint = nonEmpty(primaryTint)) return *tint;
  if (auto tint = nonEmpty(accentTint)) return *tint;
  if (kind == "Continental") return light ? "#4D579B" : "#9EB4FF";
  if (kind == "AllStar") return light ? "#85507C" : "#E7B5DF";
  if (auto own = competitionKindColor(kind)) return *own;
  if (auto accent = accentColor(kind, light)) return *accent;
  return kDefaultTint;
}

CalendarCompetitionTheme calendarCompetitionTheme(const std::optional<std::string>& matchType,
                                                  const CompetitionBranding* branding) {
  const std::string type = matchType.value_or(std::string());
  if (type == "Scrimmage" || type == "Pickup") {
    const std::string tint = competitionTintColor(type);
    return {.color = tint, .accent = tint, .artwork = kPlaceholderBanner};
  }
  const std::string tint =
      competitionTintColor(type, brandingText(branding, "primaryTint"), brandingText(branding, "accentTint"));
  const auto background = brandingText(branding, "background");
  std::optional<std::string> artwork = background;
  if (!artwork) {
    const auto brandType = brandingText(branding, "type");
    artwork = matchBannerImage(brandingText(branding, "banner"), brandType ? brandType : matchType, background);
  }
  return {.color = tint,
          .accent = tint,
          .artwork = std::move(artwork),
          .logo = brandingText(branding, "logo"),
          .nameLogo = brandingText(branding, "nameLogo")};
}

}  // namespace hf
