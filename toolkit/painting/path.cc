#include "toolkit/painting/path.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/painting/path_private.h"

namespace ui {

struct Path::Data {
  std::vector<PathVerb> verbs;
  std::vector<Offset> points;
  PathFillType fillType = PathFillType::nonZero;
  Offset contourStart;
  bool hasCurrent = false;
};

namespace {

constexpr double kPi = 3.14159265358979323846;


// Appends cubic segments for the arc of the unit circle from a0 over sweep, mapped by
// (center, rx, ry, rotation). Each segment spans at most a quarter turn.
void appendArcCubics(Path& path, Offset c, double rx, double ry, double phi, double a0, double sweep) {
  const int segments = std::max(1, int(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
  const double step = sweep / segments;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  const double cp = std::cos(phi), sp = std::sin(phi);
  auto map = [&](double x, double y) {
    const double ex = x * rx, ey = y * ry;
    return Offset{c.dx + ex * cp - ey * sp, c.dy + ex * sp + ey * cp};
  };
  double a = a0;
  for (int i = 0; i < segments; ++i) {
    const double b = a + step;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const Offset p1 = map(ca - k * sa, sa + k * ca);
    const Offset p2 = map(cb + k * sb, sb - k * cb);
    const Offset p3 = map(cb, sb);
    path.cubicTo(p1.dx, p1.dy, p2.dx, p2.dy, p3.dx, p3.dy);
    a = b;
  }
}

void flattenQuad(std::vector<Offset>& out, Offset p0, Offset p1, Offset p2, double tol) {
  const double dd = (p0 - p1 * 2 + p2).distance();
  const int n = std::clamp(int(std::ceil(std::sqrt(dd / (8 * tol)))), 1, 256);
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n, u = 1 - t;
    out.push_back(p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
  }
}

void flattenCubic(std::vector<Offset>& out, Offset p0, Offset p1, Offset p2, Offset p3, double tol) {
  const double d1 = (p0 - p1 * 2 + p2).distance();
  const double d2 = (p1 - p2 * 2 + p3).distance();
  const double dd = std::max(d1, d2);
  const int n = std::clamp(int(std::ceil(std::sqrt(dd * 6 / (8 * tol)))), 1, 512);
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n, u = 1 - t;
    out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
  }
}

}  // namespace

namespace detail {

std::vector<Contour> flatten(const Path& path, double tol) {
  std::vector<Contour> contours;
  const auto& verbs = path.verbs();
  const auto& pts = path.points();
  std::size_t pi = 0;
  Offset current;
  for (PathVerb v : verbs) {
    switch (v) {
      case PathVerb::move:
        contours.push_back({{pts[pi]}, false});
        current = pts[pi++];
        break;
      case PathVerb::line:
        if (contours.empty()) contours.push_back({{current}, false});
        contours.back().points.push_back(pts[pi]);
        current = pts[pi++];
        break;
      case PathVerb::quad:
        if (contours.empty()) contours.push_back({{current}, false});
        flattenQuad(contours.back().points, current, pts[pi], pts[pi + 1], tol);
        current = pts[pi + 1];
        pi += 2;
        break;
      case PathVerb::cubic:
        if (contours.empty()) contours.push_back({{current}, false});
        flattenCubic(contours.back().points, current, pts[pi], pts[pi + 1], pts[pi + 2], tol);
        current = pts[pi + 2];
        pi += 3;
        break;
      case PathVerb::close:
        if (!contours.empty()) {
          contours.back().closed = true;
          current = contours.back().points.front();
        }
        break;
    }
  }
  return contours;
}

}  // namespace detail

const std::shared_ptr<Path::Data>& Path::emptyData() {
  static const auto* empty = new std::shared_ptr<Path::Data>(std::make_shared<Path::Data>());
  return *empty;
}

Path::Path() : data_(emptyData()) {}
Path::Path(const Path&) = default;
Path& Path::operator=(const Path&) = default;
Path::Path(Path&& o) noexcept : data_(std::move(o.data_)) { o.data_ = emptyData(); }
Path& Path::operator=(Path&& o) noexcept {
  data_ = std::move(o.data_);
  o.data_ = emptyData();
  return *this;
}
Path::~Path() = default;

Path::Data& Path::mutableData() {
  if (data_.use_count() != 1) data_ = std::make_shared<Data>(*data_);
  return *data_;
}

PathFillType Path::fillType() const { return data_->fillType; }
void Path::setFillType(PathFillType type) {
  if (data_->fillType != type) mutableData().fillType = type;
}

void Path::moveTo(double x, double y) {
  Data& d = mutableData();
  d.verbs.push_back(PathVerb::move);
  d.points.push_back({x, y});
  d.contourStart = {x, y};
  d.hasCurrent = true;
}

namespace {
Offset currentPoint(const Path& p) {
  // After a close the current point is the contour's start.
  const auto& verbs = p.verbs();
  const auto& pts = p.points();
  if (verbs.empty()) return {};
  if (verbs.back() != PathVerb::close) return pts.back();
  // Walk back to the contour's move.
  std::size_t pi = pts.size();
  for (auto it = verbs.rbegin(); it != verbs.rend(); ++it) {
    switch (*it) {
      case PathVerb::move:
        return pts[pi - 1];
      case PathVerb::line:
        pi -= 1;
        break;
      case PathVerb::quad:
        pi -= 2;
        break;
      case PathVerb::cubic:
        pi -= 3;
        break;
      case PathVerb::close:
        break;
    }
  }
  return pts.empty() ? Offset{} : pts.front();
}
}  // namespace

void Path::relativeMoveTo(double dx, double dy) {
  const Offset c = currentPoint(*this);
  moveTo(c.dx + dx, c.dy + dy);
}

namespace {
// A drawing verb after a close (or at the start) begins a new contour at the current point.
void ensureContour(Path& p, std::vector<PathVerb>& verbs, std::vector<Offset>& pts) {
  if (verbs.empty()) {
    verbs.push_back(PathVerb::move);
    pts.push_back({0, 0});
  } else if (verbs.back() == PathVerb::close) {
    const Offset c = currentPoint(p);
    verbs.push_back(PathVerb::move);
    pts.push_back(c);
  }
}
}  // namespace

void Path::lineTo(double x, double y) {
  Data& d = mutableData();
  ensureContour(*this, d.verbs, d.points);
  d.verbs.push_back(PathVerb::line);
  d.points.push_back({x, y});
}

void Path::relativeLineTo(double dx, double dy) {
  const Offset c = currentPoint(*this);
  lineTo(c.dx + dx, c.dy + dy);
}

void Path::quadraticBezierTo(double x1, double y1, double x2, double y2) {
  Data& d = mutableData();
  ensureContour(*this, d.verbs, d.points);
  d.verbs.push_back(PathVerb::quad);
  d.points.push_back({x1, y1});
  d.points.push_back({x2, y2});
}

void Path::relativeQuadraticBezierTo(double x1, double y1, double x2, double y2) {
  const Offset c = currentPoint(*this);
  quadraticBezierTo(c.dx + x1, c.dy + y1, c.dx + x2, c.dy + y2);
}

void Path::cubicTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  Data& d = mutableData();
  ensureContour(*this, d.verbs, d.points);
  d.verbs.push_back(PathVerb::cubic);
  d.points.push_back({x1, y1});
  d.points.push_back({x2, y2});
  d.points.push_back({x3, y3});
}

void Path::relativeCubicTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  const Offset c = currentPoint(*this);
  cubicTo(c.dx + x1, c.dy + y1, c.dx + x2, c.dy + y2, c.dx + x3, c.dy + y3);
}

void Path::arcTo(const Rect& oval, double startAngle, double sweepAngle, bool forceMoveTo) {
  const Offset c = oval.center();
  const double rx = oval.width() / 2, ry = oval.height() / 2;
  const Offset start{c.dx + rx * std::cos(startAngle), c.dy + ry * std::sin(startAngle)};
  if (forceMoveTo || isEmpty() || data_->verbs.back() == PathVerb::close) {
    moveTo(start.dx, start.dy);
  } else {
    lineTo(start.dx, start.dy);
  }
  if (sweepAngle == 0 || rx == 0 || ry == 0) return;
  sweepAngle = std::clamp(sweepAngle, -2 * kPi, 2 * kPi);
  appendArcCubics(*this, c, rx, ry, 0, startAngle, sweepAngle);
}

void Path::arcToPoint(Offset arcEnd, Radius radius, double rotation, bool largeArc, bool clockwise) {
  if (isEmpty()) moveTo(0, 0);
  const Offset p0 = currentPoint(*this);
  const Offset p1 = arcEnd;
  double rx = std::fabs(radius.x), ry = std::fabs(radius.y);
  if (p0 == p1) return;
  if (rx == 0 || ry == 0) {
    lineTo(p1.dx, p1.dy);
    return;
  }
  const double phi = rotation * kPi / 180.0;
  const double cp = std::cos(phi), sp = std::sin(phi);
  const double hx = (p0.dx - p1.dx) / 2, hy = (p0.dy - p1.dy) / 2;
  const double x1 = cp * hx + sp * hy;
  const double y1 = -sp * hx + cp * hy;
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (lambda > 1) {
    const double s = std::sqrt(lambda);
    rx *= s;
    ry *= s;
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
  if (largeArc == clockwise) coef = -coef;
  const double cxp = coef * (rx * y1 / ry);
  const double cyp = coef * -(ry * x1 / rx);
  const Offset c{cp * cxp - sp * cyp + (p0.dx + p1.dx) / 2, sp * cxp + cp * cyp + (p0.dy + p1.dy) / 2};
  auto angle = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  const double ux = (x1 - cxp) / rx, uy = (y1 - cyp) / ry;
  const double vx = (-x1 - cxp) / rx, vy = (-y1 - cyp) / ry;
  const double theta = angle(1, 0, ux, uy);
  double delta = angle(ux, uy, vx, vy);
  if (clockwise && delta < 0) delta += 2 * kPi;
  if (!clockwise && delta > 0) delta -= 2 * kPi;
  appendArcCubics(*this, c, rx, ry, phi, theta, delta);
  // Land exactly on the requested end point.
  mutableData().points.back() = p1;
}

void Path::relativeArcToPoint(Offset d, Radius radius, double rotation, bool largeArc, bool clockwise) {
  arcToPoint(currentPoint(*this) + d, radius, rotation, largeArc, clockwise);
}

void Path::addRect(const Rect& r) {
  moveTo(r.left, r.top);
  lineTo(r.right, r.top);
  lineTo(r.right, r.bottom);
  lineTo(r.left, r.bottom);
  close();
}

void Path::addRRect(const RRect& input) {
  const RRect r = input.scaleRadii();
  if (r.isRect()) {
    addRect(r.outerRect());
    return;
  }
  const double k = 0.5522847498307936;
  moveTo(r.left + r.tlRadius.x, r.top);
  lineTo(r.right - r.trRadius.x, r.top);
  if (r.trRadius.x > 0)
    cubicTo(r.right - r.trRadius.x * (1 - k), r.top, r.right, r.top + r.trRadius.y * (1 - k), r.right,
            r.top + r.trRadius.y);
  lineTo(r.right, r.bottom - r.brRadius.y);
  if (r.brRadius.x > 0)
    cubicTo(r.right, r.bottom - r.brRadius.y * (1 - k), r.right - r.brRadius.x * (1 - k), r.bottom,
            r.right - r.brRadius.x, r.bottom);
  lineTo(r.left + r.blRadius.x, r.bottom);
  if (r.blRadius.x > 0)
    cubicTo(r.left + r.blRadius.x * (1 - k), r.bottom, r.left, r.bottom - r.blRadius.y * (1 - k), r.left,
            r.bottom - r.blRadius.y);
  lineTo(r.left, r.top + r.tlRadius.y);
  if (r.tlRadius.x > 0)
    cubicTo(r.left, r.top + r.tlRadius.y * (1 - k), r.left + r.tlRadius.x * (1 - k), r.top, r.left + r.tlRadius.x,
            r.top);
  close();
}

void Path::addOval(const Rect& oval) {
  const Offset c = oval.center();
  moveTo(oval.right, c.dy);
  appendArcCubics(*this, c, oval.width() / 2, oval.height() / 2, 0, 0, 2 * kPi);
  close();
}

void Path::addArc(const Rect& oval, double startAngle, double sweepAngle) {
  arcTo(oval, startAngle, sweepAngle, true);
}

void Path::addPolygon(const std::vector<Offset>& points, bool closePath) {
  if (points.empty()) return;
  moveTo(points[0].dx, points[0].dy);
  for (std::size_t i = 1; i < points.size(); ++i) lineTo(points[i].dx, points[i].dy);
  if (closePath) close();
}

void Path::addPath(const Path& other, Offset offset, const std::optional<Matrix4>& matrix) {
  Data& d = mutableData();
  for (PathVerb v : other.verbs()) d.verbs.push_back(v);
  for (Offset p : other.points()) {
    if (matrix) p = matrix->transformPoint(p);
    d.points.push_back(p + offset);
  }
}

void Path::extendWithPath(const Path& other, Offset offset) {
  if (other.isEmpty()) return;
  Data& d = mutableData();
  std::size_t first = d.verbs.size();
  addPath(other, offset);
  if (first > 0 && d.verbs[first] == PathVerb::move) d.verbs[first] = PathVerb::line;
}

void Path::close() {
  if (isEmpty() || data_->verbs.back() == PathVerb::close) return;
  mutableData().verbs.push_back(PathVerb::close);
}

void Path::reset() {
  const PathFillType type = data_->fillType;
  data_ = emptyData();
  setFillType(type);
}

bool Path::isEmpty() const { return data_->verbs.empty(); }

bool Path::contains(Offset p) const {
  const auto contours = detail::flatten(*this, 0.125);
  int winding = 0;
  int crossings = 0;
  for (const detail::Contour& c : contours) {
    const auto& pts = c.points;
    const std::size_t n = pts.size();
    if (n < 2) continue;
    for (std::size_t i = 0; i < n; ++i) {
      const Offset a = pts[i];
      const Offset b = pts[(i + 1) % n];  // every contour counts as closed for filling
      if ((a.dy <= p.dy) != (b.dy <= p.dy)) {
        const double x = a.dx + (p.dy - a.dy) / (b.dy - a.dy) * (b.dx - a.dx);
        if (x > p.dx) {
          ++crossings;
          winding += b.dy > a.dy ? 1 : -1;
        }
      }
    }
  }
  return fillType() == PathFillType::evenOdd ? (crossings % 2) == 1 : winding != 0;
}

Rect Path::getBounds() const {
  const auto& pts = data_->points;
  if (pts.empty()) return Rect::zero();
  Rect r{pts[0].dx, pts[0].dy, pts[0].dx, pts[0].dy};
  for (const Offset& p : pts) {
    r.left = std::min(r.left, p.dx);
    r.top = std::min(r.top, p.dy);
    r.right = std::max(r.right, p.dx);
    r.bottom = std::max(r.bottom, p.dy);
  }
  return r;
}

Path Path::shift(Offset offset) const {
  Path out = *this;
  if (offset == Offset{}) return out;
  for (Offset& p : out.mutableData().points) p = p + offset;
  return out;
}

Path Path::transform(const Matrix4& matrix) const {
  Path out = *this;
  for (Offset& p : out.mutableData().points) p = matrix.transformPoint(p);
  return out;
}

const std::vector<PathVerb>& Path::verbs() const { return data_->verbs; }
const std::vector<Offset>& Path::points() const { return data_->points; }

std::uint64_t Path::contentHash() const {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  mix(data_->verbs.data(), data_->verbs.size());
  mix(data_->points.data(), data_->points.size() * sizeof(Offset));
  const int ft = int(data_->fillType);
  mix(&ft, sizeof ft);
  return h;
}

bool Path::operator==(const Path& o) const {
  return data_ == o.data_ || (data_->verbs == o.data_->verbs && data_->points == o.data_->points &&
                              data_->fillType == o.data_->fillType);
}

std::string Path::toString() const {
  std::string s = "Path(";
  std::size_t pi = 0;
  auto pt = [&](const Offset& p) { return std::to_string(p.dx).substr(0, 6) + "," + std::to_string(p.dy).substr(0, 6); };
  for (PathVerb v : data_->verbs) {
    switch (v) {
      case PathVerb::move: s += "M" + pt(data_->points[pi++]) + " "; break;
      case PathVerb::line: s += "L" + pt(data_->points[pi++]) + " "; break;
      case PathVerb::quad: s += "Q" + pt(data_->points[pi]) + " " + pt(data_->points[pi + 1]) + " "; pi += 2; break;
      case PathVerb::cubic:
        s += "C" + pt(data_->points[pi]) + " " + pt(data_->points[pi + 1]) + " " + pt(data_->points[pi + 2]) + " ";
        pi += 3;
        break;
      case PathVerb::close: s += "Z "; break;
    }
  }
  if (s.back() == ' ') s.pop_back();
  return s + ")";
}

std::vector<PathMetric> Path::computeMetrics(bool forceClosed) const {
  std::vector<PathMetric> out;
  int index = 0;
  for (detail::Contour& c : detail::flatten(*this, 0.01)) {
    if (c.points.size() < 2 && !(c.closed || forceClosed)) continue;
    PathMetric m;
    m.closed_ = c.closed || forceClosed;
    m.points_ = std::move(c.points);
    if (m.closed_ && m.points_.size() > 1 && !(m.points_.back() == m.points_.front())) m.points_.push_back(m.points_.front());
    m.lengths_.reserve(m.points_.size());
    double total = 0;
    m.lengths_.push_back(0);
    for (std::size_t i = 1; i < m.points_.size(); ++i) {
      total += (m.points_[i] - m.points_[i - 1]).distance();
      m.lengths_.push_back(total);
    }
    m.length_ = total;
    m.index_ = index++;
    if (m.length_ > 0) out.push_back(std::move(m));
  }
  return out;
}

namespace {
// Point at distance d along a polyline with cumulative lengths; `segment` receives the index
// of the segment's end point.
Offset pointAt(const std::vector<Offset>& pts, const std::vector<double>& lengths, double d, std::size_t& segment) {
  auto it = std::lower_bound(lengths.begin(), lengths.end(), d);
  if (it == lengths.begin()) {
    segment = 1;
    return pts.front();
  }
  if (it == lengths.end()) {
    segment = pts.size() - 1;
    return pts.back();
  }
  segment = std::size_t(it - lengths.begin());
  const double l0 = lengths[segment - 1], l1 = lengths[segment];
  const double t = l1 > l0 ? (d - l0) / (l1 - l0) : 0;
  return Offset::lerp(pts[segment - 1], pts[segment], t);
}
}  // namespace

Path PathMetric::extractPath(double start, double end, bool startWithMoveTo) const {
  Path out;
  start = std::max(0.0, start);
  end = std::min(length_, end);
  if (!(start < end)) return out;
  std::size_t s0 = 0, s1 = 0;
  const Offset a = pointAt(points_, lengths_, start, s0);
  const Offset b = pointAt(points_, lengths_, end, s1);
  if (startWithMoveTo) {
    out.moveTo(a.dx, a.dy);
  } else {
    out.lineTo(a.dx, a.dy);
  }
  for (std::size_t i = s0; i < s1; ++i) {
    if (lengths_[i] > start) out.lineTo(points_[i].dx, points_[i].dy);
  }
  out.lineTo(b.dx, b.dy);
  return out;
}

std::optional<Tangent> PathMetric::getTangentForOffset(double distance) const {
  if (distance < 0 || distance > length_ || points_.size() < 2) return std::nullopt;
  std::size_t seg = 0;
  const Offset p = pointAt(points_, lengths_, distance, seg);
  seg = std::clamp<std::size_t>(seg, 1, points_.size() - 1);
  Offset v = points_[seg] - points_[seg - 1];
  const double len = v.distance();
  if (len > 0) v = v / len;
  return Tangent{p, v};
}

double Tangent::angle() const { return -std::atan2(vector.dy, vector.dx); }

}  // namespace ui
