// The production event loop: a GLib main context (the launcher's). Timers live in one queue
// ordered by due time, then creation, behind a single GLib source whose ready time is the
// earliest due time; microtasks drain from a high-priority idle source, so they run before
// timers and I/O; worker hand-offs attach idle sources, which GLib allows from any thread.
#pragma once

#include <map>
#include <memory>

#include "toolkit/async/event_loop.h"

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;
typedef struct _GSource GSource;

namespace ui {

class GLibEventLoop final : public EventLoop {
 public:
  // `context` null means the global default context (the one GTK and libsoup use).
  explicit GLibEventLoop(GMainContext* context = nullptr);
  ~GLibEventLoop() override;

  TimePoint now() const override;
  int64_t wallClockMicros() const override;
  TimerId addTimer(Duration delay, std::function<void()> callback, bool periodic) override;
  void cancelTimer(TimerId id) override;
  bool isTimerActive(TimerId id) const override;
  void postFromWorker(std::function<void()> task) override;

  GMainContext* context() const { return context_; }

  // Runs the main loop until quit(). Not for app code (the launcher runs the loop).
  void run();
  void quit();
  // One iteration of the context; returns whether anything was dispatched. For tests and
  // the launcher's start-up only: app code never spins the loop.
  bool iterate(bool mayBlock);

 private:
  struct TimerRecord;
  using TimerQueue = std::map<std::pair<TimePoint, TimerId>, std::shared_ptr<TimerRecord>>;
  static int dispatchMicrotasks(void* data);
  void runDueTimers();
  void updateTimerSource();

  GMainContext* context_;
  GMainLoop* mainLoop_ = nullptr;
  GSource* microtaskSource_ = nullptr;
  GSource* timerSource_ = nullptr;
  TimerId nextTimerId_ = 1;
  TimerQueue queue_;
  std::map<TimerId, TimerQueue::key_type> byId_;

  void wakeForMicrotasks() override;
};

}  // namespace ui
