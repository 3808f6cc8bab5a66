// Trackpad pan/zoom gestures through the recognizers and the arena.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/gestures/drag.h"
#include "toolkit/gestures/gesture_binding.h"
#include "toolkit/gestures/tap.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

FakeEventLoop& loop() { return dynamic_cast<FakeEventLoop&>(EventLoop::current()); }

Duration now() { return std::chrono::duration_cast<Duration>(loop().now().time_since_epoch()); }

// Plays the binding's part for one trackpad gesture: the start is offered to the recognizers of
// its hit-test path (deepest first), then every event completes its dispatch.
class Trackpad {
 public:
  Trackpad(int id, std::vector<GestureRecognizer*> path) : id_(id), path_(std::move(path)) {}
  void start(Offset at) {
    position_ = at;
    PointerEvent e = event(PointerEvent::Type::panZoomStart);
    for (GestureRecognizer* r : path_) r->addPointerPanZoom(e);
    GestureBinding::instance().handleDispatchedEvent(e, HitTestResult{});
  }
  // Totals since the start, 16 ms after the previous event.
  void update(Offset pan, double scale = 1, double rotation = 0) {
    loop().elapse(16ms);
    PointerEvent e = event(PointerEvent::Type::panZoomUpdate);
    e.panDelta = pan - pan_;
    pan_ = pan;
    scale_ = scale;
    rotation_ = rotation;
    e.pan = pan;
    e.scale = scale;
    e.rotation = rotation;
    GestureBinding::instance().handleDispatchedEvent(e, HitTestResult{});
  }
  void end() { GestureBinding::instance().handleDispatchedEvent(event(PointerEvent::Type::panZoomEnd), HitTestResult{}); }

 private:
  PointerEvent event(PointerEvent::Type type) const {
    PointerEvent e;
    e.type = type;
    e.pointer = id_;
    e.kind = PointerDeviceKind::trackpad;
    e.position = position_;
    e.pan = pan_;
    e.scale = scale_;
    e.rotation = rotation_;
    e.timeStamp = now();
    return e;
  }
  int id_;
  std::vector<GestureRecognizer*> path_;
  Offset position_, pan_;
  double scale_ = 1, rotation_ = 0;
};

TEST(PanZoomGestures, APinchScalesAndRotatesAboutTheMovingFocalPoint) {
  ScaleGestureRecognizer scale;
  std::vector<ScaleStartDetails> starts;
  std::vector<ScaleUpdateDetails> updates;
  std::vector<ScaleEndDetails> ends;
  scale.onStart = [&](const ScaleStartDetails& d) { starts.push_back(d); };
  scale.onUpdate = [&](const ScaleUpdateDetails& d) { updates.push_back(d); };
  scale.onEnd = [&](const ScaleEndDetails& d) { ends.push_back(d); };
  TapGestureRecognizer tap;
  int taps = 0;
  tap.onTapDown = [&](const TapDownDetails&) { ++taps; };
  tap.onTap = [&] { ++taps; };

  Trackpad pad(1, {&tap, &scale});
  pad.start({100, 100});
  ASSERT_EQ(starts.size(), 1u) << "the tap stays out: the scale is alone and wins at once";
  EXPECT_EQ(starts[0].pointerCount, 2) << "a trackpad gesture counts as two fingers";
  pad.update({10, 0}, 1.5, 0.2);
  ASSERT_FALSE(updates.empty());
  EXPECT_DOUBLE_EQ(updates.back().scale, 1.5);
  EXPECT_DOUBLE_EQ(updates.back().horizontalScale, 1.5);
  EXPECT_DOUBLE_EQ(updates.back().rotation, 0.2);
  EXPECT_EQ(updates.back().focalPoint, (Offset{110, 100}));
  pad.update({20, 0}, 2.0, 0.2);
  EXPECT_DOUBLE_EQ(updates.back().scale, 2.0);
  EXPECT_EQ(updates.back().focalPointDelta, (Offset{10, 0}));
  EXPECT_EQ(updates.back().pointerCount, 2);
  pad.end();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_GT(ends[0].velocity.pixelsPerSecond.dx, 0) << "the focal point was still moving";
  EXPECT_EQ(taps, 0) << "a tap never takes part in a trackpad gesture";
  EXPECT_FALSE(GestureBinding::instance().gestureArena().hasArena(1));
}

TEST(PanZoomGestures, DragsFollowThePanAndFlingOnlyWhenTheFingersLiftMoving) {
  struct Case {
    const char* name;
    Duration restBeforeEnd;
    double velocity;
  };
  const Case cases[] = {
      {"lifted while moving", 0ms, -625},  // 10 px per 16 ms
      {"rested before lifting", 100ms, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VerticalDragGestureRecognizer vertical;
    HorizontalDragGestureRecognizer horizontal;  // a rival, so the slop decides
    std::vector<double> deltas;
    std::optional<double> velocity;
    vertical.onUpdate = [&](const DragUpdateDetails& d) { deltas.push_back(d.primaryDelta.value_or(0)); };
    vertical.onEnd = [&](const DragEndDetails& d) { velocity = d.primaryVelocity; };
    Trackpad pad(2, {&vertical, &horizontal});
    pad.start({50, 50});
    pad.update({0, -10});  // past a trackpad's one-pixel slop: the first update keeps this step
    for (double y : {-20, -30, -40}) pad.update({0, y});
    EXPECT_EQ(deltas, (std::vector<double>{-10, -10, -10, -10}));
    loop().elapse(c.restBeforeEnd);
    pad.end();
    ASSERT_TRUE(velocity.has_value());
    EXPECT_NEAR(*velocity, c.velocity, 1);
  }
}

TEST(PanZoomGestures, OnlyRecognizersThatWantATrackpadJoinAndAnEmptyArenaIsUnclaimed) {
  PanGestureRecognizer touchOnly;
  touchOnly.supportedDevices = {PointerDeviceKind::touch};
  TapGestureRecognizer tap;
  Trackpad nobody(3, {&tap, &touchOnly});
  nobody.start({0, 0});
  EXPECT_TRUE(GestureBinding::instance().isUnclaimedPanZoom(3));
  nobody.end();
  EXPECT_FALSE(GestureBinding::instance().isUnclaimedPanZoom(3));

  // A drag and a scale compete for the same gesture: a pinch without movement goes to the
  // scale, a pan to the drag.
  struct Case {
    const char* name;
    Offset pan;
    double scale;
    const char* winner;
  };
  const Case cases[] = {
      {"pinch", {0, 0}, 1.2, "scale"},
      {"pan", {0, 10}, 1.0, "drag"},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VerticalDragGestureRecognizer drag;
    ScaleGestureRecognizer scale;
    std::vector<std::string> log;
    drag.onStart = [&](const DragStartDetails& d) {
      log.push_back("drag");
      EXPECT_EQ(d.kind, PointerDeviceKind::trackpad);
    };
    scale.onStart = [&](const ScaleStartDetails&) { log.push_back("scale"); };
    Trackpad pad(++id, {&drag, &scale});
    pad.start({0, 0});
    EXPECT_FALSE(GestureBinding::instance().isUnclaimedPanZoom(id));
    pad.update({0, 0.5}, 1.01);  // within both slops
    EXPECT_TRUE(log.empty());
    pad.update(c.pan, c.scale);
    EXPECT_EQ(log, (std::vector<std::string>{c.winner}));
    pad.end();
    EXPECT_FALSE(GestureBinding::instance().gestureArena().hasArena(id));
  }
}

}  // namespace
}  // namespace ui
