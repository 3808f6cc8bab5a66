// Timings and distances shared by the gesture recognizers and the scrolling physics.
#pragma once

#include "toolkit/foundation/duration.h"
#include "toolkit/rendering/hit_test.h"

namespace ui {

inline constexpr Duration kPressTimeout{100000};        // tap-down is reported after this
inline constexpr Duration kLongPressTimeout{500000};    // a press held this long is a long press
inline constexpr Duration kDoubleTapTimeout{300000};    // the second tap's latest start
inline constexpr Duration kDoubleTapMinTime{40000};     // a faster second tap is a bounce
inline constexpr double kTouchSlop = 18;                // movement before a touch is a drag
inline constexpr double kPanSlop = kTouchSlop * 2;
inline constexpr double kScaleSlop = kTouchSlop;
inline constexpr double kPanZoomScaleSlop = 0.05;       // a trackpad pinch of 5% is a scale
inline constexpr double kDoubleTapSlop = 100;           // the second tap lands this close
inline constexpr double kPrecisePointerHitSlop = 1;     // mouse and stylus are precise
inline constexpr double kPrecisePointerPanSlop = kPrecisePointerHitSlop * 2;
inline constexpr double kMinFlingDistance = kTouchSlop;
inline constexpr double kMinFlingVelocity = 50;         // logical pixels per second
inline constexpr double kMaxFlingVelocity = 8000;

// The slop for a pointer of `kind`: precise devices start drags sooner than fingers.
inline double computeHitSlop(PointerDeviceKind kind) {
  return kind == PointerDeviceKind::mouse ? kPrecisePointerHitSlop : kTouchSlop;
}
inline double computePanSlop(PointerDeviceKind kind) {
  return kind == PointerDeviceKind::mouse ? kPrecisePointerPanSlop : kPanSlop;
}
// A trackpad's two-finger pan is as precise as a mouse: the slops of a pan/zoom gesture are a
// mouse's.
inline constexpr PointerDeviceKind kPanZoomSlopKind = PointerDeviceKind::mouse;

}  // namespace ui
