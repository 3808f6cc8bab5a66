// Hands CPU-heavy work (image decoding, vector picture compilation) to a small pool of worker
// threads; the result comes back on the loop as a future. The work must not touch loop-owned
// objects; what it captures must be safe to use on another thread.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/future.h"

namespace ui {

namespace detail {
// Runs `job` on a pool thread.
void submitToWorkerPool(std::function<void()> job);
}  // namespace detail

template <class F>
auto runOnWorker(F fn) -> Future<std::invoke_result_t<F>> {
  using R = std::invoke_result_t<F>;
  Completer<R> completer;
  Future<R> future = completer.future();
  EventLoop* loop = &EventLoop::current();
  loop->workerTaskStarted();
  // The completer moves into the hand-off so the worker drops no reference to loop-owned
  // state on its own thread.
  auto pending = std::make_shared<std::optional<Completer<R>>>(std::move(completer));
  detail::submitToWorkerPool([loop, pending, fn = std::move(fn)]() mutable {
    std::exception_ptr error;
    std::optional<detail::Stored<R>> value;
    try {
      if constexpr (std::is_void_v<R>) {
        fn();
        value.emplace();
      } else {
        value.emplace(fn());
      }
    } catch (...) {
      error = std::current_exception();
    }
    loop->postFromWorker([loop, pending, error, value = std::move(value)]() mutable {
      loop->workerTaskFinished();
      Completer<R> done = std::move(**pending);
      pending->reset();
      if (error) {
        done.completeError(error);
      } else if constexpr (std::is_void_v<R>) {
        (void)value;
        done.complete();
      } else {
        done.complete(std::move(*value));
      }
    });
  });
  return future;
}

}  // namespace ui
