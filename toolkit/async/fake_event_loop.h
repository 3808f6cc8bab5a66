// An event loop with virtual time for tests: nothing happens until the test elapses time or
// flushes. Also fakes the wall clock (DateTime::now) from a settable start.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "toolkit/async/event_loop.h"

namespace ui {

class FakeEventLoop final : public EventLoop {
 public:
  // The wall clock starts at `wallClockStartMicros` (default 2024-01-01T00:00:00Z).
  explicit FakeEventLoop(int64_t wallClockStartMicros = 1704067200000000);
  ~FakeEventLoop() override;

  TimePoint now() const override { return now_; }
  int64_t wallClockMicros() const override;
  TimerId addTimer(Duration delay, std::function<void()> callback, bool periodic) override;
  void cancelTimer(TimerId id) override;
  bool isTimerActive(TimerId id) const override;
  void postFromWorker(std::function<void()> task) override;

  // Runs microtasks and worker hand-offs that already arrived, until none are left.
  void flushMicrotasks();
  // Advances virtual time by `duration`, firing due timers in order (microtasks drain after
  // each callback). Time ends exactly `duration` later.
  void elapse(Duration duration);
  // Fires every pending one-shot timer, advancing time to each due time, until no one-shot
  // timer is left (periodic timers tick on the way but do not keep it going).
  void flushTimers();
  // Blocks (real time, at most `realTimeout`) until every worker task started through
  // runOnWorker has handed its result back, running those hand-offs. Returns false on timeout.
  bool flushWorkers(std::chrono::milliseconds realTimeout = std::chrono::seconds(10));
  // While held, worker hand-offs that arrive wait for flushWorkers instead of running with the
  // next microtask flush, so a test can see the state before a fast worker finishes.
  void holdWorkerResults(bool held) { workerResultsHeld_ = held; }

  int pendingTimerCount() const;
  // Due time minus now for each pending timer, soonest first.
  std::vector<Duration> pendingTimers() const;

 private:
  struct TimerRecord {
    TimerId id;
    TimePoint due;
    Duration period;
    bool periodic;
    std::function<void()> callback;
  };
  using TimerQueue = std::map<std::pair<TimePoint, TimerId>, std::shared_ptr<TimerRecord>>;

  bool runNextTimer(TimePoint limit);
  bool drainWorkerPosts();
  void runMicrotasksAndWorkerPosts();

  TimePoint now_{};
  bool workerResultsHeld_ = false;
  int64_t wallStart_;
  TimerId nextTimerId_ = 1;
  TimerQueue queue_;
  std::map<TimerId, TimerQueue::key_type> byId_;

  mutable std::mutex inboxMutex_;
  std::condition_variable inboxCv_;
  std::vector<std::function<void()>> inbox_;
};

}  // namespace ui
