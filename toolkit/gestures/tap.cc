#include "toolkit/gestures/tap.h"

#include "toolkit/async/event_loop.h"
#include "toolkit/gestures/constants.h"
#include "toolkit/gestures/gesture_binding.h"

namespace ui {
namespace {

TapDownDetails detailsOf(const PointerEvent& event, PointerPosition position, int buttons) {
  return {position.global, position.local, event.kind, buttons};
}

}  // namespace

// ---- BaseTapGestureRecognizer ----------------------------------------------------------------

BaseTapGestureRecognizer::BaseTapGestureRecognizer() {
  deadline = kPressTimeout;
  preAcceptSlopTolerance = kTouchSlop;
  postAcceptSlopTolerance = kTouchSlop;
}

void BaseTapGestureRecognizer::addAllowedPointer(const PointerEvent& down, const Matrix4& transform) {
  if (state() == GestureRecognizerState::ready) {
    // A previous sequence that never finished (rejected while down) is forgotten.
    if (down_ && up_) reset();
    down_ = down;
  }
  PrimaryPointerGestureRecognizer::addAllowedPointer(down, transform);
}

void BaseTapGestureRecognizer::handlePrimaryPointer(const PointerEvent& event) {
  switch (event.type) {
    case PointerEvent::Type::up:
      up_ = event;
      checkUp();
      break;
    case PointerEvent::Type::cancel:
      resolve(GestureDisposition::rejected);
      cancelAndReset();
      break;
    case PointerEvent::Type::move:
      if (down_ && event.buttons != down_->buttons) {
        resolve(GestureDisposition::rejected);
        stopTrackingPointer(primaryPointer());
      }
      break;
    default: break;
  }
}

void BaseTapGestureRecognizer::didExceedDeadline() { checkDown(); }

void BaseTapGestureRecognizer::resolve(GestureDisposition disposition) {
  PrimaryPointerGestureRecognizer::resolve(disposition);
  // A tap that had won (before its up) and is given up now, e.g. it moved too far.
  if (disposition == GestureDisposition::rejected && wonArena_) cancelAndReset();
}

void BaseTapGestureRecognizer::acceptGesture(int pointer) {
  PrimaryPointerGestureRecognizer::acceptGesture(pointer);
  if (pointer != primaryPointer() || !down_) return;
  checkDown();
  wonArena_ = true;
  checkUp();
}

void BaseTapGestureRecognizer::rejectGesture(int pointer) {
  PrimaryPointerGestureRecognizer::rejectGesture(pointer);
  if (pointer != primaryPointer()) return;
  cancelAndReset();
}

void BaseTapGestureRecognizer::checkDown() {
  if (sentTapDown_ || !down_) return;
  sentTapDown_ = true;
  handleTapDown(*down_);
}

void BaseTapGestureRecognizer::checkUp() {
  if (!wonArena_ || !up_ || !down_) return;
  const PointerEvent down = *down_;
  const PointerEvent up = *up_;
  reset();
  handleTapUp(down, up);
}

void BaseTapGestureRecognizer::cancelAndReset() {
  const bool sent = sentTapDown_;
  const std::optional<PointerEvent> down = down_;
  reset();
  if (sent && down) handleTapCancel(*down);
}

void BaseTapGestureRecognizer::reset() {
  sentTapDown_ = false;
  wonArena_ = false;
  up_.reset();
  down_.reset();
}

// ---- TapGestureRecognizer --------------------------------------------------------------------

bool TapGestureRecognizer::isPointerAllowed(const PointerEvent& down) const {
  bool wanted = false;
  switch (down.buttons) {
    case kPrimaryButton: wanted = onTapDown || onTapUp || onTap || onTapCancel; break;
    case kSecondaryButton:
      wanted = onSecondaryTapDown || onSecondaryTapUp || onSecondaryTap || onSecondaryTapCancel;
      break;
    case kMiddleButton: wanted = onTertiaryTapDown || onTertiaryTapUp || onTertiaryTap || onTertiaryTapCancel; break;
    default: break;
  }
  return wanted && BaseTapGestureRecognizer::isPointerAllowed(down);
}

void TapGestureRecognizer::handleTapDown(const PointerEvent& down) {
  const TapDownDetails details = detailsOf(down, positionOf(down), down.buttons);
  switch (down.buttons) {
    case kPrimaryButton: if (onTapDown) onTapDown(details); break;
    case kSecondaryButton: if (onSecondaryTapDown) onSecondaryTapDown(details); break;
    case kMiddleButton: if (onTertiaryTapDown) onTertiaryTapDown(details); break;
    default: break;
  }
}

void TapGestureRecognizer::handleTapUp(const PointerEvent& down, const PointerEvent& up) {
  const TapUpDetails details = detailsOf(up, positionOf(up), down.buttons);
  switch (down.buttons) {
    case kPrimaryButton:
      if (onTapUp) onTapUp(details);
      if (onTap) onTap();
      break;
    case kSecondaryButton:
      if (onSecondaryTapUp) onSecondaryTapUp(details);
      if (onSecondaryTap) onSecondaryTap();
      break;
    case kMiddleButton:
      if (onTertiaryTapUp) onTertiaryTapUp(details);
      if (onTertiaryTap) onTertiaryTap();
      break;
    default: break;
  }
}

void TapGestureRecognizer::handleTapCancel(const PointerEvent& down) {
  switch (down.buttons) {
    case kPrimaryButton: if (onTapCancel) onTapCancel(); break;
    case kSecondaryButton: if (onSecondaryTapCancel) onSecondaryTapCancel(); break;
    case kMiddleButton: if (onTertiaryTapCancel) onTertiaryTapCancel(); break;
    default: break;
  }
}

// ---- DoubleTapGestureRecognizer --------------------------------------------------------------

DoubleTapGestureRecognizer::~DoubleTapGestureRecognizer() { dispose(); }

bool DoubleTapGestureRecognizer::isPointerAllowed(const PointerEvent& down) const {
  if (!firstTap_) {
    if (down.buttons != kPrimaryButton || !(onDoubleTap || onDoubleTapDown || onDoubleTapCancel)) return false;
  } else if (down.buttons != firstTap_->buttons) {
    return false;
  }
  return GestureRecognizer::isPointerAllowed(down);
}

void DoubleTapGestureRecognizer::addAllowedPointer(const PointerEvent& down, const Matrix4& transform) {
  if (firstTap_) {
    if ((down.position - firstTap_->initialPosition).distance() > kDoubleTapSlop) return;  // another place
    if (down.timeStamp - firstTap_->downTime < kDoubleTapMinTime) {
      reset();
      trackTap(down, transform);
      return;
    }
    if (onDoubleTapDown) {
      const Offset local = transform.transformPoint(down.position);
      onDoubleTapDown({down.position, local, down.kind, down.buttons});
    }
  }
  trackTap(down, transform);
}

void DoubleTapGestureRecognizer::trackTap(const PointerEvent& down, const Matrix4& transform) {
  doubleTapTimer_.cancel();
  GestureBinding& binding = GestureBinding::instance();
  Tracker tracker{down.pointer, binding.gestureArena().add(down.pointer, *this), down.position, down.buttons,
                  down.timeStamp, transform};
  trackers_[down.pointer] = tracker;
  binding.pointerRouter().addRoute(down.pointer, this, [this](const PointerEvent& e) { handleEvent(e); });
}

void DoubleTapGestureRecognizer::handleEvent(const PointerEvent& event) {
  auto it = trackers_.find(event.pointer);
  if (it == trackers_.end()) return;
  Tracker tracker = it->second;
  switch (event.type) {
    case PointerEvent::Type::up:
      if (!firstTap_) {
        registerFirstTap(tracker);
      } else {
        registerSecondTap(tracker);
      }
      break;
    case PointerEvent::Type::move:
      if ((event.position - tracker.initialPosition).distance() > kTouchSlop) reject(tracker);
      break;
    case PointerEvent::Type::cancel: reject(tracker); break;
    default: break;
  }
}

void DoubleTapGestureRecognizer::rejectGesture(int pointer) {
  auto it = trackers_.find(pointer);
  if (it != trackers_.end()) {
    reject(it->second);
  } else if (firstTap_ && firstTap_->pointer == pointer) {
    reject(*firstTap_);
  }
}

void DoubleTapGestureRecognizer::reject(Tracker tracker) {
  trackers_.erase(tracker.pointer);
  tracker.entry.resolve(GestureDisposition::rejected);
  freeze(tracker);
  if (!firstTap_) return;
  if (firstTap_->pointer == tracker.pointer) {
    reset();
  } else {
    if (onDoubleTapCancel) onDoubleTapCancel();
    if (trackers_.empty()) reset();
  }
}

void DoubleTapGestureRecognizer::registerFirstTap(Tracker tracker) {
  doubleTapTimer_ = Timer::run(kDoubleTapTimeout, [this] { reset(); });
  GestureBinding::instance().gestureArena().hold(tracker.pointer);
  freeze(tracker);
  trackers_.erase(tracker.pointer);
  clearTrackers();
  firstTap_ = tracker;
}

void DoubleTapGestureRecognizer::registerSecondTap(Tracker tracker) {
  const Tracker first = *firstTap_;
  firstTap_.reset();
  doubleTapTimer_.cancel();
  first.entry.resolve(GestureDisposition::accepted);
  tracker.entry.resolve(GestureDisposition::accepted);
  GestureBinding::instance().gestureArena().release(first.pointer);
  freeze(tracker);
  trackers_.erase(tracker.pointer);
  clearTrackers();
  if (onDoubleTap) onDoubleTap();
}

void DoubleTapGestureRecognizer::reset() {
  doubleTapTimer_.cancel();
  if (firstTap_) {
    if (!trackers_.empty() && onDoubleTapCancel) onDoubleTapCancel();
    const Tracker first = *firstTap_;
    firstTap_.reset();
    reject(first);
    GestureBinding::instance().gestureArena().release(first.pointer);
  }
  clearTrackers();
}

void DoubleTapGestureRecognizer::clearTrackers() {
  while (!trackers_.empty()) reject(trackers_.begin()->second);
}

void DoubleTapGestureRecognizer::freeze(const Tracker& tracker) {
  GestureBinding::instance().pointerRouter().removeRoute(tracker.pointer, this);
}

void DoubleTapGestureRecognizer::dispose() noexcept {
  if (disposed()) return;
  reset();
  GestureRecognizer::dispose();
}

// ---- LongPressGestureRecognizer --------------------------------------------------------------

LongPressGestureRecognizer::LongPressGestureRecognizer(std::optional<Duration> duration) {
  deadline = duration.value_or(kLongPressTimeout);
  preAcceptSlopTolerance = kTouchSlop;
}

bool LongPressGestureRecognizer::isPointerAllowed(const PointerEvent& down) const {
  if (down.buttons != kPrimaryButton) return false;
  const bool wanted = onLongPressDown || onLongPressCancel || onLongPressStart || onLongPress ||
                      onLongPressMoveUpdate || onLongPressEnd || onLongPressUp;
  return wanted && PrimaryPointerGestureRecognizer::isPointerAllowed(down);
}

void LongPressGestureRecognizer::addAllowedPointer(const PointerEvent& down, const Matrix4& transform) {
  const bool starts = state() == GestureRecognizerState::ready;
  PrimaryPointerGestureRecognizer::addAllowedPointer(down, transform);
  if (!starts) return;
  velocity_.reset();
  velocity_.addPosition(down.timeStamp, down.position);
  sentDown_ = true;
  if (onLongPressDown) {
    const PointerPosition p = positionOf(down);
    onLongPressDown({p.global, p.local, down.kind, down.buttons});
  }
}

void LongPressGestureRecognizer::didExceedDeadline() {
  resolve(GestureDisposition::accepted);
  accepted_ = true;
  PrimaryPointerGestureRecognizer::acceptGesture(primaryPointer());
  const PointerPosition& p = initialPosition();
  if (onLongPressStart) onLongPressStart({p.global, p.local});
  if (onLongPress) onLongPress();
}

void LongPressGestureRecognizer::handlePrimaryPointer(const PointerEvent& event) {
  velocity_.addPosition(event.timeStamp, event.position);
  const PointerPosition p = positionOf(event);
  switch (event.type) {
    case PointerEvent::Type::up:
      if (accepted_) {
        const Velocity velocity = velocity_.getVelocity();
        reset();
        if (onLongPressEnd) onLongPressEnd({p.global, p.local, velocity});
        if (onLongPressUp) onLongPressUp();
      } else {
        resolve(GestureDisposition::rejected);  // reports the cancel
      }
      break;
    case PointerEvent::Type::cancel:
      resolve(GestureDisposition::rejected);  // reports the cancel before acceptance
      reset();
      break;
    case PointerEvent::Type::move:
      if (accepted_ && onLongPressMoveUpdate) {
        onLongPressMoveUpdate({p.global, p.local, p.global - initialPosition().global});
      }
      break;
    default: break;
  }
}

void LongPressGestureRecognizer::resolve(GestureDisposition disposition) {
  PrimaryPointerGestureRecognizer::resolve(disposition);
  // Given up after winning the arena by default (moved too far, released too early).
  if (disposition == GestureDisposition::rejected && sentDown_ && !accepted_) {
    reset();
    if (onLongPressCancel) onLongPressCancel();
  }
}

void LongPressGestureRecognizer::acceptGesture(int) {
  // Winning the arena early changes nothing: the press must still be held for the deadline.
}

void LongPressGestureRecognizer::rejectGesture(int pointer) {
  if (pointer == primaryPointer() && sentDown_ && !accepted_) {
    reset();
    if (onLongPressCancel) onLongPressCancel();
  }
  PrimaryPointerGestureRecognizer::rejectGesture(pointer);
}

void LongPressGestureRecognizer::reset() {
  accepted_ = false;
  sentDown_ = false;
}

}  // namespace ui
