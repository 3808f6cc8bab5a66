// Helpers for tests that do real I/O. The test main installs a fake loop per test; such a
// test creates a RealLoop (a GLibEventLoop on the default main context, installed by a
// nested scope for the test's duration) and waits with bounded real time.
#pragma once

#include <chrono>
#include <functional>
#include <type_traits>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/future.h"
#include "toolkit/async/glib_event_loop.h"
#include "toolkit/foundation/duration.h"

namespace ui::testing {

inline constexpr Duration kDefaultRealTimeout = std::chrono::seconds(5);

// Iterates `loop` until `predicate` holds or `realTimeout` passed; returns the predicate's
// final value.
bool runLoopUntil(GLibEventLoop& loop, const std::function<bool()>& predicate,
                  Duration realTimeout = kDefaultRealTimeout);

// The installed loop as a GLibEventLoop (a broken contract if it is another kind).
GLibEventLoop& currentRealLoop();

// Runs the installed GLibEventLoop until `future` completes, then returns its value or
// rethrows its error. Throws ui::TimeoutError when `timeout` passes first.
template <class T>
T awaitOnRealLoop(Future<T> future, Duration timeout = kDefaultRealTimeout) {
  future.ignore();  // its error reaches the caller below
  if (!runLoopUntil(currentRealLoop(), [&future] { return future.isCompleted(); }, timeout)) {
    throw TimeoutError(timeout);
  }
  if constexpr (std::is_void_v<T>) {
    future.peek();
  } else {
    return future.peek();
  }
}

// A GLibEventLoop installed for the owner's lifetime.
class RealLoop {
 public:
  RealLoop() : scope_(loop_) {}
  GLibEventLoop& loop() { return loop_; }
  // Runs the loop for `duration` of real time (lets queued I/O happen).
  void runFor(Duration duration);

 private:
  GLibEventLoop loop_;
  EventLoop::Scope scope_;
};

}  // namespace ui::testing
