// The table of calendar event kinds ("ClubMatch", "Training", "SeasonEnded" ...) with their
// texts, icon glyphs, artwork and game-manual explanations, and the kind groups the calendar
// uses. Pure functions; texts are translated in the current language (loop thread).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hf {

struct CalendarEventManual {
  std::string manualSection;
  std::string messageKey;
  std::string titleKey;
};

struct CalendarEventMeta {
  std::string labelKey;
  std::string descriptionKey;
  char32_t icon = 0;  // Ionicons code point
  std::string iconName;
  std::optional<CalendarEventManual> manual;
};

// The kind's row of the table; nullopt for a kind the table does not know.
const CalendarEventMeta* calendarEventMeta(std::string_view kind);

// The translated name of the kind, or the kind text itself without meta.
std::string calendarEventLabel(std::string_view kind);
// "Regular season", "Playoffs", "Playouts", "Finals" for the four league stage kinds.
std::optional<std::string> leagueStageLabel(std::string_view kind);
// "League", "Best" or "Madness" for the three trade deadline kinds.
std::optional<std::string> tradeDeadlineCompetitionType(std::string_view kind);
bool isMatchKind(std::string_view kind);
bool isLeagueStageKind(std::string_view kind);

// The artwork of a kind ("RestDay" names the artwork of an empty day) and of a personal
// event's icon; nullopt when there is none.
std::optional<std::string> calendarEventIconAsset(std::string_view kind);
std::optional<std::string> customEventIconAsset(const std::optional<std::string>& icon);

// The label of the button that opens the kind's explanation; nullopt without one.
std::optional<std::string> calendarEventInfoLabel(std::string_view kind);

}  // namespace hf
