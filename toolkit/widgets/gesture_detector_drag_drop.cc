#include "toolkit/widgets/gesture_detector_drag_drop.h"

#include <algorithm>

#include "toolkit/rendering/box.h"
#include "toolkit/rendering/proxy_box.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/binding.h"
#include "toolkit/widgets/gesture_detector.h"
#include "toolkit/widgets/overlay.h"

namespace ui {
namespace {

class DragTargetState;

// Marks the target's box (all of it, translucently) so that a hit test finds the target state.
class RenderDragTarget final : public RenderProxyBoxWithHitTestBehavior {
 public:
  RenderDragTarget() : RenderProxyBoxWithHitTestBehavior(HitTestBehavior::translucent) {}
  const char* typeName() const override { return "RenderDragTarget"; }
  DragTargetState* state = nullptr;
};

class DragTargetMarker final : public SingleChildRenderObjectWidget {
 public:
  DragTargetMarker(DragTargetState* state, WidgetRef child) : SingleChildRenderObjectWidget(nullptr, std::move(child)), state_(state) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override {
    auto render = std::make_unique<RenderDragTarget>();
    render->state = state_;
    return render;
  }
  void updateRenderObject(BuildContext&, RenderObject& renderObject) const override {
    static_cast<RenderDragTarget&>(renderObject).state = state_;
  }

 private:
  DragTargetState* state_;
};

class DragTargetState final : public StateOf<DragTarget> {
 public:
  void dispose() noexcept override { *alive_ = false; }
  WidgetRef build(BuildContext& context) override {
    const auto& builder = widget().props().builder;
    return std::make_shared<DragTargetMarker>(this, builder ? builder(context, hovering_) : nullptr);
  }
  bool willAccept(const DragTargetDetails& details) {
    const auto& p = widget().props();
    if (p.onWillAccept) return p.onWillAccept(details);
    return p.acceptedType && details.data && std::type_index(details.data->type()) == *p.acceptedType;
  }
  void enter() { setState([this] { hovering_ = true; }); }
  void move(const DragTargetDetails& details) {
    if (widget().props().onMove) widget().props().onMove(details);
  }
  void leave() {
    setState([this] { hovering_ = false; });
    if (widget().props().onLeave) widget().props().onLeave();
  }
  void accept(const DragTargetDetails& details) {
    setState([this] { hovering_ = false; });
    if (widget().props().onAccept) widget().props().onAccept(details);
  }
  std::weak_ptr<bool> lifetime() const { return alive_; }

 private:
  bool hovering_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class DraggableState final : public StateOf<Draggable> {
 public:
  void dispose() noexcept override {
    // Gone mid-drag: the feedback goes too (unless the overlay is leaving as well); targets are
    // not told (they may be leaving the tree in the same frame).
    if (entry_ && entry_->overlay() && overlay_ && overlay_->context().mounted()) entry_->remove();
    entry_.reset();
    target_ = nullptr;
  }
  WidgetRef build(BuildContext&) override {
    const auto& p = widget().props();
    WidgetRef shown = dragging_ && p.childWhenDragging ? p.childWhenDragging : p.child;
    GestureDetector::Props g;
    if (p.startOnLongPress) {
      g.onLongPressStart = [this](const LongPressStartDetails& d) { start(d.globalPosition); };
      g.onLongPressMoveUpdate = [this](const LongPressMoveUpdateDetails& d) { update(d.globalPosition); };
      g.onLongPressEnd = [this](const LongPressEndDetails&) { end(); };
      g.onLongPressCancel = [this] { cancel(); };
    } else {
      g.onPanStart = [this](const DragStartDetails& d) { start(d.globalPosition); };
      g.onPanUpdate = [this](const DragUpdateDetails& d) { update(d.globalPosition); };
      g.onPanEnd = [this](const DragEndDetails&) { end(); };
      g.onPanCancel = [this] { cancel(); };
    }
    g.behavior = HitTestBehavior::opaque;
    g.child = shown;
    return make<GestureDetector>(std::move(g));
  }

 private:
  void start(Offset global) {
    const auto& p = widget().props();
    Offset corner;
    if (auto* box = dynamic_cast<RenderBox*>(context().findRenderObject())) corner = box->localToGlobal({});
    feedbackOffset_ = p.feedbackOffset.value_or(corner - global);
    position_ = global;
    setState([this] { dragging_ = true; });
    if (OverlayState* overlay = Overlay::maybeOf(context())) {
      entry_ = OverlayEntry::create({.builder = [this](BuildContext&) { return feedback(); }});
      overlay->insert(entry_);
      overlay_ = overlay;
    }
    if (p.onDragStarted) p.onDragStarted();
    findTarget();
  }
  WidgetRef feedback() {
    const auto& p = widget().props();
    Offset at = position_ + feedbackOffset_;
    if (overlay_) {
      if (auto* box = dynamic_cast<RenderBox*>(overlay_->context().findRenderObject())) at = box->globalToLocal(at);
    }
    return make<IgnorePointer>({.child = make<Align>({
        .alignment = Alignment::topLeft(),
        .child = make<Padding>({.padding = EdgeInsets::fromLTRB(std::max(0.0, at.dx), std::max(0.0, at.dy), 0, 0),
                                .child = p.feedback ? p.feedback : p.child}),
    })});
  }
  void update(Offset global) {
    position_ = global;
    if (entry_) entry_->markNeedsBuild();
    if (widget().props().onDragUpdate) widget().props().onDragUpdate(global);
    findTarget();
  }
  DragTargetDetails details() const { return {&widget().props().data, position_ + feedbackOffset_}; }
  // The innermost target under the pointer that will take the value.
  void findTarget() {
    DragTargetState* found = nullptr;
    auto* binding = WidgetsBinding::instanceOrNull();
    if (binding) {
      BoxHitTestResult result = binding->hitTest(position_);
      for (const HitTestEntry& entry : result.path()) {
        auto* marker = dynamic_cast<RenderDragTarget*>(entry.target);
        if (!marker || !marker->state || entry.alive.expired()) continue;
        if (marker->state->willAccept(details())) found = marker->state;
        break;
      }
    }
    if (found != target_) {
      leaveTarget();
      target_ = found;
      if (target_) {
        targetAlive_ = target_->lifetime();
        target_->enter();
      }
    }
    if (target_) target_->move(details());
  }
  void leaveTarget() {
    if (target_ && !targetAlive_.expired()) target_->leave();
    target_ = nullptr;
  }
  void finish(bool accepted) {
    if (entry_ && entry_->overlay()) entry_->remove();
    entry_.reset();
    overlay_ = nullptr;
    setState([this] { dragging_ = false; });
    if (widget().props().onDragEnd) widget().props().onDragEnd(accepted);
  }
  void end() {
    findTarget();
    DragTargetState* target = target_;
    const bool alive = target && !targetAlive_.expired();
    target_ = nullptr;
    if (alive) target->accept(details());
    finish(alive);
  }
  void cancel() {
    leaveTarget();
    finish(false);
  }

  bool dragging_ = false;
  Offset position_;
  Offset feedbackOffset_;
  OverlayEntryRef entry_;
  OverlayState* overlay_ = nullptr;
  DragTargetState* target_ = nullptr;
  std::weak_ptr<bool> targetAlive_;
};

}  // namespace

std::unique_ptr<State> Draggable::createState() const { return std::make_unique<DraggableState>(); }
std::unique_ptr<State> DragTarget::createState() const { return std::make_unique<DragTargetState>(); }

}  // namespace ui
