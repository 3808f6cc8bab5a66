// The app's lifecycle as the presence heartbeat sees it: the embedder reports window focus
// and visibility changes with setAppLifecycleState, and listeners hear every change. Until
// the first report there is no state (the app counts as in the foreground). Process-wide;
// loop thread only.
#pragma once

#include <functional>
#include <optional>

#include "toolkit/foundation/subscription.h"

namespace hf {

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

std::optional<AppLifecycleState> currentAppLifecycleState();
// Stores the state and, when it changed, calls every listener (over a copy of the set).
void setAppLifecycleState(AppLifecycleState state);
[[nodiscard]] ui::Subscription addAppLifecycleListener(std::function<void(AppLifecycleState)> listener);
// Forgets the state and every listener (tests).
void resetAppLifecycleForTesting();

}  // namespace hf
