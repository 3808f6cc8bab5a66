#include "toolkit/animation/scheduler.h"

#include <gtest/gtest.h>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/fake_event_loop.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

TEST(Scheduler, RunsPhasesInOrderAndPostFrameCallbacksOnce) {
  Scheduler scheduler;
  int requests = 0;
  scheduler.setFrameRequester([&] { ++requests; });
  std::vector<std::string> log;
  scheduler.addPersistentFrameCallback([&](Duration) { log.push_back(std::string("persistent:") + toString(scheduler.phase())); });
  scheduler.scheduleFrameCallback([&](Duration stamp) {
    log.push_back(std::string("transient:") + toString(scheduler.phase()) + ":" + std::to_string(stamp.count()));
  });
  scheduler.addPostFrameCallback([&](Duration) { log.push_back(std::string("post:") + toString(scheduler.phase())); });
  EXPECT_EQ(requests, 1);
  scheduler.runFrame(Duration(5000));
  scheduler.runFrame(Duration(6000));
  EXPECT_EQ(log, (std::vector<std::string>{"transient:transientCallbacks:5000", "persistent:persistentCallbacks",
                                           "post:postFrameCallbacks", "persistent:persistentCallbacks"}));
  EXPECT_EQ(scheduler.phase(), SchedulerPhase::idle);
}

TEST(Scheduler, CancelledCallbackDoesNotRunEvenWithinTheSameFrame) {
  Scheduler scheduler;
  int second = 0;
  int secondId = 0;
  scheduler.scheduleFrameCallback([&](Duration) { scheduler.cancelFrameCallbackWithId(secondId); });
  secondId = scheduler.scheduleFrameCallback([&](Duration) { ++second; });
  scheduler.runFrame(Duration(0));
  EXPECT_EQ(second, 0);
}

TEST(Scheduler, FirstFrameDeferralHoldsFramesUntilAllowedThenWarmsUp) {
  auto& loop = static_cast<FakeEventLoop&>(EventLoop::current());
  Scheduler scheduler;
  int frames = 0;
  scheduler.addPersistentFrameCallback([&](Duration) { ++frames; });
  scheduler.deferFirstFrame();
  scheduler.deferFirstFrame();
  EXPECT_FALSE(scheduler.sendFramesToEngine());
  scheduler.allowFirstFrame();
  loop.flushTimers();
  EXPECT_EQ(frames, 0);  // still one deferral left: no warm-up frame
  EXPECT_FALSE(scheduler.sendFramesToEngine());
  scheduler.allowFirstFrame();
  EXPECT_TRUE(scheduler.sendFramesToEngine());
  loop.flushTimers();
  EXPECT_EQ(frames, 1);  // the warm-up frame
}

TEST(Scheduler, EndOfFrameCompletesAfterTheNextFrame) {
  auto& loop = static_cast<FakeEventLoop&>(EventLoop::current());
  Scheduler scheduler;
  auto end = scheduler.endOfFrame();
  EXPECT_TRUE(scheduler.hasScheduledFrame());
  loop.flushMicrotasks();
  EXPECT_FALSE(end.isCompleted());
  scheduler.runFrame(Duration(0));
  loop.flushMicrotasks();
  EXPECT_TRUE(end.isCompleted());
}

}  // namespace
}  // namespace ui
