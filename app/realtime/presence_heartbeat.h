// The presence heartbeat: while a manager is signed in and the app is in the foreground, the
// server learns that the manager is active. When no API request began for 60 s the client
// posts "/liveActivity/Ping"; any request counts as a sign of life, so a busy client never
// pings. Nothing is sent while the app is inactive or in the background; on return to the
// foreground a ping goes out at once when the last request or ping is 60 s old or more.
// A failing ping is ignored. Everything the heartbeat touches comes through
// PresenceHeartbeatDependencies. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/realtime/app_lifecycle.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/duration.h"

namespace hf {

enum class PresenceAppState { active, inactive, background };

// None yet or resumed: active; inactive: inactive; every other state: background.
PresenceAppState presenceAppStateOf(std::optional<AppLifecycleState> state);

inline constexpr std::int64_t kPresencePingIntervalMs = 60000;

struct PresenceHeartbeatDependencies {
  // Epoch ms at which the last API request began; none before the first.
  std::function<std::optional<std::int64_t>()> lastRequestTime;
  // Calls the action each time a request begins; returns the remover.
  std::function<std::function<void()>(std::function<void()> onRequest)> onRequest;
  std::function<PresenceAppState()> currentAppState;
  // Calls the action with every new app state; returns the stop action.
  std::function<std::function<void()>(std::function<void(PresenceAppState)> listener)>
      onAppStateChange;
  // One ping; its failure is ignored.
  std::function<ui::Future<void>()> ping;
  std::function<std::int64_t()> now;  // wall clock, epoch ms
  std::function<ui::Timer(ui::Duration delay, std::function<void()> action)> scheduleTimer;

  // The shared API client's request time and listeners, the app lifecycle, the
  // "/liveActivity/Ping" post, the loop's wall clock and one-shot loop timers.
  static PresenceHeartbeatDependencies defaults();
};

// Starts one heartbeat and returns its stop action (idempotent). The action owns the
// heartbeat: once every copy of it is gone the heartbeat stops as if it had been called.
std::function<void()> startPresenceHeartbeat(PresenceHeartbeatDependencies dependencies);

// The sign-in services' entry point: a heartbeat with the default dependencies.
struct AuthServices {
  static std::function<void()> startPresenceHeartbeat();
};

}  // namespace hf
