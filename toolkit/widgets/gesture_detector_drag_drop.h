// Drag and drop with typed data. A Draggable carries a value (any copyable type, in a
// std::any); dragging it shows `feedback` under the pointer in the nearest Overlay (when there
// is one) and `childWhenDragging` in its place. DragTargets under the pointer are asked whether
// they will accept the value (by default: when it holds `acceptedType`); the innermost willing
// target receives it on release. Dragging starts after the pan slop, or after a long press
// with startOnLongPress (for lists that also scroll by touch). Loop thread only.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <typeindex>
#include <vector>

#include "toolkit/painting/geometry.h"
#include "toolkit/widgets/framework.h"

namespace ui {

struct DragTargetDetails {
  const std::any* data = nullptr;  // the dragged value; valid during the call
  Offset offset;                   // global position of the feedback's top-left corner
};

class Draggable final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    std::any data;
    WidgetRef child;
    WidgetRef feedback;           // default: the child
    WidgetRef childWhenDragging;  // default: the child
    // Where the feedback's top-left corner sits relative to the pointer (default: where the
    // child's corner was when the drag started).
    std::optional<Offset> feedbackOffset;
    bool startOnLongPress = false;
    std::function<void()> onDragStarted;
    std::function<void(Offset globalPosition)> onDragUpdate;
    // The drag ended: `accepted` when a target took the value.
    std::function<void(bool accepted)> onDragEnd;
  };
  explicit Draggable(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

 private:
  Props props_;
};

class DragTarget final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    // Values of this type are accepted when onWillAccept is not given.
    std::optional<std::type_index> acceptedType;
    std::function<bool(const DragTargetDetails&)> onWillAccept;
    std::function<void(const DragTargetDetails&)> onAccept;
    std::function<void(const DragTargetDetails&)> onMove;
    std::function<void()> onLeave;
    // Builds the target; `hovering` while an acceptable value is over it.
    std::function<WidgetRef(BuildContext&, bool hovering)> builder;
  };
  explicit DragTarget(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

 private:
  Props props_;
};

// The dragged value as a T, or null when it holds another type.
template <class T>
const T* dragDataAs(const DragTargetDetails& details) {
  return details.data ? std::any_cast<T>(details.data) : nullptr;
}

}  // namespace ui
