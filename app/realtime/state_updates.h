// How controllers and views follow the state hub without talking to it: subscribeStateUpdates
// listens to update names and joins topics on a StateConnection, invalidates the names'
// cached reads before each callback, reports readiness, and releases everything in one
// dispose. StateUpdatesHandle re-subscribes only when what it covers changes;
// StateUpdateRevision counts updates for views that rebuild from a number. Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/realtime/state_connection.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/json.h"
#include "toolkit/foundation/subscription.h"

namespace hf {

using StateUpdateCallback = std::function<void(const std::string& name, const ui::Json& payload)>;

// Local tactic changes (the tactic write routine emits them); the app installs its source.
using TacticEventSource = std::function<ui::Subscription(std::function<void()> listener)>;
void setTacticEventSource(TacticEventSource source);

class StateUpdatesSubscription {
 public:
  StateUpdatesSubscription();
  ~StateUpdatesSubscription();
  StateUpdatesSubscription(const StateUpdatesSubscription&) = delete;
  StateUpdatesSubscription& operator=(const StateUpdatesSubscription&) = delete;

  // Once: marks inactive and runs the cancel actions in order.
  void dispose() noexcept;
  bool active() const { return *active_; }
  // False until the connection and every topic are in place (true at once when nothing was
  // asked for, and also after a failed readiness).
  ui::ValueNotifier<bool>& ready() { return ready_; }

 private:
  friend std::unique_ptr<StateUpdatesSubscription> subscribeStateUpdates(
      std::vector<std::string>, StateUpdateCallback, StateConnection*, std::function<void()>,
      std::function<void()>, std::vector<StateTopic>);
  std::shared_ptr<bool> active_;
  std::vector<std::function<void()>> cancels_;
  ui::ValueNotifier<bool> ready_{false};
};

// Subscribes `names` and `topics` on `connection` (null: stateConnection()).
std::unique_ptr<StateUpdatesSubscription> subscribeStateUpdates(
    std::vector<std::string> names, StateUpdateCallback onUpdate,
    StateConnection* connection = nullptr, std::function<void()> onReady = nullptr,
    std::function<void()> onResync = nullptr, std::vector<StateTopic> topics = {});

// Puts a gate into the connection's pending set until `until` settles or 5 s pass.
void holdUntilSubscribed(StateConnection& connection, ui::Future<void> until);

class StateUpdatesHandle {
 public:
  explicit StateUpdatesHandle(StateConnection* connection = nullptr);
  ~StateUpdatesHandle();

  // (Re)subscribes; the callbacks are replaced at once, the subscription only when the
  // connection, names or topic keys changed.
  void listen(std::vector<std::string> names, std::function<void()> onResync,
              StateUpdateCallback onUpdate, std::vector<StateTopic> topics = {},
              std::function<void()> onReady = nullptr);
  void dispose();
  ui::ValueNotifier<bool>& ready() { return ready_; }

 private:
  StateConnection* connection_;
  std::unique_ptr<StateUpdatesSubscription> subscription_;
  std::optional<std::string> key_;
  ui::Subscription readyMirror_;
  std::shared_ptr<StateUpdateCallback> onUpdate_;
  std::shared_ptr<std::function<void()>> onResync_;
  std::shared_ptr<std::function<void()>> onReady_;
  ui::ValueNotifier<bool> ready_{true};
};

class StateUpdateRevision {
 public:
  explicit StateUpdateRevision(StateConnection* connection = nullptr);
  void listen(std::vector<std::string> names,
              std::function<bool(const std::string&, const ui::Json&)> shouldRefresh = nullptr,
              std::vector<StateTopic> topics = {});
  void dispose();
  ui::ValueNotifier<int>& revision() { return revision_; }

 private:
  StateUpdatesHandle handle_;
  ui::ValueNotifier<int> revision_{0};
};

}  // namespace hf
