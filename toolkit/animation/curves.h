// Easing curves: maps of the unit interval with transform(0) = 0 and transform(1) = 1
// (elastic and back curves overshoot in between). Curves are immutable and shared.
#pragma once

#include <memory>
#include <string>

namespace ui {

class Curve;
using CurveRef = std::shared_ptr<const Curve>;

class Curve : public std::enable_shared_from_this<Curve> {
 public:
  virtual ~Curve() = default;
  // Precondition: 0 <= t <= 1. The ends map to themselves exactly.
  double transform(double t) const;
  // The curve run backwards: 1 - transform(1 - t). Precondition: held by a CurveRef.
  CurveRef flipped() const;

 protected:
  virtual double transformInternal(double t) const = 0;
};

// A cubic Bézier from (0, 0) to (1, 1) through control points (a, b) and (c, d), as CSS.
class Cubic final : public Curve {
 public:
  Cubic(double a, double b, double c, double d) : a_(a), b_(b), c_(c), d_(d) {}
  static CurveRef make(double a, double b, double c, double d);

 protected:
  double transformInternal(double t) const override;

 private:
  double a_, b_, c_, d_;
};

// 0 before `begin`, 1 after `end`, `curve` stretched over [begin, end] between them.
class Interval final : public Curve {
 public:
  Interval(double begin, double end, CurveRef curve = nullptr);
  static CurveRef make(double begin, double end, CurveRef curve = nullptr);

 protected:
  double transformInternal(double t) const override;

 private:
  double begin_, end_;
  CurveRef curve_;
};

// 0 until `threshold`, then 1.
class Threshold final : public Curve {
 public:
  explicit Threshold(double threshold) : threshold_(threshold) {}
  static CurveRef make(double threshold);

 protected:
  double transformInternal(double t) const override { return t < threshold_ ? 0.0 : 1.0; }

 private:
  double threshold_;
};

// Repeats a linear ramp `count` times.
class SawTooth final : public Curve {
 public:
  explicit SawTooth(int count) : count_(count) {}
  static CurveRef make(int count);

 protected:
  double transformInternal(double t) const override;

 private:
  int count_;
};

class FlippedCurve final : public Curve {
 public:
  explicit FlippedCurve(CurveRef curve) : curve_(std::move(curve)) {}

 protected:
  double transformInternal(double t) const override { return 1.0 - curve_->transform(1.0 - t); }

 private:
  CurveRef curve_;
};

// The standard set, by the names every declarative toolkit uses.
struct Curves {
  static const CurveRef linear;
  static const CurveRef decelerate;
  static const CurveRef fastLinearToSlowEaseIn;
  static const CurveRef ease;
  static const CurveRef easeIn;
  static const CurveRef easeInToLinear;
  static const CurveRef easeInSine;
  static const CurveRef easeInQuad;
  static const CurveRef easeInCubic;
  static const CurveRef easeInQuart;
  static const CurveRef easeInQuint;
  static const CurveRef easeInExpo;
  static const CurveRef easeInCirc;
  static const CurveRef easeInBack;
  static const CurveRef easeOut;
  static const CurveRef linearToEaseOut;
  static const CurveRef easeOutSine;
  static const CurveRef easeOutQuad;
  static const CurveRef easeOutCubic;
  static const CurveRef easeOutQuart;
  static const CurveRef easeOutQuint;
  static const CurveRef easeOutExpo;
  static const CurveRef easeOutCirc;
  static const CurveRef easeOutBack;
  static const CurveRef easeInOut;
  static const CurveRef easeInOutSine;
  static const CurveRef easeInOutQuad;
  static const CurveRef easeInOutCubic;
  static const CurveRef easeInOutQuart;
  static const CurveRef easeInOutQuint;
  static const CurveRef easeInOutExpo;
  static const CurveRef easeInOutCirc;
  static const CurveRef easeInOutBack;
  static const CurveRef fastOutSlowIn;
  static const CurveRef slowMiddle;
  static const CurveRef bounceIn;
  static const CurveRef bounceOut;
  static const CurveRef bounceInOut;
  static const CurveRef elasticIn;
  static const CurveRef elasticOut;
  static const CurveRef elasticInOut;
};

}  // namespace ui
