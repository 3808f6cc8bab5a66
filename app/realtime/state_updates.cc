#include "app/realtime/state_updates.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/realtime/state_invalidation.h"
#include "toolkit/async/timer.h"

namespace hf {
namespace {

TacticEventSource& tacticEventSource() {
  static TacticEventSource source;
  return source;
}

}  // namespace

void setTacticEventSource(TacticEventSource source) { tacticEventSource() = std::move(source); }

StateUpdatesSubscription::StateUpdatesSubscription() : active_(std::make_shared<bool>(true)) {}

StateUpdatesSubscription::~StateUpdatesSubscription() { dispose(); }

void StateUpdatesSubscription::dispose() noexcept {
  if (!*active_) return;
  *active_ = false;
  auto cancels = std::move(cancels_);
  cancels_.clear();
  for (auto& cancel : cancels) cancel();
}

void holdUntilSubscribed(StateConnection& connection, ui::Future<void> until) {
  ui::Completer<void> gate;
  auto timer = std::make_shared<ui::Timer>(ui::Timer::run(std::chrono::seconds(5), [gate] {
    if (!gate.isCompleted()) gate.complete();
  }));
  until.onComplete([gate, timer](const ui::Future<void>&) {
    timer->cancel();
    if (!gate.isCompleted()) gate.complete();
  });
  connection.addSubscriptionGate(gate.future());
}

std::unique_ptr<StateUpdatesSubscription> subscribeStateUpdates(
    std::vector<std::string> names, StateUpdateCallback onUpdate, StateConnection* connection,
    std::function<void()> onReady, std::function<void()> onResync, std::vector<StateTopic> topics) {
  StateConnection& conn = connection ? *connection : stateConnection();
  auto subscription = std::make_unique<StateUpdatesSubscription>();
  if (names.empty() && topics.empty()) {
    subscription->ready_.setValue(true);
    return subscription;
  }
  const std::shared_ptr<bool> active = subscription->active_;
  auto& cancels = subscription->cancels_;
  auto update = std::make_shared<StateUpdateCallback>(std::move(onUpdate));
  for (const std::string& name : names) {
    auto remover = std::make_shared<ui::Subscription>(
        conn.listenTopic(name, [name, update](const ui::Json& payload) {
          invalidateForUpdates({name});
          if (*update) (*update)(name, payload);
        }));
    cancels.push_back([remover] { remover->reset(); });
  }
  const bool followsTactics =
      std::any_of(names.begin(), names.end(), [](const std::string& n) {
        return n == "UpdateTeamTactics" || n == "UpdateCalendar";
      });
  if (followsTactics && tacticEventSource()) {
    auto remover = std::make_shared<ui::Subscription>(tacticEventSource()([active, onResync] {
      if (*active && onResync) onResync();
    }));
    cancels.push_back([remover] { remover->reset(); });
  }
  std::vector<ui::Future<void>> readiness{conn.connectIfSignedIn()};
  for (const StateTopic& topic : topics) {
    StateTopicSubscription joined = conn.subscribeTopic(topic);
    readiness.push_back(joined.ready);
    cancels.push_back(joined.release);
  }
  auto resync = std::make_shared<ui::Subscription>(conn.onResync([names, active, onResync] {
    invalidateForUpdates(names);
    if (*active && onResync) onResync();
  }));
  cancels.push_back([resync] { resync->reset(); });

  const ui::Future<void> ready = ui::wait(std::move(readiness));
  holdUntilSubscribed(conn, ready);
  StateUpdatesSubscription* raw = subscription.get();
  ready.onComplete([active, raw, onReady](const ui::Future<void>& done) {
    if (!*active) return;
    raw->ready_.setValue(true);
    if (!done.hasError() && onReady) onReady();
  });
  return subscription;
}

StateUpdatesHandle::StateUpdatesHandle(StateConnection* connection)
    : connection_(connection),
      onUpdate_(std::make_shared<StateUpdateCallback>()),
      onResync_(std::make_shared<std::function<void()>>()),
      onReady_(std::make_shared<std::function<void()>>()) {}

StateUpdatesHandle::~StateUpdatesHandle() { dispose(); }

void StateUpdatesHandle::listen(std::vector<std::string> names, std::function<void()> onResync,
                                StateUpdateCallback onUpdate, std::vector<StateTopic> topics,
                                std::function<void()> onReady) {
  *onUpdate_ = std::move(onUpdate);
  *onResync_ = std::move(onResync);
  *onReady_ = std::move(onReady);
  StateConnection& conn = connection_ ? *connection_ : stateConnection();
  std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(&conn)) + "#";
  for (std::size_t i = 0; i < names.size(); ++i) key += (i ? "|" : "") + names[i];
  key += "#";
  for (std::size_t i = 0; i < topics.size(); ++i) key += (i ? "|" : "") + topics[i].key();
  if (key_ == key && subscription_) return;
  key_ = key;
  readyMirror_.reset();
  if (subscription_) subscription_->dispose();
  auto update = onUpdate_;
  auto resync = onResync_;
  auto ready = onReady_;
  subscription_ = subscribeStateUpdates(
      std::move(names),
      [update](const std::string& name, const ui::Json& payload) {
        if (*update) (*update)(name, payload);
      },
      &conn, [ready] { if (*ready) (*ready)(); }, [resync] { if (*resync) (*resync)(); },
      std::move(topics));
  ready_.setValue(subscription_->ready().value());
  StateUpdatesSubscription* current = subscription_.get();
  readyMirror_ = current->ready().addListener([this, current] {
    if (subscription_.get() == current) ready_.setValue(current->ready().value());
  });
}

void StateUpdatesHandle::dispose() {
  readyMirror_.reset();
  if (subscription_) subscription_->dispose();
  subscription_.reset();
  key_.reset();
}

StateUpdateRevision::StateUpdateRevision(StateConnection* connection) : handle_(connection) {}

void StateUpdateRevision::listen(std::vector<std::string> names,
                                 std::function<bool(const std::string&, const ui::Json&)> shouldRefresh,
                                 std::vector<StateTopic> topics) {
  const bool hasNames = !names.empty();
  handle_.listen(
      std::move(names),
      [this, hasNames] {
        if (hasNames) revision_.setValue(revision_.value() + 1);
      },
      [this, shouldRefresh](const std::string& name, const ui::Json& payload) {
        if (!shouldRefresh || shouldRefresh(name, payload)) revision_.setValue(revision_.value() + 1);
      },
      std::move(topics));
}

void StateUpdateRevision::dispose() { handle_.dispose(); }

}  // namespace hf
