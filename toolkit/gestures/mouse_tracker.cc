#include "toolkit/gestures/mouse_tracker.h"

#include <algorithm>

#include "toolkit/rendering/object.h"

namespace ui {
namespace {

bool sameAnnotation(const auto& list, const MouseTrackerAnnotation* annotation) {
  return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.annotation == annotation; });
}

}  // namespace

void MouseTracker::updateWithEvent(const PointerEvent& event, const HitTestResult& path, const CursorHandler& setCursor) {
  if (event.kind != PointerDeviceKind::mouse) return;
  std::vector<Hit> next;
  if (event.type != PointerEvent::Type::exit) {
    for (const HitTestEntry& entry : path.path()) {
      if (entry.alive.expired()) continue;
      if (auto* annotation = dynamic_cast<MouseTrackerAnnotation*>(entry.target)) {
        next.push_back({annotation, entry.alive, entry.transform});
      }
    }
  }
  inside_ = event.type != PointerEvent::Type::exit;
  update(event, std::move(next), setCursor);
}

void MouseTracker::updateAllDevices(const std::function<HitTestResult(Offset)>& hitTest, const CursorHandler& setCursor) {
  if (!inside_) return;
  HitTestResult result = hitTest(lastEvent_.position);
  PointerEvent event = lastEvent_;
  event.type = PointerEvent::Type::hover;
  event.delta = {};
  updateWithEvent(event, result, setCursor);
}

void MouseTracker::update(const PointerEvent& event, std::vector<Hit> next, const CursorHandler& setCursor) {
  lastEvent_ = event;
  std::vector<Hit> previous = std::move(current_);
  current_ = next;
  for (const Hit& hit : previous) {
    if (hit.alive.expired() || sameAnnotation(next, hit.annotation)) continue;
    PointerEvent exit = event;
    exit.type = PointerEvent::Type::exit;
    exit.localPosition = hit.transform.transformPoint(event.position);
    hit.annotation->onMouseExit(exit);
  }
  for (auto it = next.rbegin(); it != next.rend(); ++it) {
    if (it->alive.expired() || sameAnnotation(previous, it->annotation)) continue;
    PointerEvent enter = event;
    enter.type = PointerEvent::Type::enter;
    enter.localPosition = it->transform.transformPoint(event.position);
    it->annotation->onMouseEnter(enter);
  }
  if (event.type == PointerEvent::Type::hover) {
    for (const Hit& hit : next) {
      if (hit.alive.expired()) continue;
      PointerEvent hover = event;
      hover.localPosition = hit.transform.transformPoint(event.position);
      hit.annotation->onMouseHover(hover);
    }
  }
  std::string cursor = MouseCursor::basic().name();
  for (const Hit& hit : next) {
    if (hit.alive.expired()) continue;
    MouseCursor c = hit.annotation->mouseCursor();
    if (!c.defers()) {
      cursor = c.name();
      break;
    }
  }
  if (cursor != cursor_) {
    cursor_ = cursor;
    if (setCursor) setCursor(cursor_);
  }
}

void MouseTracker::forget(const MouseTrackerAnnotation& annotation) {
  std::erase_if(current_, [&](const Hit& h) { return h.annotation == &annotation; });
}

bool MouseTracker::isAnnotationUnderMouse(const MouseTrackerAnnotation& annotation) const {
  return sameAnnotation(current_, &annotation);
}

}  // namespace ui
