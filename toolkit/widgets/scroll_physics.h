// Scroll physics: how a scroll position responds to the user and what it does after a release.
// Physics chain: each may wrap a parent and defer to it. ClampingScrollPhysics stops hard at the
// edges; BouncingScrollPhysics lets the content pull past an edge with resistance and springs
// back. Custom physics (snapping to items, pages) subclass ScrollPhysics and override
// createBallisticSimulation.
#pragma once

#include <memory>

#include "toolkit/animation/simulation.h"
#include "toolkit/rendering/sliver.h"

namespace ui {

// A snapshot of a scroll position's geometry.
struct ScrollMetrics {
  double minScrollExtent = 0;
  double maxScrollExtent = 0;
  double pixels = 0;
  double viewportDimension = 0;
  AxisDirection axisDirection = AxisDirection::down;

  bool outOfRange() const { return pixels < minScrollExtent || pixels > maxScrollExtent; }
  bool atEdge() const { return pixels == minScrollExtent || pixels == maxScrollExtent; }
  double extentBefore() const { return std::max(pixels - minScrollExtent, 0.0); }
  double extentAfter() const { return std::max(maxScrollExtent - pixels, 0.0); }
  double extentInside() const;
  Axis axis() const { return axisDirectionToAxis(axisDirection); }
};

class ScrollPhysics {
 public:
  explicit ScrollPhysics(std::shared_ptr<const ScrollPhysics> parent = nullptr) : parent_(std::move(parent)) {}
  virtual ~ScrollPhysics() = default;
  const std::shared_ptr<const ScrollPhysics>& parent() const { return parent_; }

  // The scroll delta to apply for a user drag of `offset` pixels (resistance past an edge).
  virtual double applyPhysicsToUserOffset(const ScrollMetrics& position, double offset) const;
  virtual bool shouldAcceptUserOffset(const ScrollMetrics& position) const;
  // The part of a wheel or trackpad scroll of `delta` pixels this position takes (a
  // coordinating physics may hand the rest to another position). Default: all of it.
  virtual double applyPhysicsToPointerScroll(const ScrollMetrics& position, double delta) const;
  // The part of a move to `value` that must not happen (overscroll); 0 lets it all happen.
  virtual double applyBoundaryConditions(const ScrollMetrics& position, double value) const;
  // The motion after a release with `velocity` (pixels per second, positive towards the end);
  // null: stay where it is.
  virtual std::unique_ptr<Simulation> createBallisticSimulation(const ScrollMetrics& position, double velocity) const;
  // Whether the position may rest out of range (bouncing springs back instead of clamping).
  virtual bool allowsOverscroll() const;
  virtual double minFlingVelocity() const;
  virtual double maxFlingVelocity() const;
  virtual Tolerance tolerance() const;

 private:
  std::shared_ptr<const ScrollPhysics> parent_;
};

class ClampingScrollPhysics : public ScrollPhysics {
 public:
  using ScrollPhysics::ScrollPhysics;
  double applyBoundaryConditions(const ScrollMetrics& position, double value) const override;
  std::unique_ptr<Simulation> createBallisticSimulation(const ScrollMetrics& position, double velocity) const override;
};

class BouncingScrollPhysics : public ScrollPhysics {
 public:
  using ScrollPhysics::ScrollPhysics;
  double applyPhysicsToUserOffset(const ScrollMetrics& position, double offset) const override;
  double applyBoundaryConditions(const ScrollMetrics& position, double value) const override;
  std::unique_ptr<Simulation> createBallisticSimulation(const ScrollMetrics& position, double velocity) const override;
  bool allowsOverscroll() const override { return true; }
};

// Never scrolls in response to the user (programmatic scrolling still works).
class NeverScrollableScrollPhysics : public ScrollPhysics {
 public:
  using ScrollPhysics::ScrollPhysics;
  bool shouldAcceptUserOffset(const ScrollMetrics&) const override { return false; }
};

// A friction fling that stops at the scroll range's edges (used by clamping physics).
class ClampedFrictionSimulation final : public Simulation {
 public:
  ClampedFrictionSimulation(double position, double velocity, double min, double max, Tolerance tolerance = {});
  double x(double time) const override;
  double dx(double time) const override;
  bool isDone(double time) const override;

 private:
  FrictionSimulation friction_;
  double min_, max_;
};

// Friction inside the range, a spring back to the edge once past it (used by bouncing physics).
class BouncingScrollSimulation final : public Simulation {
 public:
  BouncingScrollSimulation(double position, double velocity, double leadingExtent, double trailingExtent,
                           Tolerance tolerance = {});
  double x(double time) const override;
  double dx(double time) const override;
  bool isDone(double time) const override;

 private:
  const Simulation& at(double time, double* localTime) const;
  std::unique_ptr<Simulation> first_;
  std::unique_ptr<Simulation> spring_;
  double switchTime_ = 0;
};

}  // namespace ui
