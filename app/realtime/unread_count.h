// The unread notification count: one process-wide number (unreadCount) shown by the top
// bar's notification menu, the forum inbox button and the notifications screen. It is read
// from "/notification/GetUnreadCount", read again when the state hub says the manager's
// notifications changed ("UpdateNotifications") or the connection resynced, and lowered
// locally when notifications are marked read. Nothing resets it at sign-out. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/subscription.h"

namespace hf {

class StateConnection;

// A change-notifying count.
class UnreadCount : public ui::ValueNotifier<std::int64_t> {
 public:
  UnreadCount() : ui::ValueNotifier<std::int64_t>(0) {}
  // Calls `action` with the value after every change.
  [[nodiscard]] ui::Subscription listen(std::function<void(std::int64_t)> action);
  // Adds `change` (0 does nothing); the value never goes below 0.
  void adjust(std::int64_t change);
};

// The process-wide count, created at first use with 0.
UnreadCount& unreadCount();

// The notification types the client knows (the "types" list of the notification reads and
// bulk writes), in the server's order.
const std::vector<std::string>& knownNotificationTypes();

// POSTs "/notification/GetUnreadCount" with {"teamId", "types"}; answers the count (numbers
// truncated). An absent team id is sent as null.
ui::Future<std::int64_t> getUnreadCount(std::optional<std::string> teamId);

// The notification menu's view of unreadCount: mirrors it, and re-reads it for the menu's
// managed team now and on every "UpdateNotifications" update and resync. Owned by its menu.
class UnreadNotifications : public ui::ValueNotifier<std::int64_t> {
 public:
  using Fetch = std::function<ui::Future<std::int64_t>(std::optional<std::string> teamId)>;

  // `connection` null: stateConnection(); `fetch` null: getUnreadCount.
  explicit UnreadNotifications(StateConnection* connection = nullptr, Fetch fetch = nullptr);
  ~UnreadNotifications() override;

  // Called on every build of the menu. The same team as before does nothing; another one
  // drops the previous listeners, reads at once and listens again.
  void setTeam(std::optional<std::string> teamId);
  void dispose() noexcept override;

 private:
  void refresh();

  StateConnection* connection_;
  Fetch fetch_;
  std::optional<std::string> teamId_;
  bool teamSet_ = false;
  ui::Subscription updateRemover_;
  ui::Subscription resyncRemover_;
  ui::Subscription countListener_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hf
