#include "toolkit/painting/path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ui {
namespace {

TEST(Path, FillTypeDecidesContainsForNestedContours) {
  Path path;
  path.addRect(Rect::fromLTWH(0, 0, 100, 100));
  path.addRect(Rect::fromLTWH(25, 25, 50, 50));
  EXPECT_TRUE(path.contains({50, 50}));
  path.setFillType(PathFillType::evenOdd);
  EXPECT_FALSE(path.contains({50, 50}));
  EXPECT_TRUE(path.contains({10, 10}));
  EXPECT_FALSE(path.contains({150, 10}));
  EXPECT_EQ(path.getBounds(), Rect::fromLTRB(0, 0, 100, 100));
}

TEST(Path, ArcToPointFollowsSvgEndpointRules) {
  struct Case {
    const char* name;
    Radius radius;
    bool largeArc;
    bool clockwise;
    Offset probe;  // a point the arc passes near
  };
  // From (0, 0) to (100, 0).
  const Case cases[] = {
      {"radius too small is scaled up; clockwise passes above", Radius::circular(10), false, true, {50, -50}},
      {"counter-clockwise passes below", Radius::circular(10), false, false, {50, 50}},
      {"large clockwise arc goes round the far side", Radius::circular(100), true, true, {50, -186.6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Path p;
    p.moveTo(0, 0);
    p.arcToPoint({100, 0}, c.radius, 0, c.largeArc, c.clockwise);
    EXPECT_EQ(p.points().back(), (Offset{100, 0}));
    const auto metric = p.computeMetrics().at(0);
    double best = 1e9;
    for (double d = 0; d <= metric.length(); d += 0.5) {
      best = std::min(best, (metric.getTangentForOffset(d)->position - c.probe).distance());
    }
    EXPECT_LT(best, 1.0);
  }
  Path line;
  line.moveTo(0, 0);
  line.arcToPoint({10, 10}, Radius::zero());
  EXPECT_EQ(line.verbs().back(), PathVerb::line);
}

TEST(PathMetric, LengthsAndExtractedDashes) {
  Path rect;
  rect.addRect(Rect::fromLTWH(0, 0, 30, 10));
  auto metrics = rect.computeMetrics();
  ASSERT_EQ(metrics.size(), 1u);
  EXPECT_TRUE(metrics[0].isClosed());
  EXPECT_NEAR(metrics[0].length(), 80, 1e-9);
  // A dash from 25 to 35 turns the corner at (30, 0).
  const Path dash = metrics[0].extractPath(25, 35);
  EXPECT_EQ(dash.points().front(), (Offset{25, 0}));
  EXPECT_EQ(dash.points().back(), (Offset{30, 5}));
  EXPECT_TRUE(metrics[0].extractPath(50, 40).isEmpty());

  Path circle;
  circle.addOval(Rect::fromCircle({0, 0}, 10));
  EXPECT_NEAR(circle.computeMetrics().at(0).length(), 2 * M_PI * 10, 0.05);
}

TEST(Path, CopiesAreIndependent) {
  Path a;
  a.moveTo(0, 0);
  a.lineTo(1, 1);
  Path b = a;
  b.lineTo(2, 2);
  EXPECT_EQ(a.points().size(), 2u);
  EXPECT_EQ(b.points().size(), 3u);
  EXPECT_NE(a.contentHash(), b.contentHash());
  EXPECT_EQ(a.shift({1, 1}).points()[1], (Offset{2, 2}));
}

}  // namespace
}  // namespace ui
