// MouseRegion: tells its callbacks when the mouse enters, moves over (hover) or leaves its
// child, and sets the mouse cursor while the mouse is over it. A region whose cursor defers
// (the default) lets the region behind choose. An opaque region (the default) hides the
// regions behind it from the mouse. Exit is not reported when the region leaves the tree.
#pragma once

#include <functional>

#include "toolkit/gestures/mouse_tracker.h"
#include "toolkit/rendering/proxy_box.h"
#include "toolkit/widgets/framework.h"

namespace ui {

class RenderMouseRegion final : public RenderProxyBoxWithHitTestBehavior, public MouseTrackerAnnotation {
 public:
  using Handler = std::function<void(const PointerEvent&)>;
  struct Handlers {
    Handler onEnter;
    Handler onHover;
    Handler onExit;
  };
  RenderMouseRegion(Handlers handlers, MouseCursor cursor, bool opaque);
  ~RenderMouseRegion() override;
  const char* typeName() const override { return "RenderMouseRegion"; }
  void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
  // Takes effect at the next mouse event.
  void setCursor(MouseCursor cursor) { cursor_ = std::move(cursor); }
  void setOpaque(bool opaque);

  void onMouseEnter(const PointerEvent& event) override;
  void onMouseHover(const PointerEvent& event) override;
  void onMouseExit(const PointerEvent& event) override;
  MouseCursor mouseCursor() const override { return cursor_; }

 private:
  Handlers handlers_;
  MouseCursor cursor_;
};

class MouseRegion final : public SingleChildRenderObjectWidget {
 public:
  struct Props {
    KeyRef key;
    RenderMouseRegion::Handler onEnter;
    RenderMouseRegion::Handler onHover;
    RenderMouseRegion::Handler onExit;
    MouseCursor cursor = MouseCursor::defer();
    bool opaque = true;
    WidgetRef child;
  };
  explicit MouseRegion(Props p) : SingleChildRenderObjectWidget(p.key, p.child), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<RenderObject> createRenderObject(BuildContext& context) const override;
  void updateRenderObject(BuildContext& context, RenderObject& renderObject) const override;

 private:
  Props props_;
};

}  // namespace ui
