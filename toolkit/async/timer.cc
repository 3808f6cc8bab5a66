#include "toolkit/async/timer.h"

#include <utility>

#include "toolkit/async/event_loop.h"

namespace ui {

struct Timer::Record {
  EventLoop* loop = nullptr;
  TimerId id = 0;
  bool periodic = false;
  bool fired = false;
  int ticks = 0;
};

Timer::Timer(Timer&&) noexcept = default;

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    cancel();
    record_ = std::move(other.record_);
  }
  return *this;
}

Timer::~Timer() { cancel(); }

Timer Timer::run(Duration delay, std::function<void()> callback) {
  Timer timer;
  auto record = std::make_shared<Record>();
  record->loop = &EventLoop::current();
  std::weak_ptr<Record> weak = record;
  record->id = record->loop->addTimer(
      delay,
      [weak, callback = std::move(callback)] {
        if (auto r = weak.lock()) {
          r->fired = true;
          r->ticks = 1;
        }
        callback();
      },
      false);
  timer.record_ = std::move(record);
  return timer;
}

Timer Timer::periodic(Duration period, std::function<void()> callback) {
  Timer timer;
  auto record = std::make_shared<Record>();
  record->loop = &EventLoop::current();
  record->periodic = true;
  std::weak_ptr<Record> weak = record;
  record->id = record->loop->addTimer(
      period,
      [weak, callback = std::move(callback)] {
        if (auto r = weak.lock()) ++r->ticks;
        callback();
      },
      true);
  timer.record_ = std::move(record);
  return timer;
}

void Timer::cancel() noexcept {
  if (!record_) return;
  if (record_->loop->isTimerActive(record_->id)) record_->loop->cancelTimer(record_->id);
  record_->fired = true;
}

bool Timer::isActive() const {
  return record_ && !record_->fired && record_->loop->isTimerActive(record_->id);
}

int Timer::tick() const { return record_ ? record_->ticks : 0; }

}  // namespace ui
