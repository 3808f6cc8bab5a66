#include "toolkit/gestures/gesture_binding.h"

namespace ui {

GestureBinding& GestureBinding::instance() {
  static GestureBinding* binding = new GestureBinding();  // lives for the process
  return *binding;
}

void GestureBinding::handleDispatchedEvent(const PointerEvent& event, const HitTestResult& path,
                                           const MouseTracker::CursorHandler& setCursor) {
  router_.route(event);
  if (event.type == PointerEvent::Type::panZoomStart && !arena_.hasArena(event.pointer)) {
    unclaimedPanZooms_.insert(event.pointer);
  } else if (event.type == PointerEvent::Type::panZoomEnd) {
    unclaimedPanZooms_.erase(event.pointer);
  }
  switch (event.type) {
    case PointerEvent::Type::down:
    case PointerEvent::Type::panZoomStart: arena_.close(event.pointer); break;
    case PointerEvent::Type::up:
    case PointerEvent::Type::panZoomEnd: arena_.sweep(event.pointer); break;
    case PointerEvent::Type::scroll: signals_.resolve(event); break;
    default: break;
  }
  mouse_.updateWithEvent(event, path, setCursor);
}

}  // namespace ui
