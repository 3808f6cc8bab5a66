#include "toolkit/widgets/sticky_header.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/scroll_view.h"
#include "toolkit/widgets/sliver.h"

namespace ui {
namespace {

// A block that takes hits anywhere inside it.
WidgetRef block(const std::string& id, double height) {
  return make<Listener>({.key = valueKey(id),
                         .behavior = HitTestBehavior::opaque,
                         .child = make<SizedBox>({.height = height})});
}

// Three sections: a 40-pixel header over five 50-pixel rows (290 pixels a section).
struct Sections {
  ScrollController controller;
  WidgetRef widget() {
    std::vector<WidgetRef> slivers;
    for (int s = 0; s < 3; ++s) {
      std::vector<WidgetRef> rows;
      for (int r = 0; r < 5; ++r) {
        rows.push_back(block("row " + std::to_string(s) + "." + std::to_string(r), 50));
      }
      slivers.push_back(make<SliverStickyHeader>({
          .header = block("header " + std::to_string(s), 40),
          .sliver = make<SliverList>({.delegate = SliverChildDelegate::list(std::move(rows))}),
      }));
    }
    return make<CustomScrollView>({.scroll = {.controller = &controller}, .slivers = std::move(slivers)});
  }
};

TEST(SliverStickyHeader, HeaderSticksUntilTheSectionEndPushesItOut) {
  struct Case {
    double offset;
    double header0Top;  // NAN when not shown
    double header1Top;
    double row01Top;
  };
  const Case cases[] = {
      {0, 0, NAN, 90},
      {100, 0, 190, -10},      // the first header sticks over the scrolled rows
      {260, -10, 30, NAN},     // the section's end (30) pushes the first header out
      {290, NAN, 0, NAN},      // the next header has taken its place
      {420, NAN, 0, NAN},
      {600, NAN, NAN, NAN},    // the third section's header sticks
  };
  Sections sections;
  WidgetTester tester({800, 200});
  tester.pumpWidget(sections.widget());
  for (const Case& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.offset));
    sections.controller.jumpTo(c.offset);
    tester.pump();
    if (std::isnan(c.header0Top)) {
      EXPECT_FALSE(tester.any(find::byTestId("header 0")) &&
                   tester.getRect(find::byTestId("header 0")).bottom > 0);
    } else {
      EXPECT_DOUBLE_EQ(tester.getTopLeft(find::byTestId("header 0")).dy, c.header0Top);
    }
    if (!std::isnan(c.header1Top)) {
      EXPECT_DOUBLE_EQ(tester.getTopLeft(find::byTestId("header 1")).dy, c.header1Top);
    }
    if (!std::isnan(c.row01Top)) {
      EXPECT_DOUBLE_EQ(tester.getTopLeft(find::byTestId("row 0.1")).dy, c.row01Top);
    }
  }
  EXPECT_DOUBLE_EQ(tester.getTopLeft(find::byTestId("header 2")).dy, 0);
  // The scroll range counts every header once: 3 * 290 - 200.
  EXPECT_DOUBLE_EQ(sections.controller.position().maxScrollExtent(), 670);
}

TEST(SliverStickyHeader, StuckHeaderTakesHitsOverTheRowsUnderIt) {
  Sections sections;
  WidgetTester tester;
  tester.pumpWidget(sections.widget());
  sections.controller.jumpTo(100);
  tester.pump();
  auto* header = tester.renderObjectOf(find::byTestId("header 0"));
  auto* row = tester.renderObjectOf(find::byTestId("row 0.1"));  // spans -10..40, under the header
  auto hits = tester.binding().hitTest({400, 20});
  EXPECT_TRUE(hits.contains(*header));
  EXPECT_FALSE(hits.contains(*row));
  hits = tester.binding().hitTest({400, 45});
  EXPECT_FALSE(hits.contains(*header));
  EXPECT_TRUE(tester.binding().hitTest({400, 45}).contains(*tester.renderObjectOf(find::byTestId("row 0.2"))));
}

}  // namespace
}  // namespace ui
