#include "app/shell/boot/animated_boot_splash.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/errors/client_error_reporter.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/painting/canvas.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"

namespace hf {
namespace {

using namespace std::chrono_literals;

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

// Records the animation times it is painted at.
class RecordingLogo final : public BootLogoAnimation {
 public:
  explicit RecordingLogo(std::vector<double>* times) : times_(times) {}
  void paint(ui::Canvas&, double seconds, double, double) const override { times_->push_back(seconds); }

 private:
  std::vector<double>* times_;
};

class FakeTransition final : public BootLogoTransition {
 public:
  std::optional<ui::Rect> targetRect() const override { return target; }
  bool contentReady() const override { return ready; }
  void finish() override { ++finished; }

  std::optional<ui::Rect> target;
  bool ready = false;
  int finished = 0;
};

enum class Logo { none, loaded, failsAtOnce, pending };

// One splash under test: what it called back and when (ms since its first frame).
class SplashProbe {
 public:
  ui::WidgetRef splash(Logo logo, BootLogoTransition* transition = nullptr) {
    AnimatedBootSplash::Props props{
        .onEnd = [this] { endedAt_.push_back(now()); },
        .removeNativeSplash = [this] { ++removed_; },
        .releaseFirstFrame = [this] { ++released_; },
        .transition = transition,
        .reportError = [this](const FrameworkErrorDetails& details) { reports_.push_back(details.library); },
    };
    switch (logo) {
      case Logo::none:
        break;
      case Logo::loaded:
        props.loadLogo = [this] {
          return ui::Future<BootLogoAnimationRef>::value(std::make_shared<RecordingLogo>(&painted_));
        };
        break;
      case Logo::failsAtOnce:
        props.loadLogo = [] {
          return ui::Future<BootLogoAnimationRef>::error(std::make_exception_ptr(std::runtime_error("bad rig")));
        };
        break;
      case Logo::pending:
        props.loadLogo = [this] { return pendingLogo_.future(); };
        break;
    }
    return ui::make<AnimatedBootSplash>(std::move(props));
  }
  ui::WidgetRef withMedia(ui::WidgetRef child, ui::Size size, bool reduceMotion = false) {
    return ui::make<ui::MediaQuery>(
        {.data = {.size = size, .disableAnimations = reduceMotion}, .child = std::move(child)});
  }
  int now() const { return int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed_).count()); }
  // Pumps frames 10 ms apart for `span`.
  void run(ui::WidgetTester& tester, ui::Duration span) {
    for (ui::Duration t{0}; t < span; t += 10ms) {
      tester.pump(10ms);
      elapsed_ += 10ms;
    }
  }

  ui::Duration elapsed_{0};
  std::vector<int> endedAt_;
  int removed_ = 0, released_ = 0;
  std::vector<std::string> reports_;
  std::vector<double> painted_;
  ui::Completer<BootLogoAnimationRef> pendingLogo_;
};

TEST(BootLogoLayout, SquareAndFlight) {
  const std::pair<ui::Size, double> sides[] = {
      {{1280, 800}, 945}, {{400, 300}, 594}, {{200, 200}, 585}, {{3000, 2000}, 945}};
  for (const auto& [size, side] : sides) {
    SCOPED_TRACE(size.width);
    EXPECT_DOUBLE_EQ(bootLogoSquareSide(size), side);
  }
  const BootLogoLayout layout = bootLogoLayout({1280, 800});
  EXPECT_EQ(layout.square, ui::Rect::fromLTWH(167.5, -72.5, 945, 945));
  EXPECT_EQ(layout.still, ui::Rect::fromLTWH(573, 348, 134, 104));

  // The art's centre (1 unit left of and 17 above the square's centre, in 2964 units) lands on
  // the target's centre.
  const BootFlight flight = bootFlightTransform(ui::Rect::fromCenter({60, 30}, 40, 40), layout.square);
  EXPECT_DOUBLE_EQ(flight.scale, 40.0 * 2964 / 1024 / 945);
  const ui::Offset art = layout.square.center() + flight.offset +
                         ui::Offset{-1 * 945.0 / 2964, -17 * 945.0 / 2964} * flight.scale;
  EXPECT_NEAR(art.dx, 60, 1e-9);
  EXPECT_NEAR(art.dy, 30, 1e-9);
}

TEST(BootSplash, WithoutAnimationTheStillLogoFadesAfter320ms) {
  struct Case {
    const char* name;
    Logo logo;
    bool reduceMotion;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {"no logo animation", Logo::none, false, {}},
      {"reduced motion", Logo::loaded, true, {}},
      {"logo fails before the first frame", Logo::failsAtOnce, false, {"boot splash"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplashProbe p;
    ui::WidgetTester tester({1280, 800});
    tester.pumpWidget(p.withMedia(p.splash(c.logo), {1280, 800}, c.reduceMotion));
    EXPECT_EQ(p.removed_, 1);  // right after the first frame
    p.run(tester, 1s);
    ASSERT_EQ(p.endedAt_.size(), 1u);
    EXPECT_NEAR(p.endedAt_[0], 320 + 220, 20);
    EXPECT_TRUE(p.painted_.empty());
    EXPECT_EQ(p.reports_, c.reports);
    EXPECT_EQ(p.released_, 0);
  }
}

TEST(BootSplash, LogoFailingAfterTheFirstFrameIsReportedOnceThenFades) {
  SplashProbe p;
  ui::WidgetTester tester({1280, 800});
  tester.pumpWidget(p.withMedia(p.splash(Logo::pending), {1280, 800}));
  p.run(tester, 1s);
  EXPECT_TRUE(p.endedAt_.empty());  // the still logo waits for the load
  p.pendingLogo_.completeError(std::make_exception_ptr(std::runtime_error("bad rig")));
  p.run(tester, 1s);
  EXPECT_EQ(p.reports_, std::vector<std::string>{"boot splash"});
  ASSERT_EQ(p.endedAt_.size(), 1u);
  EXPECT_NEAR(p.endedAt_[0], 1000 + 320 + 220, 20);
}

TEST(BootSplash, AnimationStartsWhenBothFirstFrameAndLogoAreThere) {
  // Loaded 2 s after the first frame: the animation runs 1400 ms from then; with no header
  // logo to fly to, the splash waits 2000 ms before it fades.
  SplashProbe p;
  FakeTransition none;
  ui::WidgetTester tester({1280, 800});
  tester.pumpWidget(p.withMedia(p.splash(Logo::pending, &none), {1280, 800}));
  p.run(tester, 2s);
  EXPECT_TRUE(p.painted_.empty());
  p.pendingLogo_.complete(std::make_shared<RecordingLogo>(&p.painted_));
  p.run(tester, 1400ms);
  ASSERT_FALSE(p.painted_.empty());
  EXPECT_NEAR(p.painted_.back(), 3.72, 0.05);
  p.run(tester, 2500ms);
  ASSERT_EQ(p.endedAt_.size(), 1u);
  EXPECT_NEAR(p.endedAt_[0], 2000 + 1400 + 2000 + 220, 30);
  EXPECT_EQ(none.finished, 1);
  EXPECT_TRUE(p.reports_.empty());
}

TEST(BootSplash, EndPhaseFliesToTheHeaderLogoOrFades) {
  struct Case {
    const char* name;
    ui::Size window;
    bool targetAtOnce;
    int targetAfterMs;  // < 0: never
    bool contentReady;
    int endedAt;        // ms after the first frame
  };
  const Case cases[] = {
      {"target ready: 500 ms flight", {1280, 800}, true, -1, true, 1400 + 500},
      {"target laid out 600 ms into the wait: flight after the next step", {1280, 800}, false, 600, false,
       1400 + 650 + 500},
      {"no target, content never ready: fade after 2000 ms", {1280, 800}, false, -1, false, 1400 + 2000 + 220},
      {"content ready without target on a wide window: two more steps", {1280, 800}, false, -1, true,
       1400 + 100 + 220},
      {"content ready without target on a mobile window: at once", {700, 800}, false, -1, true, 1400 + 220},
      {"mobile window fades even with a target", {700, 800}, true, -1, true, 1400 + 220},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplashProbe p;
    FakeTransition transition;
    transition.ready = c.contentReady;
    if (c.targetAtOnce) transition.target = ui::Rect::fromCenter({60, 30}, 40, 40);
    ui::WidgetTester tester(c.window);
    tester.pumpWidget(p.withMedia(p.splash(Logo::loaded, &transition), c.window));
    if (c.targetAfterMs >= 0) {
      p.run(tester, std::chrono::milliseconds(1400 + c.targetAfterMs));
      transition.target = ui::Rect::fromCenter({60, 30}, 40, 40);
    }
    p.run(tester, 5s);
    ASSERT_EQ(p.endedAt_.size(), 1u);
    EXPECT_NEAR(p.endedAt_[0], c.endedAt, 30);
    EXPECT_EQ(transition.finished, 1);
  }
}

TEST(BootSplash, DisposedBeforeItsEndNeverEnds) {
  const int disposeAfterMs[] = {100, 1400 + 300, 1400 + 250};
  for (int ms : disposeAfterMs) {
    SCOPED_TRACE(ms);
    SplashProbe p;
    FakeTransition transition;
    ui::WidgetTester tester({1280, 800});
    // The last row flies: the target appears just before.
    if (ms == 1400 + 250) transition.target = ui::Rect::fromCenter({60, 30}, 40, 40);
    tester.pumpWidget(p.withMedia(p.splash(Logo::loaded, &transition), {1280, 800}));
    p.run(tester, std::chrono::milliseconds(ms));
    tester.pumpWidget(ui::SizedBox::expand());
    p.run(tester, 5s);
    EXPECT_TRUE(p.endedAt_.empty());
    EXPECT_EQ(transition.finished, 0);
    EXPECT_EQ(loop().pendingTimerCount(), 0);
  }
}

}  // namespace
}  // namespace hf
