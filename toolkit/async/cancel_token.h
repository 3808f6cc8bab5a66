// A shared cancellation signal: the owner of an operation cancels, the operation listens.
// Copies share one state. Lives on the loop thread.
#pragma once

#include <functional>
#include <memory>

#include "toolkit/foundation/subscription.h"

namespace ui {

template <class T>
class Future;

class CancelToken {
 public:
  CancelToken();

  // Idempotent. Runs the registered callbacks synchronously, in registration order, once.
  void cancel() const;
  bool isCancelled() const;

  // Registers `callback` for cancellation; if already cancelled it runs at once. Destroying
  // the subscription unregisters it.
  Subscription onCancel(std::function<void()> callback) const;

  // Completes when cancelled.
  Future<void> whenCancelled() const;

  friend bool operator==(const CancelToken& a, const CancelToken& b) {
    return a.state_ == b.state_;
  }

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace ui
