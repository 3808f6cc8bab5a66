#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/async/cancel_token.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/async/future.h"
#include "toolkit/async/glib_event_loop.h"
#include "toolkit/async/timer.h"
#include "toolkit/async/worker.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/testing/uncaught_errors.h"

using namespace std::chrono_literals;

namespace ui {
namespace {

FakeEventLoop& fakeLoop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

TEST(FakeEventLoop, MicrotasksRunBeforeTimersAndTimersByDueTimeThenCreation) {
  std::vector<std::string> log;
  auto& loop = fakeLoop();
  Timer late = Timer::run(20ms, [&] { log.push_back("late"); });
  Timer firstAt10 = Timer::run(10ms, [&] { log.push_back("first@10"); });
  Timer secondAt10 = Timer::run(10ms, [&] {
    log.push_back("second@10");
    loop.scheduleMicrotask([&] { log.push_back("micro from timer"); });
  });
  Timer zero = Timer::run(0ms, [&] { log.push_back("zero"); });
  loop.scheduleMicrotask([&] { log.push_back("micro"); });

  loop.elapse(15ms);
  EXPECT_EQ(log, (std::vector<std::string>{"micro", "zero", "first@10", "second@10",
                                           "micro from timer"}));
  EXPECT_EQ(loop.pendingTimers(), std::vector<Duration>{5ms});
  loop.elapse(5ms);
  EXPECT_EQ(log.back(), "late");
  EXPECT_EQ(loop.pendingTimerCount(), 0);
}

TEST(FakeEventLoop, PeriodicTimerTicksAndCanCancelItselfFromItsCallback) {
  auto& loop = fakeLoop();
  std::vector<int64_t> at;
  Timer timer;
  timer = Timer::periodic(100ms, [&] {
    at.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(
                     loop.now().time_since_epoch())
                     .count());
    if (timer.tick() == 3) timer.cancel();
  });
  loop.elapse(1s);
  EXPECT_EQ(at, (std::vector<int64_t>{100, 200, 300}));
  EXPECT_FALSE(timer.isActive());
  EXPECT_EQ(timer.tick(), 3);
  EXPECT_EQ(loop.pendingTimerCount(), 0);
}

TEST(FakeEventLoop, CancellingAnotherTimerFromACallbackStopsIt) {
  auto& loop = fakeLoop();
  int fired = 0;
  Timer victim = Timer::run(10ms, [&] { ++fired; });
  Timer killer = Timer::run(10ms - 1us, [&] { victim.cancel(); });
  loop.elapse(1s);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(victim.isActive());
}

TEST(FakeEventLoop, DestroyingTheHandleCancelsAndIsActiveTracksFiring) {
  auto& loop = fakeLoop();
  int fired = 0;
  { Timer scoped = Timer::run(5ms, [&] { ++fired; }); }
  Timer kept = Timer::run(5ms, [&] { ++fired; });
  EXPECT_TRUE(kept.isActive());
  loop.elapse(5ms);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(kept.isActive());
}

TEST(FakeEventLoop, FlushTimersRunsOneShotsInOrderAndTicksPeriodicsOnTheWay) {
  auto& loop = fakeLoop();
  std::vector<std::string> log;
  Timer a = Timer::run(3s, [&] { log.push_back("3s"); });
  Timer b = Timer::run(1s, [&] { log.push_back("1s"); });
  Timer p = Timer::periodic(1500ms, [&] { log.push_back("tick"); });
  loop.flushTimers();
  EXPECT_EQ(log, (std::vector<std::string>{"1s", "tick", "3s", "tick"}));
  EXPECT_EQ(loop.now().time_since_epoch(), 3s);
}

TEST(FakeEventLoop, FakesTheWallClock) {
  auto& loop = fakeLoop();
  const int64_t before = wallClockMicros();
  EXPECT_EQ(before, 1704067200000000);
  loop.elapse(1500ms);
  EXPECT_EQ(wallClockMicros() - before, 1500000);
}

TEST(FakeEventLoop, ErrorsEscapingCallbacksAreReportedAndTheLoopGoesOn) {
  auto& loop = fakeLoop();
  testing::UncaughtErrors errors;
  bool after = false;
  Timer bad = Timer::run(1ms, [] { throw std::runtime_error("timer broke"); });
  loop.scheduleMicrotask([] { throw std::runtime_error("microtask broke"); });
  Timer good = Timer::run(2ms, [&] { after = true; });
  loop.elapse(5ms);
  EXPECT_EQ(errors.messages(), (std::vector<std::string>{"microtask broke", "timer broke"}));
  EXPECT_TRUE(after);
}

TEST(Worker, ResultAndErrorComeBackOnTheLoop) {
  auto& loop = fakeLoop();
  const auto loopThread = std::this_thread::get_id();
  std::thread::id ranOn;
  Future<int> sum = runOnWorker([&ranOn] {
    ranOn = std::this_thread::get_id();
    int total = 0;
    for (int i = 1; i <= 100; ++i) total += i;
    return total;
  });
  Future<void> failing = runOnWorker([]() -> void { throw std::runtime_error("decode failed"); });
  failing.ignore();
  EXPECT_FALSE(sum.isCompleted());
  ASSERT_TRUE(loop.flushWorkers());
  EXPECT_EQ(sum.peek(), 5050);
  EXPECT_NE(ranOn, loopThread);
  EXPECT_THROW(failing.peek(), std::runtime_error);
}

TEST(CancelToken, CallbacksRunOnceInOrderAndUnsubscribedOnesDoNot) {
  CancelToken token;
  std::vector<int> log;
  Subscription a = token.onCancel([&] { log.push_back(1); });
  Subscription b = token.onCancel([&] { log.push_back(2); });
  Subscription c = token.onCancel([&] { log.push_back(3); });
  b.reset();
  Future<void> cancelled = token.whenCancelled();
  token.cancel();
  token.cancel();
  EXPECT_EQ(log, (std::vector<int>{1, 3}));
  Subscription late = token.onCancel([&] { log.push_back(4); });
  EXPECT_EQ(log.back(), 4);
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(cancelled.isCompleted());
}

// The production loop, on a private GLib context: same ordering rules, real time.
TEST(GLibEventLoop, RunsMicrotasksTimersAndWorkerPostsInOrder) {
  GLibEventLoop loop(nullptr);
  EventLoop::Scope scope(loop);
  std::vector<std::string> log;
  Timer t2 = Timer::run(2ms, [&] { log.push_back("timer 2ms"); });
  Timer t1 = Timer::run(1ms, [&] {
    log.push_back("timer 1ms");
    loop.scheduleMicrotask([&] { log.push_back("micro from timer"); });
  });
  loop.scheduleMicrotask([&] { log.push_back("micro"); });
  Future<int> work = runOnWorker([] { return 7; });
  int result = 0;
  work.onComplete([&](const Future<int>& f) { result = f.peek(); });
  Timer stop = Timer::run(30ms, [&] { loop.quit(); });
  loop.run();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "micro");
  EXPECT_EQ(log[1], "timer 1ms");
  EXPECT_EQ(log[2], "micro from timer");
  EXPECT_EQ(log[3], "timer 2ms");
  EXPECT_EQ(result, 7);
}

}  // namespace
}  // namespace ui
