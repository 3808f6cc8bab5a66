// The process-wide gesture state: the pointer router, the gesture arena, the pointer-signal
// resolver and the mouse tracker. The widgets binding dispatches each pointer event to its
// hit-test path and then hands it here: recognizers tracking the pointer see it, the arena
// closes after a down and is swept after an up, a pointer signal goes to its one receiver, and
// mouse regions learn enter/exit. Loop thread only.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "toolkit/gestures/arena.h"
#include "toolkit/gestures/mouse_tracker.h"
#include "toolkit/gestures/pointer_router.h"
#include "toolkit/rendering/hit_test.h"

namespace ui {

class GestureBinding {
 public:
  static GestureBinding& instance();

  PointerRouter& pointerRouter() { return router_; }
  GestureArenaManager& gestureArena() { return arena_; }
  PointerSignalResolver& pointerSignalResolver() { return signals_; }
  MouseTracker& mouseTracker() { return mouse_; }

  // Completes the dispatch of `event` (already delivered along `path`); `setCursor` receives
  // cursor changes.
  void handleDispatchedEvent(const PointerEvent& event, const HitTestResult& path,
                             const MouseTracker::CursorHandler& setCursor = {});

  // Whether the trackpad pan/zoom gesture `pointer` found no recognizer at all when it started
  // (until its end). The widgets binding then hands its pans to pointer-signal listeners as
  // scrolling, so two-finger scrolling reaches them either way, never both.
  bool isUnclaimedPanZoom(int pointer) const { return unclaimedPanZooms_.count(pointer) != 0; }

 private:
  GestureBinding() = default;
  PointerRouter router_;
  GestureArenaManager arena_;
  PointerSignalResolver signals_;
  MouseTracker mouse_;
  std::set<int> unclaimedPanZooms_;
};

}  // namespace ui
