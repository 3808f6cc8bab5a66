#include "app/state/calendar_follow.h"

#include "app/api/read_post.h"
#include "app/api/record_json.h"

namespace hf {

using ui::Json;

Json calendarFollowBody(const std::string& type, const std::string& entityId,
                        const std::optional<std::string>& teamId) {
  Json body{{"type", type}, {"entityId", entityId}};
  if (teamId && !teamId->empty() && type != "Match") body["teamId"] = *teamId;
  return body;
}

namespace calendar_follow {

CalendarSubscription CalendarSubscription::fromJson(const Json& v) {
  CalendarSubscription s;
  s.type = jsonString(jsonField(v, "type"));
  s.entityId = jsonString(jsonField(v, "entityId"));
  s.name = jsonString(jsonField(v, "name"));
  s.teamId = jsonStringOrNull(jsonField(v, "teamId"));
  s.isNational = model_json::boolOrNull(jsonField(v, "isNational"));
  return s;
}

Json CalendarSubscription::toJson() const {
  return Json{{"type", type},
              {"entityId", entityId},
              {"name", name},
              {"teamId", teamId ? Json(*teamId) : Json()},
              {"isNational", isNational ? Json(*isNational) : Json()}};
}

bool CalendarSubscription::appliesToTeam(const std::string& team) const {
  if (type == "Match") return true;
  return !teamId || *teamId == team;
}

}  // namespace calendar_follow

namespace {
using calendar_follow::CalendarSubscription;

std::vector<CalendarSubscription> readSubscriptions(const Json& answer) {
  return jsonList(jsonField(answer, "subscriptions"),
                  [](const Json& item) { return CalendarSubscription::fromJson(item); });
}

ui::Future<void> postFollow(std::string path, Json body) {
  ui::Future<void> posted = apiPost<void>(std::move(path), std::move(body));
  co_await posted;
  invalidateReads({"/calendar/"});
}
}  // namespace

ui::Future<std::vector<CalendarSubscription>> CalendarFollowApi::getCalendarSubscriptions() const {
  return readPost<std::vector<CalendarSubscription>>("/calendar/GetSubscriptions", nullptr,
                                                     &readSubscriptions);
}

ui::Future<void> CalendarFollowApi::createCalendarSubscription(std::string type, std::string entityId,
                                                         std::optional<std::string> teamId) const {
  return postFollow("/calendar/CreateSubscription", calendarFollowBody(type, entityId, teamId));
}

ui::Future<void> CalendarFollowApi::deleteCalendarSubscription(std::string type, std::string entityId,
                                                         std::optional<std::string> teamId) const {
  return postFollow("/calendar/DeleteSubscription", calendarFollowBody(type, entityId, teamId));
}

}  // namespace hf
