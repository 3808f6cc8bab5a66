#include "toolkit/widgets/sticky_header.h"

#include <algorithm>

#include "toolkit/foundation/check.h"

namespace ui {

namespace {

std::vector<WidgetRef> sectionChildren(const SliverStickyHeader::Props& p) {
  std::vector<WidgetRef> children;
  if (p.header) children.push_back(p.header);
  if (p.sliver) children.push_back(p.sliver);
  return children;
}

}  // namespace

RenderObject* RenderSliverStickyHeader::insertChild(std::unique_ptr<RenderObject> child, RenderObject*) {
  if (auto* box = dynamic_cast<RenderBox*>(child.get())) {
    child.release();
    if (header_) dropChild(*header_);
    header_.reset(box);
    adoptChild(*box);
    return box;
  }
  auto* sliver = dynamic_cast<RenderSliver*>(child.get());
  HF_CHECK(sliver != nullptr);
  child.release();
  if (body_) dropChild(*body_);
  body_.reset(sliver);
  adoptChild(*sliver);
  return sliver;
}

std::unique_ptr<RenderObject> RenderSliverStickyHeader::removeChild(RenderObject& child) {
  if (&child == header_.get()) {
    dropChild(*header_);
    return std::move(header_);
  }
  HF_DCHECK(&child == body_.get());
  dropChild(*body_);
  return std::move(body_);
}

void RenderSliverStickyHeader::visitChildren(const std::function<void(RenderObject&)>& visitor) const {
  if (body_) visitor(*body_);
  if (header_) visitor(*header_);
}

double RenderSliverStickyHeader::headerExtent() const {
  if (!header_) return 0;
  return constraints().axis() == Axis::vertical ? header_->size().height : header_->size().width;
}

void RenderSliverStickyHeader::performLayout() {
  const SliverConstraints& c = constraints();
  if (header_) header_->layout(c.asBoxConstraints(), true);
  const double header = headerExtent();
  const double headerPainted = calculatePaintOffset(0, header);
  const double headerCached = calculateCacheOffset(0, header);

  SliverGeometry body;
  if (body_) {
    SliverConstraints bc = c;
    bc.scrollOffset = std::max(0.0, c.scrollOffset - header);
    bc.precedingScrollExtent = c.precedingScrollExtent + header;
    bc.overlap = std::max(0.0, c.overlap - headerPainted);
    bc.remainingPaintExtent = std::max(0.0, c.remainingPaintExtent - headerPainted);
    // The cache area's start, seen from the body's own scroll offset.
    bc.cacheOrigin = std::min(0.0, c.scrollOffset + c.cacheOrigin - header - bc.scrollOffset);
    bc.remainingCacheExtent = std::max(0.0, c.remainingCacheExtent - headerCached);
    body_->layout(bc, true);
    body = body_->geometry();
    if (body.scrollOffsetCorrection != 0) {
      SliverGeometry g;
      g.scrollOffsetCorrection = body.scrollOffsetCorrection;
      setGeometry(g);
      return;
    }
  }

  const double total = header + body.scrollExtent;
  // Sticks at the leading edge, unless the section's end has come closer than the header.
  headerPosition_ = std::min(0.0, total - c.scrollOffset - header);
  bodyPosition_ = headerPainted;

  const double contentPaint = std::min(c.remainingPaintExtent, headerPainted + body.paintExtent);
  const double headerVisible = std::clamp(headerPosition_ + header, 0.0, c.remainingPaintExtent);
  SliverGeometry g;
  g.scrollExtent = total;
  g.paintExtent = std::max(contentPaint, header > 0 ? headerVisible : 0.0);
  g.layoutExtent = std::min(g.paintExtent, headerPainted + body.effectiveLayoutExtent());
  g.cacheExtent = std::min(c.remainingCacheExtent, headerCached + body.effectiveCacheExtent());
  g.maxPaintExtent = header + body.maxPaintExtent;
  g.hitTestExtent = g.paintExtent;
  g.hasVisualOverflow = body.hasVisualOverflow || c.scrollOffset > 0 || headerPosition_ < 0;
  setGeometry(g);

  if (header_) boxParentDataOf(*header_).offset = physicalOffset(headerPosition_, header);
  if (body_) {
    // The body's slot: its paint extent from its own leading painted edge.
    auto* data = static_cast<BoxParentData*>(body_->parentData());
    data->offset = physicalOffset(bodyPosition_, body.paintExtent);
  }
}

double RenderSliverStickyHeader::childMainAxisPosition(const RenderBox& child) const {
  return &child == header_.get() ? headerPosition_ : bodyPosition_;
}

double RenderSliverStickyHeader::childScrollOffset(const RenderBox& child) const {
  return &child == header_.get() ? 0 : headerExtent();
}

void RenderSliverStickyHeader::paint(PaintingContext& context, Offset offset) noexcept {
  if (!geometry().visible()) return;
  if (body_ && body_->geometry().visible()) {
    context.paintChild(*body_, offset + static_cast<BoxParentData*>(body_->parentData())->offset);
  }
  if (header_ && headerPosition_ + headerExtent() > 0) paintBoxChild(context, offset, *header_);
}

bool RenderSliverStickyHeader::hitTestChildren(BoxHitTestResult& result, double mainAxisPosition,
                                               double crossAxisPosition, Offset position) {
  // The header is painted over the body, so it is tested first.
  const double header = headerExtent();
  if (header_ && mainAxisPosition >= headerPosition_ && mainAxisPosition < headerPosition_ + header) {
    return hitTestBoxChild(result, *header_, position);
  }
  if (!body_ || mainAxisPosition < bodyPosition_) return false;
  const Offset bodyOffset = static_cast<BoxParentData*>(body_->parentData())->offset;
  const double bodyMain = mainAxisPosition - bodyPosition_;
  return result.addWithPaintOffset(bodyOffset, position, [&](BoxHitTestResult& r, Offset p) {
    return body_->hitTest(r, bodyMain, crossAxisPosition, p);
  });
}

SliverStickyHeader::SliverStickyHeader(Props p)
    : MultiChildRenderObjectWidget(p.key, sectionChildren(p)) {}

std::unique_ptr<RenderObject> SliverStickyHeader::createRenderObject(BuildContext&) const {
  return std::make_unique<RenderSliverStickyHeader>();
}

}  // namespace ui
