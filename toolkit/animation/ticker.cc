#include "toolkit/animation/ticker.h"

#include "toolkit/animation/scheduler.h"
#include "toolkit/foundation/check.h"

namespace ui {

struct TickerFuture::State {
  bool completed = false;
  bool canceled = false;
  std::optional<Completer<void>> done;
  std::optional<Completer<void>> orCancel;
};

TickerFuture::TickerFuture() : state_(std::make_shared<State>()) {}

TickerFuture TickerFuture::complete() {
  TickerFuture f;
  f.completeRun();
  return f;
}

Future<void> TickerFuture::done() const {
  if (!state_->done) {
    state_->done.emplace();
    if (state_->completed) state_->done->complete();
  }
  return state_->done->future();
}

Future<void> TickerFuture::orCancel() const {
  if (!state_->orCancel) {
    state_->orCancel.emplace();
    if (state_->completed) state_->orCancel->complete();
    if (state_->canceled) state_->orCancel->completeError(TickerCanceled());
  }
  return state_->orCancel->future();
}

bool TickerFuture::isCompleted() const { return state_->completed; }

void TickerFuture::completeRun() const {
  if (state_->completed || state_->canceled) return;
  state_->completed = true;
  if (state_->done) state_->done->complete();
  if (state_->orCancel) state_->orCancel->complete();
}

void TickerFuture::cancelRun() const {
  if (state_->completed || state_->canceled) return;
  state_->canceled = true;
  if (state_->orCancel) state_->orCancel->completeError(TickerCanceled());
}

Ticker::Ticker(Callback onTick, std::string debugLabel)
    : onTick_(std::move(onTick)), debugLabel_(std::move(debugLabel)) {}

Ticker::~Ticker() {
  // Not virtual dispatch here: the subclass part is gone; release our own resources only.
  if (!disposed_) Ticker::dispose();
}

TickerFuture Ticker::start() {
  HF_DCHECK(!isActive());
  HF_DCHECK(!disposed_);
  run_.emplace();
  if (shouldScheduleTick()) scheduleTick();
  // A frame already in progress counts as this run's start (the tick sees elapsed 0).
  if (auto* scheduler = Scheduler::instanceOrNull();
      scheduler && scheduler->phase() != SchedulerPhase::idle &&
      scheduler->phase() != SchedulerPhase::postFrameCallbacks) {
    run_->startTime = scheduler->currentFrameTimeStamp();
  }
  return run_->future;
}

void Ticker::stop(bool canceled) {
  if (!isActive()) return;
  TickerFuture future = run_->future;
  run_.reset();
  unscheduleTick();
  if (canceled) {
    future.cancelRun();
  } else {
    future.completeRun();
  }
}

void Ticker::setMuted(bool muted) {
  if (muted_ == muted) return;
  muted_ = muted;
  if (muted) {
    unscheduleTick();
  } else if (shouldScheduleTick()) {
    scheduleTick();
  }
}

bool Ticker::isTicking() const {
  if (!isActive() || muted_) return false;
  auto* scheduler = Scheduler::instanceOrNull();
  return scheduler && scheduler->framesEnabled();
}

bool Ticker::shouldScheduleTick() const { return !muted_ && isActive() && !scheduled(); }

void Ticker::scheduleTick(bool rescheduling) {
  HF_DCHECK(!scheduled());
  callbackId_ = Scheduler::instance().scheduleFrameCallback([this](Duration stamp) { tick(stamp); },
                                                            rescheduling);
}

void Ticker::unscheduleTick() {
  if (!scheduled()) return;
  if (auto* scheduler = Scheduler::instanceOrNull()) scheduler->cancelFrameCallbackWithId(callbackId_);
  callbackId_ = 0;
}

void Ticker::tick(Duration timeStamp) {
  HF_DCHECK(isActive());
  callbackId_ = 0;
  if (!run_->startTime) run_->startTime = timeStamp;
  onTick_(timeStamp - *run_->startTime);
  // The callback may have stopped or disposed the ticker.
  if (shouldScheduleTick()) scheduleTick(true);
}

void Ticker::absorbTicker(Ticker& other) {
  HF_DCHECK(!isActive());
  if (!other.isActive()) return;
  run_ = std::move(other.run_);
  other.run_.reset();
  other.unscheduleTick();
  if (shouldScheduleTick()) scheduleTick();
}

void Ticker::dispose() noexcept {
  if (disposed_) return;
  if (run_) {
    TickerFuture future = run_->future;
    run_.reset();
    future.cancelRun();
  }
  unscheduleTick();
  disposed_ = true;
}

}  // namespace ui
