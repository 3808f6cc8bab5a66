#include "toolkit/animation/simulation.h"

#include <cmath>
#include <limits>

#include "toolkit/foundation/check.h"

namespace ui {

SpringDescription SpringDescription::withDampingRatio(double mass, double stiffness, double ratio) {
  return {mass, stiffness, ratio * 2.0 * std::sqrt(mass * stiffness)};
}

// x(t) relative to the end point, in one of the three closed forms.
struct SpringSimulation::Solution {
  SpringType type;
  double r1 = 0, r2 = 0, c1 = 0, c2 = 0, w = 0;

  static Solution make(const SpringDescription& s, double distance, double velocity) {
    const double cmk = s.damping * s.damping - 4 * s.mass * s.stiffness;
    Solution out{};
    if (cmk == 0.0) {
      out.type = SpringType::criticallyDamped;
      out.r1 = -s.damping / (2.0 * s.mass);
      out.c1 = distance;
      out.c2 = velocity - out.r1 * distance;
    } else if (cmk > 0.0) {
      out.type = SpringType::overDamped;
      out.r1 = (-s.damping - std::sqrt(cmk)) / (2.0 * s.mass);
      out.r2 = (-s.damping + std::sqrt(cmk)) / (2.0 * s.mass);
      out.c2 = (velocity - out.r1 * distance) / (out.r2 - out.r1);
      out.c1 = distance - out.c2;
    } else {
      out.type = SpringType::underDamped;
      out.w = std::sqrt(4.0 * s.mass * s.stiffness - s.damping * s.damping) / (2.0 * s.mass);
      out.r1 = -s.damping / (2.0 * s.mass);
      out.c1 = distance;
      out.c2 = (velocity - out.r1 * distance) / out.w;
    }
    return out;
  }

  double x(double t) const {
    switch (type) {
      case SpringType::criticallyDamped: return (c1 + c2 * t) * std::exp(r1 * t);
      case SpringType::overDamped: return c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
      case SpringType::underDamped:
        return std::exp(r1 * t) * (c1 * std::cos(w * t) + c2 * std::sin(w * t));
    }
    return 0;
  }
  double dx(double t) const {
    switch (type) {
      case SpringType::criticallyDamped: {
        const double power = std::exp(r1 * t);
        return r1 * (c1 + c2 * t) * power + c2 * power;
      }
      case SpringType::overDamped: return c1 * r1 * std::exp(r1 * t) + c2 * r2 * std::exp(r2 * t);
      case SpringType::underDamped: {
        const double power = std::exp(r1 * t), cosine = std::cos(w * t), sine = std::sin(w * t);
        return power * (c2 * w * cosine - c1 * w * sine) + r1 * power * (c2 * sine + c1 * cosine);
      }
    }
    return 0;
  }
};

SpringSimulation::SpringSimulation(SpringDescription spring, double start, double end, double velocity,
                                   Tolerance tolerance)
    : Simulation(tolerance),
      end_(end),
      solution_(std::make_shared<Solution>(Solution::make(spring, start - end, velocity))) {}

double SpringSimulation::x(double time) const { return end_ + solution_->x(time); }
double SpringSimulation::dx(double time) const { return solution_->dx(time); }
SpringType SpringSimulation::type() const { return solution_->type; }

bool SpringSimulation::isDone(double time) const {
  return std::fabs(x(time) - end_) < tolerance().distance && std::fabs(dx(time)) < tolerance().velocity;
}

FrictionSimulation::FrictionSimulation(double drag, double position, double velocity, Tolerance tolerance)
    : Simulation(tolerance), drag_(drag), dragLog_(std::log(drag)), x_(position), v_(velocity) {
  HF_DCHECK(drag > 0 && drag != 1);
}

FrictionSimulation FrictionSimulation::through(double startPosition, double endPosition, double startVelocity,
                                               double endVelocity) {
  HF_DCHECK(startVelocity == 0.0 || endVelocity == 0.0 || (startVelocity > 0) == (endVelocity > 0));
  const double drag = std::exp((startVelocity - endVelocity) / (startPosition - endPosition));
  return FrictionSimulation(drag, startPosition, startVelocity, Tolerance{.velocity = std::fabs(endVelocity)});
}

double FrictionSimulation::x(double time) const { return x_ + v_ * std::pow(drag_, time) / dragLog_ - v_ / dragLog_; }
double FrictionSimulation::dx(double time) const { return v_ * std::pow(drag_, time); }
double FrictionSimulation::finalX() const { return x_ - v_ / dragLog_; }

double FrictionSimulation::timeAtX(double x) const {
  if (x == x_) return 0.0;
  if (v_ == 0.0 || (v_ > 0 ? (x < x_ || x > finalX()) : (x > x_ || x < finalX()))) {
    return std::numeric_limits<double>::infinity();
  }
  return std::log(dragLog_ * (x - x_) / v_ + 1.0) / dragLog_;
}

bool FrictionSimulation::isDone(double time) const { return std::fabs(dx(time)) < tolerance().velocity; }

GravitySimulation::GravitySimulation(double acceleration, double distance, double endDistance, double velocity)
    : a_(acceleration), x_(distance), v_(velocity), end_(endDistance) {
  HF_DCHECK(endDistance >= 0);
}

double GravitySimulation::x(double t) const { return x_ + v_ * t + 0.5 * a_ * t * t; }
double GravitySimulation::dx(double t) const { return v_ + t * a_; }
bool GravitySimulation::isDone(double t) const { return std::fabs(x(t)) >= end_; }

}  // namespace ui
