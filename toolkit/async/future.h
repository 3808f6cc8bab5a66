// Future<T>: a copyable handle to a result that arrives later, awaited by any number of
// listeners; Completer<T> produces one. Asynchronous functions are coroutines returning
// Future<T>: they start at once, run until their first co_await, and their co_return
// completes the future.
//
// Rules:
// - Listeners and resumed coroutines always run as microtasks, never inside the call that
//   completes the future.
// - Errors are exceptions carried through and rethrown at co_await.
// - A future that fails with nobody listening by the end of its microtask turn reports the
//   error to the uncaught error handler.
// - A coroutine suspended on a future whose producer went away without completing it (every
//   Completer and producing coroutine gone) is destroyed, running its destructors: it would
//   never resume anyway.
// - Tests that inspect a failure with peek() after running the loop call ignore() (or
//   listen) first: otherwise the failure is reported as uncaught.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "toolkit/foundation/duration.h"

namespace ui {

// Sets the function that receives errors nobody handled (failed futures with no listener,
// exceptions escaping timer and microtask callbacks); returns the previous one. The default
// prints the error as a tagged diagnostic line.
using UncaughtErrorHandler = std::function<void(std::exception_ptr)>;
UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler);
void reportUncaughtError(std::exception_ptr error) noexcept;

// A human-readable description of an exception (its what(), or a note when it is not a
// std::exception).
std::string describeException(const std::exception_ptr& error);

// The error of `timeout` when the deadline passes first.
class TimeoutError : public std::runtime_error {
 public:
  explicit TimeoutError(Duration after);
  Duration after() const { return after_; }

 private:
  Duration after_;
};

template <class T>
class Future;
template <class T>
class Completer;

namespace detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// The untyped part of a future's shared state: completion, listeners and waiters.
class FutureCore : public std::enable_shared_from_this<FutureCore> {
 public:
  FutureCore() = default;
  FutureCore(const FutureCore&) = delete;
  FutureCore& operator=(const FutureCore&) = delete;
  virtual ~FutureCore();

  bool isCompleted() const { return completed_; }
  const std::exception_ptr& error() const { return error_; }

  // `listener` runs as a microtask once the future is complete (now or later).
  void addListener(std::function<void()> listener);
  // `waiter` is resumed as a microtask once complete; destroyed if the future is abandoned.
  void addWaiter(std::coroutine_handle<> waiter);
  // Counts as handling the error: no uncaught report.
  void markHandled() { handled_ = true; }

 protected:
  // Precondition: not completed yet.
  void markCompleted(std::exception_ptr error);

 private:
  struct Entry {
    std::function<void()> listener;
    std::coroutine_handle<> waiter;
  };
  struct Batch;
  void schedule(std::vector<Entry> entries);

  bool completed_ = false;
  bool handled_ = false;
  std::exception_ptr error_;
  std::vector<Entry> entries_;
};

template <class T>
class FutureState final : public FutureCore {
 public:
  template <class... A>
  void setValue(A&&... args) {
    if (isCompleted()) return completedTwice();
    value_.emplace(std::forward<A>(args)...);
    markCompleted(nullptr);
  }
  void setError(std::exception_ptr error) {
    if (isCompleted()) return completedTwice();
    markCompleted(std::move(error));
  }
  // Precondition: completed. Rethrows the error.
  const Stored<T>& get() const {
    if (error()) std::rethrow_exception(error());
    return *value_;
  }

 private:
  static void completedTwice();
  std::optional<Stored<T>> value_;
};

void futureCompletedTwice();

template <class T>
void FutureState<T>::completedTwice() {
  futureCompletedTwice();
}

template <class T>
class FutureAwaiter {
 public:
  explicit FutureAwaiter(std::shared_ptr<FutureState<T>> state) : state_(std::move(state)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    // Hold the state only weakly while suspended: if its producer goes away without
    // completing it, the state dies and takes this suspended coroutine with it.
    raw_ = state_.get();
    auto state = std::move(state_);
    state->addWaiter(handle);
  }
  T await_resume() {
    // Resumption runs inside a microtask that keeps the state alive.
    FutureState<T>* state = raw_ ? raw_ : state_.get();
    if constexpr (std::is_void_v<T>) {
      state->get();
    } else {
      return state->get();
    }
  }

 private:
  std::shared_ptr<FutureState<T>> state_;
  FutureState<T>* raw_ = nullptr;
};

template <class T>
class PromiseBase {
 public:
  Future<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() { state_->setError(std::current_exception()); }

 protected:
  std::shared_ptr<FutureState<T>> state_ = std::make_shared<FutureState<T>>();
};

template <class T>
class Promise final : public PromiseBase<T> {
 public:
  template <class U = T>
  void return_value(U&& value) {
    this->state_->setValue(std::forward<U>(value));
  }
};

template <>
class Promise<void> final : public PromiseBase<void> {
 public:
  void return_void() { this->state_->setValue(); }
};

template <class X>
struct IsFuture : std::false_type {};
template <class X>
struct IsFuture<Future<X>> : std::true_type {
  using Inner = X;
};

// The future type of a continuation's result: R -> Future<R>, Future<R> -> Future<R>.
template <class R>
struct Flatten {
  using type = Future<R>;
};
template <class R>
struct Flatten<Future<R>> {
  using type = Future<R>;
};

}  // namespace detail

template <class T>
class Future {
 public:
  using promise_type = detail::Promise<T>;
  using ValueType = T;

  // An invalid handle (no result will ever arrive); valid() is false.
  Future() = default;

  // An already successful future.
  template <class U = T>
    requires(!std::is_void_v<U>)
  static Future value(U value) {
    auto state = std::make_shared<detail::FutureState<T>>();
    state->setValue(std::move(value));
    return Future(std::move(state));
  }
  template <class U = T>
    requires std::is_void_v<U>
  static Future value() {
    auto state = std::make_shared<detail::FutureState<T>>();
    state->setValue();
    return Future(std::move(state));
  }
  // An already failed future.
  static Future error(std::exception_ptr error) {
    auto state = std::make_shared<detail::FutureState<T>>();
    state->setError(std::move(error));
    return Future(std::move(state));
  }
  template <class E>
    requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>)
  static Future error(E error) {
    return Future::error(std::make_exception_ptr(std::move(error)));
  }

  bool valid() const { return static_cast<bool>(state_); }
  bool isCompleted() const { return state_ && state_->isCompleted(); }
  bool hasError() const { return isCompleted() && state_->error() != nullptr; }
  // The error of a completed, failed future; null otherwise.
  std::exception_ptr errorOrNull() const { return isCompleted() ? state_->error() : nullptr; }
  // The result of a completed future (rethrows its error). Precondition: isCompleted().
  // For tests and for code that has checked completion; app code awaits.
  const detail::Stored<T>& peek() const {
    state_->markHandled();
    return state_->get();
  }

  // Marks a possible error as handled on purpose (no uncaught report).
  void ignore() const {
    if (state_) state_->markHandled();
  }

  // Calls `fn(callback-ready future)` as a microtask once complete. Counts as handling.
  void onComplete(std::function<void(const Future&)> fn) const {
    // Weak: the state must not own itself through its listener (it is alive when this runs).
    std::weak_ptr<detail::FutureState<T>> weak = state_;
    state_->addListener([weak, fn = std::move(fn)] { fn(Future(weak.lock())); });
  }

  // A future of fn(value) (fn may itself return a future, which is flattened). Errors pass
  // through without calling fn.
  template <class F>
  auto then(F fn) const;
  // A future that recovers from an error with fn(std::exception_ptr) -> T or Future<T>.
  template <class F>
  Future catchError(F fn) const;
  // Runs fn after completion either way; the result is this future's outcome.
  Future whenComplete(std::function<void()> fn) const;

  detail::FutureAwaiter<T> operator co_await() const& { return detail::FutureAwaiter<T>(state_); }
  // A temporary hands its reference to the awaiter, which lets go of it while suspended.
  detail::FutureAwaiter<T> operator co_await() && {
    return detail::FutureAwaiter<T>(std::move(state_));
  }

  friend bool operator==(const Future& a, const Future& b) { return a.state_ == b.state_; }

 private:
  friend class Completer<T>;
  friend class detail::PromiseBase<T>;
  explicit Future(std::shared_ptr<detail::FutureState<T>> state) : state_(std::move(state)) {}

  std::shared_ptr<detail::FutureState<T>> state_;
};

template <class T>
Future<T> detail::PromiseBase<T>::get_return_object() {
  return Future<T>(state_);
}

// The producing side of a future. Copies share one result; completing twice is a broken
// contract (DCHECK) and is ignored in release builds.
template <class T>
class Completer {
 public:
  Completer() : state_(std::make_shared<detail::FutureState<T>>()) {}

  Future<T> future() const { return Future<T>(state_); }
  bool isCompleted() const { return state_->isCompleted(); }

  template <class U = T>
    requires(!std::is_void_v<U>)
  void complete(U value) const {
    state_->setValue(std::move(value));
  }
  template <class U = T>
    requires std::is_void_v<U>
  void complete() const {
    state_->setValue();
  }
  void completeError(std::exception_ptr error) const { state_->setError(std::move(error)); }
  template <class E>
    requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>)
  void completeError(E error) const {
    completeError(std::make_exception_ptr(std::move(error)));
  }

 private:
  std::shared_ptr<detail::FutureState<T>> state_;
};

namespace detail {

template <class T, class F>
struct ContinuationResult {
  using type = std::invoke_result_t<F, const T&>;
};
template <class F>
struct ContinuationResult<void, F> {
  using type = std::invoke_result_t<F>;
};

// Completes `target` with the outcome of `source`.
template <class V>
void forwardOutcome(const Future<V>& source, const Completer<V>& target) {
  source.onComplete([target](const Future<V>& done) {
    if (auto error = done.errorOrNull()) return target.completeError(error);
    if constexpr (std::is_void_v<V>) {
      target.complete();
    } else {
      target.complete(done.peek());
    }
  });
}

// Completes `target` with fn(args...), flattening a returned future; an exception from fn
// fails it.
template <class V, class F, class... A>
void completeWith(const Completer<V>& target, F& fn, A&&... args) {
  using R = std::invoke_result_t<F&, A...>;
  try {
    if constexpr (IsFuture<R>::value) {
      forwardOutcome<V>(fn(std::forward<A>(args)...), target);
    } else if constexpr (std::is_void_v<R>) {
      fn(std::forward<A>(args)...);
      target.complete();
    } else {
      target.complete(fn(std::forward<A>(args)...));
    }
  } catch (...) {
    target.completeError(std::current_exception());
  }
}

// The combinators listen instead of awaiting: a waiting coroutine frame would hold the
// source and keep an abandoned chain alive.
template <class T, class F>
auto thenImpl(const Future<T>& source, F fn) ->
    typename Flatten<typename ContinuationResult<T, F>::type>::type {
  using Out = typename Flatten<typename ContinuationResult<T, F>::type>::type;
  Completer<typename Out::ValueType> result;
  source.onComplete([result, fn = std::move(fn)](const Future<T>& done) mutable {
    if (auto error = done.errorOrNull()) return result.completeError(error);
    if constexpr (std::is_void_v<T>) {
      completeWith(result, fn);
    } else {
      completeWith(result, fn, done.peek());
    }
  });
  return result.future();
}

template <class T, class F>
Future<T> catchErrorImpl(const Future<T>& source, F fn) {
  Completer<T> result;
  source.onComplete([result, fn = std::move(fn)](const Future<T>& done) mutable {
    if (auto error = done.errorOrNull()) return completeWith(result, fn, error);
    if constexpr (std::is_void_v<T>) {
      result.complete();
    } else {
      result.complete(done.peek());
    }
  });
  return result.future();
}

template <class T>
Future<T> whenCompleteImpl(const Future<T>& source, std::function<void()> fn) {
  Completer<T> result;
  source.onComplete([result, fn = std::move(fn)](const Future<T>& done) {
    try {
      fn();
    } catch (...) {
      return result.completeError(std::current_exception());
    }
    if (auto error = done.errorOrNull()) return result.completeError(error);
    if constexpr (std::is_void_v<T>) {
      result.complete();
    } else {
      result.complete(done.peek());
    }
  });
  return result.future();
}

}  // namespace detail

template <class T>
template <class F>
auto Future<T>::then(F fn) const {
  return detail::thenImpl<T, F>(*this, std::move(fn));
}

template <class T>
template <class F>
Future<T> Future<T>::catchError(F fn) const {
  return detail::catchErrorImpl<T, F>(*this, std::move(fn));
}

template <class T>
Future<T> Future<T>::whenComplete(std::function<void()> fn) const {
  return detail::whenCompleteImpl<T>(*this, std::move(fn));
}

// ---- Combinators -------------------------------------------------------------------------

// Waits for all; the values in order. When any fails, fails with the first error (in
// completion order) once all have completed; other errors count as handled.
template <class T>
Future<std::vector<T>> wait(std::vector<Future<T>> futures) {
  struct Gather {
    Completer<std::vector<T>> result;
    std::vector<std::optional<T>> values;
    std::exception_ptr firstError;
    size_t remaining = 0;
  };
  auto gather = std::make_shared<Gather>();
  gather->values.resize(futures.size());
  gather->remaining = futures.size();
  Future<std::vector<T>> out = gather->result.future();
  if (futures.empty()) gather->result.complete({});
  for (size_t i = 0; i < futures.size(); ++i) {
    futures[i].onComplete([gather, i](const Future<T>& done) {
      if (auto error = done.errorOrNull()) {
        if (!gather->firstError) gather->firstError = error;
      } else {
        gather->values[i].emplace(done.peek());
      }
      if (--gather->remaining > 0) return;
      if (gather->firstError) return gather->result.completeError(gather->firstError);
      std::vector<T> values;
      values.reserve(gather->values.size());
      for (auto& v : gather->values) values.push_back(std::move(*v));
      gather->result.complete(std::move(values));
    });
  }
  return out;
}
Future<void> wait(std::vector<Future<void>> futures);

// The outcome of whichever future completes first; the others' errors count as handled.
template <class T>
Future<T> any(std::vector<Future<T>> futures) {
  Completer<T> first;
  for (auto& f : futures) {
    f.onComplete([first](const Future<T>& done) {
      if (first.isCompleted()) return;
      if (auto error = done.errorOrNull()) {
        first.completeError(error);
      } else if constexpr (std::is_void_v<T>) {
        first.complete();
      } else {
        first.complete(done.peek());
      }
    });
  }
  return first.future();
}

namespace detail {
// Calls `fn` after `delay` through the current loop; returns the timer's id.
std::uint64_t startDelay(Duration delay, std::function<void()> fn);
void cancelDelay(std::uint64_t timerId);
}  // namespace detail

// Completes after `delay` on the loop's clock.
Future<void> delayed(Duration delay);

// The outcome of `source`, or a TimeoutError if `limit` passes first (the source's later
// outcome is then ignored). With `onTimeout`, its result replaces the error.
template <class T>
Future<T> timeout(Future<T> source, Duration limit,
                  std::function<Future<T>()> onTimeout = nullptr) {
  Completer<T> result;
  const std::uint64_t timer = detail::startDelay(limit, [result, limit, onTimeout] {
    if (result.isCompleted()) return;
    if (!onTimeout) return result.completeError(TimeoutError(limit));
    onTimeout().onComplete([result](const Future<T>& replacement) {
      if (result.isCompleted()) return;
      if (auto error = replacement.errorOrNull()) return result.completeError(error);
      if constexpr (std::is_void_v<T>) {
        result.complete();
      } else {
        result.complete(replacement.peek());
      }
    });
  });
  source.onComplete([result, timer](const Future<T>& done) {
    detail::cancelDelay(timer);
    if (result.isCompleted()) return;
    if (auto error = done.errorOrNull()) return result.completeError(error);
    if constexpr (std::is_void_v<T>) {
      result.complete();
    } else {
      result.complete(done.peek());
    }
  });
  return result.future();
}

}  // namespace ui
