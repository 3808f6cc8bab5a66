#include "app/components/calendar/calendar_records.h"

#include <nlohmann/json.hpp>

#include "app/api/json_fields.h"
#include "app/api/record_json.h"

namespace hf {
namespace {

using namespace model_json;

const ui::Json& f(const ui::Json& map, const char* key) { return jsonField(map, key); }

}  // namespace

TeamCalendarMatch TeamCalendarMatch::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .competition = recordField<CompetitionBranding>(m, "competition"),
      .type = str(m, "type"),
      .phase = strOrNull(m, "phase"),
      .scheduledAt = str(m, "scheduledAt"),
      .finishedAt = strOrNull(m, "finishedAt"),
      .isLive = boolean(m, "isLive"),
      .tacticId = strOrNull(m, "tacticId"),
      .sourceTacticId = strOrNull(m, "sourceTacticId"),
      .matchTeams = listOf<ScheduleMatchTeam>(m, "matchTeams"),
      .isTelevised = booleanOrNull(m, "isTelevised"),
      .isRivalry = boolean(m, "isRivalry"),
      .isTieBreaker = booleanOrNull(m, "isTieBreaker"),
      .tacticLocksAt = strOrNull(m, "tacticLocksAt"),
  };
}

ui::Json TeamCalendarMatch::toJson() const {
  return {
      {"id", id},
      {"competition", recordOrNull(competition)},
      {"type", type},
      {"phase", orNull(phase)},
      {"scheduledAt", scheduledAt},
      {"finishedAt", orNull(finishedAt)},
      {"isLive", isLive},
      {"tacticId", orNull(tacticId)},
      {"sourceTacticId", orNull(sourceTacticId)},
      {"matchTeams", listJson(matchTeams)},
      {"isTelevised", orNull(isTelevised)},
      {"isRivalry", isRivalry},
      {"isTieBreaker", orNull(isTieBreaker)},
      {"tacticLocksAt", orNull(tacticLocksAt)},
  };
}

TeamCalendarSeason TeamCalendarSeason::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "id"), num(m, "number"), str(m, "startDate"), str(m, "endDate")};
}

ui::Json TeamCalendarSeason::toJson() const {
  return {{"id", id}, {"number", number}, {"startDate", startDate}, {"endDate", endDate}};
}

CalendarEventSource CalendarEventSource::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "type"), str(m, "entityId")};
}

ui::Json CalendarEventSource::toJson() const { return {{"type", type}, {"entityId", entityId}}; }

CustomCalendarEvent CustomCalendarEvent::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .title = str(m, "title"),
      .description = strOrNull(m, "description"),
      .icon = str(m, "icon"),
      .startsAt = str(m, "startsAt"),
      .endsAt = strOrNull(m, "endsAt"),
      .isAllDay = boolean(m, "isAllDay"),
      .recurrence = str(m, "recurrence"),
      .recurrenceEndsAt = strOrNull(m, "recurrenceEndsAt"),
  };
}

ui::Json CustomCalendarEvent::toJson() const {
  return {
      {"id", id},
      {"title", title},
      {"description", orNull(description)},
      {"icon", icon},
      {"startsAt", startsAt},
      {"endsAt", orNull(endsAt)},
      {"isAllDay", isAllDay},
      {"recurrence", recurrence},
      {"recurrenceEndsAt", orNull(recurrenceEndsAt)},
  };
}

TeamCalendarEvent TeamCalendarEvent::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .type = str(m, "type"),
      .at = str(m, "at"),
      .match = recordField<TeamCalendarMatch>(m, "match"),
      .competition = recordField<CompetitionBranding>(m, "competition"),
      .season = recordField<TeamCalendarSeason>(m, "season"),
      .perspectiveTeamId = strOrNull(m, "perspectiveTeamId"),
      .sources = jsonListOrNull(f(m, "sources"),
                                [](const ui::Json& v) { return CalendarEventSource::fromJson(v); }),
      .custom = recordField<CustomCalendarEvent>(m, "custom"),
  };
}

ui::Json TeamCalendarEvent::toJson() const {
  return {
      {"type", type},
      {"at", at},
      {"match", recordOrNull(match)},
      {"competition", recordOrNull(competition)},
      {"season", recordOrNull(season)},
      {"perspectiveTeamId", orNull(perspectiveTeamId)},
      {"sources", sources ? listJson(*sources) : ui::Json(nullptr)},
      {"custom", recordOrNull(custom)},
  };
}

ui::Json TeamCalendarDay::toJson() const { return {{"date", date}, {"events", listJson(events)}}; }

ui::Json TeamCalendarQuery::toJson() const {
  return {{"startDate", orNull(startDate)},
          {"endDate", orNull(endDate)},
          {"types", orNull(types)},
          {"matchTypes", orNull(matchTypes)}};
}

const TeamCalendarQuery& TeamCalendarQuery::empty() {
  static const TeamCalendarQuery query;
  return query;
}

}  // namespace hf
