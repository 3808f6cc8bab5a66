#include "app/api/request_activity.h"

#include <gtest/gtest.h>

#include "toolkit/async/fake_event_loop.h"

namespace hf {
namespace {

TEST(RequestActivity, LaterUnitsAreSeenUntilTheyEnd) {
  RequestActivity activity;
  int notified = 0;
  auto s = activity.addListener([&] { ++notified; });
  const auto first = activity.begin();
  const auto second = activity.begin();
  EXPECT_EQ(second, first + 1);
  activity.end(first);
  EXPECT_TRUE(activity.hasActiveAfter(first));
  activity.end(second);
  EXPECT_FALSE(activity.hasActiveAfter(first));
  EXPECT_EQ(notified, 4);
  activity.end(second);  // ended twice
  activity.end(99);      // never begun
  EXPECT_EQ(notified, 4);
  EXPECT_EQ(activity.revision(), 4);
  EXPECT_EQ(activity.activeCount(), 0);
}

TEST(RequestActivity, TrackEndsWithTheFutureEitherWay) {
  auto& loop = static_cast<ui::FakeEventLoop&>(ui::EventLoop::current());
  RequestActivity activity;
  ui::Completer<int> ok;
  ui::Completer<int> failing;
  auto a = activity.track(ok.future());
  auto b = activity.track(failing.future());
  EXPECT_EQ(activity.activeCount(), 2);
  ok.complete(1);
  failing.completeError(std::runtime_error("x"));
  b.ignore();
  loop.flushMicrotasks();
  EXPECT_EQ(activity.activeCount(), 0);
  EXPECT_EQ(a.peek(), 1);
}

}  // namespace
}  // namespace hf
