// Scrollable: turns drags, wheel scrolls and keys into movements of a ScrollPosition that a
// viewport (built by viewportBuilder) shows. Drags by touch, stylus and trackpad scroll (a mouse
// drag does not, as on desktop platforms: it is for selecting and dragging items); a trackpad's
// two-finger pan that no inner recognizer claims drags it like a finger and flings at its end
// (with trackpad left out of dragDevices, the pan arrives as scroll signals instead); the wheel
// scrolls the innermost scrollable that can still move that way; Page Up/Down, Control+Home/End
// and arrow keys (when no focusable item lies that way) scroll the scrollable around the focus.
// Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "toolkit/gestures/drag.h"
#include "toolkit/widgets/framework.h"
#include "toolkit/widgets/scroll_controller.h"
#include "toolkit/widgets/scroll_position.h"
#include "toolkit/widgets/ticker_provider.h"

namespace ui {

class ScrollableState;

class Scrollable final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    AxisDirection axisDirection = AxisDirection::down;
    ScrollController* controller = nullptr;  // not owned
    std::shared_ptr<const ScrollPhysics> physics;  // default: clamping
    std::function<WidgetRef(BuildContext&, ViewportOffset&)> viewportBuilder;
    DragStartBehavior dragStartBehavior = DragStartBehavior::start;
    std::set<PointerDeviceKind> dragDevices = {PointerDeviceKind::touch, PointerDeviceKind::stylus,
                                               PointerDeviceKind::trackpad};
    // Saves and restores the offset through the nearest PageStorage when not empty.
    std::string pageStorageKey;
    double keyboardLineStep = 50;
  };
  explicit Scrollable(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

  // The nearest Scrollable above `context`, or null.
  static ScrollableState* maybeOf(BuildContext& context);
  // Scrolls every Scrollable around `context` so that its render object shows at `alignment`
  // (0: leading edge, 0.5: centre, 1: trailing edge).
  static Future<void> ensureVisible(BuildContext& context, double alignment = 0, Duration duration = Duration(0),
                                    CurveRef curve = nullptr);

 private:
  Props props_;
};

class ScrollableState final : public TickerProviderStateOf<Scrollable> {
 public:
  ScrollPosition& position() const { return *position_; }
  AxisDirection axisDirection() const { return widget().props().axisDirection; }
  // The render object of the viewport, after the first layout.
  RenderObject* viewportRenderObject();

  void initState() override;
  void didUpdateWidget(const Scrollable& oldWidget) override;
  void deactivate() override;
  void dispose() noexcept override;
  WidgetRef build(BuildContext& context) override;

 private:
  void handleDragUpdate(double primaryDelta);
  void handleDragEnd(double primaryVelocity);
  void handlePointerSignal(const PointerEvent& event);
  double directionSign() const;
  void saveOffset();

  std::unique_ptr<ScrollPosition> position_;
  ScrollController* controller_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
