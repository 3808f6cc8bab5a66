#include "app/components/match/phase_clock.h"

#include <nlohmann/json.hpp>

#include "toolkit/async/event_loop.h"

namespace hf {

std::int64_t PhaseClock::wallClockMs() {
  const std::int64_t micros = ui::EventLoop::current().wallClockMicros();
  return micros >= 0 ? micros / 1000 : -((-micros + 999) / 1000);  // floored
}

PhaseClock::PhaseClock(PhaseFunction phase, ui::Duration interval)
    : phaseOf(std::move(phase)), interval_(interval), now_(wallClockMs()) {}

PhaseClock::~PhaseClock() { timer_.cancel(); }

void PhaseClock::reschedule() {
  timer_.cancel();
  if (disposed_ || !active_) return;
  const std::int64_t t = wallClockMs();
  ui::Json phase = phaseOf(t);
  if (phase != phaseOf(now_)) advance(t);
  if (phase.is_null() || disposed_) return;
  lastSeen_ = std::make_unique<ui::Json>(std::move(phase));
  timer_ = ui::Timer::periodic(interval_, [this] {
    const std::int64_t tick = wallClockMs();
    ui::Json next = phaseOf(tick);
    if (next == *lastSeen_) return;
    const bool stop = next.is_null();
    *lastSeen_ = std::move(next);
    if (stop) timer_.cancel();
    advance(tick);
  });
}

void PhaseClock::advance(std::int64_t timeMs) {
  if (disposed_ || timeMs == now_) return;
  now_ = timeMs;
  notifyListeners();
}

void PhaseClock::setActive(bool active) {
  if (disposed_ || active == active_) return;
  active_ = active;
  if (active) {
    reschedule();
  } else {
    timer_.cancel();
  }
}

void PhaseClock::dispose() noexcept {
  disposed_ = true;
  timer_.cancel();
  ui::ChangeNotifier::dispose();
}

}  // namespace hf
