#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/async/future.h"
#include "toolkit/testing/uncaught_errors.h"

using namespace std::chrono_literals;

namespace ui {
namespace {

FakeEventLoop& fakeLoop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

Future<int> addLater(Future<int> a, Future<int> b) {
  const int x = co_await a;
  const int y = co_await b;
  co_return x + y;
}

Future<void> failAfter(Duration delay, std::string message) {
  co_await delayed(delay);
  throw std::runtime_error(message);
}

Future<std::string> recover(Future<void> failing) {
  try {
    co_await failing;
    co_return "no error";
  } catch (const std::runtime_error& e) {
    co_return std::string("caught: ") + e.what();
  }
}

TEST(Future, CoroutinesAwaitValuesAndContinuationsAreAlwaysAsynchronous) {
  Completer<int> a;
  Future<int> sum = addLater(a.future(), Future<int>::value(2));
  EXPECT_FALSE(sum.isCompleted());
  a.complete(40);
  EXPECT_FALSE(sum.isCompleted()) << "completing must not resume waiters synchronously";
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(sum.isCompleted());
  EXPECT_EQ(sum.peek(), 42);

  // Even an already completed future resumes its awaiter in a later microtask.
  bool ran = false;
  Future<int>::value(1).onComplete([&](const Future<int>&) { ran = true; });
  EXPECT_FALSE(ran);
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(ran);
}

TEST(Future, ErrorsTravelAsExceptionsAndAreRethrownAtAwait) {
  Future<std::string> result = recover(failAfter(10ms, "boom"));
  fakeLoop().elapse(9ms);
  EXPECT_FALSE(result.isCompleted());
  fakeLoop().elapse(1ms);
  EXPECT_EQ(result.peek(), "caught: boom");
}

TEST(Future, ManyListenersSeeTheSameResultInRegistrationOrder) {
  Completer<std::string> completer;
  Future<std::string> shared = completer.future();
  std::vector<std::string> log;
  auto awaitIt = [](Future<std::string> f, std::vector<std::string>* out, std::string tag)
      -> Future<void> { out->push_back(tag + ":" + co_await f); };
  Future<void> one = awaitIt(shared, &log, "one");
  shared.onComplete([&](const Future<std::string>& f) { log.push_back("two:" + f.peek()); });
  Future<void> three = awaitIt(shared, &log, "three");
  completer.complete("v");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(log, (std::vector<std::string>{"one:v", "two:v", "three:v"}));
}

TEST(Future, ThenCatchErrorAndWhenCompleteChain) {
  Completer<int> source;
  bool cleaned = false;
  Future<std::string> text =
      source.future()
          .then([](int v) { return v * 2; })
          .then([](int v) { return Future<int>::value(v + 1); })
          .then([](int v) { return std::to_string(v); })
          .whenComplete([&] { cleaned = true; });
  source.complete(20);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(text.peek(), "41");
  EXPECT_TRUE(cleaned);

  int calls = 0;
  Future<int> recovered = Future<int>::error(std::runtime_error("x"))
                              .then([&](int v) {
                                ++calls;
                                return v;
                              })
                              .catchError([](std::exception_ptr) { return -1; });
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(recovered.peek(), -1);
  EXPECT_EQ(calls, 0);
}

TEST(Future, UnhandledFailureIsReportedOnceAndAHandledOneIsNot) {
  testing::UncaughtErrors errors;
  Future<void> dropped = failAfter(1ms, "nobody listens");
  Future<void> handled = failAfter(1ms, "handled");
  Future<std::string> recovered = recover(handled);
  fakeLoop().elapse(1ms);
  EXPECT_EQ(errors.messages(), std::vector<std::string>{"nobody listens"});
  EXPECT_EQ(recovered.peek(), "caught: handled");

  // Awaiting right after the failure, in the same turn, still counts as handling it.
  Future<void> early = Future<void>::error(std::runtime_error("awaited in time"));
  Future<std::string> caught = recover(early);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(errors.errors().size(), 1u);
}

TEST(Future, WaitCollectsInOrderAndFailsWithTheFirstErrorAfterAllComplete) {
  Completer<int> a, b, c;
  Future<std::vector<int>> all = wait<int>({a.future(), b.future(), c.future()});
  c.complete(3);
  a.complete(1);
  b.complete(2);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(all.peek(), (std::vector<int>{1, 2, 3}));

  Completer<void> slow;
  Future<void> failing =
      wait(std::vector<Future<void>>{Future<void>::error(std::runtime_error("first")),
                                     Future<void>::error(std::runtime_error("second")),
                                     slow.future()});
  failing.ignore();
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(failing.isCompleted()) << "waits for every future";
  slow.complete();
  fakeLoop().flushMicrotasks();
  try {
    failing.peek();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "first");
  }
}

TEST(Future, AnyTakesTheFirstOutcome) {
  Completer<int> a, b;
  Future<int> first = any<int>({a.future(), b.future()});
  b.complete(2);
  a.completeError(std::runtime_error("late error is ignored"));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(first.peek(), 2);
}

TEST(Future, TimeoutFailsOrFallsBackAndIgnoresTheLateOutcome) {
  Completer<int> never;
  Future<int> limited = timeout(never.future(), 2500ms);
  limited.ignore();
  fakeLoop().elapse(2499ms);
  EXPECT_FALSE(limited.isCompleted());
  fakeLoop().elapse(1ms);
  EXPECT_THROW(limited.peek(), TimeoutError);
  never.complete(1);
  fakeLoop().flushMicrotasks();
  EXPECT_THROW(limited.peek(), TimeoutError);

  Completer<int> slow;
  Future<int> fallback = timeout<int>(slow.future(), 1s, [] { return Future<int>::value(-1); });
  fakeLoop().elapse(1s);
  EXPECT_EQ(fallback.peek(), -1);

  Completer<int> quick;
  Future<int> inTime = timeout(quick.future(), 1s);
  quick.complete(5);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(inTime.peek(), 5);
  EXPECT_EQ(fakeLoop().pendingTimerCount(), 0) << "the deadline timer is cancelled";
}

// A guard that records its destruction, to see abandoned coroutines cleaned up.
struct DestroyFlag {
  bool* destroyed;
  ~DestroyFlag() { *destroyed = true; }
};

Future<int> awaitWithGuard(std::function<Future<int>()> source, bool* destroyed, bool* resumed) {
  DestroyFlag guard{destroyed};
  const int v = co_await source();
  *resumed = true;
  co_return v;
}

TEST(Future, ACoroutineWaitingOnAnAbandonedFutureIsDestroyed) {
  bool destroyed = false;
  bool resumed = false;
  Future<int> outer;
  {
    Completer<int> producer;
    Completer<int>* p = &producer;
    outer = awaitWithGuard([p] { return p->future(); }, &destroyed, &resumed);
  }
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(outer.isCompleted());
}

TEST(Future, AnAbandonedChainOfCombinatorsIsFreed) {
  // Under the leak checker: a then/catchError/whenComplete/wait chain on a future whose
  // producer goes away must not keep itself alive.
  bool ran = false;
  {
    Completer<int> producer;
    Future<int> chained = producer.future()
                              .then([](int v) { return v + 1; })
                              .catchError([](std::exception_ptr) { return 0; })
                              .whenComplete([&] { ran = true; });
    Future<std::vector<int>> all = wait<int>({chained, Future<int>::value(1)});
  }
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace ui
