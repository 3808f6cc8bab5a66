#include "toolkit/gestures/drag.h"

#include <cmath>

#include "toolkit/gestures/constants.h"

namespace ui {

// ---- DragGestureRecognizer -------------------------------------------------------------------

bool DragGestureRecognizer::isPointerAllowed(const PointerEvent& down) const {
  if ((down.buttons & allowedButtons) == 0 || (down.buttons & ~allowedButtons) != 0) return false;
  return OneSequenceGestureRecognizer::isPointerAllowed(down);
}

double DragGestureRecognizer::minFlingDistanceFor(PointerDeviceKind kind) const {
  return minFlingDistance >= 0 ? minFlingDistance : computeHitSlop(kind);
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
    if (onDown) onDown({initialPosition_.global, initialPosition_.local});
  } else if (state_ == State::accepted) {
    resolvePointer(down.pointer, GestureDisposition::accepted);
  }
}

void DragGestureRecognizer::handleEvent(const PointerEvent& event) {
  if (event.type == PointerEvent::Type::move) {
    auto last = downPositions_.find(event.pointer);
    const Offset delta = last == downPositions_.end() ? event.delta : event.position - last->second;
    downPositions_[event.pointer] = event.position;
    velocity_[event.pointer].addPosition(event.timeStamp, event.position);
    if (state_ == State::accepted) {
      const Offset projected = projectDelta(delta);
      const PointerPosition p = positionOf(event);
      if (onUpdate && projected != Offset{}) {
        onUpdate({event.timeStamp, projected, primaryValue(projected), p.global, p.local});
      }
    } else {
      pendingDragOffset_ = pendingDragOffset_ + delta;
      lastTimeStamp_ = event.timeStamp;
      if (hasSufficientGlobalDistanceToAccept(event.kind)) resolve(GestureDisposition::accepted);
    }
  }
  if (event.type == PointerEvent::Type::up || event.type == PointerEvent::Type::cancel) {
    if (event.type == PointerEvent::Type::cancel) velocity_[event.pointer].reset();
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
  if (dragStartBehavior == DragStartBehavior::start) {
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
  startTrackingPointer(down.pointer, transform);
  positions_[down.pointer] = down.position;
  order_.push_back(down.pointer);
  velocity_[down.pointer].addPosition(down.timeStamp, down.position);
  update();
  if (state_ == State::ready) {
    state_ = State::possible;
    transform_ = transform;
    reconfigure(down.pointer);
  } else {
    reconfigure(down.pointer);
    if (state_ == State::accepted || state_ == State::started) resolvePointer(down.pointer, GestureDisposition::accepted);
  }
}

void ScaleGestureRecognizer::handleEvent(const PointerEvent& event) {
  if (event.type == PointerEvent::Type::move && positions_.count(event.pointer)) {
    positions_[event.pointer] = event.position;
    velocity_[event.pointer].addPosition(event.timeStamp, event.position);
    update();
    advance(true, event.kind);
  } else if (event.type == PointerEvent::Type::up || event.type == PointerEvent::Type::cancel) {
    positions_.erase(event.pointer);
    std::erase(order_, event.pointer);
    update();
    if (!positions_.empty()) reconfigure(event.pointer);
  }
  stopTrackingIfPointerNoLongerDown(event);
}

void ScaleGestureRecognizer::update() {
  lastFocal_ = currentFocal_;
  Offset sum;
  for (const auto& [pointer, p] : positions_) sum = sum + p;
  const double n = std::max<std::size_t>(1, positions_.size());
  currentFocal_ = sum / n;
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
  return true;
}

double ScaleGestureRecognizer::scale() const { return initialSpan_ > 0 ? currentSpan_ / initialSpan_ : 1.0; }

double ScaleGestureRecognizer::rotation() const {
  if (order_.size() < 2) return 0;
  const Offset d = positions_.at(order_[1]) - positions_.at(order_[0]);
  return std::atan2(d.dy, d.dx) - initialAngle_;
}

void ScaleGestureRecognizer::advance(bool shouldStartIfAccepted, PointerDeviceKind kind) {
  if (state_ == State::possible) {
    const double spanDelta = std::abs(currentSpan_ - initialSpan_);
    const double focalDelta = (currentFocal_ - initialFocal_).distance();
    if (spanDelta > kScaleSlop || focalDelta > computePanSlop(kind)) resolve(GestureDisposition::accepted);
  } else if (state_ == State::accepted && shouldStartIfAccepted) {
    state_ = State::started;
    if (onStart) onStart({currentFocal_, transform_.transformPoint(currentFocal_), int(positions_.size())});
  }
  if (state_ == State::started && onUpdate) {
    ScaleUpdateDetails d;
    d.focalPoint = currentFocal_;
    d.localFocalPoint = transform_.transformPoint(currentFocal_);
    d.focalPointDelta = currentFocal_ - lastFocal_;
    d.scale = scale();
    d.horizontalScale = initialHSpan_ > 0 ? currentHSpan_ / initialHSpan_ : 1.0;
    d.verticalScale = initialVSpan_ > 0 ? currentVSpan_ / initialVSpan_ : 1.0;
    d.rotation = rotation();
    d.pointerCount = int(positions_.size());
    onUpdate(d);
  }
}

void ScaleGestureRecognizer::acceptGesture(int) {
  if (state_ != State::possible) return;
  state_ = State::started;
  if (dragStartBehavior == DragStartBehavior::start) reconfigure(0);
  if (onStart) onStart({currentFocal_, transform_.transformPoint(currentFocal_), int(positions_.size())});
}

void ScaleGestureRecognizer::rejectGesture(int pointer) {
  positions_.erase(pointer);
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
  order_.clear();
  if (state == State::possible) {
    resolve(GestureDisposition::rejected);
  } else if (state == State::started && onEnd) {
    if (velocity.pixelsPerSecond.distance() <= kMinFlingVelocity) velocity = {};
    onEnd({velocity.clampMagnitude(0, kMaxFlingVelocity), 0, 0});
  }
}

}  // namespace ui
