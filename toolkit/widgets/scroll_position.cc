#include "toolkit/widgets/scroll_position.h"

#include <algorithm>
#include <cmath>

#include "toolkit/async/event_loop.h"
#include "toolkit/widgets/framework.h"
#include "toolkit/widgets/scroll_notification.h"

namespace ui {

ScrollPosition::ScrollPosition(std::shared_ptr<const ScrollPhysics> physics, TickerProvider& vsync,
                               AxisDirection axisDirection, double initialPixels)
    : physics_(physics ? std::move(physics) : std::make_shared<ClampingScrollPhysics>()),
      vsync_(vsync),
      axisDirection_(axisDirection),
      pixels_(initialPixels) {}

ScrollPosition::~ScrollPosition() {
  *alive_ = false;
  if (ticker_) ticker_->dispose();
  if (animation_) animation_->complete();
}

ScrollMetrics ScrollPosition::metrics() const { return {min_, max_, pixels_, viewport_, axisDirection_}; }

void ScrollPosition::setPhysics(std::shared_ptr<const ScrollPhysics> physics) {
  if (physics) physics_ = std::move(physics);
}

template <class N>
void ScrollPosition::dispatch(N notification) {
  if (!context_ || !context_->mounted()) return;
  notification.metrics = metrics();
  notification.context = context_;
  notification.dispatch(*context_);
}

void ScrollPosition::notifyStart(bool fromDrag) {
  ScrollStartNotification n;
  n.fromDrag = fromDrag;
  dispatch(n);
}

void ScrollPosition::notifyUpdate(double delta, bool fromDrag) {
  ScrollUpdateNotification n;
  n.scrollDelta = delta;
  n.fromDrag = fromDrag;
  dispatch(n);
}

void ScrollPosition::notifyOverscroll(double overscroll, double velocity) {
  OverscrollNotification n;
  n.overscroll = overscroll;
  n.velocity = velocity;
  dispatch(n);
}

void ScrollPosition::notifyEnd() { dispatch(ScrollEndNotification{}); }

double ScrollPosition::setPixels(double value) {
  if (value == pixels_) return 0;
  const double overscroll = physics_->applyBoundaryConditions(metrics(), value);
  const double actual = value - overscroll;
  const double old = pixels_;
  if (actual != old) {
    pixels_ = actual;
    notifyListeners();
    notifyUpdate(actual - old, activity_ == Activity::drag);
  }
  if (overscroll != 0) notifyOverscroll(overscroll, 0);
  return overscroll;
}

void ScrollPosition::beginActivity(Activity activity) {
  if (activity_ == Activity::idle) {
    notifyStart(activity == Activity::drag);
  } else if (ticker_) {
    ticker_->stop();
    tickerRunning_ = false;
  }
  if (animation_ && activity != Activity::animating) {
    animation_->complete();
    animation_.reset();
  }
  activity_ = activity;
}

void ScrollPosition::goIdle() {
  if (ticker_ && tickerRunning_) ticker_->stop();
  tickerRunning_ = false;
  if (animation_) {
    animation_->complete();
    animation_.reset();
  }
  if (activity_ == Activity::idle) return;
  activity_ = Activity::idle;
  notifyEnd();
}

void ScrollPosition::startTicker(std::function<bool(double seconds)> step) {
  step_ = std::move(step);
  if (!ticker_) {
    ticker_ = vsync_.createTicker([this](Duration elapsed) {
      const double seconds = std::chrono::duration<double>(elapsed).count();
      if (step_ && !step_(seconds)) goIdle();
    });
  }
  if (tickerRunning_) ticker_->stop();
  ticker_->start();
  tickerRunning_ = true;
}

void ScrollPosition::jumpTo(double value) {
  goIdle();
  if (value == pixels_) return;
  notifyStart(false);
  const double old = pixels_;
  pixels_ = value;
  notifyListeners();
  notifyUpdate(value - old, false);
  notifyEnd();
}

Future<void> ScrollPosition::animateTo(double value, Duration duration, CurveRef curve) {
  if (hasContentDimensions_) value = std::clamp(value, min_, max_);
  if (value == pixels_ || duration <= Duration(0)) {
    jumpTo(value);
    return Future<void>::value();
  }
  beginActivity(Activity::animating);
  Completer<void> completer;
  animation_ = completer;
  const double from = pixels_;
  const double seconds = std::chrono::duration<double>(duration).count();
  startTicker([this, from, value, seconds, curve](double t) {
    const double progress = std::min(t / seconds, 1.0);
    const double eased = curve ? curve->transform(progress) : progress;
    setPixels(from + (value - from) * eased);
    return progress < 1.0;
  });
  return completer.future();
}

bool ScrollPosition::canPointerScroll(double delta) const {
  if (delta == 0 || !physics_->shouldAcceptUserOffset(metrics())) return false;
  return std::clamp(pixels_ + delta, min_, max_) != pixels_;
}

void ScrollPosition::pointerScroll(double delta) {
  if (!canPointerScroll(delta)) return;
  delta = physics_->applyPhysicsToPointerScroll(metrics(), delta);
  const double target = std::clamp(pixels_ + delta, min_, max_);
  if (target == pixels_) return;
  goIdle();
  notifyStart(false);
  const double old = pixels_;
  pixels_ = target;
  notifyListeners();
  notifyUpdate(target - old, false);
  notifyEnd();
}

void ScrollPosition::hold() {
  if (activity_ == Activity::ballistic || activity_ == Activity::animating) goIdle();
}

void ScrollPosition::beginDrag() { beginActivity(Activity::drag); }

void ScrollPosition::dragUpdate(double delta) {
  if (activity_ != Activity::drag || !physics_->shouldAcceptUserOffset(metrics())) return;
  const double adjusted = physics_->applyPhysicsToUserOffset(metrics(), delta);
  setPixels(pixels_ + adjusted);
}

void ScrollPosition::endDrag(double velocity) {
  if (activity_ != Activity::drag) return;
  goBallistic(std::clamp(velocity, -physics_->maxFlingVelocity(), physics_->maxFlingVelocity()));
}

void ScrollPosition::cancelDrag() {
  if (activity_ == Activity::drag) goBallistic(0);
}

void ScrollPosition::goBallistic(double velocity) {
  std::shared_ptr<Simulation> simulation = physics_->createBallisticSimulation(metrics(), velocity);
  if (!simulation) {
    goIdle();
    return;
  }
  beginActivity(Activity::ballistic);
  startTicker([this, simulation](double t) {
    const double overscroll = setPixels(simulation->x(t));
    return overscroll == 0 && !simulation->isDone(t);
  });
}

Future<void> ScrollPosition::ensureVisible(const RenderObject& target, double alignment, Duration duration, CurveRef curve) {
  double to = pixels_;
  if (auto* viewport = dynamic_cast<RenderViewport*>(viewport_render_)) {
    to = viewport->getOffsetToReveal(target, alignment);
  } else if (auto* single = dynamic_cast<RenderSingleChildViewport*>(viewport_render_)) {
    to = single->getOffsetToReveal(target, alignment);
  }
  to = std::clamp(to, min_, max_);
  if (to == pixels_) return Future<void>::value();
  if (duration <= Duration(0)) {
    jumpTo(to);
    return Future<void>::value();
  }
  return animateTo(to, duration, std::move(curve));
}

bool ScrollPosition::applyViewportDimension(double viewportDimension) {
  if (viewportDimension != viewport_) viewport_ = viewportDimension;
  hasViewportDimension_ = true;
  return true;
}

bool ScrollPosition::applyContentDimensions(double minScrollExtent, double maxScrollExtent) {
  min_ = minScrollExtent;
  max_ = std::max(minScrollExtent, maxScrollExtent);
  hasContentDimensions_ = true;
  if (activity_ != Activity::idle || !metrics().outOfRange()) return true;
  if (!physics_->allowsOverscroll()) {
    // The content shrank under a resting position: it moves into the range at once.
    pixels_ = std::clamp(pixels_, min_, max_);
    if (auto* loop = EventLoop::currentOrNull()) {
      loop->scheduleMicrotask([alive = std::weak_ptr<bool>(alive_), this] {
        if (alive.lock()) notifyListeners();
      });
    }
    return false;
  }
  if (auto* loop = EventLoop::currentOrNull()) {
    loop->scheduleMicrotask([alive = std::weak_ptr<bool>(alive_), this] {
      if (alive.lock() && activity_ == Activity::idle && metrics().outOfRange()) goBallistic(0);
    });
  }
  return true;
}

void ScrollPosition::correctBy(double correction) { pixels_ += correction; }

}  // namespace ui
