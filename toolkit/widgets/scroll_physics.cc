#include "toolkit/widgets/scroll_physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/gestures/constants.h"

namespace ui {
namespace {

constexpr double kFrictionDrag = 0.135;  // velocity kept after one second of free fling

SpringDescription scrollSpring() { return SpringDescription::withDampingRatio(0.5, 100, 1.1); }

}  // namespace

double ScrollMetrics::extentInside() const {
  return viewportDimension - std::clamp(minScrollExtent - pixels, 0.0, viewportDimension) -
         std::clamp(pixels - maxScrollExtent, 0.0, viewportDimension);
}

double ScrollPhysics::applyPhysicsToUserOffset(const ScrollMetrics& position, double offset) const {
  return parent_ ? parent_->applyPhysicsToUserOffset(position, offset) : offset;
}

bool ScrollPhysics::shouldAcceptUserOffset(const ScrollMetrics& position) const {
  if (parent_) return parent_->shouldAcceptUserOffset(position);
  return position.pixels != 0 || position.minScrollExtent != position.maxScrollExtent;
}

double ScrollPhysics::applyPhysicsToPointerScroll(const ScrollMetrics& position, double delta) const {
  return parent_ ? parent_->applyPhysicsToPointerScroll(position, delta) : delta;
}

double ScrollPhysics::applyBoundaryConditions(const ScrollMetrics& position, double value) const {
  return parent_ ? parent_->applyBoundaryConditions(position, value) : 0;
}

std::unique_ptr<Simulation> ScrollPhysics::createBallisticSimulation(const ScrollMetrics& position, double velocity) const {
  return parent_ ? parent_->createBallisticSimulation(position, velocity) : nullptr;
}

bool ScrollPhysics::allowsOverscroll() const { return parent_ && parent_->allowsOverscroll(); }
double ScrollPhysics::minFlingVelocity() const { return parent_ ? parent_->minFlingVelocity() : kMinFlingVelocity; }
double ScrollPhysics::maxFlingVelocity() const { return parent_ ? parent_->maxFlingVelocity() : kMaxFlingVelocity; }
Tolerance ScrollPhysics::tolerance() const {
  return parent_ ? parent_->tolerance() : Tolerance{.distance = 1e-3, .time = 1e-3, .velocity = 1.0};
}

double ClampingScrollPhysics::applyBoundaryConditions(const ScrollMetrics& p, double value) const {
  if (value < p.pixels && p.pixels <= p.minScrollExtent) return value - p.pixels;  // underscroll
  if (p.maxScrollExtent <= p.pixels && p.pixels < value) return value - p.pixels;  // overscroll
  if (value < p.minScrollExtent && p.minScrollExtent < p.pixels) return value - p.minScrollExtent;  // hit top
  if (p.pixels < p.maxScrollExtent && p.maxScrollExtent < value) return value - p.maxScrollExtent;  // hit bottom
  return 0;
}

std::unique_ptr<Simulation> ClampingScrollPhysics::createBallisticSimulation(const ScrollMetrics& p, double velocity) const {
  const Tolerance t = tolerance();
  if (p.outOfRange()) {
    const double end = p.pixels > p.maxScrollExtent ? p.maxScrollExtent : p.minScrollExtent;
    return std::make_unique<SpringSimulation>(scrollSpring(), p.pixels, end, std::min(0.0, velocity), t);
  }
  if (std::abs(velocity) < t.velocity) return nullptr;
  if (velocity > 0 && p.pixels >= p.maxScrollExtent) return nullptr;
  if (velocity < 0 && p.pixels <= p.minScrollExtent) return nullptr;
  return std::make_unique<ClampedFrictionSimulation>(p.pixels, velocity, p.minScrollExtent, p.maxScrollExtent, t);
}

double BouncingScrollPhysics::applyPhysicsToUserOffset(const ScrollMetrics& p, double offset) const {
  if (!p.outOfRange()) return offset;
  const double overscrollPastStart = std::max(p.minScrollExtent - p.pixels, 0.0);
  const double overscrollPastEnd = std::max(p.pixels - p.maxScrollExtent, 0.0);
  const double overscrollPast = std::max(overscrollPastStart, overscrollPastEnd);
  // Pulling further out meets more resistance; easing back in meets none.
  const bool easing = (overscrollPastStart > 0 && offset < 0) || (overscrollPastEnd > 0 && offset > 0);
  const double viewport = std::max(p.viewportDimension, 1.0);
  const double fraction = easing ? 0.0 : std::min(overscrollPast / viewport, 1.0);
  const double friction = 0.52 * std::pow(1 - fraction, 2);
  return offset * (easing ? 1.0 : friction);
}

double BouncingScrollPhysics::applyBoundaryConditions(const ScrollMetrics&, double) const { return 0; }

std::unique_ptr<Simulation> BouncingScrollPhysics::createBallisticSimulation(const ScrollMetrics& p, double velocity) const {
  const Tolerance t = tolerance();
  if (std::abs(velocity) < t.velocity && !p.outOfRange()) return nullptr;
  return std::make_unique<BouncingScrollSimulation>(p.pixels, velocity, p.minScrollExtent, p.maxScrollExtent, t);
}

// ---- Simulations -----------------------------------------------------------------------------

ClampedFrictionSimulation::ClampedFrictionSimulation(double position, double velocity, double min, double max,
                                                     Tolerance tolerance)
    : Simulation(tolerance), friction_(kFrictionDrag, position, velocity, tolerance), min_(min), max_(max) {}

double ClampedFrictionSimulation::x(double time) const { return std::clamp(friction_.x(time), min_, max_); }

double ClampedFrictionSimulation::dx(double time) const {
  const double x = friction_.x(time);
  return x <= min_ || x >= max_ ? 0 : friction_.dx(time);
}

bool ClampedFrictionSimulation::isDone(double time) const {
  const double x = friction_.x(time);
  return friction_.isDone(time) || x <= min_ || x >= max_;
}

BouncingScrollSimulation::BouncingScrollSimulation(double position, double velocity, double leading, double trailing,
                                                   Tolerance tolerance)
    : Simulation(tolerance) {
  if (position > trailing || position < leading) {
    const double edge = position > trailing ? trailing : leading;
    spring_ = std::make_unique<SpringSimulation>(scrollSpring(), position, edge, velocity, tolerance);
    switchTime_ = 0;
    return;
  }
  auto friction = std::make_unique<FrictionSimulation>(kFrictionDrag, position, velocity, tolerance);
  const double finalX = friction->finalX();
  if (velocity > 0 && finalX > trailing) {
    switchTime_ = friction->timeAtX(trailing);
    spring_ = std::make_unique<SpringSimulation>(scrollSpring(), trailing, trailing,
                                                 std::min(friction->dx(switchTime_), 5000.0), tolerance);
  } else if (velocity < 0 && finalX < leading) {
    switchTime_ = friction->timeAtX(leading);
    spring_ = std::make_unique<SpringSimulation>(scrollSpring(), leading, leading,
                                                 std::max(friction->dx(switchTime_), -5000.0), tolerance);
  } else {
    switchTime_ = std::numeric_limits<double>::infinity();
  }
  first_ = std::move(friction);
}

const Simulation& BouncingScrollSimulation::at(double time, double* localTime) const {
  if (!first_ || time > switchTime_) {
    *localTime = first_ ? time - switchTime_ : time;
    return *spring_;
  }
  *localTime = time;
  return *first_;
}

double BouncingScrollSimulation::x(double time) const {
  double t;
  const Simulation& s = at(time, &t);
  return s.x(t);
}

double BouncingScrollSimulation::dx(double time) const {
  double t;
  const Simulation& s = at(time, &t);
  return s.dx(t);
}

bool BouncingScrollSimulation::isDone(double time) const {
  double t;
  const Simulation& s = at(time, &t);
  return s.isDone(t);
}

}  // namespace ui
