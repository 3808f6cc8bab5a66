#include "toolkit/async/event_loop.h"

#include <utility>

#include "toolkit/async/future.h"
#include "toolkit/foundation/check.h"
#include "toolkit/foundation/clock.h"

namespace ui {
namespace {
std::atomic<EventLoop*> installed{nullptr};
}  // namespace

EventLoop::EventLoop() : thread_(std::this_thread::get_id()) {}

EventLoop::~EventLoop() {
  HF_DCHECK(installed.load() != this);
  discardMicrotasks();
}

EventLoop& EventLoop::current() {
  EventLoop* loop = installed.load();
  HF_CHECK(loop != nullptr);
  return *loop;
}

EventLoop* EventLoop::currentOrNull() noexcept { return installed.load(); }

EventLoop::Scope::Scope(EventLoop& loop) : previous_(installed.exchange(&loop)) {
  previousClock_ = setWallClockSource([&loop] { return loop.wallClockMicros(); });
}

EventLoop::Scope::~Scope() {
  installed.store(previous_);
  setWallClockSource(std::move(previousClock_));
}

void EventLoop::scheduleMicrotask(std::function<void()> task) {
  HF_DCHECK(isLoopThread());
  const bool wasEmpty = microtasks_.empty();
  microtasks_.push_back(std::move(task));
  if (wasEmpty && !draining_) wakeForMicrotasks();
}

void EventLoop::runMicrotasks() {
  if (draining_) return;  // a microtask's own nested call: the outer drain goes on
  draining_ = true;
  while (!microtasks_.empty()) {
    std::function<void()> task = std::move(microtasks_.front());
    microtasks_.pop_front();
    runGuarded(task);
  }
  draining_ = false;
}

void EventLoop::runGuarded(const std::function<void()>& task) noexcept {
  try {
    task();
  } catch (...) {
    reportUncaughtError(std::current_exception());
  }
}

void EventLoop::discardMicrotasks() noexcept {
  // Destroying a task can destroy suspended coroutines, which may queue more work.
  while (!microtasks_.empty()) {
    auto dropped = std::move(microtasks_);
    microtasks_.clear();
    dropped.clear();
  }
}

}  // namespace ui
