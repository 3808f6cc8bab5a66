#include "app/realtime/presence_heartbeat.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "app/api/client.h"
#include "app/api/read_post.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/subscription.h"

namespace hf {
namespace {

class Heartbeat : public std::enable_shared_from_this<Heartbeat> {
 public:
  explicit Heartbeat(PresenceHeartbeatDependencies deps) : deps_(std::move(deps)) {}
  ~Heartbeat() { stop(); }

  void start() {
    appState_ = deps_.currentAppState();
    startedAt_ = deps_.lastRequestTime().value_or(deps_.now());
    std::weak_ptr<Heartbeat> weak = weak_from_this();
    removeRequestListener_ = deps_.onRequest([weak] {
      if (auto self = weak.lock()) self->schedule();
    });
    stopAppStateListener_ = deps_.onAppStateChange([weak](PresenceAppState state) {
      auto self = weak.lock();
      if (!self) return;
      self->appState_ = state;
      self->schedule();
    });
    schedule();
  }

  void stop() noexcept {
    if (stopped_) return;
    stopped_ = true;
    timer_.cancel();
    if (auto remove = std::exchange(removeRequestListener_, nullptr)) remove();
    if (auto dispose = std::exchange(stopAppStateListener_, nullptr)) dispose();
  }

 private:
  void schedule() {
    timer_.cancel();
    if (stopped_ || appState_ != PresenceAppState::active) return;
    const std::int64_t last = std::max({startedAt_, deps_.lastRequestTime().value_or(startedAt_),
                                        lastPingAt_.value_or(0)});
    const std::int64_t delay = std::max<std::int64_t>(0, last + kPresencePingIntervalMs - deps_.now());
    std::weak_ptr<Heartbeat> weak = weak_from_this();
    timer_ = deps_.scheduleTimer(std::chrono::milliseconds(delay), [weak] {
      if (auto self = weak.lock()) self->tick();
    });
  }

  void tick() {
    timer_ = ui::Timer();
    if (stopped_ || appState_ != PresenceAppState::active) return;
    lastPingAt_ = deps_.now();
    schedule();
    try {
      deps_.ping().ignore();
    } catch (...) {
      // A failed ping is ignored: the next one follows as usual.
    }
  }

  PresenceHeartbeatDependencies deps_;
  PresenceAppState appState_ = PresenceAppState::active;
  ui::Timer timer_;
  bool stopped_ = false;
  std::int64_t startedAt_ = 0;
  std::optional<std::int64_t> lastPingAt_;
  std::function<void()> removeRequestListener_;
  std::function<void()> stopAppStateListener_;
};

}  // namespace

PresenceAppState presenceAppStateOf(std::optional<AppLifecycleState> state) {
  if (!state || *state == AppLifecycleState::resumed) return PresenceAppState::active;
  if (*state == AppLifecycleState::inactive) return PresenceAppState::inactive;
  return PresenceAppState::background;
}

PresenceHeartbeatDependencies PresenceHeartbeatDependencies::defaults() {
  PresenceHeartbeatDependencies deps;
  deps.lastRequestTime = [] { return apiClient().lastRequestAtMs(); };
  deps.onRequest = [](std::function<void()> onRequest) -> std::function<void()> {
    auto subscription = std::make_shared<ui::Subscription>(
        apiClient().addRequestListener([onRequest](std::int64_t) { onRequest(); }));
    return [subscription] { subscription->reset(); };
  };
  deps.currentAppState = [] { return presenceAppStateOf(currentAppLifecycleState()); };
  deps.onAppStateChange =
      [](std::function<void(PresenceAppState)> listener) -> std::function<void()> {
    auto subscription = std::make_shared<ui::Subscription>(addAppLifecycleListener(
        [listener](AppLifecycleState state) { listener(presenceAppStateOf(state)); }));
    return [subscription] { subscription->reset(); };
  };
  deps.ping = [] { return apiPost<void>("/liveActivity/Ping"); };
  deps.now = [] { return ui::wallClockMicros() / 1000; };
  deps.scheduleTimer = [](ui::Duration delay, std::function<void()> action) {
    return ui::Timer::run(delay, std::move(action));
  };
  return deps;
}

std::function<void()> startPresenceHeartbeat(PresenceHeartbeatDependencies dependencies) {
  auto heartbeat = std::make_shared<Heartbeat>(std::move(dependencies));
  heartbeat->start();
  return [heartbeat] { heartbeat->stop(); };
}

std::function<void()> AuthServices::startPresenceHeartbeat() {
  return hf::startPresenceHeartbeat(PresenceHeartbeatDependencies::defaults());
}

}  // namespace hf
