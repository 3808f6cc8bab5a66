#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "toolkit/painting/path.h"

namespace ui {
namespace {

Path rect(double l, double t, double r, double b) {
  Path p;
  p.addRect(Rect::fromLTRB(l, t, r, b));
  return p;
}

Path polygon(std::vector<Offset> points, PathFillType fill = PathFillType::nonZero) {
  Path p;
  p.addPolygon(points, true);
  p.setFillType(fill);
  return p;
}

struct Contours {
  int count = 0;
  double area = 0;        // signed areas summed (positive for clockwise, y down)
  bool allClosed = true;  // every contour ends with close()
};

// Results are polygons; their signed shoelace areas add up to the covered area when outer
// boundaries run clockwise and holes counter-clockwise.
Contours measure(const Path& p) {
  Contours out;
  const auto& pts = p.points();
  std::size_t pi = 0;
  std::vector<Offset> contour;
  auto finish = [&] {
    if (contour.empty()) return;
    double twice = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const Offset a = contour[i], b = contour[(i + 1) % contour.size()];
      twice += a.dx * b.dy - b.dx * a.dy;
    }
    out.area += twice / 2;
    ++out.count;
    contour.clear();
  };
  PathVerb last = PathVerb::close;
  for (PathVerb v : p.verbs()) {
    EXPECT_TRUE(v == PathVerb::move || v == PathVerb::line || v == PathVerb::close);
    if (v == PathVerb::move) {
      if (last != PathVerb::close) out.allClosed = false;
      finish();
    }
    if (v != PathVerb::close) contour.push_back(pts[pi++]);
    last = v;
  }
  if (!p.verbs().empty() && last != PathVerb::close) out.allClosed = false;
  finish();
  return out;
}

// Operands and results on a grid of unit cells. The sketch shows the expected result, one
// character per cell, the top row first: '#' is inside, '.' outside; every cell centre is
// probed with contains() and the area must equal the number of '#' cells.
struct Case {
  const char* name;
  Path a;
  Path b;
  PathOperation op;
  std::vector<std::string> sketch;
  int contours;
};

TEST(PathCombine, OperationsOnSketchedFixtures) {
  // A = [0,4]x[0,4], B = [2,6]x[2,6]     A:  ####..   B:  ......
  //                                          ####..       ......
  //                                          ####..       ..####
  //                                          ####..       ..####
  //                                          ......       ..####
  //                                          ......       ..####
  const Path a = rect(0, 0, 4, 4), b = rect(2, 2, 6, 6);
  const Path ring = [] {
    Path p = rect(0, 0, 6, 6);
    p.addRect(Rect::fromLTRB(2, 2, 4, 4));
    p.setFillType(PathFillType::evenOdd);
    return p;
  }();
  const Path twice = [] {
    Path p = rect(0, 0, 3, 3);
    p.addRect(Rect::fromLTRB(0, 0, 3, 3));  // winding 2 inside
    return p;
  }();
  const Path reversed = polygon({{0, 0}, {0, 4}, {4, 4}, {4, 0}});  // A, counter-clockwise
  const std::vector<Case> cases = {
      {"overlap: union", a, b, PathOperation::union_,
       {"####..", "####..", "######", "######", "..####", "..####"}, 1},
      {"overlap: intersect", a, b, PathOperation::intersect,
       {"......", "......", "..##..", "..##..", "......", "......"}, 1},
      {"overlap: difference", a, b, PathOperation::difference,
       {"####..", "####..", "##....", "##....", "......", "......"}, 1},
      {"overlap: reverse difference", a, b, PathOperation::reverseDifference,
       {"......", "......", "....##", "....##", "..####", "..####"}, 1},
      {"overlap: xor (two L shapes meeting at two corners)", a, b, PathOperation::xor_,
       {"####..", "####..", "##..##", "##..##", "..####", "..####"}, 2},
      {"shared edge: union is one rectangle", rect(0, 0, 3, 3), rect(3, 0, 6, 3), PathOperation::union_,
       {"######", "######", "######"}, 1},
      {"shared edge: intersect is empty", rect(0, 0, 3, 3), rect(3, 0, 6, 3), PathOperation::intersect,
       {"......", "......", "......"}, 0},
      {"shared edge: difference keeps the first", rect(0, 0, 3, 3), rect(3, 0, 6, 3), PathOperation::difference,
       {"###...", "###...", "###..."}, 1},
      {"corner touch: union stays two contours", rect(0, 0, 3, 3), rect(3, 3, 6, 6), PathOperation::union_,
       {"###...", "###...", "###...", "...###", "...###", "...###"}, 2},
      {"partly shared edge (T-junctions): union", rect(0, 0, 3, 6), rect(3, 2, 6, 4), PathOperation::union_,
       {"###...", "###...", "######", "######", "###...", "###..."}, 1},
      {"hole: difference", rect(0, 0, 6, 6), rect(2, 2, 4, 4), PathOperation::difference,
       {"######", "######", "##..##", "##..##", "######", "######"}, 2},
      {"hole: intersect", rect(0, 0, 6, 6), rect(2, 2, 4, 4), PathOperation::intersect,
       {"......", "......", "..##..", "..##..", "......", "......"}, 1},
      {"even-odd ring plus its hole: one square", ring, rect(2, 2, 4, 4), PathOperation::union_,
       {"######", "######", "######", "######", "######", "######"}, 1},
      {"even-odd ring minus nothing keeps the hole", ring, Path(), PathOperation::union_,
       {"######", "######", "##..##", "##..##", "######", "######"}, 2},
      {"identical: union", a, a, PathOperation::union_, {"####", "####", "####", "####"}, 1},
      {"identical: intersect", a, a, PathOperation::intersect, {"####", "####", "####", "####"}, 1},
      {"identical: difference is empty", a, a, PathOperation::difference, {"....", "....", "....", "...."}, 0},
      {"identical: xor is empty", a, a, PathOperation::xor_, {"....", "....", "....", "...."}, 0},
      {"identical but counter-clockwise: difference is empty", a, reversed, PathOperation::difference,
       {"....", "....", "....", "...."}, 0},
      {"counter-clockwise operand comes out clockwise", reversed, Path(), PathOperation::union_,
       {"####", "####", "####", "####"}, 1},
      {"contour drawn twice counts once", twice, Path(), PathOperation::union_, {"###", "###", "###"}, 1},
      {"empty second: union", a, Path(), PathOperation::union_, {"####", "####", "####", "####"}, 1},
      {"empty second: intersect", a, Path(), PathOperation::intersect, {"....", "....", "....", "...."}, 0},
      {"empty first: difference", Path(), a, PathOperation::difference, {"....", "....", "....", "...."}, 0},
      {"empty first: reverse difference", Path(), a, PathOperation::reverseDifference,
       {"####", "####", "####", "####"}, 1},
      {"both empty", Path(), Path(), PathOperation::union_, {".."}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Path result = Path::combine(c.op, c.a, c.b);
    int cells = 0;
    for (std::size_t row = 0; row < c.sketch.size(); ++row) {
      for (std::size_t col = 0; col < c.sketch[row].size(); ++col) {
        const bool expected = c.sketch[row][col] == '#';
        cells += expected;
        EXPECT_EQ(result.contains({col + 0.5, row + 0.5}), expected) << "cell " << col << "," << row;
      }
    }
    const Contours m = measure(result);
    EXPECT_NEAR(m.area, cells, 1e-9);
    EXPECT_TRUE(m.allClosed);
    EXPECT_EQ(m.count, c.contours);
    EXPECT_EQ(result.fillType(), PathFillType::nonZero);
  }
}

TEST(PathCombine, SimpleRectangleResultsHaveOnlyTheirCorners) {
  // Collinear vertices left by the splitting are dropped: two halves make a plain rectangle.
  const Path r = Path::combine(PathOperation::union_, rect(0, 0, 3, 3), rect(3, 0, 6, 3));
  EXPECT_EQ(r.points().size(), 4u);
  EXPECT_EQ(r.getBounds(), Rect::fromLTRB(0, 0, 6, 3));
}

TEST(PathCombine, SelfCrossingAndCurvedOperands) {
  // A bow tie (two triangles of area 8 crossing at (2, 2)) under the non-zero rule.
  const Path bowTie = polygon({{0, 0}, {4, 4}, {4, 0}, {0, 4}});
  const Path alone = Path::combine(PathOperation::union_, bowTie, Path());
  EXPECT_NEAR(measure(alone).area, 8, 1e-9);
  EXPECT_TRUE(alone.contains({0.5, 2}));
  EXPECT_FALSE(alone.contains({2, 0.5}));

  // A circle of radius 10 cut in half: the area follows the curve to the flattening tolerance.
  Path circle;
  circle.addOval(Rect::fromCircle({0, 0}, 10));
  const Path half = Path::combine(PathOperation::intersect, circle, rect(-20, 0, 20, 20));
  EXPECT_NEAR(measure(half).area, M_PI * 50, M_PI * 50 * 0.005);
  EXPECT_TRUE(half.contains({0, 9.5}));
  EXPECT_FALSE(half.contains({0, -1}));
  EXPECT_FALSE(half.contains({9.5, 9.5}));
  // Arbitrary coordinates keep their exact values where the operands' vertices survive.
  const Path sliver = Path::combine(PathOperation::union_, rect(0.1, 0.3, 7.7, 2.9), Path());
  EXPECT_EQ(sliver.getBounds(), Rect::fromLTRB(0.1, 0.3, 7.7, 2.9));
}

double distanceToSegment(Offset p, Offset a, Offset b) {
  const Offset d = b - a;
  const double len2 = d.dx * d.dx + d.dy * d.dy;
  const double t = len2 > 0 ? std::clamp(((p.dx - a.dx) * d.dx + (p.dy - a.dy) * d.dy) / len2, 0.0, 1.0) : 0;
  return (p - (a + d * t)).distance();
}

// Random self-crossing polygons, half of them on whole units so that vertices fall on other
// edges and edges overlap: away from the operands' edges, a point is in the result exactly
// when the operation says so for its membership in the operands.
TEST(PathCombine, AgreesWithPointMembershipOnRandomPolygons) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> coord(0, 12);
  const PathOperation ops[] = {PathOperation::difference, PathOperation::intersect, PathOperation::union_,
                               PathOperation::xor_, PathOperation::reverseDifference};
  int mismatches = 0, probed = 0;
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<Offset> pa, pb;
    const bool snapped = trial % 2 == 0;
    auto pick = [&] {
      const Offset p{coord(rng), coord(rng)};
      return snapped ? Offset{std::round(p.dx), std::round(p.dy)} : p;
    };
    for (int i = 0, n = 3 + trial % 7; i < n; ++i) pa.push_back(pick());
    for (int i = 0, n = 3 + (trial / 7) % 6; i < n; ++i) pb.push_back(pick());
    const Path a = polygon(pa, trial % 3 == 0 ? PathFillType::evenOdd : PathFillType::nonZero);
    const Path b = polygon(pb, trial % 5 == 0 ? PathFillType::evenOdd : PathFillType::nonZero);
    for (PathOperation op : ops) {
      const Path r = Path::combine(op, a, b);
      for (int k = 0; k < 150; ++k) {
        const Offset p{coord(rng), coord(rng)};
        double nearest = 1e9;
        for (const auto* poly : {&pa, &pb}) {
          for (std::size_t i = 0; i < poly->size(); ++i) {
            nearest = std::min(nearest, distanceToSegment(p, (*poly)[i], (*poly)[(i + 1) % poly->size()]));
          }
        }
        if (nearest < 1e-3) continue;
        const bool in1 = a.contains(p), in2 = b.contains(p);
        bool expected = false;
        switch (op) {
          case PathOperation::difference: expected = in1 && !in2; break;
          case PathOperation::intersect: expected = in1 && in2; break;
          case PathOperation::union_: expected = in1 || in2; break;
          case PathOperation::xor_: expected = in1 != in2; break;
          case PathOperation::reverseDifference: expected = in2 && !in1; break;
        }
        ++probed;
        if (r.contains(p) != expected) {
          ++mismatches;
          ADD_FAILURE() << "trial " << trial << " op " << int(op) << " at " << p.dx << "," << p.dy;
        }
      }
      EXPECT_GE(measure(r).area, -1e-9);  // never a negative (wrongly oriented) area
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(probed, 40000);
}

// The centred stroke of a cut-corner border: the outline moved half a width outwards,
// intersected with the box, minus the outline moved half a width inwards.
TEST(PathCombine, CutCornerBorderRing) {
  const double w = 100, h = 40, cut = 8, half = 1;
  auto outline = [&](double inset) {
    const double c = std::max(inset, cut + inset * 0.41421356237309515);
    return polygon({{c, inset}, {w - c, inset}, {w - inset, c}, {w - inset, h - c}, {w - c, h - inset},
                    {c, h - inset}, {inset, h - c}, {inset, c}});
  };
  const Path clipped = Path::combine(PathOperation::intersect, outline(-half), rect(0, 0, w, h));
  const Path ring = Path::combine(PathOperation::difference, clipped, outline(half));
  // Corner triangles cut off: legs 8 - 1 * (sqrt 2 - 1) - 1 outside, 8 + (sqrt 2 - 1) + 1 - 2 inside.
  const double outerLeg = cut - half * 0.41421356237309515 - half;
  const double innerLeg = cut + half * 0.41421356237309515 + half - 2 * half;
  const double expected = (w * h - 2 * outerLeg * outerLeg) - ((w - 2) * (h - 2) - 2 * innerLeg * innerLeg);
  const Contours m = measure(ring);
  EXPECT_NEAR(m.area, expected, 1e-6);
  EXPECT_EQ(m.count, 2);
  struct Probe {
    Offset at;
    bool inside;
  };
  const Probe probes[] = {
      {{50, 0.5}, true},  {{50, 39.5}, true}, {{0.5, 20}, true},  {{99.5, 20}, true},
      {{4, 4}, true},     {{50, 20}, false},  {{-0.5, 20}, false}, {{50, -0.5}, false},
      {{3, 3}, false},    {{6, 6}, false},
  };
  for (const Probe& p : probes) EXPECT_EQ(ring.contains(p.at), p.inside) << p.at.dx << "," << p.at.dy;
}

TEST(PathCombine, NonFiniteCoordinatesFail) {
  Path bad;
  bad.moveTo(0, 0);
  bad.lineTo(std::nan(""), 5);
  bad.lineTo(5, 5);
  try {
    Path::combine(PathOperation::union_, rect(0, 0, 1, 1), bad);
    FAIL() << "no error";
  } catch (const PathCombineError& e) {
    EXPECT_STREQ(e.what(),
                 "Path.combine() failed.  This may be due an invalid path; in particular, check for NaN values.");
  }
  EXPECT_THROW(Path::combine(PathOperation::intersect, polygon({{0, 0}, {INFINITY, 0}, {0, 1}}), rect(0, 0, 1, 1)),
               PathCombineError);
}

}  // namespace
}  // namespace ui
