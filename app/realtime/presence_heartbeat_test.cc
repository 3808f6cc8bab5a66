#include "app/realtime/presence_heartbeat.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/clock.h"

namespace hf {
namespace {

using namespace std::chrono_literals;

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }
std::int64_t nowMs() { return ui::wallClockMicros() / 1000; }

// Stands in for the API client and the app lifecycle; pings are API requests themselves.
struct HeartbeatRig {
  PresenceHeartbeatDependencies deps() {
    PresenceHeartbeatDependencies d;
    d.lastRequestTime = [this] { return lastRequest; };
    d.onRequest = [this](std::function<void()> listener) -> std::function<void()> {
      const int id = nextId++;
      requestListeners[id] = std::move(listener);
      return [this, id] { requestListeners.erase(id); };
    };
    d.currentAppState = [this] { return appState; };
    d.onAppStateChange = [this](std::function<void(PresenceAppState)> listener) -> std::function<void()> {
      stateListener = std::move(listener);
      return [this] { stateListener = nullptr; };
    };
    d.ping = [this] {
      pings.push_back((nowMs() - origin) / 1000);
      request();
      return failPings ? ui::Future<void>::error(std::runtime_error("offline"))
                       : ui::Future<void>::value();
    };
    d.now = nowMs;
    d.scheduleTimer = [](ui::Duration delay, std::function<void()> action) {
      return ui::Timer::run(delay, std::move(action));
    };
    return d;
  }
  void request() {
    lastRequest = nowMs();
    auto copy = requestListeners;
    for (auto& [id, listener] : copy) listener();
  }
  void setState(PresenceAppState state) {
    appState = state;
    if (stateListener) stateListener(state);
  }

  std::int64_t origin = nowMs();
  std::optional<std::int64_t> lastRequest;
  std::map<int, std::function<void()>> requestListeners;
  int nextId = 0;
  PresenceAppState appState = PresenceAppState::active;
  std::function<void(PresenceAppState)> stateListener;
  std::vector<std::int64_t> pings;  // seconds after the rig was made
  bool failPings = false;
};

TEST(PresenceHeartbeat, PingsSixtySecondsAfterTheLastRequestOrPing) {
  HeartbeatRig rig;
  auto stop = startPresenceHeartbeat(rig.deps());
  loop().elapse(180s);
  EXPECT_EQ(rig.pings, (std::vector<std::int64_t>{60, 120, 180}));

  loop().elapse(50s);  // 230 s
  rig.request();
  loop().elapse(59s);
  EXPECT_EQ(rig.pings.size(), 3u);
  loop().elapse(1s);  // 290 s: 60 s after the request at 230 s
  EXPECT_EQ(rig.pings.back(), 290);
  stop();
}

TEST(PresenceHeartbeat, StartsCountingFromTheLastRequestBeforeStart) {
  HeartbeatRig rig;
  loop().elapse(30s);
  rig.request();
  loop().elapse(20s);  // the heartbeat starts 20 s after the last request
  auto stop = startPresenceHeartbeat(rig.deps());
  loop().elapse(40s);
  EXPECT_EQ(rig.pings, std::vector<std::int64_t>{90});
  stop();
}

TEST(PresenceHeartbeat, SendsNothingOutsideTheForegroundAndPingsOnReturn) {
  HeartbeatRig rig;
  auto stop = startPresenceHeartbeat(rig.deps());
  loop().elapse(30s);
  rig.setState(PresenceAppState::background);
  EXPECT_EQ(loop().pendingTimerCount(), 0);
  loop().elapse(100s);
  rig.setState(PresenceAppState::inactive);
  EXPECT_EQ(loop().pendingTimerCount(), 0);
  loop().elapse(70s);  // 200 s
  EXPECT_TRUE(rig.pings.empty());
  rig.setState(PresenceAppState::active);
  loop().elapse(0s);
  EXPECT_EQ(rig.pings, std::vector<std::int64_t>{200});
  loop().elapse(60s);
  EXPECT_EQ(rig.pings, (std::vector<std::int64_t>{200, 260}));
  stop();
}

TEST(PresenceHeartbeat, AFailingPingDoesNotStopLaterPings) {
  HeartbeatRig rig;
  rig.failPings = true;
  auto stop = startPresenceHeartbeat(rig.deps());
  loop().elapse(120s);
  EXPECT_EQ(rig.pings, (std::vector<std::int64_t>{60, 120}));
  stop();
}

TEST(PresenceHeartbeat, StopEndsPingsAndRemovesListeners) {
  HeartbeatRig rig;
  auto stop = startPresenceHeartbeat(rig.deps());
  stop();
  stop();  // idempotent
  EXPECT_TRUE(rig.requestListeners.empty());
  EXPECT_FALSE(rig.stateListener);
  EXPECT_EQ(loop().pendingTimerCount(), 0);
  loop().elapse(300s);
  EXPECT_TRUE(rig.pings.empty());

  // Dropping every copy of the stop action stops the heartbeat as well.
  { auto dropped = startPresenceHeartbeat(rig.deps()); }
  EXPECT_TRUE(rig.requestListeners.empty());
  loop().elapse(300s);
  EXPECT_TRUE(rig.pings.empty());
}

TEST(PresenceHeartbeat, MapsLifecycleStatesToPresence) {
  const std::pair<std::optional<AppLifecycleState>, PresenceAppState> cases[] = {
      {std::nullopt, PresenceAppState::active},
      {AppLifecycleState::resumed, PresenceAppState::active},
      {AppLifecycleState::inactive, PresenceAppState::inactive},
      {AppLifecycleState::hidden, PresenceAppState::background},
      {AppLifecycleState::paused, PresenceAppState::background},
      {AppLifecycleState::detached, PresenceAppState::background},
  };
  for (const auto& [state, presence] : cases) {
    EXPECT_EQ(presenceAppStateOf(state), presence);
  }
}

}  // namespace
}  // namespace hf
