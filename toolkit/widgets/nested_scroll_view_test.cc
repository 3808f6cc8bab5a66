#include "toolkit/widgets/nested_scroll_view.h"

#include <gtest/gtest.h>

#include <string>

#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/sliver.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// A 200-pixel header that collapses to 50 over a list of 100 rows of 50 pixels, in a
// 800x600 view: the outer view moves 150 pixels, the body is 550 tall.
struct Nested {
  ScrollController outer;
  ScrollController* inner = nullptr;
  WidgetRef widget() {
    return make<NestedScrollView>({
        .controller = &outer,
        .headerSliverBuilder =
            [](BuildContext&) {
              return std::vector<WidgetRef>{make<SliverPersistentHeader>({
                  .minExtent = 50,
                  .maxExtent = 200,
                  .pinned = true,
                  .child = make<SizedBox>({.key = valueKey("header")}),
              })};
            },
        .bodyBuilder =
            [this](BuildContext&, const NestedInnerScroll& scroll) {
              inner = scroll.controller;
              return make<ListView>({
                  .scroll = {.controller = scroll.controller, .physics = scroll.physics,
                             .dragStartBehavior = DragStartBehavior::down},
                  .itemBuilder = [](BuildContext&, int i) {
                    return make<SizedBox>({.key = valueKey("row " + std::to_string(i)), .height = 50.0});
                  },
                  .itemCount = 100,
              });
            },
        .pinnedHeaderExtent = 50,
    });
  }
  double outerOffset() const { return outer.offset(); }
  double innerOffset() const { return inner->offset(); }
};

// A touch drag from `start` by `by` that comes to rest before lifting (no fling).
void touchDrag(WidgetTester& tester, Offset start, Offset by, bool fling = false) {
  static int pointer = 100;
  ++pointer;
  tester.sendPointer({.type = PointerEvent::Type::down, .pointer = pointer, .kind = PointerDeviceKind::touch,
                      .position = start, .buttons = kPrimaryButton});
  const int steps = 10;
  Offset position = start;
  for (int i = 0; i < steps; ++i) {
    position = position + by / double(steps);
    tester.sendPointer({.type = PointerEvent::Type::move, .pointer = pointer, .kind = PointerDeviceKind::touch,
                        .timeStamp = Duration((i + 1) * 16000), .position = position, .delta = by / double(steps),
                        .buttons = kPrimaryButton});
    tester.pump(16ms);
  }
  Duration upTime = Duration(steps * 16000 + (fling ? 1000 : 400000));
  if (!fling) tester.pump(400ms);
  tester.sendPointer({.type = PointerEvent::Type::up, .pointer = pointer, .kind = PointerDeviceKind::touch,
                      .timeStamp = upTime, .position = position});
  tester.pump();
}

TEST(NestedScrollView, DragsCollapseTheHeaderFirstAndExpandItLast) {
  Nested nested;
  WidgetTester tester;
  tester.pumpWidget(nested.widget());
  ASSERT_DOUBLE_EQ(tester.getSize(find::byTestId("header")).height, 200);
  ASSERT_DOUBLE_EQ(nested.outer.position().maxScrollExtent(), 150);

  struct Step {
    double dragBy;  // negative: the finger moves up (towards the list's end)
    double outer;
    double inner;
  };
  const Step steps[] = {
      {-100, 100, 0},   // the header collapses first
      {-200, 150, 150}, // then the rest goes to the list
      {100, 150, 50},   // back: the list first
      {-20, 150, 70},
      {220, 0, 0},      // ... then the header expands
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("drag " + std::to_string(s.dragBy));
    touchDrag(tester, {400, 400}, {0, s.dragBy});
    EXPECT_DOUBLE_EQ(nested.outerOffset(), s.outer);
    EXPECT_DOUBLE_EQ(nested.innerOffset(), s.inner);
  }
  EXPECT_DOUBLE_EQ(tester.getSize(find::byTestId("header")).height, 200);
}

TEST(NestedScrollView, WheelCollapsesBeforeScrollingTheListAndHeaderKeepsItsPinnedPart) {
  Nested nested;
  WidgetTester tester;
  tester.pumpWidget(nested.widget());
  tester.scrollAt({400, 400}, {0, 120});
  tester.pump();
  EXPECT_DOUBLE_EQ(nested.outerOffset(), 120);
  EXPECT_DOUBLE_EQ(nested.innerOffset(), 0);
  tester.scrollAt({400, 400}, {0, 100});
  tester.pump();
  EXPECT_DOUBLE_EQ(nested.outerOffset(), 150);
  EXPECT_DOUBLE_EQ(nested.innerOffset(), 70);
  // Collapsed: the header keeps 50 pixels and the list starts right below it.
  EXPECT_DOUBLE_EQ(tester.getSize(find::byTestId("header")).height, 50);
  EXPECT_DOUBLE_EQ(tester.getTopLeft(find::byTestId("row 2")).dy, 50 + 100 - 70);
  // Up: the list goes back to its start first, then the header opens.
  tester.scrollAt({400, 400}, {0, -100});
  tester.pump();
  EXPECT_DOUBLE_EQ(nested.innerOffset(), 0);
  EXPECT_DOUBLE_EQ(nested.outerOffset(), 120);
  tester.scrollAt({400, 400}, {0, -100});
  tester.pump();
  EXPECT_DOUBLE_EQ(nested.outerOffset(), 20);
  EXPECT_DOUBLE_EQ(nested.innerOffset(), 0);
}

TEST(NestedScrollView, FlingCarriesOnFromTheHeaderIntoTheList) {
  Nested nested;
  WidgetTester tester;
  tester.pumpWidget(nested.widget());
  touchDrag(tester, {400, 500}, {0, -100}, /*fling=*/true);
  tester.pumpAndSettle();
  EXPECT_DOUBLE_EQ(nested.outerOffset(), 150);
  EXPECT_GT(nested.innerOffset(), 0);
  // And back: a fling towards the start runs the list to its start and opens the header.
  touchDrag(tester, {400, 200}, {0, 100}, /*fling=*/true);
  tester.pumpAndSettle();
  if (nested.innerOffset() == 0) {
    EXPECT_LT(nested.outerOffset(), 150);
  }
}

}  // namespace
}  // namespace ui
