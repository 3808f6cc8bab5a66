// What the calendar views show of an event: its display time and time text, its title, the
// spoken label of its match card, the two sides of its match seen from one team, the final
// score line, and the merge of a freshly read match into the event. Pure functions of their
// arguments and the local time zone; texts are translated in the current language (loop
// thread).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/components/calendar/calendar_records.h"

namespace hf {

// The moment an event is shown: `at`, except that a season end at 23:59:59 local time shows
// at 00:00 of the next local day (a local ISO text with milliseconds, no zone).
std::string displayTime(const TeamCalendarEvent& event);
// "All day" for an all-day personal event, else the local "HH:mm" of displayTime (empty
// when that is no date-time).
std::string timeLabel(const TeamCalendarEvent& event);
// The spoken label of a calendar match card: "shared.openTheMatch", ": ", the match's context
// labels (its competition's type, tie-breaker flag, type and phase), `suffix`, ", ", the home
// side's name, ", ", the away side's name. The home side is the first marked home, else the
// first; the away side the first other one; a missing side's name is empty.
std::string calendarMatchLabel(const TeamCalendarMatch& match, const std::string& suffix);
// A match event in which the calendar's own team (perspectiveTeamId) does not play; an event
// without a perspective team counts as neutral.
bool isNeutralMatchEvent(const TeamCalendarEvent& event);
// The title of tiles, cards, overviews and accessible labels.
std::string eventTitle(const TeamCalendarEvent& event);

struct MatchSides {
  std::optional<ScheduleMatchTeam> opponent;
  std::optional<ScheduleMatchTeam> perspective;
};
// The perspective side is the one of `perspectiveTeamId` when given (non-empty), else the
// first side whose isHome equals `perspectiveIsHome` when given; the opponent the first other
// side. Without a perspective side it falls back to the other side of the opponent.
MatchSides matchSides(const TeamCalendarMatch& match,
                      const std::optional<std::string>& perspectiveTeamId,
                      std::optional<bool> perspectiveIsHome = std::nullopt);

// "home - away" points of a finished match (finishedAt parses as a date); else nullopt.
std::optional<std::string> finalScoreText(const std::optional<TeamCalendarMatch>& match);

// What the calendar merges of a freshly read match. The match detail record of the match
// screens is not in the tree yet: this carries the fields the merge uses.
struct CalendarMatchDetail {
  struct Team {
    std::string id;
    std::optional<std::vector<double>> periodsScore;
  };
  std::string scheduledAt;
  std::optional<std::string> finishedAt;
  bool isLive = false;
  std::vector<Team> matchTeams;
  static CalendarMatchDetail fromJson(const ui::Json& value);
};

// The event with its match's timing and each side's score (the sum of the detail side's
// period scores; none when the detail side has no period list) taken from `details` (by match
// id); the event unchanged when it has no match or no detail is held for it.
TeamCalendarEvent withMatchDetail(const TeamCalendarEvent& event,
                                  const std::map<std::string, CalendarMatchDetail>& details);

}  // namespace hf
