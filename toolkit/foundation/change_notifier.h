// Listenable objects and the change notifier that controllers build on. Loop thread only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/foundation/subscription.h"

namespace ui {

namespace detail {
class ListenerList;
}  // namespace detail

// Something that tells listeners when it changes. The returned Subscription removes the
// listener when destroyed; it stays safe (and does nothing) if it outlives the Listenable.
class Listenable {
 public:
  virtual ~Listenable() = default;
  [[nodiscard]] virtual Subscription addListener(std::function<void()> listener) = 0;

  // A Listenable that notifies whenever any of `listenables` does (null entries are
  // skipped). It does not own them: each must outlive the calls to its addListener.
  static std::unique_ptr<Listenable> merge(std::vector<Listenable*> listenables);
};

// Receives exceptions that listeners throw; the default writes a "[listener]" line through
// debugPrint. Listeners are expected not to throw: one that does is reported and the
// remaining listeners still run.
using ListenerErrorHandler = std::function<void(std::exception_ptr)>;
void reportListenerError(std::exception_ptr error);
// Installs a handler (empty restores the default); returns the previous one.
ListenerErrorHandler setListenerErrorHandler(ListenerErrorHandler handler);

// A Listenable that notifies on request. Listeners run in the order they were added.
// During a notification, a listener removed before its turn is not called, and one added is
// first called in the next notification. After dispose() notifying does nothing and adding
// a listener is a contract violation.
class ChangeNotifier : public Listenable {
 public:
  ChangeNotifier();
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;
  ~ChangeNotifier() override;

  [[nodiscard]] Subscription addListener(std::function<void()> listener) override;
  void notifyListeners();
  bool hasListeners() const;
  // Drops every listener; the notifier must not be used afterwards (except destruction).
  virtual void dispose() noexcept;
  bool disposed() const;

 private:
  std::shared_ptr<detail::ListenerList> listeners_;
};

// Holds one value and notifies when it changes (by !=). T must be equality-comparable.
template <class T>
class ValueNotifier : public ChangeNotifier {
 public:
  explicit ValueNotifier(T value) : value_(std::move(value)) {}
  const T& value() const { return value_; }
  void setValue(T value) {
    if (value_ == value) return;
    value_ = std::move(value);
    notifyListeners();
  }

 private:
  T value_;
};

}  // namespace ui
