#include "toolkit/widgets/basic.h"

#include <gtest/gtest.h>

#include "toolkit/rendering/semantics.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/text.h"

namespace ui {
namespace {

WidgetRef box(const std::string& id, std::optional<double> w, std::optional<double> h) {
  return make<SizedBox>({.key = valueKey(id), .width = w, .height = h});
}

TEST(BasicLayout, RowSharesFreeSpaceByFlexAndCentresAcross) {
  // 300 x 100 view:
  // +--------+--------------------+------------------------------+
  // | a 60x20|   b flex 1 (80)    |      c flex 2 (160)          |   y = 40..60
  // +--------+--------------------+------------------------------+
  WidgetTester tester({300, 100});
  tester.pumpWidget(make<Row>({.children = {
                                   box("a", 60, 20),
                                   make<Expanded>({.child = box("b", std::nullopt, 20)}),
                                   make<Expanded>({.flex = 2, .child = box("c", std::nullopt, 20)}),
                               }}));
  struct Case {
    const char* id;
    Rect rect;
  };
  const Case cases[] = {
      {"a", Rect::fromLTWH(0, 40, 60, 20)},
      {"b", Rect::fromLTWH(60, 40, 80, 20)},
      {"c", Rect::fromLTWH(140, 40, 160, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(tester.getRect(find::byValueKey(c.id)), c.rect);
  }
}

TEST(BasicLayout, PaddingAlignAndPositionedPlaceTheirChildren) {
  // 200 x 200 view, Stack filling it:
  // +------------------------------+
  // | pad 10 +----+                |  p: 30x30 at (10,10)
  // |        | p  |                |
  // |        +----+       +------+ |  pos: right 5, bottom 5, 40x20
  // |                     | pos  | |
  // +------------------------------+
  WidgetTester tester({200, 200});
  tester.pumpWidget(make<Stack>({.fit = StackFit::expand,
                                 .children = {
                                     make<Padding>({.padding = EdgeInsets::all(10),
                                                    .child = make<Align>({.alignment = Alignment::topLeft(),
                                                                          .child = box("p", 30, 30)})}),
                                     make<Positioned>({.right = 5.0, .bottom = 5.0, .child = box("pos", 40, 20)}),
                                 }}));
  EXPECT_EQ(tester.getRect(find::byValueKey("p")), Rect::fromLTWH(10, 10, 30, 30));
  EXPECT_EQ(tester.getRect(find::byValueKey("pos")), Rect::fromLTWH(155, 175, 40, 20));
}

TEST(BasicInput, ListenerReceivesTapsInsideAndAbsorbBlocks) {
  WidgetTester tester({100, 100});
  int downs = 0, ups = 0;
  Offset local;
  auto listener = [&](bool absorbing) {
    return make<AbsorbPointer>({.absorbing = absorbing,
                                .child = make<Listener>({.key = valueKey("target"),
                                                         .onPointerDown = [&](const PointerEvent& e) {
                                                           ++downs;
                                                           local = e.localPosition;
                                                         },
                                                         .onPointerUp = [&](const PointerEvent&) { ++ups; },
                                                         .behavior = HitTestBehavior::opaque,
                                                         .child = box("inner", 40, 40)})});
  };
  tester.pumpWidget(make<Center>({.child = listener(false)}));
  tester.tap(find::byValueKey("target"));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(local, (Offset{20, 20}));
  tester.tapAt({2, 2});  // outside the centred box
  EXPECT_EQ(downs, 1);
  tester.pumpWidget(make<Center>({.child = listener(true)}));
  tester.tap(find::byValueKey("target"));
  EXPECT_EQ(downs, 1);
}

TEST(BasicSemantics, TestIdsLabelsAndMergedButtonsAreInTheTree) {
  WidgetTester tester;
  tester.pumpWidget(make<Column>({.children = {
                                      make<Semantics>({.identifier = "topbar-search", .button = true, .container = true,
                                                       .child = Text::of("Search")}),
                                      make<Semantics>({.label = "3 new", .liveRegion = true, .child = SizedBox::shrink()}),
                                      make<Icon>({.icon = {60235, "Ionicons"}}),
                                  }}));
  const SemanticsNode* button = tester.semanticsById("topbar-search");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->label(), "Search");
  EXPECT_TRUE(button->config.isButton);
  EXPECT_TRUE(button->children.empty());  // the text merged into the button
  const SemanticsNode* live = tester.semanticsByLabel("3 new");
  ASSERT_NE(live, nullptr);
  EXPECT_TRUE(live->config.liveRegion);
  EXPECT_TRUE(tester.any(find::byTestId("topbar-search")));
  int nodes = 0;
  tester.semanticsRoot()->visit([&](const SemanticsNode&) { return ++nodes, true; });
  EXPECT_EQ(nodes, 3);  // root, button, live region: the unlabelled icon is left out
}

// A leaf whose colour changes through setState.
class Swatch final : public StatefulWidget {
 public:
  struct Props { KeyRef key; };
  explicit Swatch(Props p) : StatefulWidget(p.key) {}
  std::unique_ptr<State> createState() const override;
};
class SwatchState final : public StateOf<Swatch> {
 public:
  bool on = false;
  WidgetRef build(BuildContext&) override {
    return make<DecoratedBox>({.decoration = BoxDecoration{.color = on ? Color(0xFFFF0000) : Color(0xFF0000FF)},
                               .child = SizedBox::shrink()});
  }
};
std::unique_ptr<State> Swatch::createState() const { return std::make_unique<SwatchState>(); }

TEST(BasicPainting, ALeafInsideARepaintBoundaryRepaintsAloneAndDamagesOnlyItsArea) {
  WidgetTester tester({200, 100});
  std::vector<WidgetRef> cells;
  for (int i = 0; i < 10; ++i) {
    cells.push_back(make<SizedBox>({.width = 20, .height = 20,
                                    .child = make<DecoratedBox>({.decoration = BoxDecoration{.color = Color(0xFF00FF00)}})}));
  }
  cells.push_back(make<RepaintBoundary>(
      {.child = make<SizedBox>({.width = 20, .height = 20, .child = make<Swatch>({.key = valueKey("swatch")})})}));
  tester.pumpWidget(make<Align>({.alignment = Alignment::topLeft(), .child = make<Wrap>({.children = cells})}));
  EXPECT_EQ(tester.binding().lastFrameStats().composite.damage.size(), 1u);  // the first frame: everything

  tester.pump();  // nothing changed: no frame work at all
  EXPECT_EQ(tester.binding().lastFrameStats().layouts, 0);
  EXPECT_EQ(tester.binding().lastFrameStats().paints, 0);
  EXPECT_TRUE(tester.binding().lastFrameStats().composite.damage.empty());

  tester.state<SwatchState>(find::byValueKey("swatch"))->setState([&] {
    tester.state<SwatchState>(find::byValueKey("swatch"))->on = true;
  });
  tester.pump();
  const FrameStats& stats = tester.binding().lastFrameStats();
  EXPECT_EQ(stats.layouts, 0);
  EXPECT_EQ(stats.repaintedBoundaries, 1);
  EXPECT_LE(stats.paints, 4);
  ASSERT_EQ(stats.composite.damage.size(), 1u);
  const DeviceRect d = stats.composite.damage.front();
  EXPECT_LE(d.width, 22);
  EXPECT_LE(d.height, 22);
  auto png = tester.renderPng();
  EXPECT_GT(png.size(), 8u);
}

TEST(BasicLayout, LayoutBuilderBuildsFromConstraints) {
  WidgetTester tester({300, 100});
  tester.pumpWidget(make<LayoutBuilder>({.builder = [](BuildContext&, const BoxConstraints& c) {
    return Text::of(c.maxWidth > 200 ? "wide" : "narrow");
  }}));
  EXPECT_TRUE(tester.any(find::text("wide")));
  WindowMetrics metrics = tester.binding().metrics();
  metrics.physicalSize = {150, 100};
  tester.binding().handleMetrics(metrics);
  tester.pump();
  EXPECT_TRUE(tester.any(find::text("narrow")));
}

}  // namespace
}  // namespace ui
