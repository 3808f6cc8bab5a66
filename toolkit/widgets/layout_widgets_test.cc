#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"

namespace ui {
namespace {

WidgetRef box(const std::string& id, double width, double height) {
  return make<SizedBox>({.key = valueKey(id), .width = width, .height = height});
}

TEST(WrapLayout, RunsBreakBeforeAChildThatDoesNotFitAndKeepTheirSpacing) {
  WidgetTester tester;
  std::vector<WidgetRef> children;
  for (int i = 0; i < 5; ++i) children.push_back(box("c" + std::to_string(i), 300, 50));
  tester.pumpWidget(make<Align>({.child = make<Wrap>({.spacing = 10, .runSpacing = 20, .children = children})}));
  // 300 + 10 + 300 fits in 800, a third child (930) does not.
  const Offset expected[] = {{0, 0}, {310, 0}, {0, 70}, {310, 70}, {0, 140}};
  const Rect wrap = tester.getRect(find::byType<Wrap>());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Offset at = tester.getTopLeft(find::byTestId("c" + std::to_string(i))) - wrap.topLeft();
    EXPECT_DOUBLE_EQ(at.dx, expected[i].dx);
    EXPECT_DOUBLE_EQ(at.dy, expected[i].dy);
  }
  EXPECT_DOUBLE_EQ(wrap.width(), 610);
  EXPECT_DOUBLE_EQ(wrap.height(), 190);
}

TEST(IndexedStackLayout, SizesToTheLargestChildButHitTestsOnlyTheShownOne) {
  WidgetTester tester;
  int taps = 0;
  auto build = [&](std::optional<int> index) {
    return make<Align>({.child = make<IndexedStack>({
                            .index = index,
                            .children = {make<Listener>({.onPointerDown = [&](const PointerEvent&) { ++taps; },
                                                         .behavior = HitTestBehavior::opaque,
                                                         .child = box("first", 100, 100)}),
                                         box("second", 200, 50)},
                        })});
  };
  tester.pumpWidget(build(1));
  EXPECT_EQ(tester.getSize(find::byType<IndexedStack>()), (Size{200, 100}));
  EXPECT_TRUE(tester.any(find::byTestId("first"))) << "hidden children stay built";
  const Offset inFirst = tester.getTopLeft(find::byType<IndexedStack>()) + Offset{50, 75};
  tester.tapAt(inFirst);
  EXPECT_EQ(taps, 0);
  tester.pumpWidget(build(0));
  tester.tapAt(inFirst);
  EXPECT_EQ(taps, 1);
  tester.pumpWidget(build(std::nullopt));
  tester.tapAt(inFirst);
  EXPECT_EQ(taps, 1) << "no index shows nothing";
}

TEST(FittedBoxLayout, ScalesTheChildByItsFit) {
  struct Case {
    BoxFit fit;
    Rect child;  // in the 100x100 box at (350, 250)
  };
  const Case cases[] = {
      {BoxFit::contain, Rect::fromLTWH(350, 275, 100, 50)},
      {BoxFit::cover, Rect::fromLTWH(300, 250, 200, 100)},
      {BoxFit::fill, Rect::fromLTWH(350, 250, 100, 100)},
  };
  for (const Case& c : cases) {
    WidgetTester tester;
    tester.pumpWidget(make<Center>({.child = make<SizedBox>({
                                        .width = 100.0,
                                        .height = 100.0,
                                        .child = make<FittedBox>({.fit = c.fit, .child = box("child", 200, 100)}),
                                    })}));
    const Rect r = tester.getRect(find::byTestId("child"));
    EXPECT_NEAR(r.left, c.child.left, 1e-9);
    EXPECT_NEAR(r.top, c.child.top, 1e-9);
    EXPECT_NEAR(r.width(), c.child.width(), 1e-9);
    EXPECT_NEAR(r.height(), c.child.height(), 1e-9);
  }
}

}  // namespace
}  // namespace ui
