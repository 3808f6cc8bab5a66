// Physics simulations: a position x(t) and velocity dx(t) over time in seconds, and when the
// motion is done. Used by AnimationController::animateWith and fling.
#pragma once

#include <memory>

namespace ui {

// How close to the target counts as arrived.
struct Tolerance {
  double distance = 1e-3;
  double time = 1e-3;
  double velocity = 1e-3;
};

class Simulation {
 public:
  explicit Simulation(Tolerance tolerance = {}) : tolerance_(tolerance) {}
  virtual ~Simulation() = default;
  virtual double x(double time) const = 0;
  virtual double dx(double time) const = 0;
  virtual bool isDone(double time) const = 0;
  const Tolerance& tolerance() const { return tolerance_; }

 private:
  Tolerance tolerance_;
};

// A mass on a spring with damping.
struct SpringDescription {
  double mass = 1;
  double stiffness = 100;
  double damping = 10;
  // Damping given as a ratio of the critical damping (1 = critically damped).
  static SpringDescription withDampingRatio(double mass, double stiffness, double ratio = 1.0);
};

enum class SpringType { criticallyDamped, underDamped, overDamped };

// Moves from `start` towards `end` with initial `velocity` (units per second).
class SpringSimulation final : public Simulation {
 public:
  SpringSimulation(SpringDescription spring, double start, double end, double velocity,
                   Tolerance tolerance = {});
  double x(double time) const override;
  double dx(double time) const override;
  bool isDone(double time) const override;
  SpringType type() const;

 private:
  struct Solution;
  double end_;
  std::shared_ptr<const Solution> solution_;
};

// Slows down exponentially: velocity(t) = v0 * drag^t.
class FrictionSimulation final : public Simulation {
 public:
  FrictionSimulation(double drag, double position, double velocity, Tolerance tolerance = {});
  // A simulation that starts at `startPosition` with `startVelocity` and comes to rest at
  // `endPosition` (drag chosen to match).
  static FrictionSimulation through(double startPosition, double endPosition, double startVelocity,
                                    double endVelocity);
  double x(double time) const override;
  double dx(double time) const override;
  bool isDone(double time) const override;
  // The position where it comes to rest.
  double finalX() const;
  // The time at which it reaches `x`, or infinity if never.
  double timeAtX(double x) const;

 private:
  double drag_, dragLog_, x_, v_;
};

// Constant acceleration until `end` is passed.
class GravitySimulation final : public Simulation {
 public:
  GravitySimulation(double acceleration, double distance, double endDistance, double velocity);
  double x(double time) const override;
  double dx(double time) const override;
  bool isDone(double time) const override;

 private:
  double a_, x_, v_, end_;
};

}  // namespace ui
