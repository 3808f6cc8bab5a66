#include "toolkit/rendering/stack.h"

#include <algorithm>

namespace ui {
namespace {

StackParentData& stackData(const RenderBox& child) { return *static_cast<StackParentData*>(child.parentData()); }

BoxConstraints positionedConstraints(const StackParentData& d, Size size) {
  BoxConstraints c;
  if (d.left && d.right) {
    c = c.tighten(std::max(0.0, size.width - *d.right - *d.left));
  } else if (d.width) {
    c = c.tighten(*d.width);
  }
  if (d.top && d.bottom) {
    c = c.tighten(std::nullopt, std::max(0.0, size.height - *d.bottom - *d.top));
  } else if (d.height) {
    c = c.tighten(std::nullopt, *d.height);
  }
  return c;
}

}  // namespace

RenderStack::RenderStack(Props props) : props_(props) {}

void RenderStack::setProps(const Props& props) {
  if (props == props_) return;
  props_ = props;
  markNeedsLayout();
}

void RenderStack::setupParentData(RenderObject& child) const {
  if (!dynamic_cast<StackParentData*>(child.parentData())) setParentData(child, std::make_unique<StackParentData>());
}

Size RenderStack::computeDryLayout(const BoxConstraints& c) const {
  bool hasNonPositioned = false;
  double width = c.minWidth, height = c.minHeight;
  BoxConstraints nonPositioned;
  switch (props_.fit) {
    case StackFit::loose: nonPositioned = c.loosen(); break;
    case StackFit::expand: nonPositioned = BoxConstraints::tight(c.biggest()); break;
    case StackFit::passthrough: nonPositioned = c; break;
  }
  for (const auto& child : children()) {
    if (stackData(*child).isPositioned()) continue;
    hasNonPositioned = true;
    const Size s = child->getDryLayout(nonPositioned);
    width = std::max(width, s.width);
    height = std::max(height, s.height);
  }
  return hasNonPositioned ? Size{width, height} : c.biggest();
}

void RenderStack::performLayout() {
  const BoxConstraints& c = constraints();
  hasVisualOverflow_ = false;
  BoxConstraints nonPositioned;
  switch (props_.fit) {
    case StackFit::loose: nonPositioned = c.loosen(); break;
    case StackFit::expand: nonPositioned = BoxConstraints::tight(c.biggest()); break;
    case StackFit::passthrough: nonPositioned = c; break;
  }
  bool hasNonPositioned = false;
  double width = c.minWidth, height = c.minHeight;
  for (const auto& child : children()) {
    if (stackData(*child).isPositioned()) continue;
    hasNonPositioned = true;
    child->layout(nonPositioned, true);
    width = std::max(width, child->size().width);
    height = std::max(height, child->size().height);
  }
  setSize(hasNonPositioned ? c.constrain({width, height}) : c.biggest());
  const Size sz = size();
  for (const auto& child : children()) {
    StackParentData& d = stackData(*child);
    if (!d.isPositioned()) {
      d.offset = props_.alignment.alongOffset({sz.width - child->size().width, sz.height - child->size().height});
      continue;
    }
    child->layout(positionedConstraints(d, sz), true);
    const Size cs = child->size();
    const Offset aligned = props_.alignment.alongOffset({sz.width - cs.width, sz.height - cs.height});
    const double x = d.left ? *d.left : d.right ? sz.width - *d.right - cs.width : aligned.dx;
    const double y = d.top ? *d.top : d.bottom ? sz.height - *d.bottom - cs.height : aligned.dy;
    if (x < 0 || x + cs.width > sz.width || y < 0 || y + cs.height > sz.height) hasVisualOverflow_ = true;
    d.offset = {x, y};
  }
}

double RenderStack::computeMinIntrinsicWidth(double h) const {
  double r = 0;
  for (const auto& c : children()) if (!stackData(*c).isPositioned()) r = std::max(r, c->getMinIntrinsicWidth(h));
  return r;
}
double RenderStack::computeMaxIntrinsicWidth(double h) const {
  double r = 0;
  for (const auto& c : children()) if (!stackData(*c).isPositioned()) r = std::max(r, c->getMaxIntrinsicWidth(h));
  return r;
}
double RenderStack::computeMinIntrinsicHeight(double w) const {
  double r = 0;
  for (const auto& c : children()) if (!stackData(*c).isPositioned()) r = std::max(r, c->getMinIntrinsicHeight(w));
  return r;
}
double RenderStack::computeMaxIntrinsicHeight(double w) const {
  double r = 0;
  for (const auto& c : children()) if (!stackData(*c).isPositioned()) r = std::max(r, c->getMaxIntrinsicHeight(w));
  return r;
}

std::optional<double> RenderStack::computeDistanceToActualBaseline(TextBaseline baseline) const {
  return defaultComputeDistanceToHighestActualBaseline(baseline);
}

bool RenderStack::hitTestChildren(BoxHitTestResult& result, Offset position) {
  return defaultHitTestChildren(result, position);
}

void RenderStack::paintStack(PaintingContext& context, Offset offset) { defaultPaint(context, offset); }

void RenderStack::paint(PaintingContext& context, Offset offset) noexcept {
  if (hasVisualOverflow_ && props_.clipBehavior != Clip::none) {
    clipLayer_.set(context.pushClipRect(needsCompositing(), offset, Rect::fromOffsetSize({}, size()),
                                        [this](PaintingContext& c, Offset o) { paintStack(c, o); }, props_.clipBehavior,
                                        clipLayer_.shared()));
  } else {
    clipLayer_.reset();
    paintStack(context, offset);
  }
}

void RenderIndexedStack::setIndex(std::optional<int> index) {
  if (index == index_) return;
  index_ = index;
  markNeedsPaint();
  markNeedsSemanticsUpdate();
}

RenderBox* RenderIndexedStack::shown() const {
  if (!index_ || *index_ < 0 || *index_ >= childCount()) return nullptr;
  return children()[std::size_t(*index_)].get();
}

bool RenderIndexedStack::paintsChild(const RenderObject& child) const { return &child == shown(); }

void RenderIndexedStack::visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const {
  if (RenderBox* c = shown()) visitor(*c);
}

bool RenderIndexedStack::hitTestChildren(BoxHitTestResult& result, Offset position) {
  RenderBox* c = shown();
  if (!c) return false;
  return result.addWithPaintOffset(boxParentData(*c).offset, position,
                                   [c](BoxHitTestResult& r, Offset p) { return c->hitTest(r, p); });
}

void RenderIndexedStack::paintStack(PaintingContext& context, Offset offset) {
  if (RenderBox* c = shown()) context.paintChild(*c, boxParentData(*c).offset + offset);
}

}  // namespace ui
