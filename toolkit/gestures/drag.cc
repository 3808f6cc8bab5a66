#include "toolkit/gestures/drag.h"

#include <cmath>

#include "toolkit/gestures/constants.h"

namespace ui {
namespace {

// Where a pointer is: a trackpad pan/zoom gesture moves a virtual point, the resting pointer
// shifted by the fingers' pan.
Offset trackedPosition(const PointerEvent& event) {
  return event.isPanZoom() ? event.position + event.pan : event.position;
}

bool isMove(const PointerEvent& event) {
  return event.type == PointerEvent::Type::move || event.type == PointerEvent::Type::panZoomUpdate;
}

bool isEnd(const PointerEvent& event) {
  return event.type == PointerEvent::Type::up || event.type == PointerEvent::Type::cancel ||
         event.type == PointerEvent::Type::panZoomEnd;
}

}  // namespace

// ---- DragGestureRecognizer -------------------------------------------------------------------

bool DragGestureRecognizer::isPointerAllowed(const PointerEvent& down) const {
  if ((down.buttons & allowedButtons) == 0 || (down.buttons & ~allowedButtons) != 0) return false;
  return OneSequenceGestureRecognizer::isPointerAllowed(down);
}

double DragGestureRecognizer::minFlingDistanceFor(PointerDeviceKind kind) const {
  return minFlingDistance >= 0 ? minFlingDistance : computeHitSlop(kind);
}

void DragGestureRecognizer::addAllowedPointerPanZoom(const PointerEvent& start, const Matrix4& transform) {
  const bool first = state_ == State::ready;
  addAllowedPointer(start, transform);
  if (first) panZoom_ = true;
}

void DragGestureRecognizer::addAllowedPointer(const PointerEvent& down, const Matrix4& transform) {
  startTrackingPointer(down.pointer, transform);
  velocity_[down.pointer].reset();
  velocity_[down.pointer].addPosition(down.timeStamp, down.position);
  downPositions_[down.pointer] = down.position;
  if (state_ == State::ready) {
    state_ = State::possible;
    initialPosition_ = positionOf(down);
    pendingDragOffset_ = {};
    lastTimeStamp_ = down.timeStamp;
    kind_ = down.kind;
    panZoom_ = false;
    if (onDown) onDown({initialPosition_.global, initialPosition_.local});
  } else if (state_ == State::accepted) {
    resolvePointer(down.pointer, GestureDisposition::accepted);
  }
}

void DragGestureRecognizer::handleEvent(const PointerEvent& event) {
  if (isMove(event)) {
    PointerEvent at = event;
    at.position = trackedPosition(event);
    auto last = downPositions_.find(event.pointer);
    const Offset delta = last != downPositions_.end() ? at.position - last->second
                         : event.isPanZoom()          ? event.panDelta
                                                      : event.delta;
    downPositions_[event.pointer] = at.position;
    velocity_[event.pointer].addPosition(event.timeStamp, at.position);
    if (state_ == State::accepted) {
      const Offset projected = projectDelta(delta);
      const PointerPosition p = positionOf(at);
      if (onUpdate && projected != Offset{}) {
        onUpdate({event.timeStamp, projected, primaryValue(projected), p.global, p.local});
      }
    } else {
      pendingDragOffset_ = pendingDragOffset_ + delta;
      lastTimeStamp_ = event.timeStamp;
      if (hasSufficientGlobalDistanceToAccept(panZoom_ ? kPanZoomSlopKind : event.kind)) {
        resolve(GestureDisposition::accepted);
      }
    }
  }
  if (isEnd(event)) {
    if (event.type == PointerEvent::Type::cancel) velocity_[event.pointer].reset();
    VelocityTracker& tracker = velocity_[event.pointer];
    if (event.type == PointerEvent::Type::panZoomEnd && tracker.getVelocityAt(event.timeStamp) == Velocity{}) {
      tracker.reset();  // the fingers rested before they lifted: no fling
    }
    if (state_ == State::accepted && trackedPointers().size() == 1) checkEnd(event.pointer);
    stopTrackingPointer(event.pointer);
    downPositions_.erase(event.pointer);
  }
}

void DragGestureRecognizer::acceptGesture(int pointer) {
  if (state_ == State::accepted) return;
  state_ = State::accepted;
  checkStart(lastTimeStamp_, pointer);
}

void DragGestureRecognizer::rejectGesture(int pointer) { stopTrackingPointer(pointer); }

void DragGestureRecognizer::checkStart(Duration timeStamp, int pointer) {
  const Offset pending = pendingDragOffset_;
  pendingDragOffset_ = {};
  Offset startGlobal = initialPosition_.global;
  Offset updateDelta;
  if (dragStartBehavior == DragStartBehavior::start && !panZoom_) {
    startGlobal = startGlobal + pending;
  } else {
    updateDelta = projectDelta(pending);
  }
  PointerEvent probe;
  probe.pointer = pointer;
  probe.position = startGlobal;
  const PointerPosition start = positionOf(probe);
  if (onStart) onStart({timeStamp, start.global, start.local, kind_});
  if (updateDelta != Offset{} && onUpdate) {
    probe.position = startGlobal + updateDelta;
    const PointerPosition p = positionOf(probe);
    onUpdate({timeStamp, updateDelta, primaryValue(updateDelta), p.global, p.local});
  }
}

void DragGestureRecognizer::checkEnd(int pointer) {
  if (!onEnd) return;
  const Velocity velocity = velocity_[pointer].getVelocity();
  if (isFlingGesture(velocity, kind_)) {
    const Velocity clamped = Velocity{projectDelta(velocity.pixelsPerSecond)}.clampMagnitude(minFlingVelocity, maxFlingVelocity);
    onEnd({clamped, primaryValue(clamped.pixelsPerSecond)});
  } else {
    onEnd({Velocity{}, primaryValue(Offset{})});
  }
}

void DragGestureRecognizer::didStopTrackingLastPointer(int) {
  const State state = state_;
  state_ = State::ready;
  velocity_.clear();
  downPositions_.clear();
  if (state == State::possible) {
    resolve(GestureDisposition::rejected);
    if (onCancel) onCancel();
  }
}

void DragGestureRecognizer::dispose() noexcept {
  velocity_.clear();
  OneSequenceGestureRecognizer::dispose();
}

bool VerticalDragGestureRecognizer::hasSufficientGlobalDistanceToAccept(PointerDeviceKind kind) const {
  return std::abs(pendingDragOffset().dy) > computeHitSlop(kind);
}
bool VerticalDragGestureRecognizer::isFlingGesture(const Velocity& v, PointerDeviceKind) const {
  return std::abs(v.pixelsPerSecond.dy) > minFlingVelocity;
}
bool HorizontalDragGestureRecognizer::hasSufficientGlobalDistanceToAccept(PointerDeviceKind kind) const {
  return std::abs(pendingDragOffset().dx) > computeHitSlop(kind);
}
bool HorizontalDragGestureRecognizer::isFlingGesture(const Velocity& v, PointerDeviceKind) const {
  return std::abs(v.pixelsPerSecond.dx) > minFlingVelocity;
}
bool PanGestureRecognizer::hasSufficientGlobalDistanceToAccept(PointerDeviceKind kind) const {
  return pendingDragOffset().distance() > computePanSlop(kind);
}
bool PanGestureRecognizer::isFlingGesture(const Velocity& v, PointerDeviceKind) const {
  return v.pixelsPerSecond.distance() > minFlingVelocity;
}

// ---- ScaleGestureRecognizer ------------------------------------------------------------------

void ScaleGestureRecognizer::addAllowedPointer(const PointerEvent& down, const Matrix4& transform) {
  positions_[down.pointer] = down.position;
  order_.push_back(down.pointer);
  join(down, transform);
}

void ScaleGestureRecognizer::addAllowedPointerPanZoom(const PointerEvent& start, const Matrix4& transform) {
  panZooms_[start.pointer] = PanZoom{.position = start.position};
  join(start, transform);
}

void ScaleGestureRecognizer::join(const PointerEvent& start, const Matrix4& transform) {
  startTrackingPointer(start.pointer, transform);
  velocity_[start.pointer].addPosition(start.timeStamp, start.position);
  update();
  if (state_ == State::ready) {
    state_ = State::possible;
    transform_ = transform;
    reconfigure(start.pointer);
  } else {
    reconfigure(start.pointer);
    if (state_ == State::accepted || state_ == State::started) resolvePointer(start.pointer, GestureDisposition::accepted);
  }
}

void ScaleGestureRecognizer::handleEvent(const PointerEvent& event) {
  if (event.type == PointerEvent::Type::move && positions_.count(event.pointer)) {
    positions_[event.pointer] = event.position;
    velocity_[event.pointer].addPosition(event.timeStamp, event.position);
    update();
    advance(true, event.kind);
  } else if (event.type == PointerEvent::Type::panZoomUpdate && panZooms_.count(event.pointer)) {
    PanZoom& gesture = panZooms_[event.pointer];
    gesture.pan = event.pan;
    gesture.scale = event.scale > 0 ? event.scale : gesture.scale;  // a degenerate scale keeps the last one
    gesture.rotation = event.rotation;
    velocity_[event.pointer].addPosition(event.timeStamp, gesture.position + gesture.pan);
    update();
    advance(true, kPanZoomSlopKind);
  } else if (event.type == PointerEvent::Type::up || event.type == PointerEvent::Type::cancel ||
             event.type == PointerEvent::Type::panZoomEnd) {
    VelocityTracker& tracker = velocity_[event.pointer];
    if (event.type == PointerEvent::Type::panZoomEnd && tracker.getVelocityAt(event.timeStamp) == Velocity{}) {
      tracker.reset();  // the fingers rested before they lifted: no fling
    }
    positions_.erase(event.pointer);
    panZooms_.erase(event.pointer);
    std::erase(order_, event.pointer);
    update();
    if (!positions_.empty() || !panZooms_.empty()) reconfigure(event.pointer);
  }
  stopTrackingIfPointerNoLongerDown(event);
}

void ScaleGestureRecognizer::update() {
  lastFocal_ = currentFocal_;
  Offset sum;
  for (const auto& [pointer, p] : positions_) sum = sum + p;
  for (const auto& [pointer, gesture] : panZooms_) sum = sum + gesture.position + gesture.pan;
  currentFocal_ = sum / double(std::max<std::size_t>(1, positions_.size() + panZooms_.size()));
  // The span is the pointers' own; a trackpad gesture reports its scale directly.
  const double n = std::max<std::size_t>(1, positions_.size());
  double span = 0, hspan = 0, vspan = 0;
  for (const auto& [pointer, p] : positions_) {
    span += (currentFocal_ - p).distance();
    hspan += std::abs(currentFocal_.dx - p.dx);
    vspan += std::abs(currentFocal_.dy - p.dy);
  }
  currentSpan_ = span / n;
  currentHSpan_ = hspan / n;
  currentVSpan_ = vspan / n;
}

bool ScaleGestureRecognizer::reconfigure(int) {
  // A pointer joined or left: the current configuration becomes the baseline.
  initialFocal_ = currentFocal_;
  lastFocal_ = currentFocal_;
  initialSpan_ = currentSpan_;
  initialHSpan_ = currentHSpan_;
  initialVSpan_ = currentVSpan_;
  initialAngle_ = 0;
  if (order_.size() >= 2) {
    const Offset d = positions_[order_[1]] - positions_[order_[0]];
    initialAngle_ = std::atan2(d.dy, d.dx);
  }
  for (auto& [pointer, gesture] : panZooms_) {
    gesture.initialScale = gesture.scale;
    gesture.initialRotation = gesture.rotation;
  }
  return true;
}

double ScaleGestureRecognizer::panZoomScale() const {
  double product = 1;
  for (const auto& [pointer, gesture] : panZooms_) {
    if (gesture.initialScale > 0) product *= gesture.scale / gesture.initialScale;
  }
  return product;
}

double ScaleGestureRecognizer::scale() const {
  return (initialSpan_ > 0 ? currentSpan_ / initialSpan_ : 1.0) * panZoomScale();
}

double ScaleGestureRecognizer::rotation() const {
  double angle = 0;
  if (order_.size() >= 2) {
    const Offset d = positions_.at(order_[1]) - positions_.at(order_[0]);
    angle = std::atan2(d.dy, d.dx) - initialAngle_;
  }
  for (const auto& [pointer, gesture] : panZooms_) angle += gesture.rotation - gesture.initialRotation;
  return angle;
}

int ScaleGestureRecognizer::pointerCount() const { return int(positions_.size() + 2 * panZooms_.size()); }

void ScaleGestureRecognizer::advance(bool shouldStartIfAccepted, PointerDeviceKind kind) {
  if (state_ == State::possible) {
    const double spanDelta = std::abs(currentSpan_ - initialSpan_);
    const double focalDelta = (currentFocal_ - initialFocal_).distance();
    const double panZoomScaleDelta = std::abs(panZoomScale() - 1);
    if (spanDelta > kScaleSlop || focalDelta > computePanSlop(kind) || panZoomScaleDelta > kPanZoomScaleSlop) {
      resolve(GestureDisposition::accepted);
    }
  } else if (state_ == State::accepted && shouldStartIfAccepted) {
    state_ = State::started;
    if (onStart) onStart({currentFocal_, transform_.transformPoint(currentFocal_), pointerCount()});
  }
  if (state_ == State::started && onUpdate) {
    const double panZoom = panZoomScale();
    ScaleUpdateDetails d;
    d.focalPoint = currentFocal_;
    d.localFocalPoint = transform_.transformPoint(currentFocal_);
    d.focalPointDelta = currentFocal_ - lastFocal_;
    d.scale = scale();
    d.horizontalScale = (initialHSpan_ > 0 ? currentHSpan_ / initialHSpan_ : 1.0) * panZoom;
    d.verticalScale = (initialVSpan_ > 0 ? currentVSpan_ / initialVSpan_ : 1.0) * panZoom;
    d.rotation = rotation();
    d.pointerCount = pointerCount();
    onUpdate(d);
  }
}

void ScaleGestureRecognizer::acceptGesture(int) {
  if (state_ != State::possible) return;
  state_ = State::started;
  if (dragStartBehavior == DragStartBehavior::start) reconfigure(0);
  if (onStart) onStart({currentFocal_, transform_.transformPoint(currentFocal_), pointerCount()});
}

void ScaleGestureRecognizer::rejectGesture(int pointer) {
  positions_.erase(pointer);
  panZooms_.erase(pointer);
  std::erase(order_, pointer);
  stopTrackingPointer(pointer);
}

void ScaleGestureRecognizer::didStopTrackingLastPointer(int pointer) {
  const State state = state_;
  state_ = State::ready;
  Velocity velocity;
  if (auto it = velocity_.find(pointer); it != velocity_.end()) velocity = it->second.getVelocity();
  velocity_.clear();
  positions_.clear();
  panZooms_.clear();
  order_.clear();
  if (state == State::possible) {
    resolve(GestureDisposition::rejected);
  } else if (state == State::started && onEnd) {
    if (velocity.pixelsPerSecond.distance() <= kMinFlingVelocity) velocity = {};
    onEnd({velocity.clampMagnitude(0, kMaxFlingVelocity), 0, 0});
  }
}

}  // namespace ui
