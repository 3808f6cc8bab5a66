// Retrying a game API call while the server says it is busy: an ApiError "Retry" or
// "GameServerUnavailable" is tried again after attempt x (the error's retry hint, or the
// fallback) ms, at most five times; any other failure, and the sixth busy answer, is passed
// on unchanged. The waits run on the event loop's timers. Loop thread only.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "toolkit/async/future.h"
#include "toolkit/foundation/duration.h"

namespace hf {

inline constexpr int kServerBusyRetries = 5;
inline constexpr int kServerBusyFallbackMs = 200;

// The wait before retry number `attempt` (from 1) after `error`; nullopt when `error` is not
// a busy answer.
std::optional<ui::Duration> serverBusyDelay(const std::exception_ptr& error, int attempt,
                                            int fallbackMs = kServerBusyFallbackMs);

template <class T>
ui::Future<T> retryWhileServerBusy(std::function<ui::Future<T>()> call,
                                   int fallbackMs = kServerBusyFallbackMs) {
  for (int attempt = 1;; ++attempt) {
    std::exception_ptr failure;
    try {
      ui::Future<T> running = call();
      if constexpr (std::is_void_v<T>) {
        co_await running;
        co_return;
      } else {
        co_return co_await running;
      }
    } catch (...) {
      failure = std::current_exception();
    }
    const std::optional<ui::Duration> wait = serverBusyDelay(failure, attempt, fallbackMs);
    if (!wait || attempt > kServerBusyRetries) std::rethrow_exception(failure);
    ui::Future<void> pause = ui::delayed(*wait);
    co_await pause;
  }
}

}  // namespace hf
