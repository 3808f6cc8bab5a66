#include "toolkit/rendering/custom_layout.h"

#include "toolkit/foundation/check.h"

namespace ui {

bool MultiChildLayoutDelegate::hasChild(const std::string& id) const {
  return children_ && children_->count(id) > 0;
}

Size MultiChildLayoutDelegate::layoutChild(const std::string& id, const BoxConstraints& constraints) const {
  HF_CHECK(children_ != nullptr);
  auto found = children_->find(id);
  HF_DCHECK(found != children_->end());
  if (found == children_->end()) return Size::zero();
  found->second->layout(constraints, true);
  return found->second->size();
}

void MultiChildLayoutDelegate::positionChild(const std::string& id, Offset offset) const {
  HF_CHECK(children_ != nullptr);
  auto found = children_->find(id);
  HF_DCHECK(found != children_->end());
  if (found != children_->end()) static_cast<BoxParentData*>(found->second->parentData())->offset = offset;
}

RenderCustomMultiChildLayoutBox::RenderCustomMultiChildLayoutBox(std::shared_ptr<const MultiChildLayoutDelegate> d)
    : delegate_(std::move(d)) {}

void RenderCustomMultiChildLayoutBox::setDelegate(std::shared_ptr<const MultiChildLayoutDelegate> d) {
  if (d == delegate_) return;
  const bool relayout = typeid(*d) != typeid(*delegate_) || d->shouldRelayout(*delegate_);
  delegate_ = std::move(d);
  if (relayout) markNeedsLayout();
}

void RenderCustomMultiChildLayoutBox::setupParentData(RenderObject& child) const {
  if (!dynamic_cast<MultiChildLayoutParentData*>(child.parentData())) {
    setParentData(child, std::make_unique<MultiChildLayoutParentData>());
  }
}

Size RenderCustomMultiChildLayoutBox::computeDryLayout(const BoxConstraints& c) const {
  return c.constrain(delegate_->getSize(c));
}

void RenderCustomMultiChildLayoutBox::performLayout() {
  setSize(constraints().constrain(delegate_->getSize(constraints())));
  std::map<std::string, RenderBox*> byId;
  for (const auto& child : children()) {
    const auto& id = static_cast<MultiChildLayoutParentData*>(child->parentData())->id;
    HF_DCHECK(!byId.count(id));
    byId[id] = child.get();
  }
  delegate_->children_ = &byId;
  delegate_->performLayout(size());
  delegate_->children_ = nullptr;
}

void RenderCustomMultiChildLayoutBox::paint(PaintingContext& context, Offset offset) noexcept {
  defaultPaint(context, offset);
}

bool RenderCustomMultiChildLayoutBox::hitTestChildren(BoxHitTestResult& result, Offset position) {
  return defaultHitTestChildren(result, position);
}

}  // namespace ui
