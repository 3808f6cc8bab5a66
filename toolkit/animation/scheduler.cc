#include "toolkit/animation/scheduler.h"

#include <algorithm>
#include <exception>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/check.h"
#include "toolkit/foundation/log.h"

namespace ui {
namespace {

Scheduler* gInstance = nullptr;

// Callbacks are contracts that must not throw; one that does is reported and the frame goes on.
template <class F>
void runReported(const char* what, F&& fn) noexcept {
  try {
    fn();
  } catch (...) {
    debugPrint(std::string("[scheduler] a ") + what + " callback threw: " +
               describeException(std::current_exception()));
  }
}

}  // namespace

const char* toString(SchedulerPhase phase) {
  switch (phase) {
    case SchedulerPhase::idle: return "idle";
    case SchedulerPhase::transientCallbacks: return "transientCallbacks";
    case SchedulerPhase::midFrameMicrotasks: return "midFrameMicrotasks";
    case SchedulerPhase::persistentCallbacks: return "persistentCallbacks";
    case SchedulerPhase::postFrameCallbacks: return "postFrameCallbacks";
  }
  return "?";
}

Scheduler::Scheduler() {
  if (!gInstance) gInstance = this;
}

Scheduler::~Scheduler() {
  *alive_ = false;
  if (gInstance == this) gInstance = nullptr;
}

Scheduler& Scheduler::instance() {
  HF_DCHECK(gInstance != nullptr);
  return *gInstance;
}

Scheduler* Scheduler::instanceOrNull() { return gInstance; }

void Scheduler::setFrameRequester(std::function<void()> requester) { requester_ = std::move(requester); }

void Scheduler::setFramesEnabled(bool enabled) {
  if (framesEnabled_ == enabled) return;
  framesEnabled_ = enabled;
  if (enabled) scheduleFrame();
}

void Scheduler::requestFrame() {
  if (hasScheduledFrame_) return;
  hasScheduledFrame_ = true;
  if (requester_) requester_();
}

void Scheduler::scheduleFrame() {
  if (!framesEnabled_) return;
  requestFrame();
}

void Scheduler::scheduleForcedFrame() { requestFrame(); }

void Scheduler::scheduleWarmUpFrame() {
  if (warmUpPending_) return;
  warmUpPending_ = true;
  std::weak_ptr<bool> alive = alive_;
  // A zero timer rather than a microtask: the frame runs after the current task's microtasks.
  EventLoop::current().addTimer(Duration(0), [this, alive] {
    if (alive.expired() || !warmUpPending_) return;
    warmUpPending_ = false;
    if (phase_ != SchedulerPhase::idle) return;  // a real frame is in progress
    const bool hadScheduledFrame = hasScheduledFrame_;
    warmUpRunning_ = true;
    runFrame();
    warmUpRunning_ = false;
    // A frame requested before the warm-up still comes from the host.
    if (hadScheduledFrame) {
      hasScheduledFrame_ = false;
      scheduleFrame();
    }
  }, false);
}

int Scheduler::scheduleFrameCallback(FrameCallback callback, bool /*rescheduling*/) {
  scheduleFrame();
  const int id = ++nextCallbackId_;
  transientCallbacks_.emplace(id, std::move(callback));
  return id;
}

void Scheduler::cancelFrameCallbackWithId(int id) {
  transientCallbacks_.erase(id);
  removedTransientCallbacks_.push_back(id);
}

void Scheduler::addPersistentFrameCallback(FrameCallback callback) {
  persistentCallbacks_.push_back(std::move(callback));
}

void Scheduler::addPostFrameCallback(FrameCallback callback) {
  postFrameCallbacks_.push_back(std::move(callback));
}

Future<void> Scheduler::endOfFrame() {
  Completer<void> completer;
  endOfFrameCompleters_.push_back(completer);
  if (phase_ == SchedulerPhase::idle) scheduleFrame();
  return completer.future();
}

void Scheduler::handleBeginFrame(Duration rawTimeStamp) {
  lastRawTimeStamp_ = rawTimeStamp;
  currentFrameTimeStamp_ = rawTimeStamp;
  hasScheduledFrame_ = false;
  phase_ = SchedulerPhase::transientCallbacks;
  auto callbacks = std::move(transientCallbacks_);
  transientCallbacks_.clear();
  removedTransientCallbacks_.clear();
  for (auto& [id, callback] : callbacks) {
    // A callback cancelled by an earlier one in this frame does not run.
    if (std::find(removedTransientCallbacks_.begin(), removedTransientCallbacks_.end(), id) !=
        removedTransientCallbacks_.end()) {
      continue;
    }
    runReported("frame", [&] { callback(currentFrameTimeStamp_); });
  }
  removedTransientCallbacks_.clear();
  phase_ = SchedulerPhase::midFrameMicrotasks;
}

void Scheduler::handleDrawFrame() {
  phase_ = SchedulerPhase::persistentCallbacks;
  for (std::size_t i = 0; i < persistentCallbacks_.size(); ++i) {
    runReported("persistent frame", [&] { persistentCallbacks_[i](currentFrameTimeStamp_); });
  }
  phase_ = SchedulerPhase::postFrameCallbacks;
  auto post = std::move(postFrameCallbacks_);
  postFrameCallbacks_.clear();
  for (auto& callback : post) runReported("post-frame", [&] { callback(currentFrameTimeStamp_); });
  auto completers = std::move(endOfFrameCompleters_);
  endOfFrameCompleters_.clear();
  for (auto& completer : completers) completer.complete();
  phase_ = SchedulerPhase::idle;
  ++frameCount_;
}

void Scheduler::runFrame(std::optional<Duration> rawTimeStamp) {
  const Duration stamp = rawTimeStamp ? *rawTimeStamp
                                      : std::chrono::duration_cast<Duration>(
                                            EventLoop::current().now().time_since_epoch());
  handleBeginFrame(stamp);
  handleDrawFrame();
}

void Scheduler::deferFirstFrame() { ++firstFrameDeferrals_; }

void Scheduler::allowFirstFrame() {
  HF_DCHECK(firstFrameDeferrals_ > 0);
  if (firstFrameDeferrals_ > 0) --firstFrameDeferrals_;
  if (firstFrameDeferrals_ == 0 && !firstFrameSent_) scheduleWarmUpFrame();
}

}  // namespace ui
