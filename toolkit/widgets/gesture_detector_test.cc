#include "toolkit/widgets/gesture_detector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/gestures/constants.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/mouse_region.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

WidgetRef box(const std::string& id, double size, WidgetRef child = nullptr) {
  return make<SizedBox>({.key = valueKey(id), .width = size, .height = size, .child = std::move(child)});
}

WidgetRef topLeft(WidgetRef child) { return make<Align>({.alignment = Alignment::topLeft(), .child = std::move(child)}); }

TEST(GestureDetector, TheInnerTapWinsAndButtonsReachTheirOwnCallbacks) {
  WidgetTester tester;
  std::vector<std::string> log;
  tester.pumpWidget(topLeft(make<GestureDetector>({
      .onTap = [&] { log.push_back("outer"); },
      .behavior = HitTestBehavior::opaque,
      .child = box("outer", 200,
                   topLeft(make<GestureDetector>({
                       .onTap = [&] { log.push_back("inner"); },
                       .onSecondaryTap = [&] { log.push_back("inner secondary"); },
                       .behavior = HitTestBehavior::opaque,
                       .child = box("inner", 50),
                   }))),
  })));
  tester.tap(find::byTestId("inner"));
  tester.tap(find::byTestId("inner"), kSecondaryButton);
  tester.tapAt({150, 150});
  tester.tapAt({150, 150}, kMiddleButton);  // nobody listens to the middle button
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner secondary", "outer"}));
}

TEST(GestureDetector, ADragPastTheSlopBeatsATapAndAShortOneDoesNot) {
  WidgetTester tester;
  std::vector<std::string> log;
  double dragged = 0;
  tester.pumpWidget(topLeft(make<GestureDetector>({
      .onTap = [&] { log.push_back("tap"); },
      .onTapCancel = [&] { log.push_back("tap cancel"); },
      .onVerticalDragStart = [&](const DragStartDetails&) { log.push_back("drag start"); },
      .onVerticalDragUpdate = [&](const DragUpdateDetails& d) { dragged += *d.primaryDelta; },
      .onVerticalDragEnd = [&](const DragEndDetails&) { log.push_back("drag end"); },
      .behavior = HitTestBehavior::opaque,
      .child = box("area", 300),
  })));
  tester.dragFrom({100, 100}, {0, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"drag start", "drag end"}));
  EXPECT_DOUBLE_EQ(dragged, 100) << "a mouse drag starts after one pixel and loses nothing";

  log.clear();
  tester.tapAt({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"tap"}));
}

TEST(GestureDetector, DoubleTapAndLongPressThroughTheBinding) {
  WidgetTester tester;
  std::vector<std::string> log;
  tester.pumpWidget(topLeft(make<GestureDetector>({
      .onTap = [&] { log.push_back("tap"); },
      .onDoubleTap = [&] { log.push_back("double"); },
      .onLongPress = [&] { log.push_back("long"); },
      .behavior = HitTestBehavior::opaque,
      .child = box("area", 100),
  })));
  tester.tap(find::byTestId("area"));
  tester.pump(100ms);
  tester.tap(find::byTestId("area"));
  EXPECT_EQ(log, (std::vector<std::string>{"double"}));
  tester.tap(find::byTestId("area"));
  tester.pump(kDoubleTapTimeout);
  tester.longPress(find::byTestId("area"));
  EXPECT_EQ(log, (std::vector<std::string>{"double", "tap", "long"}));
}

TEST(MouseRegion, EnterHoverExitAndDeferredCursors) {
  WidgetTester tester;
  std::vector<std::string> log;
  auto region = [&](const std::string& name, MouseCursor cursor, WidgetRef child) {
    return make<MouseRegion>({
        .onEnter = [&log, name](const PointerEvent&) { log.push_back("enter " + name); },
        .onHover = [&log, name](const PointerEvent& e) {
          log.push_back("hover " + name + " " + std::to_string(int(e.localPosition.dx)));
        },
        .onExit = [&log, name](const PointerEvent&) { log.push_back("exit " + name); },
        .cursor = cursor,
        .child = std::move(child),
    });
  };
  tester.pumpWidget(topLeft(make<Row>({.children = {
      region("a", MouseCursor::click(), box("a", 100, topLeft(region("a-inner", MouseCursor::defer(), box("a-inner", 20))))),
      region("b", MouseCursor::text(), box("b", 100)),
  }})));
  tester.hover({10, 10});
  EXPECT_EQ(tester.mouseCursor(), "pointer") << "the inner region defers to its parent";
  tester.hover({50, 50});
  tester.hover({150, 50});
  EXPECT_EQ(tester.mouseCursor(), "text");
  tester.hover({500, 500});
  EXPECT_EQ(tester.mouseCursor(), "default");
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter a-inner", "hover a-inner 10", "hover a 10",
                                           "exit a-inner", "hover a 50", "exit a", "enter b", "hover b 50",
                                           "exit b"}));
}

TEST(PointerSignalListener, OnlyTheInnermostClaimingListenerGetsAScroll) {
  WidgetTester tester;
  std::vector<std::string> log;
  tester.pumpWidget(topLeft(make<PointerSignalListener>({
      .onPointerSignal = [&](const PointerEvent&) { log.push_back("outer"); },
      .child = box("outer", 200,
                   make<PointerSignalListener>({
                       .onPointerSignal = [&](const PointerEvent& e) { log.push_back("inner " + std::to_string(int(e.scrollDelta.dy))); },
                       .behavior = HitTestBehavior::opaque,
                       .child = box("inner", 200),
                   })),
  })));
  tester.scrollAt({50, 50}, {0, 40});
  EXPECT_EQ(log, (std::vector<std::string>{"inner 40"}));
}

}  // namespace
}  // namespace ui
