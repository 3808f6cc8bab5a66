#include "toolkit/rendering/viewport.h"

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/check.h"

namespace ui {
namespace {

// Keeps one clip layer across frames (children's layers keep pointing at their container, so it
// must not be replaced while they may still be in it); a dropped one lets its children go first.
void keepClipLayer(std::shared_ptr<ClipRectLayer>& kept, std::shared_ptr<ClipRectLayer> used) {
  if (kept && kept != used) kept->removeAllChildren();
  kept = std::move(used);
}

class FixedViewportOffset final : public ViewportOffset {
 public:
  explicit FixedViewportOffset(double pixels) : pixels_(pixels) {}
  double pixels() const override { return pixels_; }
  bool applyViewportDimension(double) override { return true; }
  bool applyContentDimensions(double, double) override { return true; }
  void correctBy(double correction) override { pixels_ += correction; }

 private:
  double pixels_;
};

double mainOf(Axis axis, Offset o) { return axis == Axis::vertical ? o.dy : o.dx; }
double crossOf(Axis axis, Offset o) { return axis == Axis::vertical ? o.dx : o.dy; }

// `target`'s rectangle in `ancestor`'s coordinates.
Rect rectIn(const RenderObject& target, const RenderObject& ancestor) {
  return target.getTransformTo(&ancestor).transformRect(target.paintBounds());
}

}  // namespace

std::unique_ptr<ViewportOffset> ViewportOffset::fixed(double pixels) { return std::make_unique<FixedViewportOffset>(pixels); }

// ---- RenderViewport --------------------------------------------------------------------------

RenderViewport::RenderViewport(AxisDirection axisDirection, ViewportOffset& offset, double cacheExtent)
    : axisDirection_(axisDirection), offset_(&offset), cacheExtent_(cacheExtent) {}

RenderViewport::~RenderViewport() = default;

void RenderViewport::setAxisDirection(AxisDirection direction) {
  if (direction == axisDirection_) return;
  axisDirection_ = direction;
  markNeedsLayout();
}

void RenderViewport::setOffset(ViewportOffset& offset) {
  if (&offset == offset_) return;
  offset_ = &offset;
  if (attached()) offsetSubscription_ = offset_->addListener([this] { markNeedsLayout(); });
  markNeedsLayout();
}

void RenderViewport::setCacheExtent(double extent) {
  if (extent == cacheExtent_) return;
  cacheExtent_ = extent;
  markNeedsLayout();
}

void RenderViewport::attach(PipelineOwner& owner) {
  RenderBox::attach(owner);
  offsetSubscription_ = offset_->addListener([this] { markNeedsLayout(); });
}

void RenderViewport::detach() {
  offsetSubscription_.reset();
  RenderBox::detach();
}

void RenderViewport::setupParentData(RenderObject& child) const {
  if (!dynamic_cast<BoxParentData*>(child.parentData())) setParentData(child, std::make_unique<BoxParentData>());
}

std::size_t RenderViewport::indexOf(const RenderObject& child) const {
  for (std::size_t i = 0; i < slivers_.size(); ++i) {
    if (slivers_[i].get() == &child) return i;
  }
  HF_CHECK(false);  // not a child of this viewport
  return 0;
}

RenderObject* RenderViewport::insertChild(std::unique_ptr<RenderObject> child, RenderObject* after) {
  auto* sliver = dynamic_cast<RenderSliver*>(child.get());
  HF_CHECK(sliver != nullptr);  // viewports hold slivers only
  child.release();
  const std::size_t at = after ? indexOf(*after) + 1 : 0;
  slivers_.insert(slivers_.begin() + std::ptrdiff_t(at), std::unique_ptr<RenderSliver>(sliver));
  adoptChild(*sliver);
  markNeedsLayout();
  return sliver;
}

std::unique_ptr<RenderObject> RenderViewport::removeChild(RenderObject& child) {
  const std::size_t at = indexOf(child);
  std::unique_ptr<RenderSliver> out = std::move(slivers_[at]);
  slivers_.erase(slivers_.begin() + std::ptrdiff_t(at));
  dropChild(*out);
  markNeedsLayout();
  return out;
}

void RenderViewport::moveChild(RenderObject& child, RenderObject* after) {
  const std::size_t from = indexOf(child);
  std::unique_ptr<RenderSliver> moving = std::move(slivers_[from]);
  slivers_.erase(slivers_.begin() + std::ptrdiff_t(from));
  const std::size_t at = after ? indexOf(*after) + 1 : 0;
  slivers_.insert(slivers_.begin() + std::ptrdiff_t(at), std::move(moving));
  markNeedsLayout();
}

void RenderViewport::visitChildren(const std::function<void(RenderObject&)>& visitor) const {
  for (const auto& sliver : slivers_) visitor(*sliver);
}

double RenderViewport::mainAxisExtent() const {
  return axisDirectionToAxis(axisDirection_) == Axis::vertical ? size().height : size().width;
}

double RenderViewport::crossAxisExtent() const {
  return axisDirectionToAxis(axisDirection_) == Axis::vertical ? size().width : size().height;
}

void RenderViewport::performResize() {
  HF_DCHECK(constraints().hasBoundedHeight() && constraints().hasBoundedWidth());  // a viewport needs a bounded size
  setSize(constraints().biggest());
}

void RenderViewport::performLayout() {
  offset_->applyViewportDimension(mainAxisExtent());
  for (int attempt = 0; attempt < 10; ++attempt) {
    const double correction = layoutChildSequence(offset_->pixels());
    if (correction != 0) {
      offset_->correctBy(correction);
      continue;
    }
    const double maxExtent = std::max(0.0, maxScrollExtent_ - mainAxisExtent());
    if (offset_->applyContentDimensions(0, maxExtent)) return;
  }
}

Offset RenderViewport::paintOffsetOf(const RenderSliver& sliver, double layoutOffset) const {
  const SliverGeometry& g = sliver.geometry();
  switch (axisDirection_) {
    case AxisDirection::down: return {0, layoutOffset};
    case AxisDirection::right: return {layoutOffset, 0};
    case AxisDirection::up: return {0, size().height - layoutOffset - g.paintExtent};
    case AxisDirection::left: return {size().width - layoutOffset - g.paintExtent, 0};
  }
  return {};
}

double RenderViewport::layoutChildSequence(double scrollOffset) {
  const double mainExtent = mainAxisExtent();
  const double crossExtent = crossAxisExtent();
  double layoutOffset = 0;
  double precedingScrollExtent = 0;
  double maxPaintOffset = 0;
  double remainingCache = mainExtent + 2 * cacheExtent_;
  double cacheOrigin = -cacheExtent_;
  double total = 0;
  hasVisualOverflow_ = false;
  for (const auto& sliver : slivers_) {
    const double sliverScrollOffset = std::max(0.0, scrollOffset);
    const double correctedCacheOrigin = std::max(cacheOrigin, -sliverScrollOffset);
    const double cacheExtentCorrection = cacheOrigin - correctedCacheOrigin;
    SliverConstraints c;
    c.axisDirection = axisDirection_;
    c.scrollOffset = sliverScrollOffset;
    c.precedingScrollExtent = precedingScrollExtent;
    c.overlap = maxPaintOffset - layoutOffset;
    c.remainingPaintExtent = std::max(0.0, mainExtent - layoutOffset);
    c.crossAxisExtent = crossExtent;
    c.viewportMainAxisExtent = mainExtent;
    c.cacheOrigin = correctedCacheOrigin;
    c.remainingCacheExtent = std::max(0.0, remainingCache + cacheExtentCorrection);
    sliver->layout(c, true);
    const SliverGeometry& g = sliver->geometry();
    if (g.scrollOffsetCorrection != 0) return g.scrollOffsetCorrection;
    const double effectiveLayoutOffset = layoutOffset + g.paintOrigin;
    static_cast<BoxParentData*>(sliver->parentData())->offset = paintOffsetOf(*sliver, effectiveLayoutOffset);
    maxPaintOffset = std::max(effectiveLayoutOffset + g.paintExtent, maxPaintOffset);
    scrollOffset -= g.scrollExtent;
    precedingScrollExtent += g.scrollExtent;
    layoutOffset += g.effectiveLayoutExtent();
    if (g.effectiveCacheExtent() != 0) {
      remainingCache -= g.effectiveCacheExtent() - cacheExtentCorrection;
      cacheOrigin = std::min(correctedCacheOrigin + g.effectiveCacheExtent(), 0.0);
    }
    total += g.scrollExtent;
    hasVisualOverflow_ = hasVisualOverflow_ || g.hasVisualOverflow;
  }
  maxScrollExtent_ = total;
  return 0;
}

void RenderViewport::paint(PaintingContext& context, Offset offset) noexcept {
  auto paintSlivers = [this](PaintingContext& ctx, Offset at) {
    // Later slivers first: earlier ones (a pinned header) paint over the content below them.
    for (auto it = slivers_.rbegin(); it != slivers_.rend(); ++it) {
      RenderSliver& sliver = **it;
      if (!sliver.geometry().visible()) continue;
      ctx.paintChild(sliver, at + static_cast<BoxParentData*>(sliver.parentData())->offset);
    }
  };
  if (hasVisualOverflow_ && clipBehavior != Clip::none) {
    keepClipLayer(clipLayer_, context.pushClipRect(needsCompositing(), offset, Rect::fromOffsetSize({}, size()),
                                                   paintSlivers, clipBehavior, clipLayer_));
  } else {
    keepClipLayer(clipLayer_, nullptr);
    paintSlivers(context, offset);
  }
}

bool RenderViewport::hitTestChildren(BoxHitTestResult& result, Offset position) {
  const Axis axis = axisDirectionToAxis(axisDirection_);
  // In reverse paint order: the sliver painted last (the first one) is on top.
  for (auto it = slivers_.begin(); it != slivers_.end(); ++it) {
    RenderSliver& sliver = **it;
    if (!sliver.geometry().visible()) continue;
    const Offset paintOffset = static_cast<BoxParentData*>(sliver.parentData())->offset;
    const bool hit = result.addWithPaintOffset(paintOffset, position, [&](BoxHitTestResult& r, Offset local) {
      double main = mainOf(axis, local);
      if (axisDirection_ == AxisDirection::up || axisDirection_ == AxisDirection::left) {
        main = sliver.geometry().paintExtent - main;
      }
      return sliver.hitTest(r, main, crossOf(axis, local), local);
    });
    if (hit) return true;
  }
  return false;
}

double RenderViewport::getOffsetToReveal(const RenderObject& target, double alignment, Rect* revealedRect) const {
  // The sliver of this viewport that contains the target.
  const RenderObject* child = &target;
  while (child->parent() && child->parent() != this) child = child->parent();
  const auto* sliver = dynamic_cast<const RenderSliver*>(child);
  if (!sliver || child->parent() != this) return offset_->pixels();
  const Axis axis = axisDirectionToAxis(axisDirection_);
  const Rect rect = rectIn(target, *sliver);
  const double leadingInSliver = axis == Axis::vertical ? rect.top : rect.left;
  const double targetExtent = axis == Axis::vertical ? rect.height() : rect.width();
  const SliverConstraints& c = sliver->constraints();
  const double leading = c.precedingScrollExtent + c.scrollOffset + leadingInSliver;
  const double result = leading - (mainAxisExtent() - targetExtent) * alignment;
  if (revealedRect) {
    const double at = leading - result;
    *revealedRect = axis == Axis::vertical ? Rect::fromLTWH(rect.left, at, rect.width(), rect.height())
                                           : Rect::fromLTWH(at, rect.top, rect.width(), rect.height());
  }
  return result;
}

// ---- RenderSingleChildViewport ---------------------------------------------------------------

RenderSingleChildViewport::RenderSingleChildViewport(AxisDirection axisDirection, ViewportOffset& offset)
    : axisDirection_(axisDirection), offset_(&offset) {}

RenderSingleChildViewport::~RenderSingleChildViewport() = default;

void RenderSingleChildViewport::setAxisDirection(AxisDirection direction) {
  if (direction == axisDirection_) return;
  axisDirection_ = direction;
  markNeedsLayout();
}

void RenderSingleChildViewport::setOffset(ViewportOffset& offset) {
  if (&offset == offset_) return;
  offset_ = &offset;
  if (attached()) offsetSubscription_ = offset_->addListener([this] { markNeedsLayout(); });
  markNeedsLayout();
}

void RenderSingleChildViewport::attach(PipelineOwner& owner) {
  RenderBoxWithChild::attach(owner);
  offsetSubscription_ = offset_->addListener([this] { markNeedsLayout(); });
}

void RenderSingleChildViewport::detach() {
  offsetSubscription_.reset();
  RenderBoxWithChild::detach();
}

void RenderSingleChildViewport::performLayout() {
  const bool vertical = axisDirectionToAxis(axisDirection_) == Axis::vertical;
  if (!child()) {
    setSize(constraints().smallest());
    offset_->applyViewportDimension(0);
    offset_->applyContentDimensions(0, 0);
    return;
  }
  child()->layout(vertical ? constraints().widthConstraints() : constraints().heightConstraints(), true);
  setSize(constraints().constrain(child()->size()));
  const double viewport = vertical ? size().height : size().width;
  const double content = vertical ? child()->size().height : child()->size().width;
  offset_->applyViewportDimension(viewport);
  offset_->applyContentDimensions(0, std::max(0.0, content - viewport));
}

Offset RenderSingleChildViewport::paintOffset() const {
  const double pixels = offset_->pixels();
  switch (axisDirection_) {
    case AxisDirection::down: return {0, -pixels};
    case AxisDirection::right: return {-pixels, 0};
    case AxisDirection::up: return {0, pixels - (child()->size().height - size().height)};
    case AxisDirection::left: return {pixels - (child()->size().width - size().width), 0};
  }
  return {};
}

void RenderSingleChildViewport::paint(PaintingContext& context, Offset offset) noexcept {
  if (!child()) return;
  const Offset at = paintOffset();
  const bool overflows = child()->size().width > size().width || child()->size().height > size().height || at != Offset{};
  auto paintChild = [this, at](PaintingContext& ctx, Offset o) { ctx.paintChild(*child(), o + at); };
  if (overflows) {
    keepClipLayer(clipLayer_, context.pushClipRect(needsCompositing(), offset, Rect::fromOffsetSize({}, size()),
                                                   paintChild, Clip::hardEdge, clipLayer_));
  } else {
    keepClipLayer(clipLayer_, nullptr);
    paintChild(context, offset);
  }
}

void RenderSingleChildViewport::applyPaintTransform(const RenderObject&, Matrix4& transform) const {
  const Offset at = paintOffset();
  transform = Matrix4::translationValues(at.dx, at.dy) * transform;
}

bool RenderSingleChildViewport::hitTestChildren(BoxHitTestResult& result, Offset position) {
  if (!child()) return false;
  return result.addWithPaintOffset(paintOffset(), position,
                                   [this](BoxHitTestResult& r, Offset p) { return child()->hitTest(r, p); });
}

double RenderSingleChildViewport::getOffsetToReveal(const RenderObject& target, double alignment, Rect* revealedRect) const {
  if (!child()) return offset_->pixels();
  const bool vertical = axisDirectionToAxis(axisDirection_) == Axis::vertical;
  const Rect rect = rectIn(target, *child());
  const double leading = vertical ? rect.top : rect.left;
  const double extent = vertical ? rect.height() : rect.width();
  const double viewport = vertical ? size().height : size().width;
  const double result = leading - (viewport - extent) * alignment;
  if (revealedRect) *revealedRect = rect.shift(vertical ? Offset{0, -result} : Offset{-result, 0});
  return result;
}

}  // namespace ui
