#include "toolkit/animation/animation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/animation/curves.h"
#include "toolkit/animation/scheduler.h"
#include "toolkit/animation/simulation.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/fake_event_loop.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

struct PlainProvider final : TickerProvider {
  std::unique_ptr<Ticker> createTicker(Ticker::Callback onTick) override { return std::make_unique<Ticker>(std::move(onTick)); }
};

// A scheduler whose frames the test runs at fake-loop times.
struct FrameDriver {
  Scheduler scheduler;
  FakeEventLoop& loop = static_cast<FakeEventLoop&>(EventLoop::current());
  void frame(Duration advance) {
    loop.elapse(advance);
    scheduler.runFrame();
  }
};

TEST(Curves, EndsAreExactAndKnownPointsMatch) {
  struct Case {
    const char* name;
    CurveRef curve;
    double t;
    double expected;
  };
  const Case cases[] = {
      {"linear mid", Curves::linear, 0.5, 0.5},
      {"easeInOut is symmetric", Curves::easeInOut, 0.5, 0.5},
      {"decelerate", Curves::decelerate, 0.5, 0.75},
      {"bounceOut end", Curves::bounceOut, 1.0, 1.0},
      {"interval before begin", Interval::make(0.5, 1.0), 0.25, 0.0},
      {"interval middle", Interval::make(0.5, 1.0), 0.75, 0.5},
      {"threshold", Threshold::make(0.3), 0.31, 1.0},
      {"flipped easeIn", Curves::easeIn->flipped(), 0.5, 1.0 - Curves::easeIn->transform(0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve->transform(c.t), c.expected, 2e-3);
    EXPECT_EQ(c.curve->transform(0.0), 0.0);
    EXPECT_EQ(c.curve->transform(1.0), 1.0);
  }
}

TEST(AnimationController, ForwardRunsOverItsDurationAndReportsStatuses) {
  FrameDriver driver;
  PlainProvider vsync;
  AnimationController controller({.vsync = &vsync, .duration = 100ms});
  std::vector<AnimationStatus> statuses;
  auto statusSub = controller.addStatusListener([&](AnimationStatus s) { statuses.push_back(s); });
  int ticks = 0;
  auto valueSub = controller.addListener([&] { ++ticks; });
  auto future = controller.forward();
  auto done = future.done();
  driver.frame(0ms);   // start frame: elapsed 0
  driver.frame(50ms);
  EXPECT_NEAR(controller.value(), 0.5, 1e-9);
  driver.frame(60ms);  // past the end
  EXPECT_EQ(controller.value(), 1.0);
  EXPECT_EQ(controller.status(), AnimationStatus::completed);
  driver.loop.flushMicrotasks();
  EXPECT_TRUE(done.isCompleted());
  EXPECT_EQ(statuses, (std::vector<AnimationStatus>{AnimationStatus::forward, AnimationStatus::completed}));
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(driver.scheduler.transientCallbackCount(), 0);
}

TEST(AnimationController, ReverseFromMiddleTakesTheRemainingShareOfTheDuration) {
  FrameDriver driver;
  PlainProvider vsync;
  AnimationController controller({.vsync = &vsync, .value = 0.5, .duration = 200ms});
  controller.reverse();
  driver.frame(0ms);
  driver.frame(50ms);
  EXPECT_NEAR(controller.value(), 0.25, 1e-9);
  driver.frame(60ms);
  EXPECT_EQ(controller.value(), 0.0);
  EXPECT_EQ(controller.status(), AnimationStatus::dismissed);
}

TEST(AnimationController, StopCancelsTheRunAndOrCancelFails) {
  FrameDriver driver;
  PlainProvider vsync;
  AnimationController controller({.vsync = &vsync, .duration = 100ms});
  auto orCancel = controller.forward().orCancel();
  orCancel.ignore();  // asserted below
  driver.frame(0ms);
  driver.frame(30ms);
  controller.stop();
  driver.loop.flushMicrotasks();
  ASSERT_TRUE(orCancel.hasError());
  EXPECT_NEAR(controller.value(), 0.3, 1e-9);
  EXPECT_FALSE(controller.isAnimating());
}

TEST(AnimationController, RepeatWithReverseBouncesAndCountEnds) {
  FrameDriver driver;
  PlainProvider vsync;
  AnimationController controller({.vsync = &vsync, .duration = 100ms});
  controller.repeat({.reverse = true, .count = 2});
  driver.frame(0ms);
  driver.frame(150ms);
  EXPECT_NEAR(controller.value(), 0.5, 1e-9);
  EXPECT_EQ(controller.status(), AnimationStatus::reverse);
  driver.frame(60ms);
  EXPECT_FALSE(controller.isAnimating());
  EXPECT_EQ(controller.value(), 0.0);
}

TEST(AnimationController, FlingSettlesAtTheBound) {
  FrameDriver driver;
  PlainProvider vsync;
  AnimationController controller({.vsync = &vsync});
  controller.fling(2.0);
  driver.frame(0ms);
  for (int i = 0; i < 100 && controller.isAnimating(); ++i) driver.frame(16ms);
  EXPECT_FALSE(controller.isAnimating());
  EXPECT_EQ(controller.value(), 1.0);
  EXPECT_EQ(controller.status(), AnimationStatus::completed);
}

TEST(Ticker, MutedTickerKeepsTimeButDoesNotTick) {
  FrameDriver driver;
  std::vector<Duration> elapsed;
  Ticker ticker([&](Duration e) { elapsed.push_back(e); });
  (void)ticker.start();
  driver.frame(0ms);
  ticker.setMuted(true);
  driver.frame(16ms);
  EXPECT_EQ(driver.scheduler.transientCallbackCount(), 0);
  ticker.setMuted(false);
  driver.frame(16ms);
  EXPECT_EQ(elapsed, (std::vector<Duration>{0ms, 32ms}));
  ticker.dispose();
}

TEST(Simulations, SpringAndFrictionComeToRest) {
  SpringSimulation spring(SpringDescription::withDampingRatio(1, 100, 1), 0, 1, 0);
  EXPECT_EQ(spring.type(), SpringType::criticallyDamped);
  EXPECT_NEAR(spring.x(0), 0.0, 1e-12);
  EXPECT_TRUE(spring.isDone(3.0));
  EXPECT_NEAR(spring.x(3.0), 1.0, 1e-3);
  FrictionSimulation friction(0.135, 100, 1000);
  EXPECT_NEAR(friction.x(0), 100, 1e-9);
  EXPECT_GT(friction.finalX(), 100);
  EXPECT_NEAR(friction.x(50), friction.finalX(), 1e-3);
}

TEST(Tween, InterpolatesValuesWithLerpOrArithmetic) {
  Tween<double> number{10, 20};
  EXPECT_EQ(number.transform(0.25), 12.5);
  struct Point {
    double x = 0;
    static Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t * 2}; }  // a visible custom rule
  };
  Tween<Point> custom{{0}, {10}};
  EXPECT_EQ(custom.transform(0.25).x, 5.0);
  EXPECT_EQ((IntTween{0, 3}.transform(0.5)), 2);
}

}  // namespace
}  // namespace ui
