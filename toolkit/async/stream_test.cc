#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/async/stream.h"
#include "toolkit/testing/uncaught_errors.h"

namespace ui {
namespace {

FakeEventLoop& fakeLoop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

TEST(Stream, SingleSubscriptionBuffersUntilListenedAndDeliversAsynchronouslyInOrder) {
  StreamController<int> controller;
  controller.add(1);
  controller.addError(std::make_exception_ptr(std::runtime_error("bad")));
  controller.add(2);
  controller.close();
  std::vector<std::string> log;
  StreamSubscription sub = controller.stream().listen(
      [&](const int& v) { log.push_back(std::to_string(v)); },
      [&](std::exception_ptr e) { log.push_back("error:" + describeException(e)); },
      [&] { log.push_back("done"); });
  EXPECT_TRUE(log.empty());
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(log, (std::vector<std::string>{"1", "error:bad", "2", "done"}));
}

TEST(Stream, BroadcastDeliversToPresentListenersAndDropsUnheardEvents) {
  auto controller = StreamController<std::string>::broadcastController();
  int listens = 0, cancels = 0;
  controller.setOnListen([&] { ++listens; });
  controller.setOnCancel([&] { ++cancels; });
  controller.add("nobody hears this");
  std::vector<std::string> a, b;
  StreamSubscription subA = controller.stream().listen([&](const std::string& v) { a.push_back(v); });
  StreamSubscription subB = controller.stream().listen([&](const std::string& v) { b.push_back(v); });
  controller.add("x");
  fakeLoop().flushMicrotasks();
  subA.cancel();
  controller.add("y");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(a, std::vector<std::string>{"x"});
  EXPECT_EQ(b, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(listens, 1);
  EXPECT_EQ(cancels, 0);
  subB = StreamSubscription();  // destroying the last handle cancels
  EXPECT_EQ(cancels, 1);
}

TEST(Stream, CancelInsideACallbackStopsDeliveryAndPauseBuffers) {
  StreamController<int> controller;
  std::vector<int> got;
  StreamSubscription sub;
  sub = controller.stream().listen([&](const int& v) {
    got.push_back(v);
    if (v == 2) sub.cancel();
  });
  for (int i = 1; i <= 4; ++i) controller.add(i);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(got, (std::vector<int>{1, 2}));

  StreamController<int> paused;
  std::vector<int> seen;
  StreamSubscription p = paused.stream().listen([&](const int& v) { seen.push_back(v); });
  p.pause();
  paused.add(7);
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(seen.empty());
  p.resume();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(seen, std::vector<int>{7});
}

TEST(Stream, MapWhereAndFirst) {
  StreamController<int> controller;
  Future<std::string> first =
      controller.stream().where([](const int& v) { return v % 2 == 0; }).map([](const int& v) {
        return "even " + std::to_string(v);
      }).first();
  controller.add(1);
  controller.add(4);
  controller.add(6);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(first.peek(), "even 4");

  StreamController<int> empty;
  Future<int> none = empty.stream().first();
  none.ignore();
  empty.close();
  fakeLoop().flushMicrotasks();
  EXPECT_THROW(none.peek(), std::logic_error);
}

TEST(Stream, AnErrorWithoutHandlerIsReportedAsUncaught) {
  testing::UncaughtErrors errors;
  StreamController<int> controller;
  StreamSubscription sub = controller.stream().listen([](const int&) {});
  controller.addError(std::make_exception_ptr(std::runtime_error("unheard")));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(errors.messages(), std::vector<std::string>{"unheard"});
}

}  // namespace
}  // namespace ui
