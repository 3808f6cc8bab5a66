#include "toolkit/gestures/gesture_binding.h"

namespace ui {

GestureBinding& GestureBinding::instance() {
  static GestureBinding* binding = new GestureBinding();  // lives for the process
  return *binding;
}

void GestureBinding::handleDispatchedEvent(const PointerEvent& event, const HitTestResult& path,
                                           const MouseTracker::CursorHandler& setCursor) {
  router_.route(event);
  switch (event.type) {
    case PointerEvent::Type::down: arena_.close(event.pointer); break;
    case PointerEvent::Type::up: arena_.sweep(event.pointer); break;
    case PointerEvent::Type::scroll: signals_.resolve(event); break;
    default: break;
  }
  mouse_.updateWithEvent(event, path, setCursor);
}

}  // namespace ui
