// Re-evaluates a view's phase function on a periodic timer and notifies only when the phase
// changes, so a screen of match cards rebuilds at phase boundaries and not on every tick.
// `now()` is the time views render with; it moves only when the phase changes. The timer
// stops by itself when the phase becomes null and while the clock is inactive. Owned by one
// view state (which disposes it); loop thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "toolkit/async/timer.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/duration.h"
#include "toolkit/foundation/json.h"

namespace hf {

class PhaseClock final : public ui::ChangeNotifier {
 public:
  // The phase at a time in epoch milliseconds; equal results mean nothing changed, null
  // means no further change is expected.
  using PhaseFunction = std::function<ui::Json(std::int64_t nowMs)>;

  // Does not start the timer: the owner calls reschedule() once its data is ready.
  explicit PhaseClock(PhaseFunction phaseOf, ui::Duration interval = std::chrono::seconds(1));
  ~PhaseClock() override;

  // Replaceable; call reschedule() afterwards.
  PhaseFunction phaseOf;

  // Re-evaluates the phase now (advancing when it differs from the phase at now()) and
  // re-arms the timer unless the phase is null. Nothing while disposed or inactive.
  void reschedule();
  // Moves now() to `timeMs` and notifies, unless disposed or unchanged.
  void advance(std::int64_t timeMs);
  // False while the owning view is hidden: cancels the timer; true again reschedules.
  void setActive(bool active);
  bool active() const { return active_; }
  std::int64_t now() const { return now_; }
  ui::Duration interval() const { return interval_; }
  bool ticking() const { return timer_.isActive(); }

  void dispose() noexcept override;

 private:
  static std::int64_t wallClockMs();

  ui::Duration interval_;
  std::int64_t now_;
  ui::Timer timer_;
  std::unique_ptr<ui::Json> lastSeen_;  // the phase the running timer last saw
  bool disposed_ = false;
  bool active_ = true;
};

}  // namespace hf
