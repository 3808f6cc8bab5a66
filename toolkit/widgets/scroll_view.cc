#include "toolkit/widgets/scroll_view.h"

#include "toolkit/rendering/viewport.h"

namespace ui {
namespace {

class SingleChildViewport final : public SingleChildRenderObjectWidget {
 public:
  SingleChildViewport(AxisDirection direction, ViewportOffset& offset, WidgetRef child)
      : SingleChildRenderObjectWidget(nullptr, std::move(child)), direction_(direction), offset_(&offset) {}
  std::unique_ptr<RenderObject> createRenderObject(BuildContext&) const override {
    return std::make_unique<RenderSingleChildViewport>(direction_, *offset_);
  }
  void updateRenderObject(BuildContext&, RenderObject& renderObject) const override {
    auto& render = static_cast<RenderSingleChildViewport&>(renderObject);
    render.setAxisDirection(direction_);
    render.setOffset(*offset_);
  }

 private:
  AxisDirection direction_;
  ViewportOffset* offset_;
};

WidgetRef scrollable(const ScrollViewOptions& o, std::function<WidgetRef(BuildContext&, ViewportOffset&)> builder) {
  return make<Scrollable>({
      .axisDirection = o.axisDirection(),
      .controller = o.controller,
      .physics = o.physics,
      .viewportBuilder = std::move(builder),
      .dragStartBehavior = o.dragStartBehavior,
      .pageStorageKey = o.pageStorageKey,
  });
}

}  // namespace

AxisDirection ScrollViewOptions::axisDirection() const {
  if (scrollDirection == Axis::vertical) return reverse ? AxisDirection::up : AxisDirection::down;
  return reverse ? AxisDirection::left : AxisDirection::right;
}

std::unique_ptr<RenderObject> Viewport::createRenderObject(BuildContext&) const {
  auto render = std::make_unique<RenderViewport>(props_.axisDirection, *props_.offset, props_.cacheExtent);
  render->clipBehavior = props_.clipBehavior;
  return render;
}

void Viewport::updateRenderObject(BuildContext&, RenderObject& renderObject) const {
  auto& render = static_cast<RenderViewport&>(renderObject);
  render.setAxisDirection(props_.axisDirection);
  render.setOffset(*props_.offset);
  render.setCacheExtent(props_.cacheExtent);
  render.clipBehavior = props_.clipBehavior;
}

WidgetRef CustomScrollView::build(BuildContext&) const {
  const AxisDirection direction = props_.scroll.axisDirection();
  return scrollable(props_.scroll, [direction, cache = props_.cacheExtent, slivers = props_.slivers](
                                       BuildContext&, ViewportOffset& offset) {
    return make<Viewport>({.axisDirection = direction, .offset = &offset, .cacheExtent = cache, .slivers = slivers});
  });
}

WidgetRef SingleChildScrollView::build(BuildContext&) const {
  const AxisDirection direction = props_.scroll.axisDirection();
  WidgetRef child = props_.child;
  if (props_.padding != EdgeInsets{}) child = make<Padding>({.padding = props_.padding, .child = child});
  return scrollable(props_.scroll, [direction, child](BuildContext&, ViewportOffset& offset) {
    return std::make_shared<SingleChildViewport>(direction, offset, child);
  });
}

}  // namespace ui
