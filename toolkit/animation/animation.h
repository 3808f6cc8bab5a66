// Animations: values that change over time and tell listeners (every change) and status
// listeners (dismissed / forward / reverse / completed). AnimationController drives a double
// through a Ticker; CurvedAnimation and Tween::animate derive values from a parent animation
// without owning it (the parent must outlive them). Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/animation/curves.h"
#include "toolkit/animation/ticker.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/duration.h"

namespace ui {

class Simulation;
struct SpringDescription;

enum class AnimationStatus { dismissed, forward, reverse, completed };
enum class AnimationDirection { forward, reverse };
const char* toString(AnimationStatus status);

using AnimationStatusListener = std::function<void(AnimationStatus)>;

// The listener registry animations share: value listeners and status listeners.
class AnimationListeners {
 public:
  AnimationListeners();
  ~AnimationListeners();
  AnimationListeners(const AnimationListeners&) = delete;
  AnimationListeners& operator=(const AnimationListeners&) = delete;
  [[nodiscard]] Subscription addListener(std::function<void()> listener);
  [[nodiscard]] Subscription addStatusListener(AnimationStatusListener listener);
  void notifyListeners();
  void notifyStatusListeners(AnimationStatus status);
  bool hasListeners() const;

 private:
  ChangeNotifier values_;
  struct StatusList;
  std::shared_ptr<StatusList> statuses_;
};

template <class T>
class Animation : public Listenable {
 public:
  virtual T value() const = 0;
  virtual AnimationStatus status() const = 0;
  [[nodiscard]] virtual Subscription addStatusListener(AnimationStatusListener listener) = 0;
  bool isDismissed() const { return status() == AnimationStatus::dismissed; }
  bool isCompleted() const { return status() == AnimationStatus::completed; }
  bool isAnimating() const {
    return status() == AnimationStatus::forward || status() == AnimationStatus::reverse;
  }
};

// An animation that never changes (a fixed value in an animation slot).
template <class T>
class AlwaysStoppedAnimation final : public Animation<T> {
 public:
  explicit AlwaysStoppedAnimation(T value) : value_(std::move(value)) {}
  T value() const override { return value_; }
  AnimationStatus status() const override { return AnimationStatus::forward; }
  Subscription addListener(std::function<void()>) override { return {}; }
  Subscription addStatusListener(AnimationStatusListener) override { return {}; }

 private:
  T value_;
};

// Drives a value between lowerBound and upperBound (0..1 by default). Owns its ticker; call
// dispose() (or destroy it) before the TickerProvider goes away.
class AnimationController final : public Animation<double> {
 public:
  struct Props {
    TickerProvider* vsync = nullptr;  // required
    std::optional<double> value;      // initial value (default lowerBound)
    std::optional<Duration> duration;
    std::optional<Duration> reverseDuration;
    double lowerBound = 0.0;
    double upperBound = 1.0;
  };
  explicit AnimationController(Props props);
  ~AnimationController() override;

  double value() const override { return value_; }
  AnimationStatus status() const override { return status_; }
  Subscription addListener(std::function<void()> listener) override;
  Subscription addStatusListener(AnimationStatusListener listener) override;

  // Stops any animation, sets the value (clamped) and notifies; status follows the value.
  void setValue(double value);
  void reset() { setValue(lowerBound_); }
  // Units per second (0 when not animating).
  double velocity() const;
  bool isAnimating() const;
  double lowerBound() const { return lowerBound_; }
  double upperBound() const { return upperBound_; }
  std::optional<Duration> duration() const { return duration_; }
  void setDuration(std::optional<Duration> duration) { duration_ = duration; }
  void setReverseDuration(std::optional<Duration> duration) { reverseDuration_ = duration; }
  // Moves the ticker to another provider (a state whose TickerMode changed).
  void resync(TickerProvider& vsync);

  TickerFuture forward(std::optional<double> from = std::nullopt);
  TickerFuture reverse(std::optional<double> from = std::nullopt);
  TickerFuture animateTo(double target, std::optional<Duration> duration = std::nullopt,
                         CurveRef curve = nullptr);
  TickerFuture animateBack(double target, std::optional<Duration> duration = std::nullopt,
                           CurveRef curve = nullptr);
  struct RepeatOptions {
    std::optional<double> min;
    std::optional<double> max;
    bool reverse = false;
    std::optional<Duration> period;
    std::optional<int> count;  // whole cycles; none repeats forever
  };
  TickerFuture repeat(RepeatOptions options);
  TickerFuture repeat() { return repeat(RepeatOptions{}); }
  // Springs towards upperBound (velocity >= 0) or lowerBound with `velocity` units/s.
  TickerFuture fling(double velocity = 1.0, const SpringDescription* spring = nullptr);
  TickerFuture animateWith(std::shared_ptr<const Simulation> simulation);
  // Stops the ticker; the value stays. Canceled runs fail their orCancel() futures.
  void stop(bool canceled = true);
  void dispose() noexcept;

 private:
  TickerFuture animateToInternal(double target, std::optional<Duration> duration, CurveRef curve);
  TickerFuture startSimulation(std::shared_ptr<const Simulation> simulation);
  void onTick(Duration elapsed);
  void checkStatusChanged();
  void internalSetValue(double value);

  std::unique_ptr<Ticker> ticker_;
  double lowerBound_;
  double upperBound_;
  std::optional<Duration> duration_;
  std::optional<Duration> reverseDuration_;
  double value_ = 0;
  AnimationStatus status_ = AnimationStatus::dismissed;
  AnimationStatus lastReportedStatus_ = AnimationStatus::dismissed;
  AnimationDirection direction_ = AnimationDirection::forward;
  std::shared_ptr<const Simulation> simulation_;
  Duration lastElapsed_{0};
  AnimationListeners listeners_;
};

// Applies a curve to a parent animation (optionally another curve while it runs in reverse).
class CurvedAnimation final : public Animation<double> {
 public:
  CurvedAnimation(Animation<double>& parent, CurveRef curve, CurveRef reverseCurve = nullptr);
  double value() const override;
  AnimationStatus status() const override { return parent_.status(); }
  Subscription addListener(std::function<void()> listener) override { return parent_.addListener(std::move(listener)); }
  Subscription addStatusListener(AnimationStatusListener listener) override {
    return parent_.addStatusListener(std::move(listener));
  }
  Animation<double>& parent() const { return parent_; }

 private:
  Animation<double>& parent_;
  CurveRef curve_;
  CurveRef reverseCurve_;
  Subscription statusSubscription_;
  std::optional<AnimationDirection> curveDirection_;
};

// Interpolation between `begin` and `end`. T provides a static T::lerp(a, b, t) or the
// arithmetic operators (a + (b - a) * t).
template <class T>
struct Tween {
  T begin{};
  T end{};

  T lerp(double t) const {
    if constexpr (requires(const T& a, double u) { T::lerp(a, a, u); }) {
      return T::lerp(begin, end, t);
    } else {
      return static_cast<T>(begin + (end - begin) * t);
    }
  }
  T transform(double t) const {
    if (t == 0.0) return begin;
    if (t == 1.0) return end;
    return lerp(t);
  }
  T evaluate(const Animation<double>& animation) const { return transform(animation.value()); }
};

// An integer tween rounds to the nearest integer.
struct IntTween {
  int begin = 0;
  int end = 0;
  int transform(double t) const;
  int evaluate(const Animation<double>& animation) const { return transform(animation.value()); }
};

// A parent animation seen through a tween (Tween<T>::animate in other toolkits).
template <class T>
class TweenAnimation final : public Animation<T> {
 public:
  TweenAnimation(Animation<double>& parent, Tween<T> tween) : parent_(parent), tween_(std::move(tween)) {}
  T value() const override { return tween_.evaluate(parent_); }
  AnimationStatus status() const override { return parent_.status(); }
  Subscription addListener(std::function<void()> listener) override { return parent_.addListener(std::move(listener)); }
  Subscription addStatusListener(AnimationStatusListener listener) override {
    return parent_.addStatusListener(std::move(listener));
  }

 private:
  Animation<double>& parent_;
  Tween<T> tween_;
};

}  // namespace ui
