#include "toolkit/widgets/mouse_region.h"

#include "toolkit/gestures/gesture_binding.h"

namespace ui {

RenderMouseRegion::RenderMouseRegion(Handlers handlers, MouseCursor cursor, bool opaque)
    : RenderProxyBoxWithHitTestBehavior(opaque ? HitTestBehavior::opaque : HitTestBehavior::translucent),
      handlers_(std::move(handlers)),
      cursor_(std::move(cursor)) {}

RenderMouseRegion::~RenderMouseRegion() { GestureBinding::instance().mouseTracker().forget(*this); }

void RenderMouseRegion::setOpaque(bool opaque) {
  setBehavior(opaque ? HitTestBehavior::opaque : HitTestBehavior::translucent);
}

void RenderMouseRegion::onMouseEnter(const PointerEvent& event) {
  if (handlers_.onEnter) handlers_.onEnter(event);
}

void RenderMouseRegion::onMouseHover(const PointerEvent& event) {
  if (handlers_.onHover) handlers_.onHover(event);
}

void RenderMouseRegion::onMouseExit(const PointerEvent& event) {
  if (handlers_.onExit) handlers_.onExit(event);
}

std::unique_ptr<RenderObject> MouseRegion::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderMouseRegion>(
      RenderMouseRegion::Handlers{props_.onEnter, props_.onHover, props_.onExit}, props_.cursor, props_.opaque);
}

void MouseRegion::updateRenderObject(BuildContext&, RenderObject& renderObject) const {
  auto& render = static_cast<RenderMouseRegion&>(renderObject);
  render.setHandlers({props_.onEnter, props_.onHover, props_.onExit});
  render.setCursor(props_.cursor);
  render.setOpaque(props_.opaque);
}

}  // namespace ui
