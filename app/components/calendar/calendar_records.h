// A team's calendar as the game API sends it and every calendar view reads it: days, events,
// fixtures with their sides, seasons, followed sources and the manager's personal events.
// Lenient readers (any JSON value; a missing or mistyped key takes its default); writers give
// the same keys in order, absent values as null. Immutable values; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/api/models/team_records.h"
#include "app/api/models/trophy_next_match.h"
#include "toolkit/foundation/json.h"

namespace hf {

// The sides of a fixture are ScheduleMatchTeam records, shared with the team schedule of the
// headquarters (team_records.h); an undecided side has an empty teamId.

struct TeamCalendarMatch {
  std::string id;
  std::optional<CompetitionBranding> competition;
  std::string type;  // "League", "PrivateLeague", "Cup", "Scrimmage", "Pickup" ...
  std::optional<std::string> phase;
  std::string scheduledAt;
  std::optional<std::string> finishedAt;  // present once the match is over
  bool isLive = false;
  std::optional<std::string> tacticId;
  std::optional<std::string> sourceTacticId;
  std::vector<ScheduleMatchTeam> matchTeams;
  std::optional<bool> isTelevised;
  bool isRivalry = false;
  std::optional<bool> isTieBreaker;
  std::optional<std::string> tacticLocksAt;
  static TeamCalendarMatch fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TeamCalendarSeason {
  std::string id;
  double number = 0;
  std::string startDate;
  std::string endDate;
  static TeamCalendarSeason fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// A followed calendar that contributed an event ("Team" or a competition kind).
struct CalendarEventSource {
  std::string type;
  std::string entityId;
  static CalendarEventSource fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// A personal event of the manager.
struct CustomCalendarEvent {
  std::string id;
  std::string title;
  std::optional<std::string> description;
  std::string icon;  // "Calendar", "Basketball", "Trophy", "Training", "Economy", ...
  std::string startsAt;
  std::optional<std::string> endsAt;
  bool isAllDay = false;
  std::string recurrence;
  std::optional<std::string> recurrenceEndsAt;
  static CustomCalendarEvent fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TeamCalendarEvent {
  std::string type;  // a kind of calendarEventMeta, or any text the server sends
  std::string at;    // date-time; for an all-day personal event only the date counts
  std::optional<TeamCalendarMatch> match;
  std::optional<CompetitionBranding> competition;
  std::optional<TeamCalendarSeason> season;
  std::optional<std::string> perspectiveTeamId;  // the team the calendar was read for
  std::optional<std::vector<CalendarEventSource>> sources;
  std::optional<CustomCalendarEvent> custom;
  static TeamCalendarEvent fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One calendar date and its events in display order (grouped by the calendar read).
struct TeamCalendarDay {
  std::string date;  // "yyyy-MM-dd"
  std::vector<TeamCalendarEvent> events;
  ui::Json toJson() const;
};

// The options of a calendar read; all optional.
struct TeamCalendarQuery {
  std::optional<std::string> startDate;
  std::optional<std::string> endDate;
  std::optional<std::vector<std::string>> types;
  std::optional<std::vector<std::string>> matchTypes;
  ui::Json toJson() const;
  static const TeamCalendarQuery& empty();
};

}  // namespace hf
