#include "toolkit/gestures/recognizer.h"

#include "toolkit/gestures/gesture_binding.h"

namespace ui {

GestureRecognizer::~GestureRecognizer() {
  // Derived parts are gone by now; only make sure no arena or route still names this object.
  GestureBinding::instance().gestureArena().forget(*this);
  GestureBinding::instance().pointerRouter().removeAllRoutes(this);
}

void GestureRecognizer::addPointer(const PointerEvent& down, const Matrix4& transform) {
  if (disposed_) return;
  if (isPointerAllowed(down)) addAllowedPointer(down, transform);
}

bool GestureRecognizer::isPointerAllowed(const PointerEvent& down) const {
  return supportedDevices.empty() || supportedDevices.count(down.kind) != 0;
}

void GestureRecognizer::addPointerPanZoom(const PointerEvent& start, const Matrix4& transform) {
  if (disposed_) return;
  if (isPointerPanZoomAllowed(start)) addAllowedPointerPanZoom(start, transform);
}

bool GestureRecognizer::isPointerPanZoomAllowed(const PointerEvent&) const {
  return supportedDevices.empty() || supportedDevices.count(PointerDeviceKind::trackpad) != 0;
}

void GestureRecognizer::dispose() noexcept {
  disposed_ = true;
  GestureBinding::instance().gestureArena().forget(*this);
  GestureBinding::instance().pointerRouter().removeAllRoutes(this);
}

void OneSequenceGestureRecognizer::dispose() noexcept {
  resolve(GestureDisposition::rejected);
  for (int pointer : std::set<int>(tracked_)) GestureBinding::instance().pointerRouter().removeRoute(pointer, this);
  tracked_.clear();
  entries_.clear();
  GestureRecognizer::dispose();
}

void OneSequenceGestureRecognizer::startTrackingPointer(int pointer, const Matrix4& transform) {
  GestureBinding& binding = GestureBinding::instance();
  binding.pointerRouter().addRoute(pointer, this, [this](const PointerEvent& e) { route(e); });
  tracked_.insert(pointer);
  transforms_[pointer] = transform;
  entries_[pointer] = binding.gestureArena().add(pointer, *this);
}

void OneSequenceGestureRecognizer::stopTrackingPointer(int pointer) {
  if (!tracked_.count(pointer)) return;
  GestureBinding::instance().pointerRouter().removeRoute(pointer, this);
  tracked_.erase(pointer);
  transforms_.erase(pointer);
  if (tracked_.empty()) didStopTrackingLastPointer(pointer);
}

void OneSequenceGestureRecognizer::stopTrackingIfPointerNoLongerDown(const PointerEvent& event) {
  if (event.type == PointerEvent::Type::up || event.type == PointerEvent::Type::cancel ||
      event.type == PointerEvent::Type::panZoomEnd) {
    stopTrackingPointer(event.pointer);
  }
}

void OneSequenceGestureRecognizer::resolve(GestureDisposition disposition) {
  std::map<int, GestureArenaEntry> entries = std::move(entries_);
  entries_.clear();
  for (const auto& [pointer, entry] : entries) entry.resolve(disposition);
}

void OneSequenceGestureRecognizer::resolvePointer(int pointer, GestureDisposition disposition) {
  auto it = entries_.find(pointer);
  if (it == entries_.end()) return;
  GestureArenaEntry entry = it->second;
  entries_.erase(it);
  entry.resolve(disposition);
}

PointerPosition OneSequenceGestureRecognizer::positionOf(const PointerEvent& event) const {
  auto it = transforms_.find(event.pointer);
  return {event.position, it == transforms_.end() ? event.position : it->second.transformPoint(event.position)};
}

void OneSequenceGestureRecognizer::route(const PointerEvent& event) {
  if (disposed()) return;
  handleEvent(event);
}

void PrimaryPointerGestureRecognizer::addAllowedPointer(const PointerEvent& down, const Matrix4& transform) {
  startTrackingPointer(down.pointer, transform);
  if (state_ != GestureRecognizerState::ready) return;
  state_ = GestureRecognizerState::possible;
  primaryPointer_ = down.pointer;
  initialPosition_ = positionOf(down);
  accepted_ = false;
  if (deadline) {
    timer_ = Timer::run(*deadline, [this] { didExceedDeadline(); });
  }
}

void PrimaryPointerGestureRecognizer::handleEvent(const PointerEvent& event) {
  if (state_ == GestureRecognizerState::possible && event.pointer == primaryPointer_) {
    const double moved = (event.position - initialPosition_.global).distance();
    const bool prePast = !accepted_ && preAcceptSlopTolerance && moved > *preAcceptSlopTolerance;
    const bool postPast = accepted_ && postAcceptSlopTolerance && moved > *postAcceptSlopTolerance;
    if (event.type == PointerEvent::Type::move && (prePast || postPast)) {
      resolve(GestureDisposition::rejected);
      stopTrackingPointer(primaryPointer_);
    } else {
      handlePrimaryPointer(event);
    }
  }
  stopTrackingIfPointerNoLongerDown(event);
}

void PrimaryPointerGestureRecognizer::acceptGesture(int pointer) {
  if (pointer == primaryPointer_) accepted_ = true;
}

void PrimaryPointerGestureRecognizer::rejectGesture(int pointer) {
  if (pointer == primaryPointer_ && state_ == GestureRecognizerState::possible) {
    timer_.cancel();
    state_ = GestureRecognizerState::defunct;
  }
}

void PrimaryPointerGestureRecognizer::didStopTrackingLastPointer(int) {
  timer_.cancel();
  state_ = GestureRecognizerState::ready;
}

void PrimaryPointerGestureRecognizer::dispose() noexcept {
  timer_.cancel();
  OneSequenceGestureRecognizer::dispose();
}

}  // namespace ui
