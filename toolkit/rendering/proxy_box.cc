#include "toolkit/rendering/proxy_box.h"

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/check.h"
#include "toolkit/painting/canvas.h"
#include "toolkit/painting/paint.h"

namespace ui {

// ---- RenderProxyBox --------------------------------------------------------------------------

RenderProxyBox::RenderProxyBox(std::unique_ptr<RenderBox> child) { setChild(std::move(child)); }

void RenderProxyBox::performLayout() {
  if (RenderBox* c = child()) {
    c->layout(constraints(), true);
    setSize(c->size());
  } else {
    setSize(constraints().smallest());
  }
}

Size RenderProxyBox::computeDryLayout(const BoxConstraints& c) const {
  return child() ? child()->getDryLayout(c) : c.smallest();
}
double RenderProxyBox::computeMinIntrinsicWidth(double h) const { return child() ? child()->getMinIntrinsicWidth(h) : 0; }
double RenderProxyBox::computeMaxIntrinsicWidth(double h) const { return child() ? child()->getMaxIntrinsicWidth(h) : 0; }
double RenderProxyBox::computeMinIntrinsicHeight(double w) const { return child() ? child()->getMinIntrinsicHeight(w) : 0; }
double RenderProxyBox::computeMaxIntrinsicHeight(double w) const { return child() ? child()->getMaxIntrinsicHeight(w) : 0; }

std::optional<double> RenderProxyBox::computeDistanceToActualBaseline(TextBaseline baseline) const {
  return child() ? child()->getDistanceToActualBaseline(baseline) : std::nullopt;
}

void RenderProxyBox::paint(PaintingContext& context, Offset offset) noexcept {
  if (RenderBox* c = child()) context.paintChild(*c, offset);
}

bool RenderProxyBox::hitTestChildren(BoxHitTestResult& result, Offset position) {
  return child() && child()->hitTest(result, position);
}

void RenderProxyBox::applyPaintTransform(const RenderObject&, Matrix4&) const {}

bool RenderProxyBoxWithHitTestBehavior::hitTest(BoxHitTestResult& result, Offset position) {
  bool hitTarget = false;
  if (Rect::fromOffsetSize({}, size()).contains(position)) {
    hitTarget = hitTestChildren(result, position) || hitTestSelf(position);
    if (hitTarget || behavior_ == HitTestBehavior::translucent) result.add(*this, position);
  }
  return hitTarget;
}

// ---- RenderConstrainedBox --------------------------------------------------------------------

RenderConstrainedBox::RenderConstrainedBox(BoxConstraints additional) : additional_(additional) {
  HF_DCHECK(additional.isNormalized());
}

void RenderConstrainedBox::setAdditionalConstraints(const BoxConstraints& c) {
  if (c == additional_) return;
  additional_ = c;
  markNeedsLayout();
}

void RenderConstrainedBox::performLayout() {
  const BoxConstraints c = additional_.enforce(constraints());
  if (RenderBox* ch = child()) {
    ch->layout(c, true);
    setSize(ch->size());
  } else {
    setSize(c.constrain(Size::zero()));
  }
}

Size RenderConstrainedBox::computeDryLayout(const BoxConstraints& constraints) const {
  const BoxConstraints c = additional_.enforce(constraints);
  return child() ? child()->getDryLayout(c) : c.constrain(Size::zero());
}

double RenderConstrainedBox::computeMinIntrinsicWidth(double h) const {
  if (additional_.hasBoundedWidth() && additional_.hasTightWidth()) return additional_.minWidth;
  const double w = RenderProxyBox::computeMinIntrinsicWidth(h);
  return additional_.hasInfiniteWidth() ? w : additional_.constrainWidth(w);
}
double RenderConstrainedBox::computeMaxIntrinsicWidth(double h) const {
  if (additional_.hasBoundedWidth() && additional_.hasTightWidth()) return additional_.minWidth;
  const double w = RenderProxyBox::computeMaxIntrinsicWidth(h);
  return additional_.hasInfiniteWidth() ? w : additional_.constrainWidth(w);
}
double RenderConstrainedBox::computeMinIntrinsicHeight(double w) const {
  if (additional_.hasBoundedHeight() && additional_.hasTightHeight()) return additional_.minHeight;
  const double h = RenderProxyBox::computeMinIntrinsicHeight(w);
  return additional_.hasInfiniteHeight() ? h : additional_.constrainHeight(h);
}
double RenderConstrainedBox::computeMaxIntrinsicHeight(double w) const {
  if (additional_.hasBoundedHeight() && additional_.hasTightHeight()) return additional_.minHeight;
  const double h = RenderProxyBox::computeMaxIntrinsicHeight(w);
  return additional_.hasInfiniteHeight() ? h : additional_.constrainHeight(h);
}

// ---- RenderLimitedBox ------------------------------------------------------------------------

void RenderLimitedBox::setMaxWidth(double value) {
  if (value == maxWidth_) return;
  maxWidth_ = value;
  markNeedsLayout();
}
void RenderLimitedBox::setMaxHeight(double value) {
  if (value == maxHeight_) return;
  maxHeight_ = value;
  markNeedsLayout();
}

BoxConstraints RenderLimitedBox::limit(const BoxConstraints& c) const {
  return {c.minWidth, c.hasBoundedWidth() ? c.maxWidth : c.constrainWidth(maxWidth_), c.minHeight,
          c.hasBoundedHeight() ? c.maxHeight : c.constrainHeight(maxHeight_)};
}

void RenderLimitedBox::performLayout() {
  if (RenderBox* c = child()) {
    c->layout(limit(constraints()), true);
    setSize(constraints().constrain(c->size()));
  } else {
    setSize(limit(constraints()).constrain(Size::zero()));
  }
}

Size RenderLimitedBox::computeDryLayout(const BoxConstraints& c) const {
  if (child()) return c.constrain(child()->getDryLayout(limit(c)));
  return limit(c).constrain(Size::zero());
}

// ---- RenderAspectRatio -----------------------------------------------------------------------

RenderAspectRatio::RenderAspectRatio(double aspectRatio) : aspectRatio_(aspectRatio) {
  HF_DCHECK(aspectRatio > 0 && std::isfinite(aspectRatio));
}

void RenderAspectRatio::setAspectRatio(double value) {
  HF_DCHECK(value > 0 && std::isfinite(value));
  if (value == aspectRatio_) return;
  aspectRatio_ = value;
  markNeedsLayout();
}

Size RenderAspectRatio::applyAspectRatio(const BoxConstraints& c) const {
  if (c.isTight()) return c.smallest();
  double width = c.maxWidth;
  double height;
  if (std::isfinite(width)) {
    height = width / aspectRatio_;
  } else {
    height = c.maxHeight;
    width = height * aspectRatio_;
  }
  if (width > c.maxWidth) {
    width = c.maxWidth;
    height = width / aspectRatio_;
  }
  if (height > c.maxHeight) {
    height = c.maxHeight;
    width = height * aspectRatio_;
  }
  if (width < c.minWidth) {
    width = c.minWidth;
    height = width / aspectRatio_;
  }
  if (height < c.minHeight) {
    height = c.minHeight;
    width = height * aspectRatio_;
  }
  return c.constrain({width, height});
}

void RenderAspectRatio::performLayout() {
  setSize(applyAspectRatio(constraints()));
  if (RenderBox* c = child()) c->layout(BoxConstraints::tight(size()));
}

Size RenderAspectRatio::computeDryLayout(const BoxConstraints& c) const { return applyAspectRatio(c); }

double RenderAspectRatio::computeMinIntrinsicWidth(double h) const {
  if (std::isfinite(h)) return h * aspectRatio_;
  return child() ? child()->getMinIntrinsicWidth(h) : 0;
}
double RenderAspectRatio::computeMaxIntrinsicWidth(double h) const {
  if (std::isfinite(h)) return h * aspectRatio_;
  return child() ? child()->getMaxIntrinsicWidth(h) : 0;
}
double RenderAspectRatio::computeMinIntrinsicHeight(double w) const {
  if (std::isfinite(w)) return w / aspectRatio_;
  return child() ? child()->getMinIntrinsicHeight(w) : 0;
}
double RenderAspectRatio::computeMaxIntrinsicHeight(double w) const {
  if (std::isfinite(w)) return w / aspectRatio_;
  return child() ? child()->getMaxIntrinsicHeight(w) : 0;
}

// ---- BoxFit / RenderFittedBox ----------------------------------------------------------------

FittedSizes applyBoxFit(BoxFit fit, Size input, Size output) {
  if (input.height <= 0 || input.width <= 0 || output.height <= 0 || output.width <= 0) return {Size{}, Size{}};
  Size source, destination;
  switch (fit) {
    case BoxFit::fill:
      source = input;
      destination = output;
      break;
    case BoxFit::contain:
      source = input;
      destination = output.width / output.height > input.width / input.height
                        ? Size{source.width * output.height / source.height, output.height}
                        : Size{output.width, source.height * output.width / source.width};
      break;
    case BoxFit::cover:
      source = output.width / output.height > input.width / input.height
                   ? Size{input.width, input.width * output.height / output.width}
                   : Size{input.height * output.width / output.height, input.height};
      destination = output;
      break;
    case BoxFit::fitWidth:
      if (output.width / output.height > input.width / input.height) {
        source = {input.width, input.width * output.height / output.width};
        destination = output;
      } else {
        source = input;
        destination = {output.width, source.height * output.width / source.width};
      }
      break;
    case BoxFit::fitHeight:
      if (output.width / output.height > input.width / input.height) {
        source = input;
        destination = {source.width * output.height / source.height, output.height};
      } else {
        source = {input.height * output.width / output.height, input.height};
        destination = output;
      }
      break;
    case BoxFit::none:
      source = {std::min(input.width, output.width), std::min(input.height, output.height)};
      destination = source;
      break;
    case BoxFit::scaleDown:
      source = input;
      destination = input;
      {
        const double aspect = input.width / input.height;
        if (destination.height > output.height) destination = {output.height * aspect, output.height};
        if (destination.width > output.width) destination = {output.width, output.width / aspect};
      }
      break;
  }
  return {source, destination};
}

RenderFittedBox::RenderFittedBox(BoxFit fit, Alignment alignment, Clip clip)
    : fit_(fit), alignment_(alignment), clip_(clip) {}

void RenderFittedBox::setFit(BoxFit fit) {
  if (fit == fit_) return;
  fit_ = fit;
  markNeedsLayout();
}
void RenderFittedBox::setAlignment(Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  markNeedsPaint();
}
void RenderFittedBox::setClipBehavior(Clip clip) {
  if (clip == clip_) return;
  clip_ = clip;
  markNeedsPaint();
}

Size RenderFittedBox::computeDryLayout(const BoxConstraints& c) const {
  if (!child()) return c.smallest();
  const Size childSize = child()->getDryLayout(BoxConstraints());
  if (fit_ == BoxFit::scaleDown) {
    const Size unconstrained = c.loosen().constrainSizeAndAttemptToPreserveAspectRatio(childSize);
    return c.constrain(unconstrained);
  }
  return c.constrainSizeAndAttemptToPreserveAspectRatio(childSize);
}

void RenderFittedBox::performLayout() {
  if (RenderBox* c = child()) {
    c->layout(BoxConstraints(), true);
    if (fit_ == BoxFit::scaleDown) {
      setSize(constraints().constrain(constraints().loosen().constrainSizeAndAttemptToPreserveAspectRatio(c->size())));
    } else {
      setSize(constraints().constrainSizeAndAttemptToPreserveAspectRatio(c->size()));
    }
  } else {
    setSize(constraints().smallest());
  }
}

Matrix4 RenderFittedBox::childTransform() const {
  if (!child() || child()->size().isEmpty() || size().isEmpty()) return Matrix4::diagonal3Values(0, 0);
  const Size childSize = child()->size();
  const FittedSizes sizes = applyBoxFit(fit_, childSize, size());
  const double sx = sizes.destination.width / sizes.source.width;
  const double sy = sizes.destination.height / sizes.source.height;
  const Rect sourceRect = alignment_.inscribe(sizes.source, Rect::fromOffsetSize({}, childSize));
  const Rect destinationRect = alignment_.inscribe(sizes.destination, Rect::fromOffsetSize({}, size()));
  Matrix4 m = Matrix4::translationValues(destinationRect.left, destinationRect.top);
  m.scale(sx, sy);
  m.translate(-sourceRect.left, -sourceRect.top);
  return m;
}

void RenderFittedBox::paint(PaintingContext& context, Offset offset) noexcept {
  if (!child() || size().isEmpty() || child()->size().isEmpty()) return;
  const Matrix4 transform = childTransform();
  auto paintChild = [this, transform](PaintingContext& ctx, Offset o) {
    transformLayer_.set(ctx.pushTransform(needsCompositing(), o, transform,
                                          [this](PaintingContext& inner, Offset p) { inner.paintChild(*child(), p); },
                                          transformLayer_.shared()));
  };
  const Size childSize = child()->size();
  const FittedSizes sizes = applyBoxFit(fit_, childSize, size());
  const bool overflows = sizes.source.width < childSize.width || sizes.source.height < childSize.height;
  if (overflows && clip_ != Clip::none) {
    clipLayer_.set(context.pushClipRect(needsCompositing(), offset, Rect::fromOffsetSize({}, size()), paintChild, clip_,
                                        clipLayer_.shared()));
  } else {
    clipLayer_.reset();
    paintChild(context, offset);
  }
}

bool RenderFittedBox::hitTestChildren(BoxHitTestResult& result, Offset position) {
  if (!child() || size().isEmpty()) return false;
  return result.addWithPaintTransform(childTransform(), position,
                                      [this](BoxHitTestResult& r, Offset p) { return child()->hitTest(r, p); });
}

void RenderFittedBox::applyPaintTransform(const RenderObject&, Matrix4& transform) const {
  transform = childTransform() * transform;
}

// ---- RenderOpacity ---------------------------------------------------------------------------

namespace {
int alphaOf(double opacity) { return int(std::lround(std::clamp(opacity, 0.0, 1.0) * 255)); }
}  // namespace

RenderOpacity::RenderOpacity(double opacity, bool alwaysIncludeSemantics)
    : opacity_(opacity), alpha_(alphaOf(opacity)), alwaysIncludeSemantics_(alwaysIncludeSemantics) {}

void RenderOpacity::setOpacity(double opacity) {
  if (opacity == opacity_) return;
  const int oldAlpha = alpha_;
  opacity_ = opacity;
  alpha_ = alphaOf(opacity);
  const bool wasComposited = oldAlpha > 0 && oldAlpha < 255;
  const bool composited = alpha_ > 0 && alpha_ < 255;
  if (wasComposited != composited) markNeedsCompositingBitsUpdate();
  if (oldAlpha == alpha_) return;
  if (composited && wasComposited && layer_) {
    // Only the group's alpha changes: the child's pictures stay.
    layer_->setAlpha(alpha_);
    markNeedsPaint();
  } else {
    markNeedsPaint();
  }
  if ((oldAlpha == 0) != (alpha_ == 0) && !alwaysIncludeSemantics_) markNeedsSemanticsUpdate();
}

void RenderOpacity::setAlwaysIncludeSemantics(bool value) {
  if (value == alwaysIncludeSemantics_) return;
  alwaysIncludeSemantics_ = value;
  markNeedsSemanticsUpdate();
}

void RenderOpacity::paint(PaintingContext& context, Offset offset) noexcept {
  if (!child() || alpha_ == 0) {
    layer_.reset();
    return;
  }
  if (alpha_ == 255) {
    layer_.reset();
    context.paintChild(*child(), offset);
    return;
  }
  layer_.set(context.pushOpacity(offset, alpha_, [this](PaintingContext& c, Offset o) { c.paintChild(*child(), o); },
                                 layer_.shared()));
}

void RenderOpacity::visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const {
  if (child() && (alpha_ != 0 || alwaysIncludeSemantics_)) visitor(*child());
}

// ---- Clips -----------------------------------------------------------------------------------

void RenderClipBase::setClipBehavior(Clip clip) {
  if (clip == clip_) return;
  clip_ = clip;
  markNeedsPaint();
}

void RenderClipBase::attach(PipelineOwner& owner) {
  RenderProxyBox::attach(owner);
  resubscribe();
}

void RenderClipBase::detach() {
  reclip_.reset();
  RenderProxyBox::detach();
}

void RenderClipBase::resubscribe() {
  reclip_.reset();
  if (!attached()) return;
  if (Listenable* source = reclipSource()) reclip_ = source->addListener([this] { markNeedsClip(); });
}

void RenderClipBase::markNeedsClip() {
  clipValid_ = false;
  markNeedsPaint();
  markNeedsSemanticsUpdate();
}

void RenderClipBase::performLayout() {
  const Size old = hasSize() ? size() : Size{-1, -1};
  RenderProxyBox::performLayout();
  if (!(old == size())) clipValid_ = false;
}

RenderClipRect::RenderClipRect(std::shared_ptr<const RectClipper> clipper, Clip clip)
    : RenderClipBase(clip), clipper_(std::move(clipper)) {}

void RenderClipRect::setClipper(std::shared_ptr<const RectClipper> clipper) {
  if (clipper == clipper_) return;
  const bool reclip = !clipper || !clipper_ || clipper->shouldReclip(*clipper_);
  clipper_ = std::move(clipper);
  resubscribe();
  if (reclip) markNeedsClip();
}

void RenderClipRect::updateClip() {
  if (clipValid_) return;
  clipRect_ = clipper_ ? clipper_->getClip(size()) : Rect::fromOffsetSize({}, size());
  clipValid_ = true;
}

void RenderClipRect::paint(PaintingContext& context, Offset offset) noexcept {
  if (!child()) {
    layer_.reset();
    return;
  }
  updateClip();
  layer_.set(context.pushClipRect(needsCompositing(), offset, clipRect_,
                                  [this](PaintingContext& c, Offset o) { c.paintChild(*child(), o); }, clip_,
                                  layer_.shared()));
}

bool RenderClipRect::hitTest(BoxHitTestResult& result, Offset position) {
  if (clip_ != Clip::none) {
    updateClip();
    if (!clipRect_.contains(position)) return false;
  }
  return RenderClipBase::hitTest(result, position);
}

RenderClipRRect::RenderClipRRect(BorderRadius borderRadius, std::shared_ptr<const RRectClipper> clipper, Clip clip)
    : RenderClipBase(clip), borderRadius_(borderRadius), clipper_(std::move(clipper)) {}

void RenderClipRRect::setBorderRadius(const BorderRadius& radius) {
  if (radius == borderRadius_) return;
  borderRadius_ = radius;
  markNeedsClip();
}

void RenderClipRRect::setClipper(std::shared_ptr<const RRectClipper> clipper) {
  if (clipper == clipper_) return;
  const bool reclip = !clipper || !clipper_ || clipper->shouldReclip(*clipper_);
  clipper_ = std::move(clipper);
  resubscribe();
  if (reclip) markNeedsClip();
}

void RenderClipRRect::updateClip() {
  if (clipValid_) return;
  clipRRect_ = clipper_ ? clipper_->getClip(size()) : borderRadius_.toRRect(Rect::fromOffsetSize({}, size()));
  clipValid_ = true;
}

void RenderClipRRect::paint(PaintingContext& context, Offset offset) noexcept {
  if (!child()) {
    layer_.reset();
    return;
  }
  updateClip();
  layer_.set(context.pushClipRRect(needsCompositing(), offset, clipRRect_.outerRect(), clipRRect_,
                                   [this](PaintingContext& c, Offset o) { c.paintChild(*child(), o); }, clip_,
                                   layer_.shared()));
}

bool RenderClipRRect::hitTest(BoxHitTestResult& result, Offset position) {
  if (clip_ != Clip::none) {
    updateClip();
    if (!clipRRect_.contains(position)) return false;
  }
  return RenderClipBase::hitTest(result, position);
}

RenderClipOval::RenderClipOval(std::shared_ptr<const RectClipper> clipper, Clip clip)
    : RenderClipBase(clip), clipper_(std::move(clipper)) {}

void RenderClipOval::setClipper(std::shared_ptr<const RectClipper> clipper) {
  if (clipper == clipper_) return;
  const bool reclip = !clipper || !clipper_ || clipper->shouldReclip(*clipper_);
  clipper_ = std::move(clipper);
  resubscribe();
  if (reclip) markNeedsClip();
}

void RenderClipOval::updateClip() {
  if (clipValid_) return;
  oval_ = clipper_ ? clipper_->getClip(size()) : Rect::fromOffsetSize({}, size());
  path_ = Path();
  path_.addOval(oval_);
  clipValid_ = true;
}

void RenderClipOval::paint(PaintingContext& context, Offset offset) noexcept {
  if (!child()) {
    layer_.reset();
    return;
  }
  updateClip();
  layer_.set(context.pushClipPath(needsCompositing(), offset, oval_, path_,
                                  [this](PaintingContext& c, Offset o) { c.paintChild(*child(), o); }, clip_,
                                  layer_.shared()));
}

bool RenderClipOval::hitTest(BoxHitTestResult& result, Offset position) {
  if (clip_ != Clip::none) {
    updateClip();
    const Offset center = oval_.center();
    if (oval_.width() <= 0 || oval_.height() <= 0) return false;
    const double dx = (position.dx - center.dx) / (oval_.width() / 2);
    const double dy = (position.dy - center.dy) / (oval_.height() / 2);
    if (dx * dx + dy * dy > 1.0) return false;
  }
  return RenderClipBase::hitTest(result, position);
}

RenderClipPath::RenderClipPath(std::shared_ptr<const PathClipper> clipper, Clip clip)
    : RenderClipBase(clip), clipper_(std::move(clipper)) {}

void RenderClipPath::setClipper(std::shared_ptr<const PathClipper> clipper) {
  if (clipper == clipper_) return;
  const bool reclip = !clipper || !clipper_ || clipper->shouldReclip(*clipper_);
  clipper_ = std::move(clipper);
  resubscribe();
  if (reclip) markNeedsClip();
}

void RenderClipPath::updateClip() {
  if (clipValid_) return;
  if (clipper_) {
    path_ = clipper_->getClip(size());
  } else {
    path_ = Path();
    path_.addRect(Rect::fromOffsetSize({}, size()));
  }
  clipValid_ = true;
}

void RenderClipPath::paint(PaintingContext& context, Offset offset) noexcept {
  if (!child()) {
    layer_.reset();
    return;
  }
  updateClip();
  layer_.set(context.pushClipPath(needsCompositing(), offset, Rect::fromOffsetSize({}, size()), path_,
                                  [this](PaintingContext& c, Offset o) { c.paintChild(*child(), o); }, clip_,
                                  layer_.shared()));
}

bool RenderClipPath::hitTest(BoxHitTestResult& result, Offset position) {
  if (clip_ != Clip::none) {
    updateClip();
    if (!path_.contains(position)) return false;
  }
  return RenderClipBase::hitTest(result, position);
}

// ---- RenderTransform -------------------------------------------------------------------------

RenderTransform::RenderTransform(Matrix4 transform, std::optional<Offset> origin, std::optional<Alignment> alignment,
                                 bool transformHitTests)
    : transform_(transform), origin_(origin), alignment_(alignment), transformHitTests_(transformHitTests) {}

void RenderTransform::setTransform(const Matrix4& transform) {
  if (transform == transform_) return;
  transform_ = transform;
  markNeedsPaint();
  markNeedsSemanticsUpdate();
}
void RenderTransform::setOrigin(std::optional<Offset> origin) {
  if (origin == origin_) return;
  origin_ = origin;
  markNeedsPaint();
  markNeedsSemanticsUpdate();
}
void RenderTransform::setAlignment(std::optional<Alignment> alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  markNeedsPaint();
  markNeedsSemanticsUpdate();
}

Matrix4 RenderTransform::effectiveTransform() const {
  Offset translation;
  if (origin_) translation = *origin_;
  if (alignment_) translation = translation + alignment_->alongSize(size());
  if (translation == Offset::zero()) return transform_;
  return Matrix4::translationValues(translation.dx, translation.dy) * transform_ *
         Matrix4::translationValues(-translation.dx, -translation.dy);
}

void RenderTransform::paint(PaintingContext& context, Offset offset) noexcept {
  if (!child()) return;
  const Matrix4 transform = effectiveTransform();
  const bool pureTranslation = transform.isAffine2D() && transform.entry(0, 0) == 1 && transform.entry(1, 1) == 1 &&
                               transform.entry(0, 1) == 0 && transform.entry(1, 0) == 0;
  if (pureTranslation) {
    layer_.reset();
    context.paintChild(*child(), offset + Offset{transform.entry(0, 3), transform.entry(1, 3)});
    return;
  }
  if (transform.determinant() == 0) {
    layer_.reset();
    return;
  }
  layer_.set(context.pushTransform(needsCompositing(), offset, transform,
                                   [this](PaintingContext& c, Offset o) { c.paintChild(*child(), o); },
                                   layer_.shared()));
}

bool RenderTransform::hitTest(BoxHitTestResult& result, Offset position) {
  // The transformed child may lie outside this box: test it without the bounds check.
  return hitTestChildren(result, position);
}

bool RenderTransform::hitTestChildren(BoxHitTestResult& result, Offset position) {
  if (!child()) return false;
  std::optional<Matrix4> transform;
  if (transformHitTests_) transform = effectiveTransform();
  return result.addWithPaintTransform(transform, position,
                                      [this](BoxHitTestResult& r, Offset p) { return child()->hitTest(r, p); });
}

void RenderTransform::applyPaintTransform(const RenderObject&, Matrix4& transform) const {
  transform = effectiveTransform() * transform;
}

// ---- RenderDecoratedBox ----------------------------------------------------------------------

RenderDecoratedBox::RenderDecoratedBox(BoxDecoration decoration, DecorationPosition position)
    : decoration_(std::move(decoration)), position_(position) {}

void RenderDecoratedBox::setDecoration(BoxDecoration decoration) {
  if (decoration == decoration_) return;
  decoration_ = std::move(decoration);
  markNeedsPaint();
}

void RenderDecoratedBox::setPosition(DecorationPosition position) {
  if (position == position_) return;
  position_ = position;
  markNeedsPaint();
}

void RenderDecoratedBox::setTextDirection(TextDirection direction) {
  if (direction == textDirection_) return;
  textDirection_ = direction;
  markNeedsPaint();
}

void RenderDecoratedBox::paint(PaintingContext& context, Offset offset) noexcept {
  const Rect rect = Rect::fromOffsetSize(offset, size());
  if (position_ == DecorationPosition::background) painter_.paint(decoration_, context.canvas(), rect, textDirection_);
  if (child()) context.paintChild(*child(), offset);
  if (position_ == DecorationPosition::foreground) painter_.paint(decoration_, context.canvas(), rect, textDirection_);
}

bool RenderDecoratedBox::hitTestSelf(Offset position) const { return decoration_.hitTest(size(), position); }

// ---- RenderCustomPaint -----------------------------------------------------------------------

RenderCustomPaint::RenderCustomPaint(CustomPainterRef painter, CustomPainterRef foregroundPainter, Size preferredSize,
                                     bool isComplex, bool willChange)
    : painter_(std::move(painter)),
      foregroundPainter_(std::move(foregroundPainter)),
      preferredSize_(preferredSize),
      isComplex_(isComplex),
      willChange_(willChange) {}

void RenderCustomPaint::resubscribe() {
  repaint_.reset();
  foregroundRepaint_.reset();
  if (!attached()) return;
  if (painter_ && painter_->repaint()) repaint_ = painter_->repaint()->addListener([this] { markNeedsPaint(); });
  if (foregroundPainter_ && foregroundPainter_->repaint()) {
    foregroundRepaint_ = foregroundPainter_->repaint()->addListener([this] { markNeedsPaint(); });
  }
}

void RenderCustomPaint::setPainter(CustomPainterRef painter) {
  if (painter == painter_) return;
  const bool repaint = !painter || !painter_ || typeid(*painter) != typeid(*painter_) || painter->shouldRepaint(*painter_);
  const bool sourceChanged = (painter ? painter->repaint() : nullptr) != (painter_ ? painter_->repaint() : nullptr);
  painter_ = std::move(painter);
  if (sourceChanged) resubscribe();
  if (repaint) markNeedsPaint();
}

void RenderCustomPaint::setForegroundPainter(CustomPainterRef painter) {
  if (painter == foregroundPainter_) return;
  const bool repaint = !painter || !foregroundPainter_ || typeid(*painter) != typeid(*foregroundPainter_) ||
                       painter->shouldRepaint(*foregroundPainter_);
  const bool sourceChanged = (painter ? painter->repaint() : nullptr) !=
                             (foregroundPainter_ ? foregroundPainter_->repaint() : nullptr);
  foregroundPainter_ = std::move(painter);
  if (sourceChanged) resubscribe();
  if (repaint) markNeedsPaint();
}

void RenderCustomPaint::setPreferredSize(Size size) {
  if (size == preferredSize_) return;
  preferredSize_ = size;
  markNeedsLayout();
}

void RenderCustomPaint::attach(PipelineOwner& owner) {
  RenderProxyBox::attach(owner);
  resubscribe();
}

void RenderCustomPaint::detach() {
  repaint_.reset();
  foregroundRepaint_.reset();
  RenderProxyBox::detach();
}

void RenderCustomPaint::performLayout() {
  if (RenderBox* c = child()) {
    c->layout(constraints(), true);
    setSize(c->size());
  } else {
    setSize(constraints().constrain(preferredSize_));
  }
}

Size RenderCustomPaint::computeDryLayout(const BoxConstraints& c) const {
  return child() ? child()->getDryLayout(c) : c.constrain(preferredSize_);
}

void RenderCustomPaint::paint(PaintingContext& context, Offset offset) noexcept {
  auto paintWith = [&](const CustomPainter& painter) {
    Canvas& canvas = context.canvas();
    canvas.save();
    if (offset != Offset::zero()) canvas.translate(offset.dx, offset.dy);
    painter.paint(canvas, size());
    // A painter that left saves open must not leak its state into siblings.
    context.canvas().restore();
  };
  if (painter_) paintWith(*painter_);
  RenderProxyBox::paint(context, offset);
  if (foregroundPainter_) paintWith(*foregroundPainter_);
}

bool RenderCustomPaint::hitTestChildren(BoxHitTestResult& result, Offset position) {
  if (foregroundPainter_ && foregroundPainter_->hitTest(position).value_or(false)) return true;
  return RenderProxyBox::hitTestChildren(result, position);
}

bool RenderCustomPaint::hitTestSelf(Offset position) const {
  return painter_ && painter_->hitTest(position).value_or(true);
}

// ---- Pointer ---------------------------------------------------------------------------------

void RenderPointerListener::handleEvent(const PointerEvent& event, const HitTestEntry&) {
  const Handler* handler = nullptr;
  switch (event.type) {
    case PointerEvent::Type::down: handler = &handlers_.onPointerDown; break;
    case PointerEvent::Type::move: handler = &handlers_.onPointerMove; break;
    case PointerEvent::Type::up: handler = &handlers_.onPointerUp; break;
    case PointerEvent::Type::cancel: handler = &handlers_.onPointerCancel; break;
    case PointerEvent::Type::hover: handler = &handlers_.onPointerHover; break;
    case PointerEvent::Type::scroll: handler = &handlers_.onPointerScroll; break;
    case PointerEvent::Type::panZoomStart: handler = &handlers_.onPointerPanZoomStart; break;
    case PointerEvent::Type::panZoomUpdate: handler = &handlers_.onPointerPanZoomUpdate; break;
    case PointerEvent::Type::panZoomEnd: handler = &handlers_.onPointerPanZoomEnd; break;
    default: break;
  }
  if (handler && *handler) (*handler)(event);
}

void RenderIgnorePointer::setIgnoring(bool value) {
  if (value == ignoring_) return;
  ignoring_ = value;
  markNeedsSemanticsUpdate();
}

bool RenderIgnorePointer::hitTest(BoxHitTestResult& result, Offset position) {
  return !ignoring_ && RenderProxyBox::hitTest(result, position);
}

void RenderAbsorbPointer::setAbsorbing(bool value) {
  if (value == absorbing_) return;
  absorbing_ = value;
  markNeedsSemanticsUpdate();
}

bool RenderAbsorbPointer::hitTest(BoxHitTestResult& result, Offset position) {
  if (!absorbing_) return RenderProxyBox::hitTest(result, position);
  return Rect::fromOffsetSize({}, size()).contains(position);
}

// ---- RenderOffstage --------------------------------------------------------------------------

void RenderOffstage::setOffstage(bool value) {
  if (value == offstage_) return;
  offstage_ = value;
  markNeedsLayout();
  markNeedsSemanticsUpdate();
}

void RenderOffstage::performLayout() {
  if (!offstage_) {
    RenderProxyBox::performLayout();
    return;
  }
  if (RenderBox* c = child()) c->layout(constraints());
  setSize(constraints().smallest());
}

Size RenderOffstage::computeDryLayout(const BoxConstraints& c) const {
  return offstage_ ? c.smallest() : RenderProxyBox::computeDryLayout(c);
}
double RenderOffstage::computeMinIntrinsicWidth(double h) const { return offstage_ ? 0 : RenderProxyBox::computeMinIntrinsicWidth(h); }
double RenderOffstage::computeMaxIntrinsicWidth(double h) const { return offstage_ ? 0 : RenderProxyBox::computeMaxIntrinsicWidth(h); }
double RenderOffstage::computeMinIntrinsicHeight(double w) const { return offstage_ ? 0 : RenderProxyBox::computeMinIntrinsicHeight(w); }
double RenderOffstage::computeMaxIntrinsicHeight(double w) const { return offstage_ ? 0 : RenderProxyBox::computeMaxIntrinsicHeight(w); }
std::optional<double> RenderOffstage::computeDistanceToActualBaseline(TextBaseline baseline) const {
  return offstage_ ? std::nullopt : RenderProxyBox::computeDistanceToActualBaseline(baseline);
}

void RenderOffstage::paint(PaintingContext& context, Offset offset) noexcept {
  if (!offstage_) RenderProxyBox::paint(context, offset);
}

bool RenderOffstage::hitTest(BoxHitTestResult& result, Offset position) {
  return !offstage_ && RenderProxyBox::hitTest(result, position);
}

void RenderOffstage::visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const {
  if (!offstage_) RenderProxyBox::visitChildrenForSemantics(visitor);
}

// ---- Semantics -------------------------------------------------------------------------------

RenderSemanticsAnnotations::RenderSemanticsAnnotations(Properties properties) : properties_(std::move(properties)) {}

void RenderSemanticsAnnotations::setProperties(Properties properties) {
  properties_ = std::move(properties);
  markNeedsSemanticsUpdate();
}

void RenderSemanticsAnnotations::describeSemantics(SemanticsConfiguration& config) const {
  config = properties_.config;
  if (properties_.container) config.isSemanticBoundary = true;
  // A node with content and without explicit child nodes takes its descendants' text, as a
  // labelled button takes its caption.
  if (!properties_.explicitChildNodes && properties_.container) config.isMergingSemanticsOfDescendants = true;
}

void RenderSemanticsAnnotations::visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const {
  if (!properties_.excludeSemantics) RenderProxyBox::visitChildrenForSemantics(visitor);
}

void RenderExcludeSemantics::setExcluding(bool value) {
  if (value == excluding_) return;
  excluding_ = value;
  markNeedsSemanticsUpdate();
}

void RenderExcludeSemantics::visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const {
  if (!excluding_) RenderProxyBox::visitChildrenForSemantics(visitor);
}

// ---- RenderLayoutCallbackBox -----------------------------------------------------------------

void RenderLayoutCallbackBox::markNeedsBuild() { markNeedsLayout(); }

void RenderLayoutCallbackBox::performLayout() {
  if (callback_) {
    const BoxConstraints c = constraints();
    invokeLayoutCallback([&] { callback_(c); });
  }
  RenderProxyBox::performLayout();
}

// ---- RenderImage -----------------------------------------------------------------------------

RenderImage::RenderImage(Props props) : props_(std::move(props)) {}

void RenderImage::setProps(Props props) {
  const auto natural = [](const Props& p) {
    return p.image ? Size{p.image->width() / p.scale, p.image->height() / p.scale} : Size{};
  };
  const bool relayout = props.width != props_.width || props.height != props_.height || !(natural(props) == natural(props_));
  props_ = std::move(props);
  if (relayout) {
    markNeedsLayout();
  } else {
    markNeedsPaint();
  }
}

Size RenderImage::sizeForConstraints(const BoxConstraints& c) const {
  const BoxConstraints tightened = BoxConstraints::tightFor(props_.width, props_.height).enforce(c);
  if (!props_.image) return tightened.smallest();
  return tightened.constrainSizeAndAttemptToPreserveAspectRatio(
      {props_.image->width() / props_.scale, props_.image->height() / props_.scale});
}

void RenderImage::performLayout() { setSize(sizeForConstraints(constraints())); }
Size RenderImage::computeDryLayout(const BoxConstraints& c) const { return sizeForConstraints(c); }
double RenderImage::computeMinIntrinsicWidth(double h) const { return sizeForConstraints(BoxConstraints::tightForFinite(kInfinity, h)).width; }
double RenderImage::computeMaxIntrinsicWidth(double h) const { return sizeForConstraints(BoxConstraints::tightForFinite(kInfinity, h)).width; }
double RenderImage::computeMinIntrinsicHeight(double w) const { return sizeForConstraints(BoxConstraints::tightForFinite(w)).height; }
double RenderImage::computeMaxIntrinsicHeight(double w) const { return sizeForConstraints(BoxConstraints::tightForFinite(w)).height; }

void RenderImage::paint(PaintingContext& context, Offset offset) noexcept {
  if (!props_.image) return;
  paintImage(context.canvas(), Rect::fromOffsetSize(offset, size()), *props_.image, props_.scale,
             props_.fit ? int(*props_.fit) : -1, props_.alignment, props_.opacity, props_.filterQuality, props_.color,
             props_.colorBlendMode);
}

}  // namespace ui
