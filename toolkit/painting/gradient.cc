#include "toolkit/painting/gradient.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

std::string colorsToString(const std::vector<Color>& colors) {
  std::string s = "[";
  for (std::size_t i = 0; i < colors.size(); ++i) s += (i ? ", " : "") + colors[i].toString();
  return s + "]";
}

std::vector<Color> scaleColors(const std::vector<Color>& colors, double factor) {
  std::vector<Color> out;
  for (Color c : colors) out.push_back(c.withOpacity(c.opacity() * factor));
  return out;
}

bool sameTransform(const std::shared_ptr<const GradientTransform>& a, const std::shared_ptr<const GradientTransform>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->equals(*b);
}

}  // namespace

Matrix4 GradientRotation::transform(const Rect& bounds, TextDirection) const {
  const double s = std::sin(radians_), c = std::cos(radians_);
  const Offset center = bounds.center();
  const double ox = s * center.dy + (1 - c) * center.dx;
  const double oy = -s * center.dx + (1 - c) * center.dy;
  Matrix4 m = Matrix4::translationValues(ox, oy);
  m.rotateZ(radians_);
  return m;
}

bool GradientRotation::equals(const GradientTransform& other) const {
  auto* o = dynamic_cast<const GradientRotation*>(&other);
  return o && o->radians_ == radians_;
}

std::vector<double> Gradient::resolvedStops() const {
  if (!stops_.empty()) return stops_;
  std::vector<double> out;
  const std::size_t n = colors_.size();
  for (std::size_t i = 0; i < n; ++i) out.push_back(n > 1 ? double(i) / double(n - 1) : 0.0);
  return out;
}

std::optional<Matrix4> Gradient::resolveTransform(const Rect& rect, TextDirection direction) const {
  if (!transform_) return std::nullopt;
  return transform_->transform(rect, direction);
}

GradientRef Gradient::lerp(const GradientRef& a, const GradientRef& b, double t) {
  if (!a && !b) return nullptr;
  if (!a) return b->scale(t);
  if (!b) return a->scale(1 - t);
  auto lerpColors = [t](const std::vector<Color>& x, const std::vector<Color>& y) {
    std::vector<Color> out;
    for (std::size_t i = 0; i < x.size(); ++i) out.push_back(Color::lerp(x[i], y[i], t));
    return out;
  };
  auto lerpStops = [t](const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<double> out;
    for (std::size_t i = 0; i < x.size(); ++i) out.push_back(x[i] + (y[i] - x[i]) * t);
    return out;
  };
  const auto sa = a->resolvedStops(), sb = b->resolvedStops();
  if (a->colors().size() == b->colors().size()) {
    auto* la = dynamic_cast<const LinearGradient*>(a.get());
    auto* lb = dynamic_cast<const LinearGradient*>(b.get());
    if (la && lb) {
      return LinearGradient::make({.begin = Alignment::lerp(la->begin(), lb->begin(), t),
                                   .end = Alignment::lerp(la->end(), lb->end(), t),
                                   .colors = lerpColors(a->colors(), b->colors()),
                                   .stops = lerpStops(sa, sb),
                                   .tileMode = t < 0.5 ? la->tileMode() : lb->tileMode(),
                                   .transform = t < 0.5 ? la->transform() : lb->transform()});
    }
  }
  return t < 0.5 ? a->scale(1 - t * 2) : b->scale((t - 0.5) * 2);
}

LinearGradient::LinearGradient(Props p)
    : Gradient(std::move(p.colors), std::move(p.stops), std::move(p.transform)),
      begin_(p.begin),
      end_(p.end),
      tileMode_(p.tileMode) {}

ShaderRef LinearGradient::createShader(const Rect& rect, TextDirection direction) const {
  return Shader::linear(begin_.withinRect(rect), end_.withinRect(rect), colors_, resolvedStops(), tileMode_,
                        resolveTransform(rect, direction));
}

GradientRef LinearGradient::scale(double factor) const {
  return make({begin_, end_, scaleColors(colors_, factor), stops_, tileMode_, transform_});
}

bool LinearGradient::equals(const Gradient& other) const {
  auto* o = dynamic_cast<const LinearGradient*>(&other);
  return o && o->begin_ == begin_ && o->end_ == end_ && o->colors_ == colors_ && o->stops_ == stops_ &&
         o->tileMode_ == tileMode_ && sameTransform(o->transform_, transform_);
}

std::string LinearGradient::toString() const {
  return "LinearGradient(" + begin_.toString() + ", " + end_.toString() + ", " + colorsToString(colors_) + ")";
}

RadialGradient::RadialGradient(Props p)
    : Gradient(std::move(p.colors), std::move(p.stops), std::move(p.transform)),
      center_(p.center),
      radius_(p.radius),
      tileMode_(p.tileMode),
      focal_(p.focal),
      focalRadius_(p.focalRadius) {}

ShaderRef RadialGradient::createShader(const Rect& rect, TextDirection direction) const {
  const double side = rect.shortestSide();
  std::optional<Offset> focal;
  if (focal_) focal = focal_->withinRect(rect);
  return Shader::radial(center_.withinRect(rect), radius_ * side, colors_, resolvedStops(), tileMode_,
                        resolveTransform(rect, direction), focal, focalRadius_ * side);
}

GradientRef RadialGradient::scale(double factor) const {
  return make({center_, radius_, scaleColors(colors_, factor), stops_, tileMode_, focal_, focalRadius_, transform_});
}

bool RadialGradient::equals(const Gradient& other) const {
  auto* o = dynamic_cast<const RadialGradient*>(&other);
  return o && o->center_ == center_ && o->radius_ == radius_ && o->colors_ == colors_ && o->stops_ == stops_ &&
         o->tileMode_ == tileMode_ && o->focal_ == focal_ && o->focalRadius_ == focalRadius_ &&
         sameTransform(o->transform_, transform_);
}

std::string RadialGradient::toString() const {
  return "RadialGradient(" + center_.toString() + ", " + std::to_string(radius_) + ", " + colorsToString(colors_) + ")";
}

SweepGradient::SweepGradient(Props p)
    : Gradient(std::move(p.colors), std::move(p.stops), std::move(p.transform)),
      center_(p.center),
      startAngle_(p.startAngle),
      endAngle_(p.endAngle),
      tileMode_(p.tileMode) {}

ShaderRef SweepGradient::createShader(const Rect& rect, TextDirection direction) const {
  return Shader::sweep(center_.withinRect(rect), colors_, resolvedStops(), tileMode_, startAngle_, endAngle_,
                       resolveTransform(rect, direction));
}

GradientRef SweepGradient::scale(double factor) const {
  return make({center_, startAngle_, endAngle_, scaleColors(colors_, factor), stops_, tileMode_, transform_});
}

bool SweepGradient::equals(const Gradient& other) const {
  auto* o = dynamic_cast<const SweepGradient*>(&other);
  return o && o->center_ == center_ && o->startAngle_ == startAngle_ && o->endAngle_ == endAngle_ &&
         o->colors_ == colors_ && o->stops_ == stops_ && o->tileMode_ == tileMode_ &&
         sameTransform(o->transform_, transform_);
}

std::string SweepGradient::toString() const { return "SweepGradient(" + center_.toString() + ", " + colorsToString(colors_) + ")"; }

}  // namespace ui
