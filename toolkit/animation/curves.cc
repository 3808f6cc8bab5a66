#include "toolkit/animation/curves.h"

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/check.h"

namespace ui {
namespace {

constexpr double kPi = 3.14159265358979323846;

class Linear final : public Curve {
 protected:
  double transformInternal(double t) const override { return t; }
};

class Decelerate final : public Curve {
 protected:
  double transformInternal(double t) const override {
    t = 1.0 - t;
    return 1.0 - t * t;
  }
};

double bounce(double t) {
  if (t < 1.0 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}

class BounceIn final : public Curve {
 protected:
  double transformInternal(double t) const override { return 1.0 - bounce(1.0 - t); }
};
class BounceOut final : public Curve {
 protected:
  double transformInternal(double t) const override { return bounce(t); }
};
class BounceInOut final : public Curve {
 protected:
  double transformInternal(double t) const override {
    return t < 0.5 ? (1.0 - bounce(1.0 - t * 2.0)) * 0.5 : bounce(t * 2.0 - 1.0) * 0.5 + 0.5;
  }
};

class ElasticIn final : public Curve {
 protected:
  double transformInternal(double t) const override {
    const double s = 0.4 / 4.0;
    t = t - 1.0;
    return -std::pow(2.0, 10.0 * t) * std::sin((t - s) * (kPi * 2.0) / 0.4);
  }
};
class ElasticOut final : public Curve {
 protected:
  double transformInternal(double t) const override {
    const double s = 0.4 / 4.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (kPi * 2.0) / 0.4) + 1.0;
  }
};
class ElasticInOut final : public Curve {
 protected:
  double transformInternal(double t) const override {
    const double s = 0.4 / 4.0;
    t = 2.0 * t - 1.0;
    if (t < 0.0) return -0.5 * std::pow(2.0, 10.0 * t) * std::sin((t - s) * (kPi * 2.0) / 0.4);
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (kPi * 2.0) / 0.4) * 0.5 + 1.0;
  }
};

}  // namespace

double Curve::transform(double t) const {
  HF_DCHECK(t >= 0.0 && t <= 1.0);
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  return transformInternal(t);
}

CurveRef Curve::flipped() const { return std::make_shared<FlippedCurve>(shared_from_this()); }

CurveRef Cubic::make(double a, double b, double c, double d) { return std::make_shared<Cubic>(a, b, c, d); }

double Cubic::transformInternal(double t) const {
  auto evaluate = [](double a, double b, double m) {
    return 3 * a * (1 - m) * (1 - m) * m + 3 * b * (1 - m) * m * m + m * m * m;
  };
  double start = 0.0, end = 1.0;
  while (true) {
    const double midpoint = (start + end) / 2;
    const double estimate = evaluate(a_, c_, midpoint);
    if (std::fabs(t - estimate) < 0.001) return evaluate(b_, d_, midpoint);
    if (estimate < t) {
      start = midpoint;
    } else {
      end = midpoint;
    }
  }
}

Interval::Interval(double begin, double end, CurveRef curve)
    : begin_(begin), end_(end), curve_(curve ? std::move(curve) : Curves::linear) {
  HF_DCHECK(begin >= 0 && begin <= 1 && end >= 0 && end <= 1 && end >= begin);
}

CurveRef Interval::make(double begin, double end, CurveRef curve) {
  return std::make_shared<Interval>(begin, end, std::move(curve));
}

double Interval::transformInternal(double t) const {
  t = std::clamp((t - begin_) / (end_ - begin_), 0.0, 1.0);
  if (t == 0.0 || t == 1.0) return t;
  return curve_->transform(t);
}

CurveRef Threshold::make(double threshold) { return std::make_shared<Threshold>(threshold); }

CurveRef SawTooth::make(int count) { return std::make_shared<SawTooth>(count); }

double SawTooth::transformInternal(double t) const {
  t *= count_;
  return t - std::trunc(t);
}

const CurveRef Curves::linear = std::make_shared<Linear>();
const CurveRef Curves::decelerate = std::make_shared<Decelerate>();
const CurveRef Curves::fastLinearToSlowEaseIn = Cubic::make(0.18, 1.0, 0.04, 1.0);
const CurveRef Curves::ease = Cubic::make(0.25, 0.1, 0.25, 1.0);
const CurveRef Curves::easeIn = Cubic::make(0.42, 0.0, 1.0, 1.0);
const CurveRef Curves::easeInToLinear = Cubic::make(0.67, 0.03, 0.65, 0.09);
const CurveRef Curves::easeInSine = Cubic::make(0.47, 0.0, 0.745, 0.715);
const CurveRef Curves::easeInQuad = Cubic::make(0.55, 0.085, 0.68, 0.53);
const CurveRef Curves::easeInCubic = Cubic::make(0.55, 0.055, 0.675, 0.19);
const CurveRef Curves::easeInQuart = Cubic::make(0.895, 0.03, 0.685, 0.22);
const CurveRef Curves::easeInQuint = Cubic::make(0.755, 0.05, 0.855, 0.06);
const CurveRef Curves::easeInExpo = Cubic::make(0.95, 0.05, 0.795, 0.035);
const CurveRef Curves::easeInCirc = Cubic::make(0.6, 0.04, 0.98, 0.335);
const CurveRef Curves::easeInBack = Cubic::make(0.6, -0.28, 0.735, 0.045);
const CurveRef Curves::easeOut = Cubic::make(0.0, 0.0, 0.58, 1.0);
const CurveRef Curves::linearToEaseOut = Cubic::make(0.35, 0.91, 0.33, 0.97);
const CurveRef Curves::easeOutSine = Cubic::make(0.39, 0.575, 0.565, 1.0);
const CurveRef Curves::easeOutQuad = Cubic::make(0.25, 0.46, 0.45, 0.94);
const CurveRef Curves::easeOutCubic = Cubic::make(0.215, 0.61, 0.355, 1.0);
const CurveRef Curves::easeOutQuart = Cubic::make(0.165, 0.84, 0.44, 1.0);
const CurveRef Curves::easeOutQuint = Cubic::make(0.23, 1.0, 0.32, 1.0);
const CurveRef Curves::easeOutExpo = Cubic::make(0.19, 1.0, 0.22, 1.0);
const CurveRef Curves::easeOutCirc = Cubic::make(0.075, 0.82, 0.165, 1.0);
const CurveRef Curves::easeOutBack = Cubic::make(0.175, 0.885, 0.32, 1.275);
const CurveRef Curves::easeInOut = Cubic::make(0.42, 0.0, 0.58, 1.0);
const CurveRef Curves::easeInOutSine = Cubic::make(0.445, 0.05, 0.55, 0.95);
const CurveRef Curves::easeInOutQuad = Cubic::make(0.455, 0.03, 0.515, 0.955);
const CurveRef Curves::easeInOutCubic = Cubic::make(0.645, 0.045, 0.355, 1.0);
const CurveRef Curves::easeInOutQuart = Cubic::make(0.77, 0.0, 0.175, 1.0);
const CurveRef Curves::easeInOutQuint = Cubic::make(0.86, 0.0, 0.07, 1.0);
const CurveRef Curves::easeInOutExpo = Cubic::make(1.0, 0.0, 0.0, 1.0);
const CurveRef Curves::easeInOutCirc = Cubic::make(0.785, 0.135, 0.15, 0.86);
const CurveRef Curves::easeInOutBack = Cubic::make(0.68, -0.55, 0.265, 1.55);
const CurveRef Curves::fastOutSlowIn = Cubic::make(0.4, 0.0, 0.2, 1.0);
const CurveRef Curves::slowMiddle = Cubic::make(0.15, 0.85, 0.85, 0.15);
const CurveRef Curves::bounceIn = std::make_shared<BounceIn>();
const CurveRef Curves::bounceOut = std::make_shared<BounceOut>();
const CurveRef Curves::bounceInOut = std::make_shared<BounceInOut>();
const CurveRef Curves::elasticIn = std::make_shared<ElasticIn>();
const CurveRef Curves::elasticOut = std::make_shared<ElasticOut>();
const CurveRef Curves::elasticInOut = std::make_shared<ElasticInOut>();

}  // namespace ui
