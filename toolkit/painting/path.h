// Path: a vector outline of lines and Bézier curves, with a fill rule. A value type whose
// storage is shared copy-on-write, so copying into display lists and caches is cheap.
// Arcs are stored as cubic Béziers (no conics).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/painting/geometry.h"

namespace ui {

enum class PathFillType { nonZero, evenOdd };

enum class PathVerb : std::uint8_t { move, line, quad, cubic, close };

// How Path::combine joins the areas of two paths. `difference` is the first minus the second,
// `reverseDifference` the second minus the first.
enum class PathOperation { difference, intersect, union_, xor_, reverseDifference };

// Path::combine could not use an operand (a coordinate that is not a finite number, or one
// beyond a billion units).
class PathCombineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PathMetric;

class Path {
 public:
  Path();
  Path(const Path&);
  Path& operator=(const Path&);
  Path(Path&&) noexcept;
  Path& operator=(Path&&) noexcept;
  ~Path();

  PathFillType fillType() const;
  void setFillType(PathFillType type);

  void moveTo(double x, double y);
  void relativeMoveTo(double dx, double dy);
  void lineTo(double x, double y);
  void relativeLineTo(double dx, double dy);
  void quadraticBezierTo(double x1, double y1, double x2, double y2);
  void relativeQuadraticBezierTo(double x1, double y1, double x2, double y2);
  void cubicTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void relativeCubicTo(double x1, double y1, double x2, double y2, double x3, double y3);
  // Appends the arc of the ellipse inscribed in `oval` from `startAngle` over `sweepAngle`
  // (radians, clockwise). It starts with a line from the current point unless `forceMoveTo`
  // or the path is empty.
  void arcTo(const Rect& oval, double startAngle, double sweepAngle, bool forceMoveTo);
  // SVG's elliptical arc from the current point to `arcEnd` (endpoint parameterisation, with
  // the SVG rules for out-of-range radii: zero radii draw a line, too-small radii are scaled up).
  void arcToPoint(Offset arcEnd, Radius radius = Radius::zero(), double rotation = 0, bool largeArc = false,
                  bool clockwise = true);
  void relativeArcToPoint(Offset arcEndDelta, Radius radius = Radius::zero(), double rotation = 0,
                          bool largeArc = false, bool clockwise = true);
  void addRect(const Rect& rect);
  void addRRect(const RRect& rrect);
  void addOval(const Rect& oval);
  void addArc(const Rect& oval, double startAngle, double sweepAngle);
  void addPolygon(const std::vector<Offset>& points, bool close);
  // Appends `other` shifted by `offset` (and transformed by `matrix` first when given).
  void addPath(const Path& other, Offset offset, const std::optional<Matrix4>& matrix = std::nullopt);
  // Appends `other` with a line from the current point to its start.
  void extendWithPath(const Path& other, Offset offset);
  void close();
  void reset();

  bool isEmpty() const;
  // Whether `point` is inside by the fill rule (curves flattened to 1/8 unit).
  bool contains(Offset point) const;
  // Bounds of all points, control points included.
  Rect getBounds() const;
  Path shift(Offset offset) const;
  Path transform(const Matrix4& matrix) const;

  // The area of `path1` and the area of `path2` (each read with its own fill rule; open
  // contours count as closed) joined by `operation`. Curves are flattened to 1/32 unit and
  // the topology is decided on a 1/1024-unit grid (the operands' own vertices keep their exact
  // coordinates). The result is closed polygons that do not cross: outer boundaries run
  // clockwise (y down), holes counter-clockwise, with the non-zero fill rule; collinear
  // vertices are dropped and an empty area gives an empty path. Throws PathCombineError
  // ("Path.combine() failed. ...") when an operand has a coordinate that is not finite or
  // is beyond a billion units.
  static Path combine(PathOperation operation, const Path& path1, const Path& path2);

  // One metric per contour, in order.
  std::vector<PathMetric> computeMetrics(bool forceClosed = false) const;

  const std::vector<PathVerb>& verbs() const;
  const std::vector<Offset>& points() const;  // control and end points, in verb order
  // A stable hash of the verbs, points and fill type (for raster caches).
  std::uint64_t contentHash() const;

  bool operator==(const Path& other) const;
  std::string toString() const;

 private:
  struct Data;
  static const std::shared_ptr<Data>& emptyData();
  Data& mutableData();
  std::shared_ptr<Data> data_;
};

struct Tangent {
  Offset position;
  Offset vector;  // unit length
  double angle() const;
};

// Length and segments of one contour, measured on its flattened form.
class PathMetric {
 public:
  double length() const { return length_; }
  bool isClosed() const { return closed_; }
  int contourIndex() const { return index_; }
  // The part of the contour between two distances along it (clamped to 0..length).
  Path extractPath(double start, double end, bool startWithMoveTo = true) const;
  std::optional<Tangent> getTangentForOffset(double distance) const;

 private:
  friend class Path;
  std::vector<Offset> points_;   // flattened polyline
  std::vector<double> lengths_;  // cumulative length at each point
  double length_ = 0;
  bool closed_ = false;
  int index_ = 0;
};

}  // namespace ui
