#include "toolkit/widgets/gesture_detector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/gestures/constants.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/gesture_detector_drag_drop.h"
#include "toolkit/widgets/mouse_region.h"
#include "toolkit/widgets/overlay.h"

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

struct Player {
  std::string name;
};

TEST(DragAndDrop, TypedValuesReachTheTargetThatTakesTheirType) {
  WidgetTester tester;
  std::vector<std::string> log;
  auto target = [&](const std::string& id, std::type_index type) {
    return make<DragTarget>({
        .acceptedType = type,
        .onAccept = [&log, id](const DragTargetDetails& d) {
          const Player* p = dragDataAs<Player>(d);
          log.push_back(id + " got " + (p ? p->name : "?"));
        },
        .onLeave = [&log, id] { log.push_back(id + " left"); },
        .builder = [&log, id](BuildContext&, bool hovering) {
          if (hovering) log.push_back(id + " hovered");
          return box(id, 100);
        },
    });
  };
  std::vector<bool> ends;
  auto app = make<Overlay>({.initialEntries = {OverlayEntry::create({.builder = [&](BuildContext&) {
    return topLeft(make<Row>({.children = {
        make<Draggable>({.data = Player{"Ada"},
                         .child = box("card", 100),
                         .feedback = box("feedback", 40),
                         .onDragEnd = [&ends](bool accepted) { ends.push_back(accepted); }}),
        target("roster", typeid(Player)),
        target("bin", typeid(int)),
    }}));
  }})}});
  tester.pumpWidget(app);
  // Over the int bin (not taken), then the roster, released there.
  const int pointer = 77;
  tester.sendPointer({.type = PointerEvent::Type::down, .pointer = pointer, .position = {50, 50}, .buttons = kPrimaryButton});
  for (Offset at : {Offset{60, 50}, Offset{250, 50}, Offset{150, 50}}) {
    tester.sendPointer({.type = PointerEvent::Type::move, .pointer = pointer, .position = at, .buttons = kPrimaryButton});
    tester.pump();
  }
  EXPECT_EQ(tester.getTopLeft(find::byTestId("feedback")), (Offset{100, 0})) << "the feedback follows the pointer";
  tester.sendPointer({.type = PointerEvent::Type::up, .pointer = pointer, .position = {150, 50}});
  tester.pump();
  EXPECT_EQ(log, (std::vector<std::string>{"roster hovered", "roster got Ada"}));
  EXPECT_EQ(ends, (std::vector<bool>{true}));
  EXPECT_FALSE(tester.any(find::byTestId("feedback")));

  // Dropped where nobody takes it.
  tester.dragFrom({50, 50}, {200, 0});
  tester.pump();
  EXPECT_EQ(ends, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ui
