// The one event loop of the process. All app and toolkit code runs on its thread; work is
// asynchronous (microtasks, timers, hand-offs from workers) and nothing is locked.
//
// Ordering: microtasks run before any timer or outside event; timers fire by due time, then
// by creation order. An error escaping a microtask or timer callback is reported to the
// uncaught error handler (future.h) and the loop goes on.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <thread>

#include "toolkit/foundation/duration.h"

namespace ui {

using TimerId = std::uint64_t;  // 0 is never a live timer

class EventLoop {
 public:
  EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;
  virtual ~EventLoop();

  // The installed loop. Calling it with none installed is a broken contract.
  static EventLoop& current();
  static EventLoop* currentOrNull() noexcept;

  // Installs a loop for the lifetime of the scope (and its wall clock as the clock of
  // DateTime::now), restoring the previous one after.
  class [[nodiscard]] Scope {
   public:
    explicit Scope(EventLoop& loop);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    EventLoop* previous_;
    std::function<int64_t()> previousClock_;
  };

  virtual TimePoint now() const = 0;             // monotonic
  virtual int64_t wallClockMicros() const = 0;   // since the Unix epoch, UTC

  // Runs `task` after the current task, before any timer or outside event.
  void scheduleMicrotask(std::function<void()> task);

  // Calls `callback` after `delay` (and every `delay` when periodic) until cancelled.
  virtual TimerId addTimer(Duration delay, std::function<void()> callback, bool periodic) = 0;
  // Cancelling an unknown or finished timer does nothing. Safe from inside its own callback.
  virtual void cancelTimer(TimerId id) = 0;
  virtual bool isTimerActive(TimerId id) const = 0;

  // Thread-safe: runs `task` on the loop thread soon (then drains microtasks).
  virtual void postFromWorker(std::function<void()> task) = 0;

  // True on the thread that created the loop.
  bool isLoopThread() const { return std::this_thread::get_id() == thread_; }

  // Bookkeeping for work handed to worker threads whose result will come back through
  // postFromWorker; the fake loop uses it to wait for workers deterministically.
  void workerTaskStarted() { pendingWorkerTasks_.fetch_add(1); }
  void workerTaskFinished() { pendingWorkerTasks_.fetch_sub(1); }
  int pendingWorkerTasks() const { return pendingWorkerTasks_.load(); }

 protected:
  // Runs queued microtasks until the queue is empty (including ones queued meanwhile).
  void runMicrotasks();
  bool hasMicrotasks() const { return !microtasks_.empty(); }
  // Called when the microtask queue goes from empty to non-empty.
  virtual void wakeForMicrotasks() {}
  // Runs an outside callback (timer, worker post) and reports what it throws.
  static void runGuarded(const std::function<void()>& task) noexcept;
  // Drops queued microtasks without running them (loop teardown).
  void discardMicrotasks() noexcept;

 private:
  std::deque<std::function<void()>> microtasks_;
  bool draining_ = false;
  std::thread::id thread_;
  std::atomic<int> pendingWorkerTasks_{0};
};

}  // namespace ui
