#include "toolkit/async/fake_event_loop.h"

#include <algorithm>
#include <utility>

#include "toolkit/foundation/check.h"

namespace ui {

FakeEventLoop::FakeEventLoop(int64_t wallClockStartMicros) : wallStart_(wallClockStartMicros) {}

FakeEventLoop::~FakeEventLoop() {
  // Timer callbacks may own suspended coroutines; drop them before the loop goes.
  while (!queue_.empty()) {
    auto dropped = std::move(queue_);
    queue_.clear();
    byId_.clear();
    dropped.clear();
  }
  discardMicrotasks();
  std::lock_guard lock(inboxMutex_);
  inbox_.clear();
}

int64_t FakeEventLoop::wallClockMicros() const {
  return wallStart_ + now_.time_since_epoch().count();
}

TimerId FakeEventLoop::addTimer(Duration delay, std::function<void()> callback, bool periodic) {
  HF_DCHECK(isLoopThread());
  if (delay < Duration::zero()) delay = Duration::zero();
  auto record = std::make_shared<TimerRecord>();
  record->id = nextTimerId_++;
  record->due = now_ + delay;
  record->period = delay;
  record->periodic = periodic;
  record->callback = std::move(callback);
  const auto key = std::make_pair(record->due, record->id);
  queue_.emplace(key, record);
  byId_.emplace(record->id, key);
  return record->id;
}

void FakeEventLoop::cancelTimer(TimerId id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return;
  auto node = queue_.extract(it->second);
  byId_.erase(it);
  // `node` (and the callback it owns) is destroyed here; a running callback is kept alive
  // by runNextTimer's own reference.
}

bool FakeEventLoop::isTimerActive(TimerId id) const { return byId_.count(id) != 0; }

void FakeEventLoop::postFromWorker(std::function<void()> task) {
  {
    std::lock_guard lock(inboxMutex_);
    inbox_.push_back(std::move(task));
  }
  inboxCv_.notify_all();
}

bool FakeEventLoop::drainWorkerPosts() {
  std::vector<std::function<void()>> posts;
  {
    std::lock_guard lock(inboxMutex_);
    posts.swap(inbox_);
  }
  for (auto& post : posts) {
    runGuarded(post);
    runMicrotasks();
  }
  return !posts.empty();
}

void FakeEventLoop::runMicrotasksAndWorkerPosts() {
  do {
    runMicrotasks();
  } while (drainWorkerPosts());
}

void FakeEventLoop::flushMicrotasks() {
  if (workerResultsHeld_) {
    runMicrotasks();
  } else {
    runMicrotasksAndWorkerPosts();
  }
}

bool FakeEventLoop::runNextTimer(TimePoint limit) {
  flushMicrotasks();
  auto it = queue_.begin();
  if (it == queue_.end() || it->first.first > limit) return false;
  std::shared_ptr<TimerRecord> record = it->second;
  queue_.erase(it);
  byId_.erase(record->id);
  if (record->due > now_) now_ = record->due;
  if (record->periodic) {
    // Re-arm before the callback so that it can cancel itself.
    record->due = now_ + std::max(record->period, Duration(1));
    const auto key = std::make_pair(record->due, record->id);
    queue_.emplace(key, record);
    byId_.emplace(record->id, key);
  }
  runGuarded(record->callback);
  flushMicrotasks();
  return true;
}

void FakeEventLoop::elapse(Duration duration) {
  HF_DCHECK(duration >= Duration::zero());
  const TimePoint target = now_ + duration;
  while (runNextTimer(target)) {
  }
  now_ = target;
  flushMicrotasks();
}

void FakeEventLoop::flushTimers() {
  flushMicrotasks();
  for (;;) {
    auto it = queue_.begin();
    while (it != queue_.end() && it->second->periodic) ++it;
    if (it == queue_.end()) break;
    elapse(it->first.first - now_);
  }
}

bool FakeEventLoop::flushWorkers(std::chrono::milliseconds realTimeout) {
  const auto deadline = std::chrono::steady_clock::now() + realTimeout;
  runMicrotasksAndWorkerPosts();
  while (pendingWorkerTasks() > 0) {
    {
      std::unique_lock lock(inboxMutex_);
      if (!inboxCv_.wait_until(lock, deadline, [this] { return !inbox_.empty(); })) return false;
    }
    runMicrotasksAndWorkerPosts();
  }
  return true;
}

int FakeEventLoop::pendingTimerCount() const { return static_cast<int>(queue_.size()); }

std::vector<Duration> FakeEventLoop::pendingTimers() const {
  std::vector<Duration> out;
  out.reserve(queue_.size());
  for (const auto& [key, record] : queue_) out.push_back(key.first - now_);
  return out;
}

}  // namespace ui
