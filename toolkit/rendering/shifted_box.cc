#include "toolkit/rendering/shifted_box.h"

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/check.h"

namespace ui {

void RenderShiftedBox::paint(PaintingContext& context, Offset offset) noexcept {
  if (RenderBox* c = child()) context.paintChild(*c, boxParentData(*c).offset + offset);
}

bool RenderShiftedBox::hitTestChildren(BoxHitTestResult& result, Offset position) {
  RenderBox* c = child();
  if (!c) return false;
  return result.addWithPaintOffset(boxParentData(*c).offset, position,
                                   [c](BoxHitTestResult& r, Offset p) { return c->hitTest(r, p); });
}

std::optional<double> RenderShiftedBox::computeDistanceToActualBaseline(TextBaseline baseline) const {
  return child() ? childBaseline(*child(), baseline) : std::nullopt;
}
double RenderShiftedBox::computeMinIntrinsicWidth(double h) const { return child() ? child()->getMinIntrinsicWidth(h) : 0; }
double RenderShiftedBox::computeMaxIntrinsicWidth(double h) const { return child() ? child()->getMaxIntrinsicWidth(h) : 0; }
double RenderShiftedBox::computeMinIntrinsicHeight(double w) const { return child() ? child()->getMinIntrinsicHeight(w) : 0; }
double RenderShiftedBox::computeMaxIntrinsicHeight(double w) const { return child() ? child()->getMaxIntrinsicHeight(w) : 0; }

// ---- RenderPadding ---------------------------------------------------------------------------

RenderPadding::RenderPadding(EdgeInsets padding) : padding_(padding) {}

void RenderPadding::setPadding(const EdgeInsets& padding) {
  if (padding == padding_) return;
  padding_ = padding;
  markNeedsLayout();
}

void RenderPadding::performLayout() {
  const BoxConstraints& c = constraints();
  if (RenderBox* ch = child()) {
    ch->layout(c.deflate(padding_), true);
    boxParentData(*ch).offset = {padding_.left, padding_.top};
    setSize(c.constrain({padding_.horizontal() + ch->size().width, padding_.vertical() + ch->size().height}));
  } else {
    setSize(c.constrain({padding_.horizontal(), padding_.vertical()}));
  }
}

Size RenderPadding::computeDryLayout(const BoxConstraints& c) const {
  if (!child()) return c.constrain({padding_.horizontal(), padding_.vertical()});
  const Size childSize = child()->getDryLayout(c.deflate(padding_));
  return c.constrain({padding_.horizontal() + childSize.width, padding_.vertical() + childSize.height});
}

double RenderPadding::computeMinIntrinsicWidth(double h) const {
  const double inner = std::max(0.0, h - padding_.vertical());
  return padding_.horizontal() + (child() ? child()->getMinIntrinsicWidth(inner) : 0);
}
double RenderPadding::computeMaxIntrinsicWidth(double h) const {
  const double inner = std::max(0.0, h - padding_.vertical());
  return padding_.horizontal() + (child() ? child()->getMaxIntrinsicWidth(inner) : 0);
}
double RenderPadding::computeMinIntrinsicHeight(double w) const {
  const double inner = std::max(0.0, w - padding_.horizontal());
  return padding_.vertical() + (child() ? child()->getMinIntrinsicHeight(inner) : 0);
}
double RenderPadding::computeMaxIntrinsicHeight(double w) const {
  const double inner = std::max(0.0, w - padding_.horizontal());
  return padding_.vertical() + (child() ? child()->getMaxIntrinsicHeight(inner) : 0);
}

// ---- RenderPositionedBox ---------------------------------------------------------------------

RenderPositionedBox::RenderPositionedBox(Alignment alignment, std::optional<double> widthFactor,
                                         std::optional<double> heightFactor)
    : alignment_(alignment), widthFactor_(widthFactor), heightFactor_(heightFactor) {}

void RenderPositionedBox::setAlignment(Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  markNeedsLayout();
}
void RenderPositionedBox::setWidthFactor(std::optional<double> f) {
  if (f == widthFactor_) return;
  widthFactor_ = f;
  markNeedsLayout();
}
void RenderPositionedBox::setHeightFactor(std::optional<double> f) {
  if (f == heightFactor_) return;
  heightFactor_ = f;
  markNeedsLayout();
}

Size RenderPositionedBox::computeDryLayout(const BoxConstraints& c) const {
  const bool shrinkW = widthFactor_ || c.maxWidth == kInfinity;
  const bool shrinkH = heightFactor_ || c.maxHeight == kInfinity;
  if (child()) {
    const Size childSize = child()->getDryLayout(c.loosen());
    return c.constrain({shrinkW ? childSize.width * widthFactor_.value_or(1) : kInfinity,
                        shrinkH ? childSize.height * heightFactor_.value_or(1) : kInfinity});
  }
  return c.constrain({shrinkW ? 0 : kInfinity, shrinkH ? 0 : kInfinity});
}

void RenderPositionedBox::performLayout() {
  const BoxConstraints& c = constraints();
  const bool shrinkW = widthFactor_ || c.maxWidth == kInfinity;
  const bool shrinkH = heightFactor_ || c.maxHeight == kInfinity;
  if (RenderBox* ch = child()) {
    ch->layout(c.loosen(), true);
    setSize(c.constrain({shrinkW ? ch->size().width * widthFactor_.value_or(1) : kInfinity,
                         shrinkH ? ch->size().height * heightFactor_.value_or(1) : kInfinity}));
    boxParentData(*ch).offset =
        alignment_.alongOffset({size().width - ch->size().width, size().height - ch->size().height});
  } else {
    setSize(c.constrain({shrinkW ? 0 : kInfinity, shrinkH ? 0 : kInfinity}));
  }
}

// ---- RenderFractionallySizedOverflowBox ------------------------------------------------------

RenderFractionallySizedOverflowBox::RenderFractionallySizedOverflowBox(Alignment alignment,
                                                                       std::optional<double> widthFactor,
                                                                       std::optional<double> heightFactor)
    : alignment_(alignment), widthFactor_(widthFactor), heightFactor_(heightFactor) {}

void RenderFractionallySizedOverflowBox::setAlignment(Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  markNeedsLayout();
}
void RenderFractionallySizedOverflowBox::setWidthFactor(std::optional<double> f) {
  if (f == widthFactor_) return;
  widthFactor_ = f;
  markNeedsLayout();
}
void RenderFractionallySizedOverflowBox::setHeightFactor(std::optional<double> f) {
  if (f == heightFactor_) return;
  heightFactor_ = f;
  markNeedsLayout();
}

BoxConstraints RenderFractionallySizedOverflowBox::childConstraints(const BoxConstraints& c) const {
  double minW = c.minWidth, maxW = c.maxWidth, minH = c.minHeight, maxH = c.maxHeight;
  if (widthFactor_) minW = maxW = maxW * *widthFactor_;
  if (heightFactor_) minH = maxH = maxH * *heightFactor_;
  return {minW, maxW, minH, maxH};
}

Size RenderFractionallySizedOverflowBox::computeDryLayout(const BoxConstraints& c) const {
  if (child()) return c.constrain(child()->getDryLayout(childConstraints(c)));
  return c.constrain(childConstraints(c).constrain(Size::zero()));
}

void RenderFractionallySizedOverflowBox::performLayout() {
  setSize(computeDryLayout(constraints()));
  if (RenderBox* ch = child()) {
    ch->layout(childConstraints(constraints()), true);
    boxParentData(*ch).offset = alignment_.alongOffset({size().width - ch->size().width, size().height - ch->size().height});
  }
}

// ---- RenderBaseline --------------------------------------------------------------------------

void RenderBaseline::setBaseline(double baseline) {
  if (baseline == baseline_) return;
  baseline_ = baseline;
  markNeedsLayout();
}

void RenderBaseline::performLayout() {
  if (RenderBox* ch = child()) {
    ch->layout(constraints().loosen(), true);
    const double childBaselineValue = ch->getDistanceToBaseline(type_).value_or(ch->size().height);
    const double top = baseline_ - childBaselineValue;
    boxParentData(*ch).offset = {0, top};
    setSize(constraints().constrain({ch->size().width, top + ch->size().height}));
  } else {
    setSize(constraints().smallest());
  }
}

// ---- RenderCustomSingleChildLayoutBox --------------------------------------------------------

RenderCustomSingleChildLayoutBox::RenderCustomSingleChildLayoutBox(std::shared_ptr<const SingleChildLayoutDelegate> d)
    : delegate_(std::move(d)) {
  HF_DCHECK(delegate_ != nullptr);
}

void RenderCustomSingleChildLayoutBox::setDelegate(std::shared_ptr<const SingleChildLayoutDelegate> d) {
  HF_DCHECK(d != nullptr);
  if (d == delegate_) return;
  const bool relayout = typeid(*d) != typeid(*delegate_) || d->shouldRelayout(*delegate_);
  delegate_ = std::move(d);
  if (relayout) markNeedsLayout();
}

Size RenderCustomSingleChildLayoutBox::computeDryLayout(const BoxConstraints& c) const {
  return c.constrain(delegate_->getSize(c));
}

void RenderCustomSingleChildLayoutBox::performLayout() {
  setSize(constraints().constrain(delegate_->getSize(constraints())));
  if (RenderBox* ch = child()) {
    const BoxConstraints childConstraints = delegate_->getConstraintsForChild(constraints());
    ch->layout(childConstraints, !childConstraints.isTight());
    boxParentData(*ch).offset = delegate_->getPositionForChild(size(), childConstraints.isTight() ? childConstraints.smallest() : ch->size());
  }
}

}  // namespace ui
