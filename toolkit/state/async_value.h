// AsyncValue<T>: the state of a value that is produced asynchronously — loading, data or
// error — as held by future providers and asynchronous notifiers.
//
// A loading value may carry the previous data or error (a reload after an invalidation keeps
// showing what it had: isRefreshing()), and an error may carry the previous data, so a view
// can show the last good value next to the failure. Value type, copyable.
#pragma once

#include <concepts>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace ui {

namespace detail {
// True when a == b is known to hold; types without == never compare equal.
template <class T>
bool valuesEqual(const T& a, const T& b) {
  if constexpr (std::equality_comparable<T>) {
    return a == b;
  } else {
    return false;
  }
}
[[noreturn]] void throwAsyncValueLoading();
}  // namespace detail

template <class T>
class AsyncValue {
  static_assert(!std::is_void_v<T>, "AsyncValue<void> is not supported; use a unit type");

 public:
  using ValueType = T;

  // Loading with nothing previous (the state before the first result).
  AsyncValue() = default;

  static AsyncValue loading() { return AsyncValue(); }
  static AsyncValue data(T value) {
    AsyncValue v;
    v.loading_ = false;
    v.value_.emplace(std::move(value));
    return v;
  }
  static AsyncValue error(std::exception_ptr error) {
    AsyncValue v;
    v.loading_ = false;
    v.error_ = std::move(error);
    return v;
  }

  // True while a load runs (with or without a previous value or error).
  bool isLoading() const { return loading_; }
  // Loading while still holding a previous value or error.
  bool isRefreshing() const { return loading_ && (value_.has_value() || error_ != nullptr); }
  // Data, or a previous value carried by a loading or error state.
  bool hasValue() const { return value_.has_value(); }
  // The current error, or the previous one carried by a loading state.
  bool hasError() const { return error_ != nullptr; }
  std::exception_ptr error() const { return error_; }

  // The value or the carried previous value; null when there is none.
  const T* valueOrNull() const { return value_ ? &*value_ : nullptr; }
  // The value; rethrows the error when there is one, throws StateError while loading without a
  // previous value.
  const T& requireValue() const {
    if (error_) std::rethrow_exception(error_);
    if (!value_) detail::throwAsyncValueLoading();
    return *value_;
  }

  // This state carrying `previous`'s value (and, for loading, its error), as a reload shows.
  // Data states are returned unchanged.
  AsyncValue copyWithPrevious(const AsyncValue& previous) const {
    if (!loading_ && !error_) return *this;
    AsyncValue v = *this;
    if (!v.value_ && previous.value_) v.value_ = previous.value_;
    if (loading_ && !v.error_) v.error_ = previous.error_;
    return v;
  }

  // Picks a branch: data(const T&), error(std::exception_ptr), loading(). A refreshing value
  // takes the branch of what it carries (an error first), so a reload does not flash a
  // spinner; an error takes the error branch even when it carries a previous value.
  template <class D, class E, class L>
  auto when(D&& onData, E&& onError, L&& onLoading) const {
    if (error_) return onError(error_);
    if (value_) return onData(*value_);
    return onLoading();
  }

  // The same state with its value (and carried value) mapped by fn. An exception thrown by
  // fn becomes the error.
  template <class F>
  auto whenData(F&& fn) const -> AsyncValue<std::decay_t<std::invoke_result_t<F&, const T&>>> {
    using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
    AsyncValue<R> out;
    out.loading_ = loading_;
    out.error_ = error_;
    if (value_) {
      try {
        out.value_.emplace(fn(*value_));
      } catch (...) {
        return AsyncValue<R>::error(std::current_exception());
      }
    }
    return out;
  }

  // Equal when kind, value (by ==; never for types without it) and error object are equal.
  friend bool operator==(const AsyncValue& a, const AsyncValue& b) {
    if (a.loading_ != b.loading_ || a.error_ != b.error_) return false;
    if (a.value_.has_value() != b.value_.has_value()) return false;
    return !a.value_ || detail::valuesEqual(*a.value_, *b.value_);
  }

 private:
  template <class>
  friend class AsyncValue;

  bool loading_ = true;
  std::optional<T> value_;
  std::exception_ptr error_;
};

}  // namespace ui
