// Notifications reach the client as a type name with positional text parameters and lookup
// tables of names; the client composes every text. This file holds the wire record, the
// lookups of one notifications page, the presented item and the time labels, and the one
// write of the area (marking notifications read). Immutable values; loop thread (texts are
// translated and dates formatted in the current language).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/api/notifications/notification_target.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/json.h"

namespace hf {

// The type names the notification reads ask for are knownNotificationTypes()
// (app/realtime/unread_count.h).
struct Notification {
  std::string id;
  std::optional<std::string> teamId;
  std::string type;
  std::string sentAt;
  std::optional<std::string> readAt;
  std::vector<std::string> parameters;
  static Notification fromJson(const ui::Json& value);
  // Every field under its wire key, in declaration order, nulls written as null.
  ui::Json toJson() const;

  // Unread exactly while the server gives no readAt (an empty readAt text counts as read).
  bool isUnread() const { return !readAt.has_value(); }

  // The element at `index` when present and not empty; else nullopt (look-ups, presence
  // tests and targets use this form).
  std::optional<std::string> parameter(std::size_t index) const;
  // The element at `index` unchanged (possibly empty); nullopt beyond the list.
  std::optional<std::string> rawElement(std::size_t index) const;
};

// The name tables of one notifications page, shared read-only by its presentations.
struct NotificationNames {
  std::map<std::string, std::string> players;  // full names
  std::map<std::string, std::string> staff;
  std::map<std::string, std::string> teams;  // display names (national sides: the country)
  std::map<std::string, std::string> users;
  std::map<std::string, std::string> forumThreads;
  std::map<std::string, std::pair<std::int64_t, std::string>> forumPosts;  // (number, thread)
  std::map<std::string, std::string> federations;
  std::map<std::string, std::string> forumGuides;
  // Never fails: a missing or malformed list gives an empty table.
  static NotificationNames fromJson(const ui::Json& response);
};

struct NotificationItem {
  std::string id;
  std::string type;
  std::vector<std::string> parameters;
  std::optional<std::string> teamId;
  std::string title;
  std::string body;
  std::string timeLabel;
  std::string sentAt;
  bool isUnread = false;  // exactly when readAt is null
  std::string icon;       // an outline icon name ("shield-outline", ...)
  std::optional<NotificationTarget> target;
  std::optional<std::string> friendRequestId;
};

// "other.datePending" when `text` is no date; else formatMonthDayTime of it.
std::string notificationTimeLabel(const std::string& text);
std::string formatMonthDayTime(const ui::DateTime& date);
// Local date (dateDefault), " · ", local time (time2Digit).
std::string formatDateAndTime(const ui::DateTime& date);

// "/notification/MarkAsRead" with {"ids", "originInstanceId"} and the same fresh once-id in
// "X-Request-Once-Id", so the state hub drops the echo of this write.
ui::Future<void> markNotificationsAsRead(std::vector<std::string> ids);

}  // namespace hf
