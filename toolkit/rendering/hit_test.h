// Hit testing and the pointer events the binding dispatches along a hit-test path. The
// gesture layer builds recognizers on top of these; this layer only finds targets and calls
// RenderObject::handleEvent in order (deepest first).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/foundation/duration.h"
#include "toolkit/painting/geometry.h"

namespace ui {

class RenderObject;

enum class PointerDeviceKind { mouse, touch, trackpad, stylus };

// Button bits of PointerEvent::buttons.
inline constexpr int kPrimaryButton = 1;
inline constexpr int kSecondaryButton = 2;
inline constexpr int kMiddleButton = 4;

struct PointerEvent {
  // panZoomStart/Update/End: a trackpad gesture (two-finger pan, pinch, rotation). Its pointer
  // id is its own; `position` is where the pointer rests (it does not move during the gesture)
  // and the fingers' progress is in `pan`, `panDelta`, `scale` and `rotation`. The start is
  // hit-tested like a down, its updates and end go to the same targets like moves and an up.
  enum class Type { down, move, up, cancel, hover, enter, exit, scroll, panZoomStart, panZoomUpdate, panZoomEnd };
  Type type = Type::hover;
  int pointer = 0;                 // one id per contact (per press of a mouse button)
  PointerDeviceKind kind = PointerDeviceKind::mouse;
  Duration timeStamp{0};
  Offset position;                 // logical pixels in the view
  Offset delta;                    // since the previous event of this pointer
  int buttons = 0;
  std::uint32_t modifiers = 0;     // the embedder's modifier bits
  Offset scrollDelta;              // logical pixels, positive towards the end
  // Pan/zoom events: totals since the panZoomStart. Content follows `pan` as it follows a
  // dragging finger: fingers moving up give negative values and scroll a list towards its end.
  Offset pan;                      // logical pixels
  Offset panDelta;                 // change of `pan` since the previous event of this gesture
  double scale = 1;                // 2: the fingers spread to twice their distance
  double rotation = 0;             // radians, clockwise
  // The event seen by one target: `localPosition` is in its coordinate space.
  Offset localPosition;

  bool down() const { return buttons != 0; }
  bool isPanZoom() const {
    return type == Type::panZoomStart || type == Type::panZoomUpdate || type == Type::panZoomEnd;
  }
};

// One target on a hit-test path with the transform from the view to its local space.
struct HitTestEntry {
  RenderObject* target = nullptr;
  Matrix4 transform;
  Offset localPosition;
  // Expires when the target is destroyed (dispatch skips it).
  std::weak_ptr<const void> alive;
};

class HitTestResult {
 public:
  HitTestResult();
  void add(RenderObject& target, Offset localPosition);
  const std::vector<HitTestEntry>& path() const { return path_; }
  // Transforms from the view to the current target space (innermost last).
  void pushTransform(const Matrix4& transform);
  void pushOffset(Offset offset);
  void popTransform();
  const Matrix4& currentTransform() const { return transforms_.back(); }
  bool contains(const RenderObject& target) const;

 private:
  std::vector<HitTestEntry> path_;
  std::vector<Matrix4> transforms_;
};

class BoxHitTestResult : public HitTestResult {
 public:
  using HitTest = std::function<bool(BoxHitTestResult&, Offset transformed)>;
  // Tests a child painted at `offset`: the child sees position - offset.
  bool addWithPaintOffset(std::optional<Offset> offset, Offset position, const HitTest& hitTest);
  // Tests a child painted with `transform` (child to parent); a singular one hits nothing.
  bool addWithPaintTransform(const std::optional<Matrix4>& transform, Offset position, const HitTest& hitTest);
};

}  // namespace ui
