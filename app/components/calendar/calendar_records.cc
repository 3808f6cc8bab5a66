#include "app/components/calendar/calendar_records.h"

#include <nlohmann/json.hpp>

#include "app/api/json_fields.h"

namespace hf {
namespace {

const ui::Json& f(const ui::Json& map, const char* key) { return jsonField(map, key); }
std::string str(const ui::Json& m, const char* key) { return jsonString(f(m, key)); }
std::optional<std::string> strOrNull(const ui::Json& m, const char* key) {
  return jsonStringOrNull(f(m, key));
}
double num(const ui::Json& m, const char* key) { return jsonNum(f(m, key)); }
bool flag(const ui::Json& m, const char* key) { return jsonBool(f(m, key)); }
std::optional<bool> flagOrNull(const ui::Json& m, const char* key) {
  const ui::Json& v = f(m, key);
  return v.is_boolean() ? std::optional<bool>(v.get<bool>()) : std::nullopt;
}
template <class T>
std::optional<T> recordOrNull(const ui::Json& m, const char* key) {
  return jsonObjectOrNull(f(m, key), [](const ui::Json& v) { return T::fromJson(v); });
}
template <class T>
std::vector<T> listOf(const ui::Json& m, const char* key) {
  return jsonList(f(m, key), [](const ui::Json& v) { return T::fromJson(v); });
}

template <class T>
ui::Json orNull(const std::optional<T>& value) {
  return value ? ui::Json(*value) : ui::Json(nullptr);
}
template <class T>
ui::Json recordJson(const std::optional<T>& record) {
  return record ? record->toJson() : ui::Json(nullptr);
}
template <class T>
ui::Json listJson(const std::vector<T>& items) {
  ui::Json out = ui::Json::array();
  for (const T& item : items) out.push_back(item.toJson());
  return out;
}

}  // namespace

TeamCalendarMatch TeamCalendarMatch::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .competition = recordOrNull<CompetitionBranding>(m, "competition"),
      .type = str(m, "type"),
      .phase = strOrNull(m, "phase"),
      .scheduledAt = str(m, "scheduledAt"),
      .finishedAt = strOrNull(m, "finishedAt"),
      .isLive = flag(m, "isLive"),
      .tacticId = strOrNull(m, "tacticId"),
      .sourceTacticId = strOrNull(m, "sourceTacticId"),
      .matchTeams = listOf<ScheduleMatchTeam>(m, "matchTeams"),
      .isTelevised = flagOrNull(m, "isTelevised"),
      .isRivalry = flag(m, "isRivalry"),
      .isTieBreaker = flagOrNull(m, "isTieBreaker"),
      .tacticLocksAt = strOrNull(m, "tacticLocksAt"),
  };
}

ui::Json TeamCalendarMatch::toJson() const {
  return {
      {"id", id},
      {"competition", recordJson(competition)},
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
      .isAllDay = flag(m, "isAllDay"),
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
      .match = recordOrNull<TeamCalendarMatch>(m, "match"),
      .competition = recordOrNull<CompetitionBranding>(m, "competition"),
      .season = recordOrNull<TeamCalendarSeason>(m, "season"),
      .perspectiveTeamId = strOrNull(m, "perspectiveTeamId"),
      .sources = jsonListOrNull(f(m, "sources"),
                                [](const ui::Json& v) { return CalendarEventSource::fromJson(v); }),
      .custom = recordOrNull<CustomCalendarEvent>(m, "custom"),
  };
}

ui::Json TeamCalendarEvent::toJson() const {
  return {
      {"type", type},
      {"at", at},
      {"match", recordJson(match)},
      {"competition", recordJson(competition)},
      {"season", recordJson(season)},
      {"perspectiveTeamId", orNull(perspectiveTeamId)},
      {"sources", sources ? listJson(*sources) : ui::Json(nullptr)},
      {"custom", recordJson(custom)},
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
