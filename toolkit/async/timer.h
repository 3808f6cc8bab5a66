// A one-shot or periodic timer on the current event loop. The handle owns the timer:
// destroying or cancelling it stops the timer, so a callback never outlives its owner.
// Cancelling from inside the callback is safe.
#pragma once

#include <functional>
#include <memory>

#include "toolkit/foundation/duration.h"

namespace ui {

class EventLoop;

class [[nodiscard]] Timer {
 public:
  Timer() = default;
  Timer(Timer&&) noexcept;
  Timer& operator=(Timer&&) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();

  // Calls `callback` once after `delay`.
  static Timer run(Duration delay, std::function<void()> callback);
  // Calls `callback` every `period` until cancelled.
  static Timer periodic(Duration period, std::function<void()> callback);

  void cancel() noexcept;
  // True until a one-shot timer fired or the timer was cancelled.
  bool isActive() const;
  // How many times the callback has run.
  int tick() const;

 private:
  struct Record;
  std::shared_ptr<Record> record_;
};

}  // namespace ui
