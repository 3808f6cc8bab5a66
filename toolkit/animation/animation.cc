#include "toolkit/animation/animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/animation/simulation.h"
#include "toolkit/foundation/check.h"

namespace ui {
namespace {

double seconds(Duration d) { return double(d.count()) / 1e6; }

// Runs from `begin` to `end` over `duration` through `curve`.
class InterpolationSimulation final : public Simulation {
 public:
  InterpolationSimulation(double begin, double end, Duration duration, CurveRef curve)
      : begin_(begin), end_(end), durationSeconds_(seconds(duration)), curve_(std::move(curve)) {
    HF_DCHECK(durationSeconds_ > 0);
  }
  double x(double time) const override {
    const double t = std::clamp(time / durationSeconds_, 0.0, 1.0);
    if (t == 0.0) return begin_;
    if (t == 1.0) return end_;
    return begin_ + (end_ - begin_) * curve_->transform(t);
  }
  double dx(double time) const override {
    const double epsilon = tolerance().time;
    return (x(time + epsilon) - x(time - epsilon)) / (2 * epsilon);
  }
  bool isDone(double time) const override { return time > durationSeconds_; }

 private:
  double begin_, end_, durationSeconds_;
  CurveRef curve_;
};

class RepeatingSimulation final : public Simulation {
 public:
  RepeatingSimulation(double initial, double min, double max, bool reverse, Duration period,
                      std::optional<int> count, std::function<void(AnimationDirection)> directionSetter)
      : min_(min), max_(max), reverse_(reverse), period_(seconds(period)), count_(count),
        directionSetter_(std::move(directionSetter)) {
    HF_DCHECK(period_ > 0);
    initialT_ = max == min ? 0.0 : (std::clamp(initial, min, max) - min) / (max - min) * period_;
    exitTime_ = count ? *count * period_ - initialT_ : std::numeric_limits<double>::infinity();
  }
  double x(double time) const override {
    if (time >= exitTime_) return reverse_ ? (*count_ % 2 == 0 ? min_ : max_) : max_;
    const double total = time + initialT_;
    const double cycle = std::floor(total / period_);
    const double phase = total / period_ - cycle;
    const bool backwards = reverse_ && int64_t(cycle) % 2 == 1;
    directionSetter_(backwards ? AnimationDirection::reverse : AnimationDirection::forward);
    return backwards ? max_ + (min_ - max_) * phase : min_ + (max_ - min_) * phase;
  }
  double dx(double) const override { return (max_ - min_) / period_; }
  bool isDone(double time) const override { return time >= exitTime_; }

 private:
  double min_, max_;
  bool reverse_;
  double period_;
  std::optional<int> count_;
  std::function<void(AnimationDirection)> directionSetter_;
  double initialT_ = 0;
  double exitTime_;
};

}  // namespace

const char* toString(AnimationStatus status) {
  switch (status) {
    case AnimationStatus::dismissed: return "dismissed";
    case AnimationStatus::forward: return "forward";
    case AnimationStatus::reverse: return "reverse";
    case AnimationStatus::completed: return "completed";
  }
  return "?";
}

struct AnimationListeners::StatusList {
  struct Entry {
    int id;
    AnimationStatusListener fn;
  };
  std::vector<Entry> entries;
  int nextId = 0;
};

AnimationListeners::AnimationListeners() : statuses_(std::make_shared<StatusList>()) {}
AnimationListeners::~AnimationListeners() = default;

Subscription AnimationListeners::addListener(std::function<void()> listener) {
  return values_.addListener(std::move(listener));
}

Subscription AnimationListeners::addStatusListener(AnimationStatusListener listener) {
  const int id = ++statuses_->nextId;
  statuses_->entries.push_back({id, std::move(listener)});
  std::weak_ptr<StatusList> weak = statuses_;
  return Subscription([weak, id] {
    if (auto list = weak.lock()) {
      std::erase_if(list->entries, [id](const StatusList::Entry& e) { return e.id == id; });
    }
  });
}

void AnimationListeners::notifyListeners() { values_.notifyListeners(); }

void AnimationListeners::notifyStatusListeners(AnimationStatus status) {
  // A copy: listeners may add or remove listeners. The list itself may die with its owner.
  auto keep = statuses_;
  const auto entries = keep->entries;
  for (const auto& entry : entries) {
    const bool stillThere = std::any_of(keep->entries.begin(), keep->entries.end(),
                                        [&](const StatusList::Entry& e) { return e.id == entry.id; });
    if (!stillThere) continue;
    try {
      entry.fn(status);
    } catch (...) {
      reportListenerError(std::current_exception());
    }
  }
}

bool AnimationListeners::hasListeners() const { return values_.hasListeners() || !statuses_->entries.empty(); }

AnimationController::AnimationController(Props props)
    : lowerBound_(props.lowerBound),
      upperBound_(props.upperBound),
      duration_(props.duration),
      reverseDuration_(props.reverseDuration) {
  HF_DCHECK(props.vsync != nullptr);
  HF_DCHECK(upperBound_ >= lowerBound_);
  ticker_ = props.vsync->createTicker([this](Duration elapsed) { onTick(elapsed); });
  internalSetValue(props.value.value_or(lowerBound_));
  lastReportedStatus_ = status_;
}

AnimationController::~AnimationController() { dispose(); }

Subscription AnimationController::addListener(std::function<void()> listener) {
  return listeners_.addListener(std::move(listener));
}

Subscription AnimationController::addStatusListener(AnimationStatusListener listener) {
  return listeners_.addStatusListener(std::move(listener));
}

void AnimationController::internalSetValue(double value) {
  value_ = std::clamp(value, lowerBound_, upperBound_);
  if (value_ == lowerBound_) {
    status_ = AnimationStatus::dismissed;
  } else if (value_ == upperBound_) {
    status_ = AnimationStatus::completed;
  } else {
    status_ = direction_ == AnimationDirection::forward ? AnimationStatus::forward : AnimationStatus::reverse;
  }
}

void AnimationController::setValue(double value) {
  stop();
  internalSetValue(value);
  listeners_.notifyListeners();
  checkStatusChanged();
}

double AnimationController::velocity() const {
  if (!isAnimating() || !simulation_) return 0.0;
  return simulation_->dx(seconds(lastElapsed_));
}

bool AnimationController::isAnimating() const { return ticker_ && ticker_->isActive(); }

void AnimationController::resync(TickerProvider& vsync) {
  auto old = std::move(ticker_);
  ticker_ = vsync.createTicker([this](Duration elapsed) { onTick(elapsed); });
  ticker_->absorbTicker(*old);
  old->dispose();
}

TickerFuture AnimationController::forward(std::optional<double> from) {
  direction_ = AnimationDirection::forward;
  if (from) setValue(*from);
  return animateToInternal(upperBound_, std::nullopt, Curves::linear);
}

TickerFuture AnimationController::reverse(std::optional<double> from) {
  direction_ = AnimationDirection::reverse;
  if (from) setValue(*from);
  return animateToInternal(lowerBound_, std::nullopt, Curves::linear);
}

TickerFuture AnimationController::animateTo(double target, std::optional<Duration> duration, CurveRef curve) {
  direction_ = AnimationDirection::forward;
  return animateToInternal(target, duration, curve ? std::move(curve) : Curves::linear);
}

TickerFuture AnimationController::animateBack(double target, std::optional<Duration> duration, CurveRef curve) {
  direction_ = AnimationDirection::reverse;
  return animateToInternal(target, duration, curve ? std::move(curve) : Curves::linear);
}

TickerFuture AnimationController::animateToInternal(double target, std::optional<Duration> duration,
                                                    CurveRef curve) {
  Duration simulationDuration{0};
  if (duration) {
    simulationDuration = *duration;
  } else {
    const double range = upperBound_ - lowerBound_;
    const double remaining = std::isfinite(range) && range > 0 ? std::fabs(target - value_) / range : 1.0;
    const auto directionDuration =
        direction_ == AnimationDirection::reverse && reverseDuration_ ? reverseDuration_ : duration_;
    // A controller without a duration animating somewhere is a broken contract.
    HF_DCHECK(directionDuration.has_value() || target == value_);
    simulationDuration = Duration(int64_t(double(directionDuration.value_or(Duration(0)).count()) * remaining));
  }
  if (target == value_) simulationDuration = Duration(0);
  stop();
  if (simulationDuration <= Duration(0)) {
    if (value_ != target) {
      value_ = std::clamp(target, lowerBound_, upperBound_);
      listeners_.notifyListeners();
    }
    status_ = direction_ == AnimationDirection::forward ? AnimationStatus::completed : AnimationStatus::dismissed;
    checkStatusChanged();
    return TickerFuture::complete();
  }
  return startSimulation(
      std::make_shared<InterpolationSimulation>(value_, target, simulationDuration, std::move(curve)));
}

TickerFuture AnimationController::repeat(RepeatOptions options) {
  const double min = options.min.value_or(lowerBound_);
  const double max = options.max.value_or(upperBound_);
  const auto period = options.period ? options.period : duration_;
  HF_DCHECK(period.has_value());
  HF_DCHECK(max >= min && min >= lowerBound_ && max <= upperBound_);
  stop();
  direction_ = AnimationDirection::forward;
  return startSimulation(std::make_shared<RepeatingSimulation>(
      value_, min, max, options.reverse, *period, options.count,
      [this](AnimationDirection d) { direction_ = d; }));
}

TickerFuture AnimationController::fling(double velocity, const SpringDescription* spring) {
  const SpringDescription description = spring ? *spring : SpringDescription::withDampingRatio(1, 500, 1);
  direction_ = velocity < 0 ? AnimationDirection::reverse : AnimationDirection::forward;
  const double tolerance = 0.01;
  const double target = velocity < 0 ? lowerBound_ - tolerance : upperBound_ + tolerance;
  stop();
  return startSimulation(std::make_shared<SpringSimulation>(
      description, value_, target, velocity,
      Tolerance{.distance = tolerance, .time = 1e-3, .velocity = std::numeric_limits<double>::infinity()}));
}

TickerFuture AnimationController::animateWith(std::shared_ptr<const Simulation> simulation) {
  stop();
  direction_ = AnimationDirection::forward;
  return startSimulation(std::move(simulation));
}

TickerFuture AnimationController::startSimulation(std::shared_ptr<const Simulation> simulation) {
  simulation_ = std::move(simulation);
  lastElapsed_ = Duration(0);
  value_ = std::clamp(simulation_->x(0.0), lowerBound_, upperBound_);
  TickerFuture result = ticker_->start();
  status_ = direction_ == AnimationDirection::forward ? AnimationStatus::forward : AnimationStatus::reverse;
  checkStatusChanged();
  return result;
}

void AnimationController::onTick(Duration elapsed) {
  lastElapsed_ = elapsed;
  const double t = seconds(elapsed);
  auto simulation = simulation_;  // may be replaced by a listener
  value_ = std::clamp(simulation->x(t), lowerBound_, upperBound_);
  if (simulation->isDone(t)) {
    status_ = direction_ == AnimationDirection::forward ? AnimationStatus::completed : AnimationStatus::dismissed;
    simulation_.reset();
    ticker_->stop(false);
  } else {
    status_ = direction_ == AnimationDirection::forward ? AnimationStatus::forward : AnimationStatus::reverse;
  }
  listeners_.notifyListeners();
  checkStatusChanged();
}

void AnimationController::checkStatusChanged() {
  if (status_ == lastReportedStatus_) return;
  lastReportedStatus_ = status_;
  listeners_.notifyStatusListeners(status_);
}

void AnimationController::stop(bool canceled) {
  if (!ticker_) return;
  simulation_.reset();
  lastElapsed_ = Duration(0);
  ticker_->stop(canceled);
}

void AnimationController::dispose() noexcept {
  if (!ticker_) return;
  ticker_->dispose();
  ticker_.reset();
}

CurvedAnimation::CurvedAnimation(Animation<double>& parent, CurveRef curve, CurveRef reverseCurve)
    : parent_(parent), curve_(std::move(curve)), reverseCurve_(std::move(reverseCurve)) {
  // The curve in force is chosen when the parent starts a run, so a reversal mid-way does not
  // jump: a run started forward keeps the forward curve until it settles.
  auto update = [this](AnimationStatus status) {
    switch (status) {
      case AnimationStatus::dismissed:
      case AnimationStatus::completed: curveDirection_.reset(); break;
      case AnimationStatus::forward:
        if (!curveDirection_) curveDirection_ = AnimationDirection::forward;
        break;
      case AnimationStatus::reverse:
        if (!curveDirection_) curveDirection_ = AnimationDirection::reverse;
        break;
    }
  };
  update(parent_.status());
  statusSubscription_ = parent_.addStatusListener(update);
}

double CurvedAnimation::value() const {
  const bool useReverse = reverseCurve_ && (curveDirection_ ? *curveDirection_ == AnimationDirection::reverse
                                                            : parent_.status() == AnimationStatus::reverse);
  const double t = parent_.value();
  if (t <= 0.0 || t >= 1.0) return std::clamp(t, 0.0, 1.0);
  return (useReverse ? reverseCurve_ : curve_)->transform(t);
}

int IntTween::transform(double t) const { return int(std::lround(begin + (end - begin) * t)); }

}  // namespace ui
