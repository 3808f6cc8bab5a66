// The competition look of a calendar entry (tile tint, artwork and logos) and the tint colour
// of a competition kind. Pure; loop thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hf {

class CompetitionBranding;

struct CalendarCompetitionTheme {
  std::string color;   // "#RRGGBB"
  std::string accent;  // the same colour
  std::optional<std::string> artwork;
  std::optional<std::string> logo;
  std::optional<std::string> nameLogo;
  bool operator==(const CalendarCompetitionTheme&) const = default;
};

// The first non-empty of the primary tint, the accent tint, the kind's own colour, the kind's
// calendar accent (dark or light surface) and the default orange "#FF9508".
std::string competitionTintColor(std::string_view kind, const std::optional<std::string>& primaryTint = std::nullopt,
                                 const std::optional<std::string>& accentTint = std::nullopt, bool light = false);

// The look of a match or competition entry of `matchType` with the competition's branding
// (may be null). Friendly types ("Scrimmage", "Pickup") take the grey tint and the placeholder
// banner and no logos; others take the branding's tints, logos and background, else the
// default banner of their kind.
CalendarCompetitionTheme calendarCompetitionTheme(const std::optional<std::string>& matchType,
                                                  const CompetitionBranding* branding);

}  // namespace hf
