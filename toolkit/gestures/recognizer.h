// Gesture recognizers: objects that watch the pointers given to them (addPointer at a down),
// compete for them in the gesture arena and call back when their gesture is recognized. A
// recognizer belongs to whoever created it (usually a RawGestureDetector's state) and must be
// disposed (or destroyed) before its callbacks' targets go away. Custom recognizers derive from
// OneSequenceGestureRecognizer (one pointer sequence at a time) or
// PrimaryPointerGestureRecognizer (a primary pointer with a deadline and slop). Loop thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "toolkit/async/timer.h"
#include "toolkit/gestures/arena.h"
#include "toolkit/painting/geometry.h"
#include "toolkit/rendering/hit_test.h"

namespace ui {

// Where a pointer is, in the view and in the coordinates of the detector that received it.
struct PointerPosition {
  Offset global;
  Offset local;
};

class GestureRecognizer : public GestureArenaMember {
 public:
  GestureRecognizer() = default;
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;
  ~GestureRecognizer() override;

  // Offers the pointer of `down` (seen by a target whose view-to-local transform is
  // `transform`). Pointers this recognizer does not want are ignored.
  void addPointer(const PointerEvent& down, const Matrix4& transform = Matrix4::identity());
  // Whether this recognizer wants `down` (by its buttons and device); by default only devices
  // in supportedDevices (all when empty).
  virtual bool isPointerAllowed(const PointerEvent& down) const;
  std::set<PointerDeviceKind> supportedDevices;

  // Offers the trackpad pan/zoom gesture that `start` (a panZoomStart) begins. Only recognizers
  // that follow such gestures (drags, scale) take it; the others ignore it and stay out of its
  // arena.
  void addPointerPanZoom(const PointerEvent& start, const Matrix4& transform = Matrix4::identity());
  // Whether this recognizer wants the pan/zoom gesture: by default when supportedDevices allows
  // a trackpad.
  virtual bool isPointerPanZoomAllowed(const PointerEvent& start) const;

  // Leaves every arena and stops tracking; the recognizer calls nothing afterwards. Idempotent.
  virtual void dispose() noexcept;
  bool disposed() const { return disposed_; }

 protected:
  virtual void addAllowedPointer(const PointerEvent& down, const Matrix4& transform) = 0;
  // Takes an allowed pan/zoom gesture; by default declines it.
  virtual void addAllowedPointerPanZoom(const PointerEvent& start, const Matrix4& transform) {
    (void)start;
    (void)transform;
  }

 private:
  bool disposed_ = false;
};

// Tracks the pointers of one gesture; each tracked pointer has an arena entry and a route.
// The sequence ends (didStopTrackingLastPointer) when the last tracked pointer is released (a
// pan/zoom gesture ends with its panZoomEnd).
class OneSequenceGestureRecognizer : public GestureRecognizer {
 public:
  void acceptGesture(int pointer) override { (void)pointer; }
  void rejectGesture(int pointer) override { (void)pointer; }
  void dispose() noexcept override;

 protected:
  // Every event of a tracked pointer (the down included).
  virtual void handleEvent(const PointerEvent& event) = 0;
  virtual void didStopTrackingLastPointer(int pointer) = 0;

  void startTrackingPointer(int pointer, const Matrix4& transform);
  void stopTrackingPointer(int pointer);
  // Stops tracking a pointer whose up, cancel or panZoomEnd this is.
  void stopTrackingIfPointerNoLongerDown(const PointerEvent& event);
  // Resolves every tracked pointer's arena entry. Overrides also end a gesture that had
  // already won (the arena is gone then) and call the base.
  virtual void resolve(GestureDisposition disposition);
  void resolvePointer(int pointer, GestureDisposition disposition);
  // `event`'s position in the coordinates of the target that offered its pointer.
  PointerPosition positionOf(const PointerEvent& event) const;
  const std::set<int>& trackedPointers() const { return tracked_; }

 private:
  void route(const PointerEvent& event);
  std::map<int, GestureArenaEntry> entries_;
  std::map<int, Matrix4> transforms_;
  std::set<int> tracked_;
};

enum class GestureRecognizerState { ready, possible, defunct };

// Follows one primary pointer: rejected when it moves beyond the pre-accept slop (before
// winning) or the post-accept slop (after); didExceedDeadline runs when it stays down for
// `deadline`.
class PrimaryPointerGestureRecognizer : public OneSequenceGestureRecognizer {
 public:
  std::optional<Duration> deadline;
  std::optional<double> preAcceptSlopTolerance;
  std::optional<double> postAcceptSlopTolerance;

  GestureRecognizerState state() const { return state_; }
  int primaryPointer() const { return primaryPointer_; }
  const PointerPosition& initialPosition() const { return initialPosition_; }
  void acceptGesture(int pointer) override;
  void rejectGesture(int pointer) override;
  void dispose() noexcept override;

 protected:
  void addAllowedPointer(const PointerEvent& down, const Matrix4& transform) override;
  void handleEvent(const PointerEvent& event) override;
  void didStopTrackingLastPointer(int pointer) override;
  // Events of the primary pointer that stayed within the slop.
  virtual void handlePrimaryPointer(const PointerEvent& event) = 0;
  virtual void didExceedDeadline() {}
  void stopDeadlineTimer() { timer_.cancel(); }
  bool primaryPointerAccepted() const { return accepted_; }

 private:
  GestureRecognizerState state_ = GestureRecognizerState::ready;
  int primaryPointer_ = 0;
  PointerPosition initialPosition_;
  bool accepted_ = false;
  Timer timer_;
};

}  // namespace ui
