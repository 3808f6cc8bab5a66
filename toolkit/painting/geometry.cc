#include "toolkit/painting/geometry.h"

#include <algorithm>
#include <cstdio>

namespace ui {
namespace {

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace

Offset Offset::fromDirection(double direction, double distance) {
  return {distance * std::cos(direction), distance * std::sin(direction)};
}

std::string Offset::toString() const { return "Offset(" + num(dx) + ", " + num(dy) + ")"; }
std::string Size::toString() const { return "Size(" + num(width) + ", " + num(height) + ")"; }

Rect Rect::fromPoints(Offset a, Offset b) {
  return {std::min(a.dx, b.dx), std::min(a.dy, b.dy), std::max(a.dx, b.dx), std::max(a.dy, b.dy)};
}

Rect Rect::intersect(const Rect& o) const {
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
}

Rect Rect::expandToInclude(const Rect& o) const {
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

Rect Rect::lerp(const Rect& a, const Rect& b, double t) {
  auto l = [t](double x, double y) { return x + (y - x) * t; };
  return {l(a.left, b.left), l(a.top, b.top), l(a.right, b.right), l(a.bottom, b.bottom)};
}

std::string Rect::toString() const {
  return "Rect.fromLTRB(" + num(left) + ", " + num(top) + ", " + num(right) + ", " + num(bottom) + ")";
}

Radius Radius::clamp(double minimum, double maximum) const {
  return {std::clamp(x, minimum, maximum), std::clamp(y, minimum, maximum)};
}

std::string Radius::toString() const {
  return x == y ? "Radius.circular(" + num(x) + ")" : "Radius.elliptical(" + num(x) + ", " + num(y) + ")";
}

RRect RRect::fromRectXY(const Rect& r, double rx, double ry) { return fromRectAndRadius(r, {rx, ry}); }

RRect RRect::fromRectAndRadius(const Rect& r, Radius radius) {
  return {r.left, r.top, r.right, r.bottom, radius, radius, radius, radius};
}

RRect RRect::fromRectAndCorners(const Rect& r, Radius topLeft, Radius topRight, Radius bottomRight,
                                Radius bottomLeft) {
  return {r.left, r.top, r.right, r.bottom, topLeft, topRight, bottomRight, bottomLeft};
}

RRect RRect::fromLTRBR(double l, double t, double r, double b, Radius radius) {
  return fromRectAndRadius(Rect{l, t, r, b}, radius);
}

bool RRect::isRect() const {
  auto zero = [](Radius r) { return r.x <= 0 || r.y <= 0; };
  return zero(tlRadius) && zero(trRadius) && zero(brRadius) && zero(blRadius);
}

RRect RRect::scaleRadii() const {
  RRect out = *this;
  auto clampRadius = [](Radius& r) {
    r.x = std::max(0.0, r.x);
    r.y = std::max(0.0, r.y);
    if (r.x == 0 || r.y == 0) r = {};
  };
  clampRadius(out.tlRadius);
  clampRadius(out.trRadius);
  clampRadius(out.brRadius);
  clampRadius(out.blRadius);
  double scale = 1.0;
  auto limit = [&scale](double sum, double side) {
    if (sum > side && sum > 0) scale = std::min(scale, side / sum);
  };
  const double w = std::fabs(width());
  const double h = std::fabs(height());
  limit(out.tlRadius.x + out.trRadius.x, w);
  limit(out.blRadius.x + out.brRadius.x, w);
  limit(out.tlRadius.y + out.blRadius.y, h);
  limit(out.trRadius.y + out.brRadius.y, h);
  if (scale < 1.0) {
    out.tlRadius = out.tlRadius * scale;
    out.trRadius = out.trRadius * scale;
    out.brRadius = out.brRadius * scale;
    out.blRadius = out.blRadius * scale;
  }
  return out;
}

RRect RRect::shift(Offset o) const {
  RRect out = *this;
  out.left += o.dx;
  out.right += o.dx;
  out.top += o.dy;
  out.bottom += o.dy;
  return out;
}

RRect RRect::inflate(double d) const {
  auto grow = [d](Radius r) { return Radius{std::max(0.0, r.x + d), std::max(0.0, r.y + d)}; };
  return {left - d, top - d, right + d, bottom + d, grow(tlRadius), grow(trRadius), grow(brRadius), grow(blRadius)};
}

bool RRect::contains(Offset p) const {
  if (!outerRect().contains(p)) return false;
  const RRect s = scaleRadii();
  auto inEllipse = [&p](double cx, double cy, Radius r) {
    const double nx = (p.dx - cx) / r.x;
    const double ny = (p.dy - cy) / r.y;
    return nx * nx + ny * ny <= 1.0;
  };
  if (p.dx < s.left + s.tlRadius.x && p.dy < s.top + s.tlRadius.y)
    return inEllipse(s.left + s.tlRadius.x, s.top + s.tlRadius.y, s.tlRadius);
  if (p.dx > s.right - s.trRadius.x && p.dy < s.top + s.trRadius.y)
    return inEllipse(s.right - s.trRadius.x, s.top + s.trRadius.y, s.trRadius);
  if (p.dx > s.right - s.brRadius.x && p.dy > s.bottom - s.brRadius.y)
    return inEllipse(s.right - s.brRadius.x, s.bottom - s.brRadius.y, s.brRadius);
  if (p.dx < s.left + s.blRadius.x && p.dy > s.bottom - s.blRadius.y)
    return inEllipse(s.left + s.blRadius.x, s.bottom - s.blRadius.y, s.blRadius);
  return true;
}

RRect RRect::lerp(const RRect& a, const RRect& b, double t) {
  auto l = [t](double x, double y) { return x + (y - x) * t; };
  return {l(a.left, b.left),   l(a.top, b.top),
          l(a.right, b.right), l(a.bottom, b.bottom),
          Radius::lerp(a.tlRadius, b.tlRadius, t), Radius::lerp(a.trRadius, b.trRadius, t),
          Radius::lerp(a.brRadius, b.brRadius, t), Radius::lerp(a.blRadius, b.blRadius, t)};
}

std::string RRect::toString() const {
  return "RRect.fromLTRBAndCorners(" + num(left) + ", " + num(top) + ", " + num(right) + ", " + num(bottom) +
         ", topLeft: " + tlRadius.toString() + ", topRight: " + trRadius.toString() +
         ", bottomRight: " + brRadius.toString() + ", bottomLeft: " + blRadius.toString() + ")";
}

EdgeInsets EdgeInsets::lerp(const EdgeInsets& a, const EdgeInsets& b, double t) {
  auto l = [t](double x, double y) { return x + (y - x) * t; };
  return {l(a.left, b.left), l(a.top, b.top), l(a.right, b.right), l(a.bottom, b.bottom)};
}

std::string EdgeInsets::toString() const {
  if (left == right && right == top && top == bottom) return "EdgeInsets.all(" + num(left) + ")";
  return "EdgeInsets(" + num(left) + ", " + num(top) + ", " + num(right) + ", " + num(bottom) + ")";
}

Rect Alignment::inscribe(Size childSize, const Rect& container) const {
  const double halfDx = (container.width() - childSize.width) / 2;
  const double halfDy = (container.height() - childSize.height) / 2;
  return Rect::fromLTWH(container.left + halfDx + x * halfDx, container.top + halfDy + y * halfDy,
                        childSize.width, childSize.height);
}

std::string Alignment::toString() const { return "Alignment(" + num(x) + ", " + num(y) + ")"; }

BorderRadius BorderRadius::lerp(const BorderRadius& a, const BorderRadius& b, double t) {
  return {Radius::lerp(a.topLeft, b.topLeft, t), Radius::lerp(a.topRight, b.topRight, t),
          Radius::lerp(a.bottomLeft, b.bottomLeft, t), Radius::lerp(a.bottomRight, b.bottomRight, t)};
}

std::string BorderRadius::toString() const {
  if (topLeft == topRight && topRight == bottomLeft && bottomLeft == bottomRight)
    return "BorderRadius.all(" + topLeft.toString() + ")";
  return "BorderRadius.only(topLeft: " + topLeft.toString() + ", topRight: " + topRight.toString() +
         ", bottomLeft: " + bottomLeft.toString() + ", bottomRight: " + bottomRight.toString() + ")";
}

// ---- Matrix4 ----

Matrix4 Matrix4::fromColumnMajor(const std::array<double, 16>& values) {
  Matrix4 m;
  m.m_ = values;
  return m;
}

Matrix4 Matrix4::translationValues(double x, double y, double z) {
  Matrix4 m;
  m.m_[12] = x;
  m.m_[13] = y;
  m.m_[14] = z;
  return m;
}

Matrix4 Matrix4::diagonal3Values(double x, double y, double z) {
  Matrix4 m;
  m.m_[0] = x;
  m.m_[5] = y;
  m.m_[10] = z;
  return m;
}

Matrix4 Matrix4::rotationZ(double radians) {
  Matrix4 m;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  m.m_[0] = c;
  m.m_[1] = s;
  m.m_[4] = -s;
  m.m_[5] = c;
  return m;
}

Matrix4 Matrix4::skew(double alpha, double beta) {
  Matrix4 m;
  m.m_[1] = std::tan(beta);
  m.m_[4] = std::tan(alpha);
  return m;
}

Matrix4 Matrix4::affine(double a, double b, double c, double d, double e, double f) {
  Matrix4 m;
  m.m_[0] = a;
  m.m_[1] = b;
  m.m_[4] = c;
  m.m_[5] = d;
  m.m_[12] = e;
  m.m_[13] = f;
  return m;
}

bool Matrix4::isIdentity() const { return *this == Matrix4(); }

bool Matrix4::isAffine2D() const {
  return m_[2] == 0 && m_[3] == 0 && m_[6] == 0 && m_[7] == 0 && m_[8] == 0 && m_[9] == 0 &&
         m_[10] == 1 && m_[11] == 0 && m_[14] == 0 && m_[15] == 1;
}

bool Matrix4::isScaleTranslate() const {
  return isAffine2D() && m_[1] == 0 && m_[4] == 0 && m_[0] > 0 && m_[5] > 0;
}

double Matrix4::determinant() const {
  const auto& a = m_;
  const double b00 = a[0] * a[5] - a[1] * a[4], b01 = a[0] * a[6] - a[2] * a[4];
  const double b02 = a[0] * a[7] - a[3] * a[4], b03 = a[1] * a[6] - a[2] * a[5];
  const double b04 = a[1] * a[7] - a[3] * a[5], b05 = a[2] * a[7] - a[3] * a[6];
  const double b06 = a[8] * a[13] - a[9] * a[12], b07 = a[8] * a[14] - a[10] * a[12];
  const double b08 = a[8] * a[15] - a[11] * a[12], b09 = a[9] * a[14] - a[10] * a[13];
  const double b10 = a[9] * a[15] - a[11] * a[13], b11 = a[10] * a[15] - a[11] * a[14];
  return b00 * b11 - b01 * b10 + b02 * b09 + b03 * b08 - b04 * b07 + b05 * b06;
}

std::optional<Matrix4> Matrix4::inverted() const {
  const auto& a = m_;
  const double b00 = a[0] * a[5] - a[1] * a[4], b01 = a[0] * a[6] - a[2] * a[4];
  const double b02 = a[0] * a[7] - a[3] * a[4], b03 = a[1] * a[6] - a[2] * a[5];
  const double b04 = a[1] * a[7] - a[3] * a[5], b05 = a[2] * a[7] - a[3] * a[6];
  const double b06 = a[8] * a[13] - a[9] * a[12], b07 = a[8] * a[14] - a[10] * a[12];
  const double b08 = a[8] * a[15] - a[11] * a[12], b09 = a[9] * a[14] - a[10] * a[13];
  const double b10 = a[9] * a[15] - a[11] * a[13], b11 = a[10] * a[15] - a[11] * a[14];
  const double det = b00 * b11 - b01 * b10 + b02 * b09 + b03 * b08 - b04 * b07 + b05 * b06;
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  const double inv = 1.0 / det;
  Matrix4 r;
  auto& o = r.m_;
  o[0] = (a[5] * b11 - a[6] * b10 + a[7] * b09) * inv;
  o[1] = (-a[1] * b11 + a[2] * b10 - a[3] * b09) * inv;
  o[2] = (a[13] * b05 - a[14] * b04 + a[15] * b03) * inv;
  o[3] = (-a[9] * b05 + a[10] * b04 - a[11] * b03) * inv;
  o[4] = (-a[4] * b11 + a[6] * b08 - a[7] * b07) * inv;
  o[5] = (a[0] * b11 - a[2] * b08 + a[3] * b07) * inv;
  o[6] = (-a[12] * b05 + a[14] * b02 - a[15] * b01) * inv;
  o[7] = (a[8] * b05 - a[10] * b02 + a[11] * b01) * inv;
  o[8] = (a[4] * b10 - a[5] * b08 + a[7] * b06) * inv;
  o[9] = (-a[0] * b10 + a[1] * b08 - a[3] * b06) * inv;
  o[10] = (a[12] * b04 - a[13] * b02 + a[15] * b00) * inv;
  o[11] = (-a[8] * b04 + a[9] * b02 - a[11] * b00) * inv;
  o[12] = (-a[4] * b09 + a[5] * b07 - a[6] * b06) * inv;
  o[13] = (a[0] * b09 - a[1] * b07 + a[2] * b06) * inv;
  o[14] = (-a[12] * b03 + a[13] * b01 - a[14] * b00) * inv;
  o[15] = (a[8] * b03 - a[9] * b01 + a[10] * b00) * inv;
  return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  if (isAffine2D() && o.isAffine2D()) {
    const auto& a = m_;
    const auto& b = o.m_;
    r.m_[0] = a[0] * b[0] + a[4] * b[1];
    r.m_[1] = a[1] * b[0] + a[5] * b[1];
    r.m_[4] = a[0] * b[4] + a[4] * b[5];
    r.m_[5] = a[1] * b[4] + a[5] * b[5];
    r.m_[12] = a[0] * b[12] + a[4] * b[13] + a[12];
    r.m_[13] = a[1] * b[12] + a[5] * b[13] + a[13];
    return r;
  }
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += m_[k * 4 + row] * o.m_[col * 4 + k];
      r.m_[col * 4 + row] = s;
    }
  }
  return r;
}

Matrix4& Matrix4::translate(double x, double y, double z) {
  *this = *this * translationValues(x, y, z);
  return *this;
}

Matrix4& Matrix4::scale(double x, double y, double z) {
  *this = *this * diagonal3Values(x, y, z);
  return *this;
}

Matrix4& Matrix4::rotateZ(double radians) {
  *this = *this * rotationZ(radians);
  return *this;
}

Offset Matrix4::transformPoint(Offset p) const {
  const double x = m_[0] * p.dx + m_[4] * p.dy + m_[12];
  const double y = m_[1] * p.dx + m_[5] * p.dy + m_[13];
  if (isAffine2D()) return {x, y};
  const double w = m_[3] * p.dx + m_[7] * p.dy + m_[15];
  return w != 0 ? Offset{x / w, y / w} : Offset{x, y};
}

Rect Matrix4::transformRect(const Rect& r) const {
  if (isScaleTranslate() || (isAffine2D() && m_[1] == 0 && m_[4] == 0)) {
    return Rect::fromPoints(transformPoint(r.topLeft()), transformPoint(r.bottomRight()));
  }
  const Offset a = transformPoint(r.topLeft()), b = transformPoint(r.topRight());
  const Offset c = transformPoint(r.bottomLeft()), d = transformPoint(r.bottomRight());
  return {std::min({a.dx, b.dx, c.dx, d.dx}), std::min({a.dy, b.dy, c.dy, d.dy}),
          std::max({a.dx, b.dx, c.dx, d.dx}), std::max({a.dy, b.dy, c.dy, d.dy})};
}

double Matrix4::maxScale() const {
  const double sx = std::hypot(m_[0], m_[1]);
  const double sy = std::hypot(m_[4], m_[5]);
  return std::max(sx, sy);
}

std::string Matrix4::toString() const {
  std::string s = "Matrix4(";
  for (int i = 0; i < 16; ++i) {
    if (i) s += ", ";
    s += num(m_[i]);
  }
  return s + ")";
}

}  // namespace ui
