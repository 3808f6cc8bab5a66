// Title-area window dragging. DesktopDragRegion turns a primary mouse press-and-move of 2
// logical pixels on a free spot of its child into a platform window move
// (DesktopWindow::startDragging) and two such presses at most 300 ms and 100 logical pixels
// apart into maximise/restore (DesktopWindow::toggleMaximize). It watches pointer events
// translucently, so the child's own controls keep working; a press on an interactive element
// (a DesktopNoDragRegion, an editable text, a mouse region showing a special cursor) is left
// alone. Loop thread only.
#pragma once

#include "toolkit/foundation/duration.h"
#include "toolkit/rendering/proxy_box.h"
#include "toolkit/widgets/framework.h"

namespace hf {

inline constexpr double kDragMoveThreshold = 2;
inline constexpr double kDoubleClickDistance = 100;
inline constexpr ui::Duration kDoubleClickInterval = ui::Duration(300000);

class DesktopDragRegion final : public ui::StatefulWidget {
 public:
  struct Props {
    ui::KeyRef key;
    ui::WidgetRef child;
  };
  explicit DesktopDragRegion(Props props) : StatefulWidget(props.key), props_(std::move(props)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<ui::State> createState() const override;

 private:
  Props props_;
};

// The render-tree marker of DesktopNoDragRegion: lays out and hits like its child.
class RenderDesktopNoDrag final : public ui::RenderProxyBox {
 public:
  const char* typeName() const override { return "RenderDesktopNoDrag"; }
};

// Marks its child as interactive: a press on it never starts a window move or double click.
class DesktopNoDragRegion final : public ui::SingleChildRenderObjectWidget {
 public:
  struct Props {
    ui::KeyRef key;
    ui::WidgetRef child;
  };
  explicit DesktopNoDragRegion(Props props) : SingleChildRenderObjectWidget(props.key, props.child) {}
  std::unique_ptr<ui::RenderObject> createRenderObject(ui::BuildContext& context) const override;
};

}  // namespace hf
