#include "toolkit/async/glib_event_loop.h"

#include <glib.h>

#include <algorithm>
#include <set>
#include <utility>

#include "toolkit/foundation/check.h"

namespace ui {

struct GLibEventLoop::TimerRecord {
  TimerId id;
  TimePoint due;
  Duration period;
  bool periodic;
  std::function<void()> callback;
};

namespace {

struct WorkerPost {
  GLibEventLoop* loop;
  std::function<void()> task;
};

// Loops alive on this process's loop thread: a worker's hand-off that arrives after its
// loop was destroyed is dropped instead of touching freed memory.
std::set<const GLibEventLoop*>& liveLoops() {
  static std::set<const GLibEventLoop*> loops;
  return loops;
}

struct TimerSource {
  GSource base;
  GLibEventLoop* loop;
};

}  // namespace

GLibEventLoop::GLibEventLoop(GMainContext* context)
    : context_(context ? g_main_context_ref(context) : g_main_context_ref(g_main_context_default())) {
  liveLoops().insert(this);
  static GSourceFuncs funcs = {
      nullptr, nullptr,
      [](GSource* source, GSourceFunc, gpointer) -> gboolean {
        g_source_set_ready_time(source, -1);
        reinterpret_cast<TimerSource*>(source)->loop->runDueTimers();
        return G_SOURCE_CONTINUE;
      },
      nullptr, nullptr, nullptr};
  timerSource_ = g_source_new(&funcs, sizeof(TimerSource));
  reinterpret_cast<TimerSource*>(timerSource_)->loop = this;
  g_source_set_ready_time(timerSource_, -1);
  g_source_attach(timerSource_, context_);
}

GLibEventLoop::~GLibEventLoop() {
  liveLoops().erase(this);
  g_source_destroy(timerSource_);
  g_source_unref(timerSource_);
  while (!queue_.empty()) {
    auto dropped = std::move(queue_);
    queue_.clear();
    byId_.clear();
    dropped.clear();
  }
  if (microtaskSource_) {
    g_source_destroy(microtaskSource_);
    g_source_unref(microtaskSource_);
  }
  discardMicrotasks();
  if (mainLoop_) g_main_loop_unref(mainLoop_);
  g_main_context_unref(context_);
}

TimePoint GLibEventLoop::now() const { return TimePoint(Duration(g_get_monotonic_time())); }

int64_t GLibEventLoop::wallClockMicros() const { return g_get_real_time(); }

TimerId GLibEventLoop::addTimer(Duration delay, std::function<void()> callback, bool periodic) {
  HF_DCHECK(isLoopThread());
  if (delay < Duration::zero()) delay = Duration::zero();
  auto record = std::make_shared<TimerRecord>();
  record->id = nextTimerId_++;
  record->due = now() + delay;
  record->period = delay;
  record->periodic = periodic;
  record->callback = std::move(callback);
  const auto key = std::make_pair(record->due, record->id);
  queue_.emplace(key, record);
  byId_.emplace(record->id, key);
  updateTimerSource();
  return record->id;
}

void GLibEventLoop::runDueTimers() {
  runMicrotasks();
  // Only timers due at entry run now; ones they add wait for the next dispatch.
  const TimePoint limit = now();
  for (;;) {
    auto it = queue_.begin();
    if (it == queue_.end() || it->first.first > limit) break;
    std::shared_ptr<TimerRecord> record = it->second;  // alive through the callback
    queue_.erase(it);
    byId_.erase(record->id);
    if (record->periodic) {
      // Re-arm before the callback so that it can cancel itself.
      record->due = std::max(record->due + record->period, limit + Duration(1));
      const auto key = std::make_pair(record->due, record->id);
      queue_.emplace(key, record);
      byId_.emplace(record->id, key);
    }
    runGuarded(record->callback);
    runMicrotasks();
  }
  updateTimerSource();
}

void GLibEventLoop::updateTimerSource() {
  if (queue_.empty()) {
    g_source_set_ready_time(timerSource_, -1);
  } else {
    g_source_set_ready_time(timerSource_, queue_.begin()->first.first.time_since_epoch().count());
  }
}

void GLibEventLoop::cancelTimer(TimerId id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return;
  auto node = queue_.extract(it->second);
  byId_.erase(it);
  updateTimerSource();
}

bool GLibEventLoop::isTimerActive(TimerId id) const { return byId_.count(id) != 0; }

void GLibEventLoop::postFromWorker(std::function<void()> task) {
  auto* post = new WorkerPost{this, std::move(task)};
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        auto* p = static_cast<WorkerPost*>(data);
        if (!liveLoops().count(p->loop)) return G_SOURCE_REMOVE;
        p->loop->runMicrotasks();
        runGuarded(p->task);
        p->loop->runMicrotasks();
        return G_SOURCE_REMOVE;
      },
      post, [](gpointer data) { delete static_cast<WorkerPost*>(data); });
  g_source_attach(source, context_);
  g_source_unref(source);
}

void GLibEventLoop::wakeForMicrotasks() {
  if (microtaskSource_) return;
  microtaskSource_ = g_idle_source_new();
  g_source_set_priority(microtaskSource_, G_PRIORITY_HIGH);
  g_source_set_callback(microtaskSource_, &GLibEventLoop::dispatchMicrotasks, this, nullptr);
  g_source_attach(microtaskSource_, context_);
}

int GLibEventLoop::dispatchMicrotasks(void* data) {
  auto* loop = static_cast<GLibEventLoop*>(data);
  GSource* source = std::exchange(loop->microtaskSource_, nullptr);
  loop->runMicrotasks();
  g_source_unref(source);
  return G_SOURCE_REMOVE;
}

void GLibEventLoop::run() {
  if (!mainLoop_) mainLoop_ = g_main_loop_new(context_, FALSE);
  runMicrotasks();
  g_main_loop_run(mainLoop_);
}

void GLibEventLoop::quit() {
  if (mainLoop_) g_main_loop_quit(mainLoop_);
}

bool GLibEventLoop::iterate(bool mayBlock) {
  runMicrotasks();
  const bool dispatched = g_main_context_iteration(context_, mayBlock ? TRUE : FALSE);
  runMicrotasks();
  return dispatched;
}

}  // namespace ui
