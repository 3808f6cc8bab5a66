// Geometry value types of the painting layer: points, sizes, rectangles, rounded rectangles,
// insets, alignments and 4x4 transforms. All are plain immutable-by-convention values in
// logical or device units as their users decide; none owns resources.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace ui {

enum class TextDirection { rtl, ltr };

struct Offset {
  double dx = 0;
  double dy = 0;

  static constexpr Offset zero() { return {0, 0}; }
  static Offset fromDirection(double direction, double distance = 1);
  double distance() const { return std::hypot(dx, dy); }
  double distanceSquared() const { return dx * dx + dy * dy; }
  double direction() const { return std::atan2(dy, dx); }
  bool isFinite() const { return std::isfinite(dx) && std::isfinite(dy); }
  Offset scale(double sx, double sy) const { return {dx * sx, dy * sy}; }
  Offset translate(double tx, double ty) const { return {dx + tx, dy + ty}; }
  static Offset lerp(Offset a, Offset b, double t) { return {a.dx + (b.dx - a.dx) * t, a.dy + (b.dy - a.dy) * t}; }

  Offset operator+(Offset o) const { return {dx + o.dx, dy + o.dy}; }
  Offset operator-(Offset o) const { return {dx - o.dx, dy - o.dy}; }
  Offset operator-() const { return {-dx, -dy}; }
  Offset operator*(double f) const { return {dx * f, dy * f}; }
  Offset operator/(double f) const { return {dx / f, dy / f}; }
  bool operator==(const Offset&) const = default;
  std::string toString() const;
};

struct Size {
  double width = 0;
  double height = 0;

  static constexpr Size zero() { return {0, 0}; }
  static constexpr Size square(double d) { return {d, d}; }
  static Size infinite() { return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()}; }
  bool isEmpty() const { return !(width > 0) || !(height > 0); }
  bool isFinite() const { return std::isfinite(width) && std::isfinite(height); }
  double shortestSide() const { return std::fmin(width, height); }
  double longestSide() const { return std::fmax(width, height); }
  double aspectRatio() const { return height != 0 ? width / height : 0; }
  Offset center(Offset origin = {}) const { return {origin.dx + width / 2, origin.dy + height / 2}; }
  bool contains(Offset p) const { return p.dx >= 0 && p.dx < width && p.dy >= 0 && p.dy < height; }
  Size flipped() const { return {height, width}; }
  static Size lerp(Size a, Size b, double t) { return {a.width + (b.width - a.width) * t, a.height + (b.height - a.height) * t}; }

  Size operator*(double f) const { return {width * f, height * f}; }
  Size operator/(double f) const { return {width / f, height / f}; }
  bool operator==(const Size&) const = default;
  std::string toString() const;
};

struct Rect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  static constexpr Rect fromLTRB(double l, double t, double r, double b) { return {l, t, r, b}; }
  static constexpr Rect fromLTWH(double l, double t, double w, double h) { return {l, t, l + w, t + h}; }
  static Rect fromPoints(Offset a, Offset b);
  static Rect fromCircle(Offset center, double radius) { return fromCenter(center, radius * 2, radius * 2); }
  static Rect fromCenter(Offset center, double width, double height) {
    return {center.dx - width / 2, center.dy - height / 2, center.dx + width / 2, center.dy + height / 2};
  }
  static Rect fromOffsetSize(Offset o, Size s) { return {o.dx, o.dy, o.dx + s.width, o.dy + s.height}; }
  static constexpr Rect zero() { return {0, 0, 0, 0}; }
  // A rectangle that covers every finite coordinate the painting code uses.
  static constexpr Rect largest() { return {-1e9, -1e9, 1e9, 1e9}; }

  double width() const { return right - left; }
  double height() const { return bottom - top; }
  Size size() const { return {width(), height()}; }
  Offset topLeft() const { return {left, top}; }
  Offset topRight() const { return {right, top}; }
  Offset bottomLeft() const { return {left, bottom}; }
  Offset bottomRight() const { return {right, bottom}; }
  Offset center() const { return {(left + right) / 2, (top + bottom) / 2}; }
  double shortestSide() const { return std::fmin(std::fabs(width()), std::fabs(height())); }
  bool isEmpty() const { return !(left < right) || !(top < bottom); }
  bool isFinite() const { return std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom); }
  // Half-open: the right and bottom edges are outside.
  bool contains(Offset p) const { return p.dx >= left && p.dx < right && p.dy >= top && p.dy < bottom; }
  bool overlaps(const Rect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }

  Rect shift(Offset o) const { return {left + o.dx, top + o.dy, right + o.dx, bottom + o.dy}; }
  Rect translate(double dx, double dy) const { return shift({dx, dy}); }
  Rect inflate(double d) const { return {left - d, top - d, right + d, bottom + d}; }
  Rect deflate(double d) const { return inflate(-d); }
  Rect intersect(const Rect& o) const;
  Rect expandToInclude(const Rect& o) const;
  static Rect lerp(const Rect& a, const Rect& b, double t);

  bool operator==(const Rect&) const = default;
  std::string toString() const;
};

struct Radius {
  double x = 0;
  double y = 0;

  static constexpr Radius circular(double r) { return {r, r}; }
  static constexpr Radius elliptical(double x, double y) { return {x, y}; }
  static constexpr Radius zero() { return {0, 0}; }
  Radius clamp(double minimum, double maximum) const;
  static Radius lerp(Radius a, Radius b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
  Radius operator*(double f) const { return {x * f, y * f}; }
  Radius operator+(Radius o) const { return {x + o.x, y + o.y}; }
  Radius operator-(Radius o) const { return {x - o.x, y - o.y}; }
  bool operator==(const Radius&) const = default;
  std::string toString() const;
};

// A rectangle with elliptical corners. Radii larger than the sides allow are scaled down
// uniformly when the shape is drawn or tested (scaleRadii()), as CSS does.
struct RRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  Radius tlRadius;
  Radius trRadius;
  Radius brRadius;
  Radius blRadius;

  static RRect fromRectXY(const Rect& r, double rx, double ry);
  static RRect fromRectAndRadius(const Rect& r, Radius radius);
  static RRect fromRectAndCorners(const Rect& r, Radius topLeft = {}, Radius topRight = {},
                                  Radius bottomRight = {}, Radius bottomLeft = {});
  static RRect fromLTRBR(double l, double t, double r, double b, Radius radius);

  Rect outerRect() const { return {left, top, right, bottom}; }
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool isEmpty() const { return outerRect().isEmpty(); }
  bool isRect() const;
  bool isFinite() const { return outerRect().isFinite(); }
  // The same shape with radii shrunk so adjacent corners never overlap.
  RRect scaleRadii() const;
  RRect shift(Offset o) const;
  RRect inflate(double d) const;
  RRect deflate(double d) const { return inflate(-d); }
  bool contains(Offset p) const;
  static RRect lerp(const RRect& a, const RRect& b, double t);

  bool operator==(const RRect&) const = default;
  std::string toString() const;
};

// Insets from the four sides, in logical pixels.
struct EdgeInsets {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  static constexpr EdgeInsets all(double v) { return {v, v, v, v}; }
  static constexpr EdgeInsets symmetric(double horizontal = 0, double vertical = 0) {
    return {horizontal, vertical, horizontal, vertical};
  }
  static constexpr EdgeInsets fromLTRB(double l, double t, double r, double b) { return {l, t, r, b}; }
  static constexpr EdgeInsets zero() { return {}; }
  // Directional form: start/end resolve against a text direction.
  static EdgeInsets directional(double start, double top, double end, double bottom, TextDirection d) {
    return d == TextDirection::ltr ? EdgeInsets{start, top, end, bottom} : EdgeInsets{end, top, start, bottom};
  }

  double horizontal() const { return left + right; }
  double vertical() const { return top + bottom; }
  Size collapsedSize() const { return {horizontal(), vertical()}; }
  Rect inflateRect(const Rect& r) const { return {r.left - left, r.top - top, r.right + right, r.bottom + bottom}; }
  Rect deflateRect(const Rect& r) const { return {r.left + left, r.top + top, r.right - right, r.bottom - bottom}; }
  Size deflateSize(Size s) const { return {s.width - horizontal(), s.height - vertical()}; }
  Size inflateSize(Size s) const { return {s.width + horizontal(), s.height + vertical()}; }
  static EdgeInsets lerp(const EdgeInsets& a, const EdgeInsets& b, double t);
  EdgeInsets operator+(const EdgeInsets& o) const { return {left + o.left, top + o.top, right + o.right, bottom + o.bottom}; }
  EdgeInsets operator*(double f) const { return {left * f, top * f, right * f, bottom * f}; }
  bool operator==(const EdgeInsets&) const = default;
  std::string toString() const;
};

// A point in a rectangle: (-1, -1) is the top left, (0, 0) the centre, (1, 1) the bottom right.
struct Alignment {
  double x = 0;
  double y = 0;

  static constexpr Alignment topLeft() { return {-1, -1}; }
  static constexpr Alignment topCenter() { return {0, -1}; }
  static constexpr Alignment topRight() { return {1, -1}; }
  static constexpr Alignment centerLeft() { return {-1, 0}; }
  static constexpr Alignment center() { return {0, 0}; }
  static constexpr Alignment centerRight() { return {1, 0}; }
  static constexpr Alignment bottomLeft() { return {-1, 1}; }
  static constexpr Alignment bottomCenter() { return {0, 1}; }
  static constexpr Alignment bottomRight() { return {1, 1}; }

  // The offset of this point inside a box of `size` (the box's top left at the origin).
  Offset alongSize(Size size) const { return {size.width / 2 + x * size.width / 2, size.height / 2 + y * size.height / 2}; }
  Offset withinRect(const Rect& r) const { return r.topLeft() + alongSize(r.size()); }
  // Where a child of `childSize` goes inside `container` (the offset of its top left).
  Offset alongOffset(Offset containerMinusChild) const {
    return {containerMinusChild.dx / 2 + x * containerMinusChild.dx / 2, containerMinusChild.dy / 2 + y * containerMinusChild.dy / 2};
  }
  Rect inscribe(Size childSize, const Rect& container) const;
  // For directional alignments (x counts from the start): the alignment for `d`.
  Alignment resolve(TextDirection d) const { return d == TextDirection::ltr ? *this : Alignment{-x, y}; }
  static Alignment lerp(Alignment a, Alignment b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
  bool operator==(const Alignment&) const = default;
  std::string toString() const;
};

struct BorderRadius {
  Radius topLeft;
  Radius topRight;
  Radius bottomLeft;
  Radius bottomRight;

  static constexpr BorderRadius all(Radius r) { return {r, r, r, r}; }
  static constexpr BorderRadius circular(double r) { return all(Radius::circular(r)); }
  static constexpr BorderRadius zero() { return {}; }
  static constexpr BorderRadius vertical(Radius top = {}, Radius bottom = {}) { return {top, top, bottom, bottom}; }
  static constexpr BorderRadius horizontal(Radius left = {}, Radius right = {}) { return {left, right, left, right}; }
  RRect toRRect(const Rect& r) const { return RRect::fromRectAndCorners(r, topLeft, topRight, bottomRight, bottomLeft); }
  bool isZero() const { return *this == BorderRadius{}; }
  static BorderRadius lerp(const BorderRadius& a, const BorderRadius& b, double t);
  BorderRadius operator*(double f) const { return {topLeft * f, topRight * f, bottomLeft * f, bottomRight * f}; }
  bool operator==(const BorderRadius&) const = default;
  std::string toString() const;
};

// A 4x4 transform, column-major (m[col * 4 + row]), like the declarative toolkits' Matrix4.
// Affine 2-D transforms (the common case) take a fast path when combined and applied.
class Matrix4 {
 public:
  Matrix4() : m_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
  static Matrix4 identity() { return {}; }
  static Matrix4 fromColumnMajor(const std::array<double, 16>& values);
  static Matrix4 translationValues(double x, double y, double z = 0);
  static Matrix4 diagonal3Values(double x, double y, double z = 1);
  static Matrix4 rotationZ(double radians);
  static Matrix4 skew(double alpha, double beta);
  // The 2-D affine transform x' = a x + c y + e, y' = b x + d y + f.
  static Matrix4 affine(double a, double b, double c, double d, double e, double f);

  double operator[](int i) const { return m_[i]; }
  double& operator[](int i) { return m_[i]; }
  double entry(int row, int col) const { return m_[col * 4 + row]; }
  const std::array<double, 16>& storage() const { return m_; }

  bool isIdentity() const;
  // True when the transform maps the plane affinely (no perspective, z untouched).
  bool isAffine2D() const;
  // True for a positive scale plus translation (no rotation, skew or mirror).
  bool isScaleTranslate() const;
  double determinant() const;
  std::optional<Matrix4> inverted() const;

  Matrix4 operator*(const Matrix4& o) const;
  Matrix4& translate(double x, double y, double z = 0);
  Matrix4& scale(double x, double y, double z = 1);
  Matrix4& rotateZ(double radians);
  Offset transformPoint(Offset p) const;
  // The axis-aligned bounds of the transformed rectangle.
  Rect transformRect(const Rect& r) const;
  // The largest scale the transform applies to a unit vector (for stroke and blur sizes).
  double maxScale() const;

  bool operator==(const Matrix4&) const = default;
  std::string toString() const;

 private:
  std::array<double, 16> m_;
};

}  // namespace ui
