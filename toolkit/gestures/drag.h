// Drags: vertical, horizontal and pan (both axes). A drag joins the arena at the down and
// claims it once the pointer moved beyond the slop along its axis (kTouchSlop for touch, one
// pixel for a mouse; a pan needs twice that). With DragStartBehavior::start (the default) the
// drag starts where the slop was passed; with ::down it starts at the down position and the
// first update carries the movement so far. onEnd carries the fling velocity (zero when the
// release was too slow or too short to fling). A trackpad pan/zoom gesture drags too: its pan
// moves the drag as a pointer would (always from where it started, as with ::down: a trackpad's
// first scroll step is not lost to the slop), and its end flings with the pan's velocity.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "toolkit/gestures/recognizer.h"
#include "toolkit/gestures/velocity_tracker.h"

namespace ui {

enum class DragStartBehavior { down, start };

struct DragDownDetails {
  Offset globalPosition;
  Offset localPosition;
};
struct DragStartDetails {
  Duration sourceTimeStamp{0};
  Offset globalPosition;
  Offset localPosition;
  PointerDeviceKind kind = PointerDeviceKind::touch;
};
struct DragUpdateDetails {
  Duration sourceTimeStamp{0};
  Offset delta;                       // along the axis (both for a pan)
  std::optional<double> primaryDelta; // vertical/horizontal drags only
  Offset globalPosition;
  Offset localPosition;
};
struct DragEndDetails {
  Velocity velocity;
  std::optional<double> primaryVelocity;
};

class DragGestureRecognizer : public OneSequenceGestureRecognizer {
 public:
  std::function<void(const DragDownDetails&)> onDown;
  std::function<void(const DragStartDetails&)> onStart;
  std::function<void(const DragUpdateDetails&)> onUpdate;
  std::function<void(const DragEndDetails&)> onEnd;
  std::function<void()> onCancel;
  DragStartBehavior dragStartBehavior = DragStartBehavior::start;
  double minFlingDistance = -1;   // < 0: the device's hit slop
  double minFlingVelocity = 50;
  double maxFlingVelocity = 8000;
  // Buttons the drag may start with (primary by default).
  int allowedButtons = kPrimaryButton;

  bool isPointerAllowed(const PointerEvent& down) const override;
  void acceptGesture(int pointer) override;
  void rejectGesture(int pointer) override;
  void dispose() noexcept override;

 protected:
  enum class State { ready, possible, accepted };
  void addAllowedPointer(const PointerEvent& down, const Matrix4& transform) override;
  // A trackpad pan drags like a pointer moved by the pan; its end may fling.
  void addAllowedPointerPanZoom(const PointerEvent& start, const Matrix4& transform) override;
  void handleEvent(const PointerEvent& event) override;
  void didStopTrackingLastPointer(int pointer) override;

  // The axis-specific parts.
  virtual bool hasSufficientGlobalDistanceToAccept(PointerDeviceKind kind) const = 0;
  virtual Offset projectDelta(Offset delta) const = 0;
  virtual std::optional<double> primaryValue(Offset value) const = 0;
  virtual bool isFlingGesture(const Velocity& velocity, PointerDeviceKind kind) const = 0;
  Offset pendingDragOffset() const { return pendingDragOffset_; }
  double minFlingDistanceFor(PointerDeviceKind kind) const;

 private:
  void checkStart(Duration timeStamp, int pointer);
  void checkEnd(int pointer);

  State state_ = State::ready;
  PointerPosition initialPosition_;
  Offset pendingDragOffset_;
  Duration lastTimeStamp_{0};
  PointerDeviceKind kind_ = PointerDeviceKind::touch;
  bool panZoom_ = false;  // the sequence is a trackpad gesture
  std::map<int, VelocityTracker> velocity_;
  std::map<int, Offset> downPositions_;
};

class VerticalDragGestureRecognizer final : public DragGestureRecognizer {
 protected:
  bool hasSufficientGlobalDistanceToAccept(PointerDeviceKind kind) const override;
  Offset projectDelta(Offset delta) const override { return {0, delta.dy}; }
  std::optional<double> primaryValue(Offset value) const override { return value.dy; }
  bool isFlingGesture(const Velocity& velocity, PointerDeviceKind kind) const override;
};

class HorizontalDragGestureRecognizer final : public DragGestureRecognizer {
 protected:
  bool hasSufficientGlobalDistanceToAccept(PointerDeviceKind kind) const override;
  Offset projectDelta(Offset delta) const override { return {delta.dx, 0}; }
  std::optional<double> primaryValue(Offset value) const override { return value.dx; }
  bool isFlingGesture(const Velocity& velocity, PointerDeviceKind kind) const override;
};

class PanGestureRecognizer final : public DragGestureRecognizer {
 protected:
  bool hasSufficientGlobalDistanceToAccept(PointerDeviceKind kind) const override;
  Offset projectDelta(Offset delta) const override { return delta; }
  std::optional<double> primaryValue(Offset) const override { return std::nullopt; }
  bool isFlingGesture(const Velocity& velocity, PointerDeviceKind kind) const override;
};

// ---- Scale -------------------------------------------------------------------------------------

struct ScaleStartDetails {
  Offset focalPoint;
  Offset localFocalPoint;
  int pointerCount = 0;
};
struct ScaleUpdateDetails {
  Offset focalPoint;
  Offset localFocalPoint;
  Offset focalPointDelta;
  double scale = 1;
  double horizontalScale = 1;
  double verticalScale = 1;
  double rotation = 0;  // radians, between the first two pointers
  int pointerCount = 0;
};
struct ScaleEndDetails {
  Velocity velocity;
  double scaleVelocity = 0;
  int pointerCount = 0;
};

// Pinch, stretch, rotate and move with one or more pointers (one pointer moves only), or with a
// trackpad pan/zoom gesture: its pan moves the focal point and its scale and rotation apply as
// a two-finger pinch's would (it counts as two pointers). Claims the arena when the focal point
// moved beyond the pan slop, the span changed beyond the scale slop or a trackpad scale changed
// by more than kPanZoomScaleSlop. onEnd carries the focal point's fling velocity.
class ScaleGestureRecognizer final : public OneSequenceGestureRecognizer {
 public:
  std::function<void(const ScaleStartDetails&)> onStart;
  std::function<void(const ScaleUpdateDetails&)> onUpdate;
  std::function<void(const ScaleEndDetails&)> onEnd;
  DragStartBehavior dragStartBehavior = DragStartBehavior::down;

  void acceptGesture(int pointer) override;
  void rejectGesture(int pointer) override;

 protected:
  void addAllowedPointer(const PointerEvent& down, const Matrix4& transform) override;
  void addAllowedPointerPanZoom(const PointerEvent& start, const Matrix4& transform) override;
  void handleEvent(const PointerEvent& event) override;
  void didStopTrackingLastPointer(int pointer) override;

 private:
  enum class State { ready, possible, accepted, started };
  // A trackpad gesture's progress, and its values when the configuration was last reset.
  struct PanZoom {
    Offset position;
    Offset pan;
    double scale = 1, rotation = 0;
    double initialScale = 1, initialRotation = 0;
  };
  void join(const PointerEvent& start, const Matrix4& transform);
  void update();
  bool reconfigure(int pointer);
  void advance(bool shouldStartIfAccepted, PointerDeviceKind kind);
  double scale() const;
  double panZoomScale() const;
  double rotation() const;
  int pointerCount() const;

  State state_ = State::ready;
  Matrix4 transform_;
  std::map<int, Offset> positions_;
  std::map<int, PanZoom> panZooms_;
  std::vector<int> order_;
  Offset initialFocal_, currentFocal_, lastFocal_;
  double initialSpan_ = 0, currentSpan_ = 0;
  double initialHSpan_ = 0, currentHSpan_ = 0, initialVSpan_ = 0, currentVSpan_ = 0;
  double initialAngle_ = 0;
  std::map<int, VelocityTracker> velocity_;
};

}  // namespace ui
