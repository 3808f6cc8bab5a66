#include "app/api/models/calendar_api.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "app/api/errors.h"
#include "app/api/models/model_json_private.h"
#include "app/api/models/team_api.h"
#include "app/api/read_post.h"
#include "app/components/calendar/calendar_event_text.h"
#include "app/i18n/i18n.h"
#include "app/utils/js_date.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

using namespace model_json;

namespace {

constexpr const char* kPersonalCalendar = "/calendar/GetCalendar";

CompetitionCalendarSource& competitionCalendarSource() {
  static CompetitionCalendarSource source;
  return source;
}

std::string firstTen(const std::string& text) { return text.substr(0, std::min<std::size_t>(10, text.size())); }

bool isDigits(const std::string& text, std::size_t from, std::size_t count) {
  if (text.size() < from + count) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// "yyyy-MM-dd" and nothing else.
bool isDateOnly(const std::string& text) {
  return text.size() == 10 && isDigits(text, 0, 4) && text[4] == '-' && isDigits(text, 5, 2) &&
         text[7] == '-' && isDigits(text, 8, 2);
}

// "HH:mm:ss" with an optional fraction of digits.
bool isLegacyTime(const std::string& text) {
  if (text.size() < 8 || !isDigits(text, 0, 2) || text[2] != ':' || !isDigits(text, 3, 2) ||
      text[5] != ':' || !isDigits(text, 6, 2)) {
    return false;
  }
  if (text.size() == 8) return true;
  return text[8] == '.' && text.size() > 9 && isDigits(text, 9, text.size() - 9);
}

// The local wall-clock time `days` local days later (a day past the month's end carries over).
ui::DateTime addLocalDays(const ui::DateTime& value, int days) {
  const ui::DateTime local = value.toLocal();
  return ui::DateTime::local(local.year(), local.month(), local.day() + days, local.hour(),
                             local.minute(), local.second(), local.millisecond(),
                             local.microsecond());
}

std::string todayIsoDate() { return toIsoDate(ui::DateTime::now()).value_or(""); }

std::string teamCalendarEnd(const std::string& start) {
  const std::string probe = isDateOnly(start) ? start + "T12:00:00" : start;
  const auto parsed = ui::DateTime::tryParse(probe);
  if (!parsed) {
    throw InvalidCalendarDateError(
        translate("other.invalidCalendarDateStart", ui::Json{{"start", start}}));
  }
  return toIsoDate(addLocalDays(*parsed, 6)).value_or("");
}

std::string personalCalendarEnd(const std::string& start) {
  const auto parsed = ui::DateTime::tryParse(firstTen(start) + "T12:00:00");
  if (!parsed) return start;
  return toIsoDate(addLocalDays(*parsed, 6)).value_or(start);
}

int compareByInstant(const std::string& a, const std::string& b) {
  const auto left = parseJsDateString(a);
  const auto right = parseJsDateString(b);
  if (left && right) {
    const auto l = left->microsecondsSinceEpoch();
    const auto r = right->microsecondsSinceEpoch();
    return l < r ? -1 : (l > r ? 1 : 0);
  }
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

bool isAllDayCustom(const TeamCalendarEvent& event) {
  return event.custom && event.custom->isAllDay;
}

std::string dayKeyOf(const TeamCalendarEvent& event) {
  if (isAllDayCustom(event)) return firstTen(event.at);
  const std::string shown = displayTime(event);
  if (auto date = toIsoDate(std::string_view(shown))) return *date;
  return firstTen(shown);
}

std::vector<TeamCalendarDay> groupByDay(std::vector<TeamCalendarEvent> events) {
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
    return compareByInstant(a.at, b.at) < 0;
  });
  std::map<std::string, std::vector<TeamCalendarEvent>> byKey;  // keys in text order
  for (TeamCalendarEvent& event : events) {
    std::string key = dayKeyOf(event);
    byKey[std::move(key)].push_back(std::move(event));
  }
  std::vector<TeamCalendarDay> days;
  for (auto& [key, list] : byKey) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      const int rankA = isAllDayCustom(a) ? 0 : 1;
      const int rankB = isAllDayCustom(b) ? 0 : 1;
      if (rankA != rankB) return rankA < rankB;
      return compareByInstant(a.at, b.at) < 0;
    });
    days.push_back({key, std::move(list)});
  }
  return days;
}

std::string legacyEventType(const ui::Json& event) {
  const std::string kind = str(event, "calendarEvent");
  if (kind == "Match") {
    const std::string matchType = str(event, "matchType");
    return matchType == "World" || matchType == "Continental" ? "NationalTeamMatch" : "ClubMatch";
  }
  if (kind == "NationalTeamUpdate") return "NationalTeamRankings";
  if (kind == "Offseason") return "SeasonEnded";
  return kind;
}

ui::Json objectOrNull(const ui::Json& value) { return value.is_object() ? value : ui::Json(nullptr); }

bool isMissingPermission(const ApiError& error) { return error.code == "MissingPermission"; }

bool isLegacyRequestError(const ApiError& error) {
  return error.status == 400 && error.code == "BadRequest" &&
         error.description == "Malformed request.";
}

ui::Json calendarParams(const std::string& teamId, const std::string& start,
                        const std::string& end, const std::vector<std::string>& types) {
  return {{"teamId", teamId},
          {"startDate", calendarDateParam(start)},
          {"endDate", calendarDateParam(end, true)},
          {"types", types},
          {"matchTypes", ui::Json::array()}};
}

ui::Future<std::vector<TeamCalendarDay>> fromCompetitions(std::string teamId, std::string start,
                                                          std::string end,
                                                          std::optional<std::vector<std::string>> types,
                                                          std::exception_ptr refusal) {
  const CompetitionCalendarSource source = competitionCalendarSource();
  if (!source) std::rethrow_exception(refusal);
  ui::Future<std::vector<TeamCalendarDay>> built = source(teamId, start, end);
  const std::vector<TeamCalendarDay> days = co_await built;
  co_return filterCalendarDays(days, types);
}

}  // namespace

void setCompetitionCalendarSource(CompetitionCalendarSource source) {
  competitionCalendarSource() = std::move(source);
}

std::vector<TeamCalendarDay> teamCalendarDaysFromResponse(const ui::Json& response,
                                                          const std::string& teamId) {
  const ui::Json& items = jsonField(jsonMap(response), "events");
  std::vector<TeamCalendarEvent> events = jsonList(items, [&](const ui::Json& item) {
    ui::Json copy = jsonMap(item);
    copy["match"] = objectOrNull(jsonField(copy, "match"));
    copy["perspectiveTeamId"] = teamId;
    if (jsonField(copy, "sources").is_null()) copy["sources"] = ui::Json::array();
    return TeamCalendarEvent::fromJson(copy);
  });
  return groupByDay(std::move(events));
}

std::vector<TeamCalendarDay> legacyCalendarDays(const ui::Json& response,
                                                const std::string& teamId) {
  return jsonList(response, [&](const ui::Json& dayValue) {
    const ui::Json& day = jsonMap(dayValue);
    const std::string date = str(day, "date");
    TeamCalendarDay out{date, {}};
    out.events = jsonList(jsonField(day, "events"), [&](const ui::Json& eventValue) {
      const ui::Json& event = jsonMap(eventValue);
      const ui::Json& time = jsonField(event, "time");
      const std::string clock =
          time.is_string() && isLegacyTime(time.get<std::string>()) ? time.get<std::string>()
                                                                    : "00:00:00";
      return TeamCalendarEvent::fromJson(ui::Json{
          {"type", legacyEventType(event)},
          {"at", date + "T" + clock + "Z"},
          {"match", objectOrNull(jsonField(event, "match"))},
          {"competition", objectOrNull(jsonField(event, "competition"))},
          {"season", nullptr},
          {"perspectiveTeamId", teamId},
          {"sources", ui::Json::array()},
          {"custom", nullptr},
      });
    });
    return out;
  });
}

std::vector<TeamCalendarDay> filterCalendarDays(
    const std::vector<TeamCalendarDay>& days, const std::optional<std::vector<std::string>>& types) {
  if (!types || types->empty()) return days;
  std::vector<TeamCalendarDay> kept;
  for (const TeamCalendarDay& day : days) {
    TeamCalendarDay filtered{day.date, {}};
    for (const TeamCalendarEvent& event : day.events) {
      if (std::find(types->begin(), types->end(), event.type) != types->end()) {
        filtered.events.push_back(event);
      }
    }
    if (!filtered.events.empty()) kept.push_back(std::move(filtered));
  }
  return kept;
}

ui::Future<std::vector<TeamCalendarDay>> TeamApi::getTeamCalendar(
    std::string teamId, std::optional<TeamCalendarQuery> query) const {
  const TeamCalendarQuery q = query.value_or(TeamCalendarQuery{});
  const std::string start = q.startDate.value_or(todayIsoDate());
  const std::string end = q.endDate ? *q.endDate : teamCalendarEnd(start);
  const std::vector<std::string> types = q.types.value_or(std::vector<std::string>{});
  std::exception_ptr refusal;
  bool legacy = false;
  {
    ui::Future<ui::Json> read = readPost<ui::Json>(
        "/team/GetCalendar", calendarParams(teamId, start, end, types), nullptr);
    try {
      const ui::Json raw = co_await read;
      co_return teamCalendarDaysFromResponse(raw, teamId);
    } catch (const ApiError& error) {
      if (isMissingPermission(error)) {
        refusal = std::current_exception();
      } else if (isLegacyRequestError(error)) {
        legacy = true;
      } else {
        throw;
      }
    }
  }
  if (legacy) {
    ui::Future<ui::Json> read = readPost<ui::Json>(
        "/team/GetCalendar",
        ui::Json{{"id", teamId},
                 {"teamId", teamId},
                 {"startDate", firstTen(start)},
                 {"endDate", firstTen(end)}},
        nullptr);
    try {
      const ui::Json raw = co_await read;
      co_return filterCalendarDays(legacyCalendarDays(raw, teamId), q.types);
    } catch (const ApiError& error) {
      if (!isMissingPermission(error)) throw;
      refusal = std::current_exception();
    }
  }
  ui::Future<std::vector<TeamCalendarDay>> fallback =
      fromCompetitions(teamId, start, end, q.types, refusal);
  co_return co_await fallback;
}

namespace {
PersonalCalendar readPersonalCalendar(const ui::Json& raw, const std::string& teamId,
                                      const std::string& start, const std::string& end) {
  PersonalCalendar calendar;
  const std::string from = firstTen(start);
  const std::string to = firstTen(end);
  for (TeamCalendarDay& day : teamCalendarDaysFromResponse(raw, teamId)) {
    if (day.date < from || day.date > to) continue;
    calendar.days.push_back(std::move(day));
  }
  calendar.truncatedSources =
      listOf<TruncatedCalendarSource>(jsonMap(raw), "truncatedSources");
  return calendar;
}
}  // namespace

ui::Future<PersonalCalendar> CalendarApi::getCalendar(
    std::string teamId, std::optional<PersonalCalendarQuery> query) const {
  const PersonalCalendarQuery q = query.value_or(PersonalCalendarQuery{});
  const std::string start = q.startDate.value_or(todayIsoDate());
  const std::string end = q.endDate ? *q.endDate : personalCalendarEnd(start);
  ui::Future<ui::Json> read = readPost<ui::Json>(
      kPersonalCalendar, calendarParams(teamId, start, end, {}), nullptr);
  const ui::Json raw = co_await read;
  co_return readPersonalCalendar(raw, teamId, start, end);
}

ui::Future<CustomCalendarEvent> CalendarApi::createCustomEvent(
    CustomCalendarEventInput input) const {
  ui::Future<CustomCalendarEvent> post =
      apiPost<CustomCalendarEvent>(std::string("/calendar/CreateCustomEvent"), input.toJson(),
                                   {.decode = &CustomCalendarEvent::fromJson});
  CustomCalendarEvent created = co_await post;
  invalidateReads({kPersonalCalendar});
  co_return created;
}

ui::Future<CustomCalendarEvent> CalendarApi::updateCustomEvent(
    std::string eventId, CustomCalendarEventInput input) const {
  ui::Json body{{"eventId", eventId}};
  const ui::Json entries = input.toJson();
  for (const auto& [key, value] : entries.items()) body[key] = value;
  ui::Future<CustomCalendarEvent> post =
      apiPost<CustomCalendarEvent>(std::string("/calendar/UpdateCustomEvent"), std::move(body),
                                   {.decode = &CustomCalendarEvent::fromJson});
  CustomCalendarEvent updated = co_await post;
  invalidateReads({kPersonalCalendar});
  co_return updated;
}

ui::Future<void> CalendarApi::deleteCustomEvent(std::string eventId) const {
  ui::Future<void> post =
      apiPost<void>(std::string("/calendar/DeleteCustomEvent"), ui::Json{{"eventId", eventId}});
  co_await post;
  invalidateReads({kPersonalCalendar});
}

}  // namespace hf
