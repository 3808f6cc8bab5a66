#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/gestures/constants.h"
#include "toolkit/gestures/drag.h"
#include "toolkit/gestures/gesture_binding.h"
#include "toolkit/gestures/tap.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

FakeEventLoop& loop() { return dynamic_cast<FakeEventLoop&>(EventLoop::current()); }

// Plays the binding's part: a down is offered to the recognizers of its hit-test path (deepest
// first), then every event completes its dispatch through the gesture binding.
class Pointer {
 public:
  Pointer(int id, std::vector<GestureRecognizer*> path, PointerDeviceKind kind = PointerDeviceKind::touch)
      : id_(id), path_(std::move(path)), kind_(kind) {}
  void down(Offset at, int buttons = kPrimaryButton) {
    position_ = at;
    buttons_ = buttons;
    PointerEvent e = event(PointerEvent::Type::down);
    for (GestureRecognizer* r : path_) r->addPointer(e);
    GestureBinding::instance().handleDispatchedEvent(e, HitTestResult{});
  }
  void moveTo(Offset to) {
    PointerEvent e = event(PointerEvent::Type::move);
    e.delta = to - position_;
    position_ = to;
    e.position = to;
    GestureBinding::instance().handleDispatchedEvent(e, HitTestResult{});
  }
  void moveBy(Offset by, int steps, Duration stepTime = 16ms) {
    for (int i = 0; i < steps; ++i) {
      loop().elapse(stepTime);
      moveTo(position_ + by / double(steps));
    }
  }
  void up() { GestureBinding::instance().handleDispatchedEvent(event(PointerEvent::Type::up), HitTestResult{}); }
  void cancel() { GestureBinding::instance().handleDispatchedEvent(event(PointerEvent::Type::cancel), HitTestResult{}); }

 private:
  PointerEvent event(PointerEvent::Type type) const {
    PointerEvent e;
    e.type = type;
    e.pointer = id_;
    e.kind = kind_;
    e.position = position_;
    e.buttons = type == PointerEvent::Type::up || type == PointerEvent::Type::cancel ? 0 : buttons_;
    e.timeStamp = std::chrono::duration_cast<Duration>(loop().now().time_since_epoch());
    return e;
  }
  int id_;
  std::vector<GestureRecognizer*> path_;
  PointerDeviceKind kind_;
  Offset position_;
  int buttons_ = 0;
};

struct TapLog {
  void attach(TapGestureRecognizer& tap, const std::string& name = "") {
    tap.onTapDown = [this, name](const TapDownDetails&) { log.push_back(name + "down"); };
    tap.onTapUp = [this, name](const TapUpDetails&) { log.push_back(name + "up"); };
    tap.onTap = [this, name] { log.push_back(name + "tap"); };
    tap.onTapCancel = [this, name] { log.push_back(name + "cancel"); };
  }
  std::vector<std::string> log;
};

TEST(TapGestureRecognizer, ReportsDownUpTapAndCancelsBeyondSlop) {
  TapGestureRecognizer tap;
  TapLog t;
  t.attach(tap);
  Pointer p1(1, {&tap});
  p1.down({10, 10});
  EXPECT_EQ(t.log, (std::vector<std::string>{"down"})) << "a lone member wins at the close";
  p1.up();
  EXPECT_EQ(t.log, (std::vector<std::string>{"down", "up", "tap"}));

  t.log.clear();
  Pointer p2(2, {&tap});
  p2.down({10, 10});
  p2.moveTo({10, 40});
  p2.up();
  EXPECT_EQ(t.log, (std::vector<std::string>{"down", "cancel"}));
}

TEST(TapGestureRecognizer, SecondaryAndMiddleButtonsHaveTheirOwnCallbacks) {
  TapGestureRecognizer tap;
  std::vector<std::string> log;
  tap.onTap = [&] { log.push_back("primary"); };
  tap.onSecondaryTap = [&] { log.push_back("secondary"); };
  tap.onTertiaryTapUp = [&](const TapUpDetails& d) { log.push_back("middle at " + std::to_string(int(d.globalPosition.dx))); };
  Pointer p1(1, {&tap}, PointerDeviceKind::mouse);
  p1.down({5, 5}, kSecondaryButton);
  p1.up();
  Pointer p2(2, {&tap}, PointerDeviceKind::mouse);
  p2.down({7, 5}, kMiddleButton);
  p2.up();
  Pointer p3(3, {&tap}, PointerDeviceKind::mouse);
  p3.down({5, 5}, kSecondaryButton | kPrimaryButton);  // chords are not taps
  p3.up();
  EXPECT_EQ(log, (std::vector<std::string>{"secondary", "middle at 7"}));
}

TEST(GestureArenaConflicts, InnerTapWinsAtTheUpAndADragPastTheSlopWins) {
  TapGestureRecognizer inner, outer;
  VerticalDragGestureRecognizer drag;
  TapLog t;
  t.attach(inner, "inner-");
  t.attach(outer, "outer-");
  std::vector<std::string> dragLog;
  drag.onStart = [&](const DragStartDetails& d) { dragLog.push_back("start " + std::to_string(int(d.globalPosition.dy))); };
  drag.onUpdate = [&](const DragUpdateDetails& d) { dragLog.push_back("update " + std::to_string(int(*d.primaryDelta))); };
  drag.onEnd = [&](const DragEndDetails&) { dragLog.push_back("end"); };

  Pointer tapPointer(1, {&inner, &outer, &drag});
  tapPointer.down({50, 50});
  tapPointer.moveTo({50, 55});  // within the touch slop
  tapPointer.up();
  EXPECT_EQ(t.log, (std::vector<std::string>{"inner-down", "inner-up", "inner-tap"}));
  EXPECT_TRUE(dragLog.empty());

  t.log.clear();
  Pointer dragPointer(2, {&inner, &outer, &drag});
  dragPointer.down({50, 50});
  loop().elapse(150ms);  // the taps report their down after the press timeout
  dragPointer.moveTo({50, 80});
  dragPointer.moveTo({50, 90});
  dragPointer.up();
  EXPECT_EQ(t.log, (std::vector<std::string>{"inner-down", "outer-down", "inner-cancel", "outer-cancel"}));
  // The taps leave first, so the drag wins by default and starts at the down.
  EXPECT_EQ(dragLog, (std::vector<std::string>{"start 50", "update 30", "update 10", "end"}));
}

TEST(DragGestureRecognizer, StartBehaviorAndFlingVelocity) {
  struct Case {
    const char* name;
    DragStartBehavior behavior;
    Duration stepTime;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"start: begins where the slop was passed", DragStartBehavior::start, 16ms,
       {"start 130", "update 30", "update 30", "update 30", "fling"}},
      {"down: begins at the down, first update carries the slop", DragStartBehavior::down, 16ms,
       {"start 100", "update 30", "update 30", "update 30", "update 30", "fling"}},
      {"a slow release does not fling", DragStartBehavior::start, 200ms,
       {"start 130", "update 30", "update 30", "update 30", "rest"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HorizontalDragGestureRecognizer drag;
    drag.dragStartBehavior = c.behavior;
    std::vector<std::string> log;
    drag.onStart = [&](const DragStartDetails& d) { log.push_back("start " + std::to_string(int(d.globalPosition.dx))); };
    drag.onUpdate = [&](const DragUpdateDetails& d) { log.push_back("update " + std::to_string(int(d.delta.dx))); };
    drag.onEnd = [&](const DragEndDetails& d) {
      log.push_back(*d.primaryVelocity > 0 ? "fling" : "rest");
      if (*d.primaryVelocity > 0) {
        EXPECT_NEAR(*d.primaryVelocity, 30.0 / 0.016, 1.0);
      }
    };
    TapGestureRecognizer competitor;  // keeps the arena open until the drag claims it
    competitor.onTap = [] {};
    Pointer p(1, {&drag, &competitor});
    p.down({100, 10});
    p.moveBy({120, 0}, 4, c.stepTime);
    p.up();
    EXPECT_EQ(log, c.expected);
  }
}

TEST(DoubleTapGestureRecognizer, HoldsTheSingleTapUntilTheSecondTapOrTimeout) {
  TapGestureRecognizer tap;
  DoubleTapGestureRecognizer doubleTap;
  std::vector<std::string> log;
  tap.onTap = [&] { log.push_back("tap"); };
  doubleTap.onDoubleTap = [&] { log.push_back("double"); };

  Pointer a(1, {&tap, &doubleTap});
  a.down({20, 20});
  a.up();
  loop().elapse(100ms);
  Pointer b(2, {&tap, &doubleTap});
  b.down({24, 22});
  b.up();
  EXPECT_EQ(log, (std::vector<std::string>{"double"}));

  log.clear();
  Pointer c(3, {&tap, &doubleTap});
  c.down({20, 20});
  c.up();
  EXPECT_TRUE(log.empty()) << "a single tap waits for a possible second one";
  loop().elapse(kDoubleTapTimeout);
  EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
}

TEST(LongPressGestureRecognizer, FiresAfterTheTimeoutAndLosesToAQuickTap) {
  TapGestureRecognizer tap;
  LongPressGestureRecognizer press;
  std::vector<std::string> log;
  tap.onTap = [&] { log.push_back("tap"); };
  tap.onTapCancel = [&] { log.push_back("tap cancel"); };
  press.onLongPress = [&] { log.push_back("long press"); };
  press.onLongPressMoveUpdate = [&](const LongPressMoveUpdateDetails& d) {
    log.push_back("move " + std::to_string(int(d.offsetFromOrigin.dx)));
  };
  press.onLongPressUp = [&] { log.push_back("up"); };
  press.onLongPressCancel = [&] { log.push_back("press cancel"); };

  Pointer held(1, {&tap, &press});
  held.down({10, 10});
  loop().elapse(kLongPressTimeout);
  held.moveTo({60, 10});  // free to move once recognized
  held.up();
  EXPECT_EQ(log, (std::vector<std::string>{"tap cancel", "long press", "move 50", "up"}));

  log.clear();
  Pointer quick(2, {&tap, &press});
  quick.down({10, 10});
  loop().elapse(100ms);
  quick.up();
  EXPECT_EQ(log, (std::vector<std::string>{"press cancel", "tap"}));

  log.clear();
  Pointer moved(3, {&press});
  moved.down({10, 10});
  moved.moveTo({10, 60});
  loop().elapse(kLongPressTimeout);
  moved.up();
  EXPECT_EQ(log, (std::vector<std::string>{"press cancel"}));
}

TEST(ScaleGestureRecognizer, TwoPointersSpreadingDoubleTheScale) {
  ScaleGestureRecognizer scale;
  std::vector<double> scales;
  int starts = 0, ends = 0;
  scale.onStart = [&](const ScaleStartDetails&) { ++starts; };
  scale.onUpdate = [&](const ScaleUpdateDetails& d) { scales.push_back(d.scale); };
  scale.onEnd = [&](const ScaleEndDetails&) { ++ends; };
  Pointer a(1, {&scale}), b(2, {&scale});
  a.down({100, 100});
  b.down({200, 100});
  a.moveTo({50, 100});
  b.moveTo({250, 100});
  EXPECT_EQ(starts, 1);
  ASSERT_FALSE(scales.empty());
  EXPECT_DOUBLE_EQ(scales.back(), 2.0);
  a.up();
  b.up();
  EXPECT_EQ(ends, 1);
}

TEST(GestureRecognizer, CancelAndDisposeLeaveNothingBehind) {
  TapGestureRecognizer tap;
  std::vector<std::string> log;
  tap.onTapDown = [&](const TapDownDetails&) { log.push_back("down"); };
  tap.onTapCancel = [&] { log.push_back("cancel"); };
  Pointer p(1, {&tap});
  p.down({1, 1});
  p.cancel();
  EXPECT_EQ(log, (std::vector<std::string>{"down", "cancel"}));

  auto drag = std::make_unique<PanGestureRecognizer>();
  TapGestureRecognizer other;
  int taps = 0;
  other.onTap = [&] { ++taps; };
  Pointer q(2, {drag.get(), &other});
  q.down({1, 1});
  drag.reset();  // destroyed mid-gesture: leaves the arena
  q.up();
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(GestureBinding::instance().gestureArena().hasArena(2));
}

TEST(PointerSignalResolver, TheFirstRegistrationReceivesTheSignal) {
  PointerSignalResolver resolver;
  std::vector<std::string> log;
  PointerEvent scroll{.type = PointerEvent::Type::scroll, .scrollDelta = {0, 30}};
  resolver.registerCallback(scroll, [&](const PointerEvent&) { log.push_back("inner"); });
  resolver.registerCallback(scroll, [&](const PointerEvent&) { log.push_back("outer"); });
  resolver.resolve(scroll);
  resolver.resolve(scroll);
  EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
}

}  // namespace
}  // namespace ui
