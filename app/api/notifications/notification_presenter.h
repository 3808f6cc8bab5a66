// Turns a notification into what the manager reads: translated title and body, an icon and a
// target, in the current language, with names from the page's lookups. A type the presenter
// does not phrase yields nothing, so the client shows only what it can phrase. Pure apart from
// the current language; loop thread.
#pragma once

#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/api/notifications/notification_records.h"

namespace hf {

std::optional<NotificationItem> presentNotification(const Notification& notification,
                                                    const NotificationNames& names);

// The types presentNotification phrases (exact, case-sensitive names).
const std::vector<std::string>& presentedNotificationTypes();

// The title of a staff decision ("Lifted" "Mute" -> "Lifted · Mute"; a refunded fine).
std::string gameMasterDecisionTitle(std::string_view decision, bool refund);

// The translated label of a board goal code ("AvoidRelegation", "ReachPlayoffs",
// "WinPromotion", "WinLeague"); any other code: the generic board objective.
std::string boardGoalLabel(std::string_view goal);

// The head-to-head record of two elements (both whole numbers; an empty one reads as 0).
std::optional<std::pair<std::int64_t, std::int64_t>> headToHeadRecord(
    const std::optional<std::string>& winsText, const std::optional<std::string>& lossesText);
// The translated head-to-head sentence: first meeting, ahead, behind or level.
std::string headToHeadLine(std::int64_t wins, std::int64_t losses);

// The translated reason sentences of national team changes; "" for other reasons.
std::string managerChangeReasonText(std::string_view type, std::string_view reason);
std::string staffRemovalReasonText(std::string_view reason);
std::string nationalStaffRoleLabel(std::string_view role);

// The services the presenter borrows from other areas; installed by their owners.
struct NotificationPresenterHooks {
  // The name of an achievement family code; nullopt for a code that is no family (the
  // default, until the achievements area installs its labels).
  std::function<std::optional<std::string>(std::string_view code)> achievementFamilyLabel;
};
void setNotificationPresenterHooks(NotificationPresenterHooks hooks);
const NotificationPresenterHooks& notificationPresenterHooks();

}  // namespace hf
