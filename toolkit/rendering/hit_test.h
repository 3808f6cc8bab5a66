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
  enum class Type { down, move, up, cancel, hover, enter, exit, scroll };
  Type type = Type::hover;
  int pointer = 0;                 // one id per contact (per press of a mouse button)
  PointerDeviceKind kind = PointerDeviceKind::mouse;
  Duration timeStamp{0};
  Offset position;                 // logical pixels in the view
  Offset delta;                    // since the previous event of this pointer
  int buttons = 0;
  std::uint32_t modifiers = 0;     // the embedder's modifier bits
  Offset scrollDelta;              // logical pixels, positive towards the end
  // The event seen by one target: `localPosition` is in its coordinate space.
  Offset localPosition;

  bool down() const { return buttons != 0; }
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
