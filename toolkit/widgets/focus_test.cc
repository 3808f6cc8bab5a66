#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/actions.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/focus_scope.h"
#include "toolkit/widgets/gesture_detector.h"
#include "toolkit/widgets/shortcuts.h"

namespace ui {
namespace {

// A focusable 50x50 box with a test id that reports activation.
WidgetRef item(const std::string& id, FocusNode* node, std::vector<std::string>* log, std::optional<double> order = std::nullopt) {
  return make<Actions>({
      .actions = {makeCallbackAction<ActivateIntent>([log, id](const ActivateIntent&) { log->push_back("activate " + id); })},
      .child = make<Focus>({
          .focusNode = node,
          .traversalOrder = order,
          .debugLabel = id,
          .child = make<SizedBox>({.key = valueKey(id), .width = 50, .height = 50}),
      }),
  });
}

//   +----+----+      a b      (row 1)
//   | a  | b  |
//   +----+----+
//   | c  |           c        (row 2)
//   +----+
TEST(FocusTraversal, TabFollowsReadingOrderWrapsAroundAndArrowsMoveByGeometry) {
  FocusNode a("a"), b("b"), c("c");
  WidgetTester tester;
  std::vector<std::string> log;
  tester.pumpWidget(make<DefaultKeyboardBindings>({.child = make<Align>({
      .alignment = Alignment::topLeft(),
      .child = make<Column>({.mainAxisSize = MainAxisSize::min, .crossAxisAlignment = CrossAxisAlignment::start, .children = {
          make<Row>({.mainAxisSize = MainAxisSize::min, .children = {item("b", &b, &log), item("a", &a, &log)}}),
          item("c", &c, &log),
      }}),
  })}));
  // The tree order is b, a, c but the reading order is b (left), a, c.
  struct Step {
    std::uint64_t key;
    std::uint32_t modifiers;
    FocusNode* expected;
  };
  const Step steps[] = {
      {LogicalKey::tab, 0, &b},
      {LogicalKey::tab, 0, &a},
      {LogicalKey::tab, 0, &c},
      {LogicalKey::tab, 0, &b},  // wraps around
      {LogicalKey::tab, kModifierShift, &c},
      {LogicalKey::arrowUp, 0, &b},
      {LogicalKey::arrowRight, 0, &a},
      {LogicalKey::arrowDown, 0, &c},
      {LogicalKey::arrowDown, 0, &c},  // nothing below: stays
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.expected->debugLabel());
    tester.pressKey(s.key, s.modifiers);
    tester.pump();
    EXPECT_TRUE(s.expected->hasPrimaryFocus());
  }
  EXPECT_TRUE(tester.pressKey(LogicalKey::enter));
  EXPECT_TRUE(tester.pressKey(LogicalKey::space));
  EXPECT_FALSE(tester.pressKey(LogicalKey::escape)) << "no dismiss action here: the key is not consumed";
  EXPECT_EQ(log, (std::vector<std::string>{"activate c", "activate c"}));
}

TEST(FocusTraversal, ExplicitOrderComesFirst) {
  FocusNode a("a"), b("b"), c("c");
  WidgetTester tester;
  std::vector<std::string> log;
  tester.pumpWidget(make<DefaultKeyboardBindings>({.child = make<Align>({
      .alignment = Alignment::topLeft(),
      .child = make<Row>({.mainAxisSize = MainAxisSize::min, .children = {
          item("a", &a, &log), item("b", &b, &log, 2.0), item("c", &c, &log, 1.0)}}),
  })}));
  std::vector<std::string> order;
  for (int i = 0; i < 3; ++i) {
    tester.pressKey(LogicalKey::tab);
    FocusNode* primary = FocusManager::instance().primaryFocus();
    order.push_back(primary ? primary->debugLabel() : "none");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
}

TEST(FocusScope, RemembersItsFocusAndAutofocusTakesAnEmptyScope) {
  FocusScopeNode left("left"), right("right");
  FocusNode l1("l1"), l2("l2"), r1("r1");
  WidgetTester tester;
  std::vector<std::string> log;
  std::vector<bool> changes;
  tester.pumpWidget(make<Row>({.children = {
      make<FocusScope>({.node = &left, .child = make<Column>({.children = {
          item("l1", &l1, &log),
          make<Focus>({.focusNode = &l2, .autofocus = true, .onFocusChange = [&](bool f) { changes.push_back(f); },
                       .child = make<SizedBox>({.width = 10, .height = 10})}),
      }})}),
      make<FocusScope>({.node = &right, .child = item("r1", &r1, &log)}),
  }}));
  tester.pump();
  EXPECT_TRUE(l2.hasPrimaryFocus()) << "autofocus";
  EXPECT_TRUE(left.hasFocus());
  r1.requestFocus();
  tester.pump();
  EXPECT_FALSE(left.hasFocus());
  left.requestFocus();
  tester.pump();
  EXPECT_TRUE(l2.hasPrimaryFocus()) << "the scope gives the focus back to its last focused child";
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));

  // Removing the focused widget hands the focus to its scope.
  tester.pumpWidget(make<FocusScope>({.node = &left, .child = item("l1", &l1, &log)}));
  tester.pump();
  EXPECT_TRUE(left.hasPrimaryFocus());
  EXPECT_FALSE(l2.attached());
}

TEST(FocusHighlight, ShownAfterKeysAndHiddenAfterAPointerDown) {
  WidgetTester tester;
  tester.tapAt({5, 5});  // the mode is process-wide: start from a pointer
  std::vector<bool> shown;
  tester.pumpWidget(make<FocusHighlightBuilder>({.builder = [&](BuildContext&, bool show) {
    shown.push_back(show);
    return make<SizedBox>({.key = valueKey("area"), .width = 10, .height = 10});
  }}));
  tester.pressKey(LogicalKey::tab);
  tester.pump();
  tester.tapAt({5, 5});
  tester.pump();
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
}

TEST(HardwareKeyboard, TracksPressedKeysAndForgetsThemOnFocusLoss) {
  HardwareKeyboard keyboard;
  keyboard.update({.type = KeyEvent::Type::down, .physical = 0x700e1, .logical = LogicalKey::shiftLeft, .modifiers = kModifierShift});
  keyboard.update({.type = KeyEvent::Type::down, .physical = 0x70004, .logical = 'a', .modifiers = kModifierShift});
  EXPECT_TRUE(keyboard.isShiftPressed());
  EXPECT_EQ(keyboard.logicalKeysPressed(), (std::set<std::uint64_t>{LogicalKey::shiftLeft, 'a'}));
  EXPECT_TRUE(keyboard.update({.type = KeyEvent::Type::up, .physical = 0x70004, .logical = 'a', .modifiers = kModifierShift}));
  EXPECT_FALSE(keyboard.update({.type = KeyEvent::Type::up, .physical = 0x70004, .logical = 'a'})) << "a stray up";
  keyboard.clearState();
  EXPECT_TRUE(keyboard.logicalKeysPressed().empty());
  EXPECT_FALSE(keyboard.isShiftPressed());
}

TEST(Shortcuts, InnerShortcutsOverrideAndUnhandledKeysBubble) {
  FocusNode node("field");
  WidgetTester tester;
  std::vector<std::string> log;
  struct SaveIntent : Intent {};
  tester.pumpWidget(make<DefaultKeyboardBindings>({.child = make<Actions>({
      .actions = {makeCallbackAction<SaveIntent>([&](const SaveIntent&) { log.push_back("save"); }),
                  makeCallbackAction<DismissIntent>([&](const DismissIntent&) { log.push_back("outer dismiss"); })},
      .child = make<Shortcuts>({
          .shortcuts = {{{.trigger = 's', .control = true}, std::make_shared<SaveIntent>()}},
          .child = make<Actions>({
              .actions = {makeCallbackAction<DismissIntent>([&](const DismissIntent&) { log.push_back("inner dismiss"); },
                                                            [](const DismissIntent&) { return false; })},
              .child = make<Focus>({.focusNode = &node, .autofocus = true, .child = make<SizedBox>({.width = 10, .height = 10})}),
          }),
      }),
  })}));
  tester.pump();
  ASSERT_TRUE(node.hasPrimaryFocus());
  EXPECT_TRUE(tester.pressKey('s', kModifierControl));
  EXPECT_FALSE(tester.pressKey('s')) << "without Control nothing matches";
  EXPECT_TRUE(tester.pressKey(LogicalKey::escape));
  EXPECT_EQ(log, (std::vector<std::string>{"save", "outer dismiss"})) << "a disabled inner action is skipped";
}

}  // namespace
}  // namespace ui
