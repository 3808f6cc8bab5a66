// The frame scheduler: one per binding, loop thread only. A frame runs in phases: transient
// callbacks (tickers) with the frame's time stamp, the microtasks they queued, persistent
// callbacks (build, layout, paint), then post-frame callbacks (run once). Frames are asked of
// a host (the embedder, a headless vsync timer or the widget tester) through the frame
// requester; the host answers with handleBeginFrame + handleDrawFrame.
//
// First-frame deferral: while the deferral count is above zero frames are still produced but
// not sent to the screen (sendFramesToEngine() is false); allowing the last deferral before the
// first frame was sent schedules a warm-up frame.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/duration.h"

namespace ui {

enum class SchedulerPhase {
  idle,                 // between frames; microtasks and timers run here
  transientCallbacks,   // tickers and animations
  midFrameMicrotasks,   // microtasks queued by transient callbacks
  persistentCallbacks,  // build, layout, paint
  postFrameCallbacks,   // clean-up and work for the next frame
};
const char* toString(SchedulerPhase phase);

// Receives the frame's time stamp (since the clock's origin).
using FrameCallback = std::function<void(Duration timeStamp)>;

class Scheduler {
 public:
  // The first scheduler constructed becomes the current instance until it is destroyed.
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The current scheduler; calling instance() with none is a broken contract.
  static Scheduler& instance();
  static Scheduler* instanceOrNull();

  // Called (at most once per frame) when a frame should be produced.
  void setFrameRequester(std::function<void()> requester);

  SchedulerPhase phase() const { return phase_; }
  bool hasScheduledFrame() const { return hasScheduledFrame_; }
  // While disabled (the window is hidden) scheduleFrame() does nothing; forced frames still run.
  bool framesEnabled() const { return framesEnabled_; }
  void setFramesEnabled(bool enabled);

  void scheduleFrame();
  void scheduleForcedFrame();
  // Runs one frame as soon as possible (a zero timer) without waiting for the host; used to
  // show the first frame quickly. Later calls before it ran do nothing.
  void scheduleWarmUpFrame();
  bool warmUpFrameScheduled() const { return warmUpPending_; }

  // A one-shot callback for the next frame's transient phase; returns an id for cancelling.
  // `rescheduling` marks a callback re-added from a tick (no effect beyond bookkeeping).
  int scheduleFrameCallback(FrameCallback callback, bool rescheduling = false);
  void cancelFrameCallbackWithId(int id);
  int transientCallbackCount() const { return int(transientCallbacks_.size()); }
  // Runs in every frame's persistent phase, in the order added; cannot be removed.
  void addPersistentFrameCallback(FrameCallback callback);
  // Runs once at the end of the current frame (or the next one when idle). Does not request
  // a frame by itself.
  void addPostFrameCallback(FrameCallback callback);
  // Completes at the end of the current frame, or of the next one when idle (requests it).
  Future<void> endOfFrame();

  // The time stamp of the frame in progress (or the last one).
  Duration currentFrameTimeStamp() const { return currentFrameTimeStamp_; }
  // The host's raw time stamp of the most recent frame.
  Duration currentSystemFrameTimeStamp() const { return lastRawTimeStamp_; }
  // True while the frame's transient or persistent callbacks run (build and layout).
  bool isBuilding() const {
    return phase_ == SchedulerPhase::transientCallbacks || phase_ == SchedulerPhase::midFrameMicrotasks ||
           phase_ == SchedulerPhase::persistentCallbacks;
  }

  // The host's side of a frame. handleBeginFrame runs transient callbacks and then the
  // microtasks they queued; handleDrawFrame runs persistent and post-frame callbacks.
  void handleBeginFrame(Duration rawTimeStamp);
  void handleDrawFrame();
  // Begin + draw with `rawTimeStamp` (defaults to the event loop's clock).
  void runFrame(std::optional<Duration> rawTimeStamp = std::nullopt);
  int frameCount() const { return frameCount_; }

  // First-frame deferral (see the class comment).
  void deferFirstFrame();
  void allowFirstFrame();
  int firstFrameDeferralCount() const { return firstFrameDeferrals_; }
  bool sendFramesToEngine() const { return firstFrameSent_ || firstFrameDeferrals_ == 0; }
  bool firstFrameSent() const { return firstFrameSent_; }
  void markFirstFrameSent() { firstFrameSent_ = true; }

 private:
  void requestFrame();

  SchedulerPhase phase_ = SchedulerPhase::idle;
  std::function<void()> requester_;
  bool hasScheduledFrame_ = false;
  bool framesEnabled_ = true;
  bool warmUpPending_ = false;
  bool warmUpRunning_ = false;
  int nextCallbackId_ = 0;
  std::map<int, FrameCallback> transientCallbacks_;
  std::vector<int> removedTransientCallbacks_;
  std::vector<FrameCallback> persistentCallbacks_;
  std::vector<FrameCallback> postFrameCallbacks_;
  std::vector<Completer<void>> endOfFrameCompleters_;
  Duration currentFrameTimeStamp_{0};
  Duration lastRawTimeStamp_{0};
  int frameCount_ = 0;
  int firstFrameDeferrals_ = 0;
  bool firstFrameSent_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
