// Taps (primary, secondary and middle buttons), double taps and long presses.
//
// A tap is a down and an up within kTouchSlop of each other with the same buttons. onTapDown is
// reported once the tap wins the arena or after kPressTimeout, whichever comes first; onTapUp
// and onTap when it has won and the pointer is up; onTapCancel when a reported down does not end
// in a tap. A double tap holds the first tap's arena (so a competing single tap waits) until a
// second tap lands within kDoubleTapSlop before kDoubleTapTimeout.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "toolkit/gestures/recognizer.h"
#include "toolkit/gestures/velocity_tracker.h"

namespace ui {

struct TapDownDetails {
  Offset globalPosition;
  Offset localPosition;
  PointerDeviceKind kind = PointerDeviceKind::touch;
  int buttons = kPrimaryButton;
};
using TapUpDetails = TapDownDetails;

class BaseTapGestureRecognizer : public PrimaryPointerGestureRecognizer {
 public:
  BaseTapGestureRecognizer();
  void acceptGesture(int pointer) override;
  void rejectGesture(int pointer) override;

 protected:
  void addAllowedPointer(const PointerEvent& down, const Matrix4& transform) override;
  void handlePrimaryPointer(const PointerEvent& event) override;
  void didExceedDeadline() override;
  void resolve(GestureDisposition disposition) override;
  virtual void handleTapDown(const PointerEvent& down) = 0;
  virtual void handleTapUp(const PointerEvent& down, const PointerEvent& up) = 0;
  virtual void handleTapCancel(const PointerEvent& down) = 0;

 private:
  void checkDown();
  void checkUp();
  void cancelAndReset();
  void reset();
  std::optional<PointerEvent> down_;
  std::optional<PointerEvent> up_;
  bool sentTapDown_ = false;
  bool wonArena_ = false;
};

class TapGestureRecognizer final : public BaseTapGestureRecognizer {
 public:
  std::function<void(const TapDownDetails&)> onTapDown;
  std::function<void(const TapUpDetails&)> onTapUp;
  std::function<void()> onTap;
  std::function<void()> onTapCancel;
  std::function<void(const TapDownDetails&)> onSecondaryTapDown;
  std::function<void(const TapUpDetails&)> onSecondaryTapUp;
  std::function<void()> onSecondaryTap;
  std::function<void()> onSecondaryTapCancel;
  std::function<void(const TapDownDetails&)> onTertiaryTapDown;
  std::function<void(const TapUpDetails&)> onTertiaryTapUp;
  std::function<void()> onTertiaryTap;
  std::function<void()> onTertiaryTapCancel;

  // Only downs of exactly one button this recognizer has callbacks for.
  bool isPointerAllowed(const PointerEvent& down) const override;

 protected:
  void handleTapDown(const PointerEvent& down) override;
  void handleTapUp(const PointerEvent& down, const PointerEvent& up) override;
  void handleTapCancel(const PointerEvent& down) override;
};

class DoubleTapGestureRecognizer final : public GestureRecognizer {
 public:
  std::function<void(const TapDownDetails&)> onDoubleTapDown;  // the second tap's down
  std::function<void()> onDoubleTap;
  std::function<void()> onDoubleTapCancel;

  ~DoubleTapGestureRecognizer() override;
  bool isPointerAllowed(const PointerEvent& down) const override;
  void acceptGesture(int pointer) override { (void)pointer; }
  void rejectGesture(int pointer) override;
  void dispose() noexcept override;

 protected:
  void addAllowedPointer(const PointerEvent& down, const Matrix4& transform) override;

 private:
  struct Tracker {
    int pointer = 0;
    GestureArenaEntry entry;
    Offset initialPosition;
    int buttons = 0;
    Duration downTime{0};
    Matrix4 transform;
  };
  void trackTap(const PointerEvent& down, const Matrix4& transform);
  void handleEvent(const PointerEvent& event);
  void reject(Tracker tracker);
  void registerFirstTap(Tracker tracker);
  void registerSecondTap(Tracker tracker);
  void reset();
  void clearTrackers();
  void freeze(const Tracker& tracker);

  std::map<int, Tracker> trackers_;
  std::optional<Tracker> firstTap_;
  Timer doubleTapTimer_;
};

struct LongPressStartDetails {
  Offset globalPosition;
  Offset localPosition;
};
struct LongPressMoveUpdateDetails {
  Offset globalPosition;
  Offset localPosition;
  Offset offsetFromOrigin;
};
struct LongPressEndDetails {
  Offset globalPosition;
  Offset localPosition;
  Velocity velocity;
};

// A primary-button press held for `deadline` (kLongPressTimeout) without moving more than
// kTouchSlop; after that the pointer may move freely until it is released.
class LongPressGestureRecognizer final : public PrimaryPointerGestureRecognizer {
 public:
  explicit LongPressGestureRecognizer(std::optional<Duration> duration = std::nullopt);
  std::function<void(const TapDownDetails&)> onLongPressDown;
  std::function<void()> onLongPressCancel;
  std::function<void(const LongPressStartDetails&)> onLongPressStart;
  std::function<void()> onLongPress;
  std::function<void(const LongPressMoveUpdateDetails&)> onLongPressMoveUpdate;
  std::function<void(const LongPressEndDetails&)> onLongPressEnd;
  std::function<void()> onLongPressUp;

  bool isPointerAllowed(const PointerEvent& down) const override;
  void acceptGesture(int pointer) override;
  void rejectGesture(int pointer) override;

 protected:
  void addAllowedPointer(const PointerEvent& down, const Matrix4& transform) override;
  void handlePrimaryPointer(const PointerEvent& event) override;
  void didExceedDeadline() override;
  void resolve(GestureDisposition disposition) override;

 private:
  void reset();
  bool accepted_ = false;
  bool sentDown_ = false;
  VelocityTracker velocity_;
};

}  // namespace ui
