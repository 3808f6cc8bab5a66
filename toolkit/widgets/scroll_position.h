// ScrollPosition: the scroll offset of one Scrollable, with its range (from the viewport's
// layout), its physics and its current activity: idle, a user drag, a ballistic motion after a
// release (a fling or a spring back) or an animation towards a target. Scroll notifications go
// to the Scrollable's context. Owned by the ScrollableState; controllers only observe it.
// Loop thread only.
#pragma once

#include <functional>
#include <memory>

#include "toolkit/animation/curves.h"
#include "toolkit/animation/ticker.h"
#include "toolkit/async/future.h"
#include "toolkit/rendering/viewport.h"
#include "toolkit/widgets/scroll_physics.h"

namespace ui {

class BuildContext;
class RenderObject;

class ScrollPosition final : public ViewportOffset {
 public:
  enum class Activity { idle, drag, ballistic, animating };

  ScrollPosition(std::shared_ptr<const ScrollPhysics> physics, TickerProvider& vsync, AxisDirection axisDirection,
                 double initialPixels = 0);
  ~ScrollPosition() override;

  double pixels() const override { return pixels_; }
  double minScrollExtent() const { return min_; }
  double maxScrollExtent() const { return max_; }
  double viewportDimension() const { return viewport_; }
  bool hasContentDimensions() const { return hasContentDimensions_; }
  ScrollMetrics metrics() const;
  AxisDirection axisDirection() const { return axisDirection_; }
  void setAxisDirection(AxisDirection direction) { axisDirection_ = direction; }
  const ScrollPhysics& physics() const { return *physics_; }
  void setPhysics(std::shared_ptr<const ScrollPhysics> physics);
  Activity activity() const { return activity_; }
  // Where scroll notifications are dispatched from (the Scrollable); may be null.
  void setNotificationContext(BuildContext* context) { context_ = context; }

  // Moves to `value` through the physics' boundary conditions; returns the overscroll (the part
  // refused). Notifies listeners when pixels change.
  double setPixels(double value);
  // Jumps (ending any activity), with start/update/end notifications.
  void jumpTo(double value);
  // Animates to `value` (clamped to the range); completes when done or interrupted.
  Future<void> animateTo(double value, Duration duration, CurveRef curve = nullptr);
  // A wheel or trackpad scroll of `delta` pixels: clamped to the range, no overscroll.
  void pointerScroll(double delta);
  // Whether pointerScroll(delta) would move.
  bool canPointerScroll(double delta) const;

  // ---- The user's drag (the Scrollable's recognizer calls these) ----
  void hold();                     // a pointer went down: stop any motion
  void beginDrag();
  void dragUpdate(double delta);   // positive: towards the end (pixels grow)
  void endDrag(double velocity);   // pixels per second, positive towards the end
  void cancelDrag();

  // Starts the motion the physics give for `velocity` (idle when there is none).
  void goBallistic(double velocity);
  void goIdle();

  // Scrolls so that `target` (inside this position's viewport) shows at `alignment`.
  Future<void> ensureVisible(const RenderObject& target, double alignment = 0, Duration duration = Duration(0),
                             CurveRef curve = nullptr);
  // The viewport's render object (set by the Scrollable after layout; used by ensureVisible).
  void setViewport(RenderObject* viewport) { viewport_render_ = viewport; }

  // ---- ViewportOffset ----
  bool applyViewportDimension(double viewportDimension) override;
  bool applyContentDimensions(double minScrollExtent, double maxScrollExtent) override;
  void correctBy(double correction) override;

 private:
  void beginActivity(Activity activity);
  void startTicker(std::function<bool(double seconds)> step);
  void notifyStart(bool fromDrag);
  void notifyUpdate(double delta, bool fromDrag);
  void notifyOverscroll(double overscroll, double velocity);
  void notifyEnd();
  template <class N>
  void dispatch(N notification);

  std::shared_ptr<const ScrollPhysics> physics_;
  TickerProvider& vsync_;
  AxisDirection axisDirection_;
  double pixels_;
  double min_ = 0;
  double max_ = 0;
  double viewport_ = 0;
  bool hasContentDimensions_ = false;
  bool hasViewportDimension_ = false;
  Activity activity_ = Activity::idle;
  std::unique_ptr<Ticker> ticker_;
  std::optional<Completer<void>> animation_;
  BuildContext* context_ = nullptr;
  RenderObject* viewport_render_ = nullptr;
  std::function<bool(double)> step_;
  bool tickerRunning_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
