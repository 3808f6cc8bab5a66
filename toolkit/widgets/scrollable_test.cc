#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/focus_scope.h"
#include "toolkit/widgets/gesture_detector.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/page_storage.h"
#include "toolkit/widgets/scroll_notification.h"
#include "toolkit/widgets/scrollbar.h"
#include "toolkit/widgets/shortcuts.h"
#include "toolkit/widgets/sliver.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

WidgetRef row(int i, double height = 50) {
  return make<SizedBox>({.key = valueKey("row " + std::to_string(i)), .height = height});
}

// A 10,000-row list in an 800x600 view; counts the rows it builds.
struct BigList {
  ScrollController controller;
  int built = 0;
  WidgetRef widget(std::shared_ptr<const ScrollPhysics> physics = nullptr, std::optional<double> itemExtent = 50.0) {
    return make<ListView>({
        .scroll = {.controller = &controller, .physics = std::move(physics)},
        .itemBuilder = [this](BuildContext&, int i) {
          ++built;
          return row(i);
        },
        .itemCount = 10000,
        .itemExtent = itemExtent,
    });
  }
};

TEST(ListView, BuildsOnlyRowsNearTheViewportAndWheelScrollsWithinTheRange) {
  BigList list;
  WidgetTester tester;
  tester.pumpWidget(list.widget());
  // 600 visible + 250 cache: 17 rows.
  EXPECT_EQ(list.built, 17);
  EXPECT_TRUE(tester.any(find::byTestId("row 0")));
  EXPECT_FALSE(tester.any(find::byTestId("row 17")));

  list.built = 0;
  tester.scrollAt({400, 300}, {0, 120});
  tester.pump();
  EXPECT_EQ(list.controller.offset(), 120);
  EXPECT_EQ(list.built, 3) << "only the rows entering the cache area are built (17..19)";
  EXPECT_EQ(tester.getTopLeft(find::byTestId("row 3")).dy, 30);

  tester.scrollAt({400, 300}, {0, -1000});
  tester.pump();
  EXPECT_EQ(list.controller.offset(), 0) << "the wheel never scrolls past an edge";
  list.controller.jumpTo(1e9);
  tester.pump();
  EXPECT_EQ(list.controller.offset(), 10000 * 50 - 600);
  EXPECT_TRUE(tester.any(find::byTestId("row 9999")));
}

TEST(ListView, SeparatedAndMeasuredRows) {
  WidgetTester tester;
  tester.pumpWidget(make<ListView>({
      .itemBuilder = [](BuildContext&, int i) { return row(i, 40); },
      .itemCount = 3,
      .separatorBuilder = [](BuildContext&, int i) {
        return make<SizedBox>({.key = valueKey("sep " + std::to_string(i)), .height = 10});
      },
  }));
  //  row 0 [0,40) sep 0 [40,50) row 1 [50,90) sep 1 [90,100) row 2 [100,140)
  EXPECT_EQ(tester.getTopLeft(find::byTestId("row 2")).dy, 100);
  EXPECT_EQ(tester.getTopLeft(find::byTestId("sep 1")).dy, 90);
  EXPECT_FALSE(tester.any(find::byTestId("sep 2")));
}

// Snaps a fling to whole rows of `extent`.
class SnapPhysics final : public ScrollPhysics {
 public:
  explicit SnapPhysics(double extent) : ScrollPhysics(std::make_shared<ClampingScrollPhysics>()), extent_(extent) {}
  std::unique_ptr<Simulation> createBallisticSimulation(const ScrollMetrics& p, double velocity) const override {
    const double natural = FrictionSimulation(0.135, p.pixels, velocity).finalX();
    const double target = std::clamp(std::round(natural / extent_) * extent_, p.minScrollExtent, p.maxScrollExtent);
    if (std::abs(target - p.pixels) < 0.5) return nullptr;
    return std::make_unique<SpringSimulation>(SpringDescription::withDampingRatio(1, 200, 1.0), p.pixels, target, velocity,
                                              Tolerance{.distance = 0.5, .velocity = 1});
  }

 private:
  double extent_;
};

TEST(ScrollPhysics, FlingsCoastAndSettleOnTheFakeClock) {
  struct Case {
    const char* name;
    std::shared_ptr<const ScrollPhysics> physics;
    Offset drag;
    double speed;
    std::function<void(double offset, double dragged)> check;
  };
  const Case cases[] = {
      {"clamping coasts beyond the drag", std::make_shared<ClampingScrollPhysics>(), {0, -300}, 2000,
       [](double offset, double dragged) { EXPECT_GT(offset, dragged + 100); }},
      {"a slow drag does not coast", std::make_shared<ClampingScrollPhysics>(), {0, -300}, 20,
       [](double offset, double dragged) { EXPECT_NEAR(offset, dragged, 1e-6); }},
      {"bouncing springs back from the top", std::make_shared<BouncingScrollPhysics>(), {0, 300}, 2000,
       [](double offset, double) { EXPECT_NEAR(offset, 0, 0.5); }},
      {"custom physics snap to rows", std::make_shared<SnapPhysics>(100), {0, -330}, 1500,
       [](double offset, double) {
         EXPECT_GT(offset, 330);
         EXPECT_NEAR(offset, std::round(offset / 100) * 100, 0.5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BigList list;
    WidgetTester tester;
    tester.pumpWidget(list.widget(c.physics));
    double minSeen = 0;
    auto subscription = list.controller.addListener([&] { minSeen = std::min(minSeen, list.controller.offset()); });
    tester.flingFrom({400, 300}, c.drag, c.speed);
    const double dragged = list.controller.offset();
    tester.pumpAndSettle(16ms);
    c.check(list.controller.offset(), dragged);
    if (c.drag.dy > 0 && dynamic_cast<const BouncingScrollPhysics*>(c.physics.get())) {
      EXPECT_LT(minSeen, -10) << "pulled past the top first";
    }
  }
}

TEST(Scrollable, ATapOnARowIsNotAScrollAndAFlingIsNotATap) {
  ScrollController controller;
  WidgetTester tester;
  std::vector<int> taps;
  tester.pumpWidget(make<ListView>({
      .scroll = {.controller = &controller},
      .itemBuilder = [&](BuildContext&, int i) {
        return make<GestureDetector>({.onTap = [&taps, i] { taps.push_back(i); },
                                      .behavior = HitTestBehavior::opaque,
                                      .child = row(i)});
      },
      .itemCount = 100,
  }));
  tester.flingFrom({400, 125}, {0, -200}, 1000);
  tester.pumpAndSettle(16ms);
  EXPECT_TRUE(taps.empty());
  EXPECT_GT(controller.offset(), 200);
  // A touch during the fling stops it and is no tap either; a later tap is.
  controller.jumpTo(0);
  tester.pump();
  tester.tapAt({400, 125});  // row 2
  EXPECT_EQ(taps, (std::vector<int>{2}));
}

// A trackpad two-finger gesture at `at`: one update per 16 ms for each total of `pans` (with
// the matching entry of `scales`, 1 when missing), then the end.
void trackpadGesture(WidgetTester& tester, int pointer, Offset at, const std::vector<Offset>& pans,
                     const std::vector<double>& scales = {}) {
  using T = PointerEvent::Type;
  tester.sendPointer({.type = T::panZoomStart, .pointer = pointer, .kind = PointerDeviceKind::trackpad, .position = at});
  Offset last;
  double scale = 1;
  for (std::size_t i = 0; i < pans.size(); ++i) {
    tester.pump(16ms);
    scale = i < scales.size() ? scales[i] : 1.0;
    tester.sendPointer({.type = T::panZoomUpdate, .pointer = pointer, .kind = PointerDeviceKind::trackpad,
                        .position = at, .pan = pans[i], .panDelta = pans[i] - last, .scale = scale});
    last = pans[i];
  }
  tester.sendPointer({.type = T::panZoomEnd, .pointer = pointer, .kind = PointerDeviceKind::trackpad, .position = at,
                      .pan = last, .scale = scale});
}

std::vector<Offset> steps(Offset by, int count) {
  std::vector<Offset> out;
  for (int i = 1; i <= count; ++i) out.push_back(by * double(i));
  return out;
}

TEST(Scrollable, ATrackpadPanScrollsAndFlingsUnlessAnInnerScaleClaimsIt) {
  ScrollController controller;
  WidgetTester tester;
  std::vector<int> taps;
  std::vector<double> zoom;
  tester.pumpWidget(make<ListView>({
      .scroll = {.controller = &controller},
      .itemBuilder = [&](BuildContext&, int i) {
        if (i == 1) {
          // Row 1 is a zoomable box: it takes pinches and pans over it.
          return make<GestureDetector>({.onScaleUpdate = [&zoom](const ScaleUpdateDetails& d) { zoom.push_back(d.scale); },
                                        .behavior = HitTestBehavior::opaque,
                                        .child = row(i)});
        }
        return make<GestureDetector>({.onTap = [&taps, i] { taps.push_back(i); },
                                      .behavior = HitTestBehavior::opaque,
                                      .child = row(i)});
      },
      .itemCount = 100,
  }));

  // Fingers moving up scroll towards the end, from the first step on; a tap under them is no tap.
  trackpadGesture(tester, 1001, {400, 125}, steps({0, -10}, 10));
  EXPECT_EQ(controller.offset(), 100);
  tester.pumpAndSettle(16ms);
  EXPECT_GT(controller.offset(), 150) << "the end flings with the pan's speed";
  EXPECT_TRUE(taps.empty());

  // A pinch over the zoomable box scales it and leaves the list alone.
  controller.jumpTo(0);
  tester.pump();
  trackpadGesture(tester, 1002, {400, 75}, {{0, 0}, {0, 0}, {0, 0}}, {1.01, 1.2, 1.5});
  tester.pumpAndSettle(16ms);
  ASSERT_FALSE(zoom.empty());
  EXPECT_DOUBLE_EQ(zoom.back(), 1.5 / 1.2) << "measured from where the pinch was recognised";
  EXPECT_EQ(controller.offset(), 0);
}

TEST(Scrollable, ATrackpadPanNoRecognizerWantsReachesSignalListenersAsScrolling) {
  std::vector<Offset> signals;
  WidgetTester tester;
  tester.pumpWidget(make<PointerSignalListener>({
      .onPointerSignal = [&](const PointerEvent& e) { signals.push_back(e.scrollDelta); },
      .behavior = HitTestBehavior::opaque,
      .child = make<SizedBox>({}),
  }));
  trackpadGesture(tester, 1003, {100, 100}, {{0, -10}, {5, -30}, {5, -30}});
  EXPECT_EQ(signals, (std::vector<Offset>{{0, 10}, {-5, 20}})) << "against the pan; a still update sends none";
}

TEST(ScrollNotification, ReportsTheScrollWithItsDepth) {
  WidgetTester tester;
  std::vector<std::string> log;
  auto listener = [&](const std::string& name, WidgetRef child) {
    return make<NotificationListener<ScrollNotification>>({
        .onNotification = [&log, name](const ScrollNotification& n) {
          const char* kind = dynamic_cast<const ScrollStartNotification*>(&n)    ? "start"
                             : dynamic_cast<const ScrollUpdateNotification*>(&n) ? "update"
                             : dynamic_cast<const ScrollEndNotification*>(&n)    ? "end"
                                                                                 : "other";
          log.push_back(name + " " + kind + " depth " + std::to_string(n.depth));
          return false;
        },
        .child = std::move(child),
    });
  };
  // A vertical list whose first row is a horizontal list.
  tester.pumpWidget(listener("outer", make<ListView>({
      .children = {
          make<SizedBox>({.height = 100, .child = listener("inner", make<ListView>({
              .scroll = {.scrollDirection = Axis::horizontal},
              .itemBuilder = [](BuildContext&, int i) {
                return make<SizedBox>({.key = valueKey("cell " + std::to_string(i)), .width = 100});
              },
              .itemCount = 50,
          }))}),
          row(1, 2000),
      },
  })));
  tester.scrollAt({50, 50}, {40, 0});  // over the inner list, sideways
  EXPECT_EQ(log, (std::vector<std::string>{"inner start depth 0", "outer start depth 1", "inner update depth 0",
                                           "outer update depth 1", "inner end depth 0", "outer end depth 1"}));
  log.clear();
  tester.scrollAt({50, 50}, {0, 40});  // the inner list cannot scroll down: the outer one does
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "outer start depth 0");
}

TEST(Scrollable, KeyboardScrollsAndRevealsTheFocus) {
  ScrollController controller;
  std::vector<std::unique_ptr<FocusNode>> nodes;
  for (int i = 0; i < 40; ++i) nodes.push_back(std::make_unique<FocusNode>("item " + std::to_string(i)));
  WidgetTester tester;
  tester.pumpWidget(make<DefaultKeyboardBindings>({.child = make<ListView>({
      .scroll = {.controller = &controller},
      .itemBuilder = [&](BuildContext&, int i) {
        return make<Focus>({.focusNode = nodes[std::size_t(i)].get(), .child = row(i)});
      },
      .itemCount = 40,
  })}));
  tester.pump();
  nodes[11]->requestFocus();  // the last row fully shown (550..600)
  tester.pump();
  tester.pressKey(LogicalKey::arrowDown);
  tester.pumpAndSettle(16ms);
  EXPECT_TRUE(nodes[12]->hasPrimaryFocus());
  EXPECT_NEAR(controller.offset(), 12 * 50 + 25 - 300, 0.5) << "the new focus is centred";

  const double before = controller.offset();
  tester.pressKey(LogicalKey::pageDown);
  tester.pumpAndSettle(16ms);
  EXPECT_NEAR(controller.offset(), before + 600 * 0.8, 0.5);
  tester.pressKey(LogicalKey::end, kModifierControl);
  tester.pumpAndSettle(16ms);
  EXPECT_EQ(controller.offset(), 40 * 50 - 600);
}

TEST(Scrollable, EnsureVisibleAndPageStorage) {
  PageStorageBucket bucket;
  BigList list;
  WidgetTester tester;
  auto page = [&](bool showList) {
    return make<PageStorage>({.bucket = &bucket, .child = showList ? make<ListView>({
        .scroll = {.controller = &list.controller, .pageStorageKey = "roster"},
        .itemBuilder = [](BuildContext&, int i) { return row(i); },
        .itemCount = 1000,
    }) : make<SizedBox>({})});
  };
  tester.pumpWidget(page(true));
  list.controller.jumpTo(500);  // rows 10..21 show; row 20 lies in the cache area below
  tester.pump();
  Element* target = tester.findOne(find::byTestId("row 20"));
  ASSERT_NE(target, nullptr);
  (void)Scrollable::ensureVisible(*target, 0, 200ms);
  tester.pumpAndSettle(16ms);
  EXPECT_EQ(list.controller.offset(), 1000);

  tester.pumpWidget(page(false));
  tester.pumpWidget(page(true));
  EXPECT_EQ(list.controller.offset(), 1000) << "restored from the bucket";
}

// A row that counts how often its state is created.
class CountingRow final : public StatefulWidget {
 public:
  explicit CountingRow(int* created) : created_(created) {}
  std::unique_ptr<State> createState() const override;
  int* created_;
};
class CountingRowState final : public StateOf<CountingRow> {
 public:
  void initState() override { ++*widget().created_; }
  WidgetRef build(BuildContext&) override { return make<SizedBox>({.height = 50}); }
};
std::unique_ptr<State> CountingRow::createState() const { return std::make_unique<CountingRowState>(); }

TEST(SliverList, KeepAliveRowsSurviveScrollingAway) {
  ScrollController controller;
  WidgetTester tester;
  int keptCreated = 0, plainCreated = 0;
  tester.pumpWidget(make<ListView>({
      .scroll = {.controller = &controller},
      .itemBuilder = [&](BuildContext&, int i) -> WidgetRef {
        if (i == 0) return make<KeepAlive>({.child = std::make_shared<CountingRow>(&keptCreated)});
        if (i == 1) return std::make_shared<CountingRow>(&plainCreated);
        return row(i);
      },
      .itemCount = 1000,
  }));
  controller.jumpTo(5000);
  tester.pump();
  controller.jumpTo(0);
  tester.pump();
  EXPECT_EQ(keptCreated, 1);
  EXPECT_EQ(plainCreated, 2);
}

TEST(SingleChildScrollView, ScrollsItsChildWithinRange) {
  ScrollController controller;
  WidgetTester tester;
  tester.pumpWidget(make<SingleChildScrollView>({
      .scroll = {.controller = &controller},
      .child = make<Column>({.children = {row(0, 500), row(1, 500)}}),
  }));
  tester.scrollAt({400, 300}, {0, 1000});
  tester.pump();
  EXPECT_EQ(controller.offset(), 400);
  EXPECT_EQ(tester.getTopLeft(find::byTestId("row 1")).dy, 100);
}

TEST(Scrollbar, ThumbGeometry) {
  // 800x600 view, 2000 pixels of content: track x 790..798, y 2..598 (596 long); thumb
  // 596 * 600 / 2000 = 178.8 long, travelling 417.2.
  struct Case {
    const char* name;
    double pixels;
    AxisDirection direction;
    double expectedTop;
  };
  const Case cases[] = {
      {"at the start", 0, AxisDirection::down, 2},
      {"half way", 700, AxisDirection::down, 2 + 417.2 / 2},
      {"at the end", 1400, AxisDirection::down, 2 + 417.2},
      {"reversed list at its start sits at the bottom", 0, AxisDirection::up, 2 + 417.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScrollMetrics m{0, 1400, c.pixels, 600, c.direction};
    auto thumb = Scrollbar::thumbRect(m, {800, 600}, ScrollbarThemeData{});
    ASSERT_TRUE(thumb.has_value());
    EXPECT_NEAR(thumb->top, c.expectedTop, 1e-9);
    EXPECT_NEAR(thumb->height(), 178.8, 1e-9);
    EXPECT_EQ(thumb->left, 790);
  }
  EXPECT_FALSE(Scrollbar::thumbRect({0, 0, 0, 600}, {800, 600}, ScrollbarThemeData{})) << "nothing to scroll";
}

TEST(Scrollbar, TheMouseDragsTheThumbWhileItShows) {
  ScrollController controller;
  WidgetTester tester;
  tester.pumpWidget(make<Scrollbar>({.child = make<ListView>({
      .scroll = {.controller = &controller},
      .itemBuilder = [](BuildContext&, int i) { return row(i); },
      .itemCount = 40,
  })}));
  tester.scrollAt({400, 300}, {0, 140});  // shows the thumb at 2 + 417.2 * 0.1
  tester.pump();
  auto drag = [&](Offset from, double by) {
    tester.sendPointer({.type = PointerEvent::Type::down, .pointer = 90, .position = from, .buttons = kPrimaryButton});
    tester.sendPointer({.type = PointerEvent::Type::move, .pointer = 90, .position = from + Offset{0, by}, .buttons = kPrimaryButton});
    tester.sendPointer({.type = PointerEvent::Type::up, .pointer = 90, .position = from + Offset{0, by}});
    tester.pump();
  };
  drag({794, 60}, 100);
  EXPECT_NEAR(controller.offset(), 140 + 100 * 1400 / 417.2, 1e-6);
  tester.pump(std::chrono::milliseconds(700));  // faded: the edge is just part of the list again
  const double before = controller.offset();
  drag({794, 300}, 100);
  EXPECT_EQ(controller.offset(), before);
}

TEST(CustomScrollView, APinnedHeaderStaysOverAGridScrollingUnderIt) {
  //  +------------------------+  header: 100 tall, shrinks to 40 and stays
  //  | header                 |
  //  +-----+-----+-----+------+  grid: 4 tiles of 197x100 per row, 4 pixels apart
  //  | t0  | t1  | t2  | t3   |
  ScrollController controller;
  int tapped = -1;
  WidgetTester tester;
  tester.pumpWidget(make<CustomScrollView>({
      .scroll = {.controller = &controller},
      .slivers = {
          make<SliverPersistentHeader>({.minExtent = 40, .maxExtent = 100,
                                        .child = make<GestureDetector>({
                                            .onTap = [&tapped] { tapped = -2; },
                                            .behavior = HitTestBehavior::opaque,
                                            .child = make<SizedBox>({.key = valueKey("header")})})}),
          make<SliverGrid>({
              .delegate = {.builder = [&](BuildContext&, int i) -> WidgetRef {
                             return make<GestureDetector>({.onTap = [&tapped, i] { tapped = i; },
                                                           .behavior = HitTestBehavior::opaque,
                                                           .child = make<SizedBox>({.key = valueKey("tile " + std::to_string(i))})});
                           },
                           .childCount = 400},
              .layout = {.crossAxisCount = 4, .mainAxisSpacing = 4, .crossAxisSpacing = 4, .mainAxisExtent = 100},
          }),
      },
  }));
  EXPECT_EQ(tester.getRect(find::byTestId("tile 5")), Rect::fromLTWH(201, 204, 197, 100));
  controller.jumpTo(1000);
  tester.pump();
  EXPECT_EQ(tester.getRect(find::byTestId("header")), Rect::fromLTWH(0, 0, 800, 40));
  // Row 9 starts at 100 + 9 * 104 = 1036 in the content, 36 in the view: under the header.
  EXPECT_EQ(tester.getTopLeft(find::byTestId("tile 36")).dy, 36);
  tester.tapAt({50, 38});
  EXPECT_EQ(tapped, -2) << "the header is on top";
  tester.tapAt({50, 60});
  EXPECT_EQ(tapped, 36);
  EXPECT_EQ(controller.position().maxScrollExtent(), 100 + 100 * 104 - 4 - 600);
}

}  // namespace
}  // namespace ui
