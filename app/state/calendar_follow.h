// Following teams, matches and competitions in the personal calendar: the body that names a
// follow and the three calendar endpoints (list, create, delete). A follow of a match is
// never tied to a team. Endpoint objects are stateless. Loop thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

// {"type", "entityId"}, plus "teamId" when it is given, not empty and the type is not
// "Match".
ui::Json calendarFollowBody(const std::string& type, const std::string& entityId,
                            const std::optional<std::string>& teamId);

namespace calendar_follow {
// One followed entity of "/calendar/GetSubscriptions" (a minimal reader of the follow list).
struct CalendarSubscription {
  std::string type;
  std::string entityId;
  std::string name;  // the item's "name"
  std::optional<std::string> teamId;
  std::optional<bool> isNational;

  static CalendarSubscription fromJson(const ui::Json& value);
  ui::Json toJson() const;
  // A match follow applies to every team; another applies to its team, or to all without one.
  bool appliesToTeam(const std::string& teamId) const;
  bool operator==(const CalendarSubscription&) const = default;
};
}  // namespace calendar_follow

class CalendarFollowApi {
 public:
  // The cached read of "/calendar/GetSubscriptions" (no parameters): its "subscriptions".
  ui::Future<std::vector<calendar_follow::CalendarSubscription>> getCalendarSubscriptions() const;
  // Post the follow body to "/calendar/CreateSubscription" / "/calendar/DeleteSubscription",
  // then drop the cached reads under "/calendar/".
  ui::Future<void> createCalendarSubscription(std::string type, std::string entityId,
                                              std::optional<std::string> teamId) const;
  ui::Future<void> deleteCalendarSubscription(std::string type, std::string entityId,
                                              std::optional<std::string> teamId) const;
};

}  // namespace hf
