#include "app/platform/desktop_drag_region.h"

#include <cstring>
#include <optional>

#include "app/platform/desktop_window.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/binding.h"
#include "toolkit/widgets/mouse_region.h"

namespace hf {
namespace {

// Whether a press at `position` (global) lands on something that handles it itself. Walks the
// hit path from the innermost target out to `region`.
bool pressesInteractiveElement(ui::Offset position, const ui::RenderObject* region) {
  ui::WidgetsBinding* binding = ui::WidgetsBinding::instanceOrNull();
  if (!binding) return false;
  const ui::BoxHitTestResult result = binding->hitTest(position);
  for (const ui::HitTestEntry& entry : result.path()) {
    const ui::RenderObject* target = entry.target;
    if (!target || target == region) return false;
    if (dynamic_cast<const RenderDesktopNoDrag*>(target)) return true;
    if (std::strcmp(target->typeName(), "RenderEditable") == 0) return true;
    if (const auto* mouse = dynamic_cast<const ui::RenderMouseRegion*>(target)) {
      const std::string cursor = mouse->mouseCursor().name();
      if (cursor != "defer" && cursor != "uncontrolled" && cursor != "default" && cursor != "none") return true;
    }
  }
  return false;
}

class DesktopDragRegionState final : public ui::StateOf<DesktopDragRegion> {
 public:
  ui::WidgetRef build(ui::BuildContext&) override {
    return ui::make<ui::Listener>({
        .onPointerDown = [this](const ui::PointerEvent& event) { onDown(event); },
        .onPointerMove = [this](const ui::PointerEvent& event) { onMove(event); },
        .onPointerUp = [this](const ui::PointerEvent& event) { onEnd(event); },
        .onPointerCancel = [this](const ui::PointerEvent& event) { onEnd(event); },
        .behavior = ui::HitTestBehavior::translucent,
        .child = widget().props().child,
    });
  }

 private:
  struct Press {
    ui::Offset position;
    ui::Duration timeStamp;
  };

  void onDown(const ui::PointerEvent& event) {
    activePointer_.reset();
    if (event.kind != ui::PointerDeviceKind::mouse || event.buttons != ui::kPrimaryButton) return;
    if (pressesInteractiveElement(event.position, context().findRenderObject())) {
      lastPress_.reset();
      return;
    }
    if (lastPress_ && event.timeStamp - lastPress_->timeStamp <= kDoubleClickInterval &&
        (event.position - lastPress_->position).distance() <= kDoubleClickDistance) {
      lastPress_.reset();
      DesktopWindow::toggleMaximize().ignore();
      return;
    }
    lastPress_ = Press{event.position, event.timeStamp};
    activePointer_ = event.pointer;
    pressPosition_ = event.position;
  }

  void onMove(const ui::PointerEvent& event) {
    if (activePointer_ != event.pointer) return;
    if ((event.position - pressPosition_).distance() < kDragMoveThreshold) return;
    activePointer_.reset();
    lastPress_.reset();
    DesktopWindow::startDragging().ignore();
  }

  void onEnd(const ui::PointerEvent& event) {
    if (activePointer_ == event.pointer) activePointer_.reset();
  }

  std::optional<int> activePointer_;
  ui::Offset pressPosition_;
  std::optional<Press> lastPress_;
};

}  // namespace

std::unique_ptr<ui::State> DesktopDragRegion::createState() const {
  return std::make_unique<DesktopDragRegionState>();
}

std::unique_ptr<ui::RenderObject> DesktopNoDragRegion::createRenderObject(ui::BuildContext&) const {
  return std::make_unique<RenderDesktopNoDrag>();
}

}  // namespace hf
