// Path::combine: boolean operations on the areas of two paths.
//
// The operands are flattened to polygons whose vertices snap to a fixed grid, so every test
// that decides topology (orientation, crossing, ray parity) is exact integer arithmetic:
//   1. split every edge where another edge crosses or touches it, snapping new vertices to the
//      grid and repeating until no edge crosses another (snapping can create new crossings);
//   2. merge coincident edges, adding up each operand's winding contribution;
//   3. classify each edge by the winding numbers of both operands on its two sides (a ray
//      from its midpoint); it is a result boundary when the operation's answer differs
//      across it, and it is directed with the result's inside on its right (y down);
//   4. chain the directed edges into contours, always taking the sharpest turn so touching
//      contours stay separate, and drop collinear vertices.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "toolkit/painting/path.h"
#include "toolkit/painting/path_private.h"

namespace ui {
namespace {

using i64 = std::int64_t;
using i128 = __int128;

constexpr double kFlattenTolerance = 1.0 / 32;  // logical units
constexpr double kGrid = 1024;                  // vertices snap to 1/kGrid unit
constexpr double kMaxCoordinate = 1e9;          // logical units
constexpr int kMaxSplitRounds = 8;

const char kCombineFailed[] =
    "Path.combine() failed.  This may be due an invalid path; in particular, check for NaN values.";

struct Pt {
  i64 x = 0, y = 0;
  bool operator==(const Pt&) const = default;
  bool operator<(const Pt& o) const { return x != o.x ? x < o.x : y < o.y; }
};

struct PtHash {
  std::size_t operator()(const Pt& p) const {
    return std::size_t((std::uint64_t(p.x) * 0x9E3779B97F4A7C15ull) ^ std::uint64_t(p.y));
  }
};

// An edge from `a` to `b` (a < b). w[k] is how often operand k runs along it from a to b
// (negative: from b to a).
struct Edge {
  Pt a, b;
  int w[2] = {0, 0};
};

// Twice the signed area of (p, q, r): > 0 when r is left of p->q in y-up terms.
i128 orient(const Pt& p, const Pt& q, const Pt& r) {
  return i128(q.x - p.x) * (r.y - p.y) - i128(q.y - p.y) * (r.x - p.x);
}

int sign(i128 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// round(n / d) for d > 0, halves rounded up.
i64 roundDiv(i128 n, i128 d) {
  i128 q = (2 * n + d) / (2 * d);
  if ((2 * n + d) % (2 * d) != 0 && (2 * n + d) < 0) --q;  // floor for negatives
  return i64(q);
}

// Whether `p`, collinear with the edge, lies strictly between its ends.
bool strictlyInside(const Edge& e, const Pt& p) {
  return e.a < p && p < e.b;
}

Edge makeEdge(Pt from, Pt to, const int w[2]) {
  Edge e;
  if (to < from) {
    e.a = to;
    e.b = from;
    e.w[0] = -w[0];
    e.w[1] = -w[1];
  } else {
    e.a = from;
    e.b = to;
    e.w[0] = w[0];
    e.w[1] = w[1];
  }
  return e;
}

using Originals = std::unordered_map<Pt, Offset, PtHash>;

Offset coordinates(const Originals& originals, const Pt& p) {
  auto it = originals.find(p);
  return it != originals.end() ? it->second : Offset{p.x / kGrid, p.y / kGrid};
}

// Splits edges at every crossing and touching point. A crossing's vertex snaps to the grid
// for the topology, while `originals` keeps its unrounded position for the output.
// Returns false when nothing changed.
bool splitRound(std::vector<Edge>& edges, Originals& originals) {
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.a.x < r.a.x; });
  std::vector<std::vector<Pt>> cuts(edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const Edge& e = edges[i];
    const i64 eMinY = std::min(e.a.y, e.b.y), eMaxY = std::max(e.a.y, e.b.y);
    for (std::size_t j = i + 1; j < edges.size() && edges[j].a.x <= e.b.x; ++j) {
      const Edge& f = edges[j];
      if (std::max(f.a.y, f.b.y) < eMinY || std::min(f.a.y, f.b.y) > eMaxY) continue;
      const int o1 = sign(orient(e.a, e.b, f.a)), o2 = sign(orient(e.a, e.b, f.b));
      const int o3 = sign(orient(f.a, f.b, e.a)), o4 = sign(orient(f.a, f.b, e.b));
      if (o1 == 0 && o2 == 0) {
        // Collinear: each splits at the other's ends that fall inside it.
        for (const Pt& p : {f.a, f.b}) {
          if (strictlyInside(e, p)) cuts[i].push_back(p);
        }
        for (const Pt& p : {e.a, e.b}) {
          if (strictlyInside(f, p)) cuts[j].push_back(p);
        }
        continue;
      }
      if (o1 * o2 < 0 && o3 * o4 < 0) {
        // A proper crossing: the intersection rounded to the grid.
        const i128 dx = e.b.x - e.a.x, dy = e.b.y - e.a.y;
        const i128 fx = f.b.x - f.a.x, fy = f.b.y - f.a.y;
        i128 den = dx * fy - dy * fx;
        i128 num = i128(f.a.x - e.a.x) * fy - i128(f.a.y - e.a.y) * fx;
        if (den < 0) den = -den, num = -num;
        const Pt p{e.a.x + roundDiv(num * dx, den), e.a.y + roundDiv(num * dy, den)};
        if (!originals.count(p)) {
          const Offset ea = coordinates(originals, e.a), eb = coordinates(originals, e.b);
          const Offset fa = coordinates(originals, f.a), fb = coordinates(originals, f.b);
          const Offset d = eb - ea, g = fb - fa;
          const double cross = d.dx * g.dy - d.dy * g.dx;
          const double t = cross != 0 ? ((fa.dx - ea.dx) * g.dy - (fa.dy - ea.dy) * g.dx) / cross : 0.5;
          const Offset exact = ea + d * std::clamp(t, 0.0, 1.0);
          // Only a position that rounds to this vertex may stand for it.
          if (std::fabs(exact.dx * kGrid - double(p.x)) <= 1 && std::fabs(exact.dy * kGrid - double(p.y)) <= 1) {
            originals.emplace(p, exact);
          }
        }
        if (!(p == e.a) && !(p == e.b)) cuts[i].push_back(p);
        if (!(p == f.a) && !(p == f.b)) cuts[j].push_back(p);
        continue;
      }
      // Touching: an end of one on the inside of the other.
      if (o1 == 0 && strictlyInside(e, f.a)) cuts[i].push_back(f.a);
      if (o2 == 0 && strictlyInside(e, f.b)) cuts[i].push_back(f.b);
      if (o3 == 0 && strictlyInside(f, e.a)) cuts[j].push_back(e.a);
      if (o4 == 0 && strictlyInside(f, e.b)) cuts[j].push_back(e.b);
    }
  }
  const bool any = std::any_of(cuts.begin(), cuts.end(), [](const std::vector<Pt>& c) { return !c.empty(); });
  if (!any) return false;
  std::vector<Edge> out;
  out.reserve(edges.size() * 2);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const Edge& e = edges[i];
    if (cuts[i].empty()) {
      out.push_back(e);
      continue;
    }
    // Order the cut points along the edge by their projection on its direction.
    const i128 dx = e.b.x - e.a.x, dy = e.b.y - e.a.y;
    auto along = [&](const Pt& p) { return i128(p.x - e.a.x) * dx + i128(p.y - e.a.y) * dy; };
    std::vector<Pt>& c = cuts[i];
    std::sort(c.begin(), c.end(), [&](const Pt& l, const Pt& r) { return along(l) < along(r); });
    Pt from = e.a;
    for (const Pt& p : c) {
      if (!(p == from)) out.push_back(makeEdge(from, p, e.w));
      from = p;
    }
    if (!(from == e.b)) out.push_back(makeEdge(from, e.b, e.w));
  }
  edges = std::move(out);
  return true;
}

// Sorts, merges coincident edges and drops those no operand runs along.
void mergeCoincident(std::vector<Edge>& edges) {
  std::sort(edges.begin(), edges.end(),
            [](const Edge& l, const Edge& r) { return l.a == r.a ? l.b < r.b : l.a < r.a; });
  std::vector<Edge> out;
  for (const Edge& e : edges) {
    if (!out.empty() && out.back().a == e.a && out.back().b == e.b) {
      out.back().w[0] += e.w[0];
      out.back().w[1] += e.w[1];
    } else {
      out.push_back(e);
    }
  }
  out.erase(std::remove_if(out.begin(), out.end(), [](const Edge& e) { return e.w[0] == 0 && e.w[1] == 0; }),
            out.end());
  edges = std::move(out);
}

bool applyOperation(PathOperation op, bool in1, bool in2) {
  switch (op) {
    case PathOperation::difference: return in1 && !in2;
    case PathOperation::intersect: return in1 && in2;
    case PathOperation::union_: return in1 || in2;
    case PathOperation::xor_: return in1 != in2;
    case PathOperation::reverseDifference: return in2 && !in1;
  }
  return false;
}

bool insideByRule(PathFillType rule, int winding) {
  return rule == PathFillType::evenOdd ? (winding % 2) != 0 : winding != 0;
}

struct Directed {
  Pt from, to;
};

// The result's boundary edges, each directed with the result's inside on its right (y down).
std::vector<Directed> classify(const std::vector<Edge>& edges, PathOperation op, const PathFillType rules[2]) {
  std::vector<Directed> out;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const Edge& e = edges[i];
    // Doubled coordinates keep the midpoint on the integer grid.
    const i128 mx = i128(e.a.x) + e.b.x, my = i128(e.a.y) + e.b.y;
    const bool horizontal = e.a.y == e.b.y;
    // Winding of each operand just beside the midpoint: on the +x side (a ray to +x; an edge
    // running down counts +1) or, for a horizontal edge, on the +y side (a ray to +y; an edge
    // running to -x counts +1). Both conventions give +1 inside a clockwise contour.
    int near[2] = {0, 0};
    for (std::size_t j = 0; j < edges.size(); ++j) {
      if (j == i) continue;
      const Edge& f = edges[j];
      const i128 ax = 2 * i128(f.a.x), ay = 2 * i128(f.a.y), bx = 2 * i128(f.b.x), by = 2 * i128(f.b.y);
      if (!horizontal) {
        if ((ay <= my) == (by <= my)) continue;
        // Crossing x > mx  <=>  (ax - mx) * (by - ay) + (my - ay) * (bx - ax) has the sign of (by - ay).
        const i128 n = (ax - mx) * (by - ay) + (my - ay) * (bx - ax);
        if (n == 0 || (n > 0) != (by - ay > 0)) continue;
        const int s = by > ay ? 1 : -1;
        near[0] += s * f.w[0];
        near[1] += s * f.w[1];
      } else {
        if ((ax <= mx) == (bx <= mx)) continue;
        const i128 n = (ay - my) * (bx - ax) + (mx - ax) * (by - ay);
        if (n == 0 || (n > 0) != (bx - ax > 0)) continue;
        const int s = bx < ax ? 1 : -1;
        near[0] += s * f.w[0];
        near[1] += s * f.w[1];
      }
    }
    // The far side differs by this edge's own crossing.
    const int own = horizontal ? (e.b.x < e.a.x ? 1 : -1) : (e.b.y > e.a.y ? 1 : -1);
    const int far[2] = {near[0] + own * e.w[0], near[1] + own * e.w[1]};
    const bool inNear = applyOperation(op, insideByRule(rules[0], near[0]), insideByRule(rules[1], near[1]));
    const bool inFar = applyOperation(op, insideByRule(rules[0], far[0]), insideByRule(rules[1], far[1]));
    if (inNear == inFar) continue;
    // The right of a->b (y down) is +x when the edge runs up, +y when it runs to +x.
    const bool nearIsRight = horizontal ? e.b.x > e.a.x : e.b.y < e.a.y;
    if (inNear == nearIsRight) out.push_back({e.a, e.b});
    else out.push_back({e.b, e.a});
  }
  return out;
}

// Chains directed edges into closed contours, taking the sharpest right turn at vertices
// shared by several contours so that touching contours stay apart.
std::vector<std::vector<Pt>> chain(const std::vector<Directed>& edges) {
  std::unordered_map<Pt, std::vector<std::size_t>, PtHash> outgoing;
  for (std::size_t i = 0; i < edges.size(); ++i) outgoing[edges[i].from].push_back(i);
  std::vector<bool> used(edges.size(), false);
  std::vector<std::vector<Pt>> contours;
  for (std::size_t start = 0; start < edges.size(); ++start) {
    if (used[start]) continue;
    std::vector<Pt> contour;
    std::size_t current = start;
    while (true) {
      used[current] = true;
      contour.push_back(edges[current].from);
      const Pt at = edges[current].to;
      if (at == edges[start].from) break;
      // Angles counter-clockwise as seen on screen (y flipped); the inside is on the right, so
      // the next edge is the first one met turning counter-clockwise from the way back.
      const double back = std::atan2(-double(edges[current].from.y - at.y), double(edges[current].from.x - at.x));
      std::size_t best = SIZE_MAX;
      double bestTurn = 0;
      for (std::size_t k : outgoing[at]) {
        if (used[k]) continue;
        const double angle = std::atan2(-double(edges[k].to.y - at.y), double(edges[k].to.x - at.x));
        double turn = angle - back;
        while (turn <= 0) turn += 2 * M_PI;
        while (turn > 2 * M_PI) turn -= 2 * M_PI;
        if (best == SIZE_MAX || turn < bestTurn) best = k, bestTurn = turn;
      }
      if (best == SIZE_MAX) break;  // cannot happen for a consistent boundary; close here
      current = best;
    }
    contours.push_back(std::move(contour));
  }
  return contours;
}

// Drops vertices where the contour runs straight on (or doubles back on itself).
std::vector<Pt> dropCollinear(std::vector<Pt> pts) {
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    std::vector<Pt> out;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Pt& prev = out.empty() ? pts[n - 1] : out.back();
      const Pt& next = pts[(i + 1) % n];
      if (orient(prev, pts[i], next) == 0) {
        changed = true;
        continue;
      }
      out.push_back(pts[i]);
    }
    pts = std::move(out);
  }
  return pts;
}

}  // namespace

Path Path::combine(PathOperation operation, const Path& path1, const Path& path2) {
  const Path* operands[2] = {&path1, &path2};
  const PathFillType rules[2] = {path1.fillType(), path2.fillType()};
  std::vector<Edge> edges;
  // Unrounded positions of the grid vertices (the operands' own and the crossings').
  Originals original;
  for (int k = 0; k < 2; ++k) {
    for (const Offset& p : operands[k]->points()) {
      if (!std::isfinite(p.dx) || !std::isfinite(p.dy) || std::fabs(p.dx) > kMaxCoordinate ||
          std::fabs(p.dy) > kMaxCoordinate) {
        throw PathCombineError(kCombineFailed);
      }
    }
    const int w[2] = {k == 0 ? 1 : 0, k == 1 ? 1 : 0};
    for (const detail::Contour& c : detail::flatten(*operands[k], kFlattenTolerance)) {
      if (c.points.size() < 2) continue;
      std::vector<Pt> pts;
      pts.reserve(c.points.size());
      for (const Offset& p : c.points) {
        const Pt q{i64(std::llround(p.dx * kGrid)), i64(std::llround(p.dy * kGrid))};
        original.emplace(q, p);
        pts.push_back(q);
      }
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const Pt& from = pts[i];
        const Pt& to = pts[(i + 1) % pts.size()];  // every contour counts as closed for filling
        if (!(from == to)) edges.push_back(makeEdge(from, to, w));
      }
    }
  }

  for (int round = 0; round < kMaxSplitRounds && splitRound(edges, original); ++round) {
  }
  mergeCoincident(edges);

  Path result;
  for (const std::vector<Pt>& raw : chain(classify(edges, operation, rules))) {
    const std::vector<Pt> contour = dropCollinear(raw);
    if (contour.size() < 3) continue;
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const Offset p = coordinates(original, contour[i]);
      if (i == 0) result.moveTo(p.dx, p.dy);
      else result.lineTo(p.dx, p.dy);
    }
    result.close();
  }
  result.setFillType(PathFillType::nonZero);
  return result;
}

}  // namespace ui
