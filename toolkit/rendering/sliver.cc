#include "toolkit/rendering/sliver.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "toolkit/foundation/check.h"

namespace ui {

// ---- SliverConstraints -----------------------------------------------------------------------

BoxConstraints SliverConstraints::asBoxConstraints(double minExtent, double maxExtent) const {
  if (axis() == Axis::vertical) return {crossAxisExtent, crossAxisExtent, minExtent, maxExtent};
  return {minExtent, maxExtent, crossAxisExtent, crossAxisExtent};
}

bool SliverConstraints::operator==(const SliverConstraints& o) const {
  return axisDirection == o.axisDirection && scrollOffset == o.scrollOffset &&
         precedingScrollExtent == o.precedingScrollExtent && overlap == o.overlap &&
         remainingPaintExtent == o.remainingPaintExtent && crossAxisExtent == o.crossAxisExtent &&
         viewportMainAxisExtent == o.viewportMainAxisExtent && cacheOrigin == o.cacheOrigin &&
         remainingCacheExtent == o.remainingCacheExtent;
}

// ---- RenderSliver ----------------------------------------------------------------------------

bool RenderSliver::hitTest(BoxHitTestResult& result, double mainAxisPosition, double crossAxisPosition, Offset position) {
  if (mainAxisPosition < 0 || mainAxisPosition >= geometry_.effectiveHitTestExtent() || crossAxisPosition < 0 ||
      crossAxisPosition >= constraints().crossAxisExtent) {
    return false;
  }
  if (hitTestChildren(result, mainAxisPosition, crossAxisPosition, position) ||
      hitTestSelf(mainAxisPosition, crossAxisPosition)) {
    result.add(*this, position);
    return true;
  }
  return false;
}

bool RenderSliver::hitTestChildren(BoxHitTestResult&, double, double, Offset) { return false; }

Rect RenderSliver::paintBounds() const {
  if (!RenderObject::constraints()) return {};
  const SliverConstraints& c = constraints();
  if (c.axis() == Axis::vertical) return Rect::fromLTWH(0, 0, c.crossAxisExtent, geometry_.paintExtent);
  return Rect::fromLTWH(0, 0, geometry_.paintExtent, c.crossAxisExtent);
}

void RenderSliver::applyPaintTransform(const RenderObject& child, Matrix4& transform) const {
  const auto* data = dynamic_cast<const BoxParentData*>(child.parentData());
  if (data && data->offset != Offset::zero()) transform = Matrix4::translationValues(data->offset.dx, data->offset.dy) * transform;
}

std::string RenderSliver::describe() const {
  std::ostringstream out;
  out << typeName() << " scrollExtent=" << geometry_.scrollExtent << " paintExtent=" << geometry_.paintExtent;
  return out.str();
}

double RenderSliver::calculatePaintOffset(double from, double to) const {
  const SliverConstraints& c = constraints();
  const double a = c.scrollOffset;
  const double b = c.scrollOffset + c.remainingPaintExtent;
  return std::clamp(std::clamp(to, a, b) - std::clamp(from, a, b), 0.0, c.remainingPaintExtent);
}

double RenderSliver::calculateCacheOffset(double from, double to) const {
  const SliverConstraints& c = constraints();
  const double a = c.scrollOffset + c.cacheOrigin;
  const double b = c.scrollOffset + c.remainingCacheExtent;
  return std::clamp(std::clamp(to, a, b) - std::clamp(from, a, b), 0.0, c.remainingCacheExtent);
}

Offset RenderSliver::physicalOffset(double mainAxisPosition, double extent) const {
  switch (constraints().axisDirection) {
    case AxisDirection::down: return {0, mainAxisPosition};
    case AxisDirection::right: return {mainAxisPosition, 0};
    case AxisDirection::up: return {0, geometry_.paintExtent - mainAxisPosition - extent};
    case AxisDirection::left: return {geometry_.paintExtent - mainAxisPosition - extent, 0};
  }
  return {};
}

void RenderSliver::paintBoxChild(PaintingContext& context, Offset offset, RenderBox& child) {
  context.paintChild(child, offset + boxParentDataOf(child).offset);
}

bool RenderSliver::hitTestBoxChild(BoxHitTestResult& result, RenderBox& child, Offset position) {
  return result.addWithPaintOffset(boxParentDataOf(child).offset, position,
                                   [&child](BoxHitTestResult& r, Offset p) { return child.hitTest(r, p); });
}

void RenderSliver::setupParentData(RenderObject& child) const {
  if (!dynamic_cast<BoxParentData*>(child.parentData())) setParentData(child, std::make_unique<BoxParentData>());
}

std::unique_ptr<Constraints> RenderSliver::copyConstraints(const Constraints& c) const {
  return std::make_unique<SliverConstraints>(static_cast<const SliverConstraints&>(c));
}

bool RenderSliver::constraintsEqual(const Constraints& a, const Constraints& b) const {
  return static_cast<const SliverConstraints&>(a) == static_cast<const SliverConstraints&>(b);
}

// ---- RenderSliverToBoxAdapter ----------------------------------------------------------------

RenderObject* RenderSliverToBoxAdapter::insertChild(std::unique_ptr<RenderObject> child, RenderObject*) {
  auto* box = dynamic_cast<RenderBox*>(child.get());
  HF_CHECK(box != nullptr);
  child.release();
  if (child_) dropChild(*child_);
  child_.reset(box);
  adoptChild(*box);
  return box;
}

std::unique_ptr<RenderObject> RenderSliverToBoxAdapter::removeChild(RenderObject& child) {
  HF_DCHECK(&child == child_.get());
  (void)child;
  dropChild(*child_);
  return std::move(child_);
}

void RenderSliverToBoxAdapter::visitChildren(const std::function<void(RenderObject&)>& visitor) const {
  if (child_) visitor(*child_);
}

void RenderSliverToBoxAdapter::performLayout() {
  if (!child_) {
    setGeometry({});
    return;
  }
  const SliverConstraints& c = constraints();
  child_->layout(c.asBoxConstraints(), true);
  const double extent = c.axis() == Axis::vertical ? child_->size().height : child_->size().width;
  const double painted = calculatePaintOffset(0, extent);
  SliverGeometry g;
  g.scrollExtent = extent;
  g.paintExtent = painted;
  g.maxPaintExtent = extent;
  g.cacheExtent = calculateCacheOffset(0, extent);
  g.hitTestExtent = painted;
  g.hasVisualOverflow = extent > c.remainingPaintExtent || c.scrollOffset > 0;
  setGeometry(g);
  boxParentDataOf(*child_).offset = physicalOffset(-c.scrollOffset, extent);
}

double RenderSliverToBoxAdapter::childMainAxisPosition(const RenderBox&) const { return -constraints().scrollOffset; }

void RenderSliverToBoxAdapter::paint(PaintingContext& context, Offset offset) noexcept {
  if (child_ && geometry().visible()) paintBoxChild(context, offset, *child_);
}

bool RenderSliverToBoxAdapter::hitTestChildren(BoxHitTestResult& result, double, double, Offset position) {
  return child_ && hitTestBoxChild(result, *child_, position);
}

// ---- RenderSliverList ------------------------------------------------------------------------

RenderSliverList::~RenderSliverList() = default;

SliverMultiBoxAdaptorParentData& RenderSliverList::dataOf(const RenderBox& child) {
  return *static_cast<SliverMultiBoxAdaptorParentData*>(child.parentData());
}

int RenderSliverList::indexOf(const RenderBox& child) { return dataOf(child).index; }

void RenderSliverList::setupParentData(RenderObject& child) const {
  if (!dynamic_cast<SliverMultiBoxAdaptorParentData*>(child.parentData())) {
    setParentData(child, std::make_unique<SliverMultiBoxAdaptorParentData>());
  }
}

void RenderSliverList::setItemExtent(std::optional<double> extent) {
  if (extent == itemExtent_) return;
  itemExtent_ = extent;
  markNeedsLayout();
}

void RenderSliverList::setGrid(std::optional<SliverGridLayout> grid) {
  if (grid == grid_) return;
  grid_ = grid;
  markNeedsLayout();
}

void RenderSliverList::insertChildAt(std::unique_ptr<RenderBox> child, int index) {
  RenderBox* raw = child.get();
  auto at = std::lower_bound(children_.begin(), children_.end(), index,
                             [](const std::unique_ptr<RenderBox>& c, int i) { return dataOf(*c).index < i; });
  children_.insert(at, std::move(child));
  adoptChild(*raw);
  dataOf(*raw).index = index;
  dataOf(*raw).keptAlive = false;
  markNeedsLayout();
}

RenderObject* RenderSliverList::insertChild(std::unique_ptr<RenderObject> child, RenderObject* after) {
  auto* box = dynamic_cast<RenderBox*>(child.get());
  HF_CHECK(box != nullptr);
  child.release();
  const int index = after ? indexOf(static_cast<RenderBox&>(*after)) + 1 : 0;
  insertChildAt(std::unique_ptr<RenderBox>(box), index);
  return box;
}

std::unique_ptr<RenderObject> RenderSliverList::removeChild(RenderObject& child) {
  std::unique_ptr<RenderBox> out;
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
  if (it != children_.end()) {
    out = std::move(*it);
    children_.erase(it);
  } else {
    for (auto kept = keptAlive_.begin(); kept != keptAlive_.end(); ++kept) {
      if (kept->second.get() == &child) {
        out = std::move(kept->second);
        keptAlive_.erase(kept);
        break;
      }
    }
  }
  HF_CHECK(out != nullptr);
  dropChild(*out);
  markNeedsLayout();
  return out;
}

void RenderSliverList::visitChildren(const std::function<void(RenderObject&)>& visitor) const {
  for (const auto& child : children_) visitor(*child);
  for (const auto& [index, child] : keptAlive_) visitor(*child);
}

void RenderSliverList::visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const {
  for (const auto& child : children_) visitor(*child);
}

RenderBox* RenderSliverList::childForIndex(int index) const {
  auto it = std::lower_bound(children_.begin(), children_.end(), index,
                             [](const std::unique_ptr<RenderBox>& c, int i) { return dataOf(*c).index < i; });
  return it != children_.end() && dataOf(**it).index == index ? it->get() : nullptr;
}

double RenderSliverList::extentOf(const RenderBox& child) const {
  return constraints().axis() == Axis::vertical ? child.size().height : child.size().width;
}

RenderBox* RenderSliverList::obtainChild(int index) {
  if (index < 0) return nullptr;
  if (RenderBox* existing = childForIndex(index)) return existing;
  if (auto kept = keptAlive_.find(index); kept != keptAlive_.end()) {
    std::unique_ptr<RenderBox> child = std::move(kept->second);
    keptAlive_.erase(kept);
    RenderBox* raw = child.get();
    auto at = std::lower_bound(children_.begin(), children_.end(), index,
                               [](const std::unique_ptr<RenderBox>& c, int i) { return dataOf(*c).index < i; });
    children_.insert(at, std::move(child));
    dataOf(*raw).keptAlive = false;
    return raw;
  }
  if (auto count = manager_->childCount(); count && index >= *count) return nullptr;
  manager_->createChild(index);
  return childForIndex(index);
}

void RenderSliverList::collectGarbage(int first, int last) {
  std::vector<RenderBox*> doomed;
  for (const auto& child : children_) {
    const int index = dataOf(*child).index;
    if (index < first || index > last) doomed.push_back(child.get());
  }
  for (RenderBox* child : doomed) {
    SliverMultiBoxAdaptorParentData& data = dataOf(*child);
    if (data.keepAlive) {
      auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
      data.keptAlive = true;
      keptAlive_[data.index] = std::move(*it);
      children_.erase(it);
    } else {
      manager_->removeChild(*child);
    }
  }
  // Children that no longer ask to be kept go for good.
  std::vector<RenderBox*> released;
  for (const auto& [index, child] : keptAlive_) {
    if (!dataOf(*child).keepAlive) released.push_back(child.get());
  }
  for (RenderBox* child : released) manager_->removeChild(*child);
}

void RenderSliverList::layoutChild(RenderBox& child) {
  const SliverConstraints& c = constraints();
  if (grid_) {
    const int count = std::max(1, grid_->crossAxisCount);
    const double tileCross = std::max(0.0, (c.crossAxisExtent - grid_->crossAxisSpacing * (count - 1)) / count);
    const double tileMain = grid_->mainAxisExtent.value_or(tileCross / std::max(grid_->childAspectRatio, 1e-9));
    child.layout(c.axis() == Axis::vertical ? BoxConstraints::tight({tileCross, tileMain})
                                            : BoxConstraints::tight({tileMain, tileCross}),
                 true);
  } else if (itemExtent_) {
    child.layout(c.asBoxConstraints(*itemExtent_, *itemExtent_), true);
  } else {
    child.layout(c.asBoxConstraints(), true);
  }
}

void RenderSliverList::performLayout() {
  invokeLayoutCallback([this] {
    if (grid_) {
      layoutGrid();
    } else if (itemExtent_) {
      layoutFixedExtent();
    } else {
      layoutVariableExtent();
    }
  });
}

void RenderSliverList::layoutFixedExtent() {
  const SliverConstraints& c = constraints();
  const double extent = std::max(0.0, *itemExtent_);
  const double scrollStart = c.scrollOffset + c.cacheOrigin;
  const double targetEnd = scrollStart + c.remainingCacheExtent;
  const std::optional<int> count = manager_->childCount();
  int first = extent > 0 ? int(std::floor(scrollStart / extent)) : 0;
  int last = extent > 0 ? int(std::ceil(targetEnd / extent)) - 1 : 0;
  first = std::max(first, 0);
  if (count) last = std::min(last, *count - 1);
  bool reachedEnd = count && last >= *count - 1;
  if (last < first) {
    collectGarbage(1, 0);
    const double total = count ? *count * extent : 0;
    SliverGeometry g;
    g.scrollExtent = total;
    g.maxPaintExtent = total;
    setGeometry(g);
    return;
  }
  collectGarbage(first, last);
  for (int i = first; i <= last; ++i) {
    RenderBox* child = obtainChild(i);
    if (!child) {
      last = i - 1;
      reachedEnd = true;
      break;
    }
    layoutChild(*child);
    dataOf(*child).layoutOffset = i * extent;
  }
  if (last < first) {
    finish(first * extent, first * extent, true);
    return;
  }
  averageExtent_ = extent;
  finish(first * extent, (last + 1) * extent, reachedEnd);
}

void RenderSliverList::layoutGrid() {
  const SliverConstraints& c = constraints();
  const int perRow = std::max(1, grid_->crossAxisCount);
  const double tileCross = std::max(0.0, (c.crossAxisExtent - grid_->crossAxisSpacing * (perRow - 1)) / perRow);
  const double tileMain = grid_->mainAxisExtent.value_or(tileCross / std::max(grid_->childAspectRatio, 1e-9));
  const double stride = tileMain + grid_->mainAxisSpacing;
  const double scrollStart = c.scrollOffset + c.cacheOrigin;
  const double targetEnd = scrollStart + c.remainingCacheExtent;
  const std::optional<int> count = manager_->childCount();
  const int firstRow = stride > 0 ? std::max(0, int(std::floor(scrollStart / stride))) : 0;
  const int lastRow = stride > 0 ? std::max(firstRow, int(std::ceil(targetEnd / stride)) - 1) : firstRow;
  const int first = firstRow * perRow;
  int last = (lastRow + 1) * perRow - 1;
  if (count) last = std::min(last, *count - 1);
  collectGarbage(first, last);
  bool reachedEnd = count && last >= *count - 1;
  for (int i = first; i <= last; ++i) {
    RenderBox* child = obtainChild(i);
    if (!child) {
      last = i - 1;
      reachedEnd = true;
      break;
    }
    layoutChild(*child);
    dataOf(*child).layoutOffset = (i / perRow) * stride;
    dataOf(*child).crossAxisOffset = (i % perRow) * (tileCross + grid_->crossAxisSpacing);
  }
  const auto rowsFor = [perRow](int n) { return (n + perRow - 1) / perRow; };
  const double leading = firstRow * stride;
  const double trailing = last >= first ? (last / perRow) * stride + tileMain : leading;
  double total = trailing;
  if (count) {
    total = std::max(0.0, rowsFor(*count) * stride - grid_->mainAxisSpacing);
  } else if (!reachedEnd) {
    total = trailing + stride;
  }
  SliverGeometry g;
  g.scrollExtent = total;
  g.paintExtent = calculatePaintOffset(leading, trailing);
  g.cacheExtent = calculateCacheOffset(leading, trailing);
  g.maxPaintExtent = total;
  g.hasVisualOverflow = trailing > c.scrollOffset + c.remainingPaintExtent || c.scrollOffset > 0;
  setGeometry(g);
  for (const auto& child : children_) {
    const SliverMultiBoxAdaptorParentData& d = dataOf(*child);
    const Offset main = physicalOffset(d.layoutOffset - c.scrollOffset, extentOf(*child));
    dataOf(*child).offset = c.axis() == Axis::vertical ? Offset{d.crossAxisOffset, main.dy} : Offset{main.dx, d.crossAxisOffset};
  }
}

void RenderSliverList::layoutVariableExtent() {
  const SliverConstraints& c = constraints();
  const double scrollStart = c.scrollOffset + c.cacheOrigin;
  const double targetEnd = scrollStart + c.remainingCacheExtent;
  const std::optional<int> count = manager_->childCount();

  auto dropAll = [this] { collectGarbage(1, 0); };
  auto startAtEstimate = [&]() -> bool {
    int index = averageExtent_ > 0 ? int(std::floor(std::max(0.0, scrollStart) / averageExtent_)) : 0;
    if (count) index = std::min(index, *count - 1);
    index = std::max(index, 0);
    RenderBox* child = obtainChild(index);
    if (!child && index > 0) {
      index = 0;
      child = obtainChild(0);
    }
    if (!child) return false;
    layoutChild(*child);
    dataOf(*child).layoutOffset = index * averageExtent_;
    return true;
  };

  if (!children_.empty()) {
    // Relayout what is there, contiguously from the first child's remembered offset.
    double offset = dataOf(*children_.front()).layoutOffset;
    for (const auto& child : children_) {
      layoutChild(*child);
      dataOf(*child).layoutOffset = offset;
      offset += extentOf(*child);
    }
    const double leading = dataOf(*children_.front()).layoutOffset;
    // A jump far away: start again from an estimate instead of building everything between.
    if (averageExtent_ > 0 && (offset <= scrollStart - averageExtent_ * 4 || leading >= targetEnd + averageExtent_ * 4)) {
      dropAll();
    }
  }
  if (children_.empty() && !startAtEstimate()) {
    setGeometry({});
    return;
  }

  // Leading: build backwards until the cache area's start is covered (at the very top, all the
  // way to row 0, so that a misjudged estimate shows up as a correction).
  const bool atTop = c.scrollOffset <= 1e-9;
  while ((atTop || dataOf(*children_.front()).layoutOffset > scrollStart) && indexOf(*children_.front()) > 0) {
    const double firstOffset = dataOf(*children_.front()).layoutOffset;
    RenderBox* child = obtainChild(indexOf(*children_.front()) - 1);
    if (!child) break;
    layoutChild(*child);
    dataOf(*child).layoutOffset = firstOffset - extentOf(*child);
  }
  const double firstOffset = dataOf(*children_.front()).layoutOffset;
  if ((indexOf(*children_.front()) == 0 && std::abs(firstOffset) > 1e-9) || firstOffset < -1e-9) {
    // The estimate of what comes before was wrong: shift everything and ask for a correction.
    for (const auto& child : children_) dataOf(*child).layoutOffset -= firstOffset;
    SliverGeometry g;
    g.scrollOffsetCorrection = -firstOffset;
    setGeometry(g);
    return;
  }
  // Drop leading children wholly before the cache area (keeping one to continue from).
  int firstKept = indexOf(*children_.front());
  for (std::size_t i = 0; i + 1 < children_.size(); ++i) {
    const RenderBox& child = *children_[i];
    if (dataOf(child).layoutOffset + extentOf(child) > scrollStart) break;
    firstKept = indexOf(*children_[i + 1]);
  }
  // Trailing: build forwards until the cache area's end is covered.
  bool reachedEnd = false;
  for (;;) {
    const RenderBox& last = *children_.back();
    const double end = dataOf(last).layoutOffset + extentOf(last);
    if (end >= targetEnd) break;
    RenderBox* next = obtainChild(indexOf(last) + 1);
    if (!next) {
      reachedEnd = true;
      break;
    }
    layoutChild(*next);
    dataOf(*next).layoutOffset = end;
  }
  int lastKept = indexOf(*children_.back());
  for (std::size_t i = children_.size(); i-- > 1;) {
    if (dataOf(*children_[i]).layoutOffset < targetEnd) break;
    lastKept = indexOf(*children_[i - 1]);
  }
  collectGarbage(firstKept, lastKept);
  if (count && indexOf(*children_.back()) >= *count - 1) reachedEnd = true;
  const RenderBox& lastChild = *children_.back();
  finish(dataOf(*children_.front()).layoutOffset, dataOf(lastChild).layoutOffset + extentOf(lastChild), reachedEnd);
}

void RenderSliverList::finish(double leadingOffset, double trailingOffset, bool reachedEnd) {
  const SliverConstraints& c = constraints();
  const int shown = int(children_.size());
  if (shown > 0) averageExtent_ = (trailingOffset - leadingOffset) / shown;
  double estimatedMax = trailingOffset;
  if (!reachedEnd && shown > 0) {
    const std::optional<int> count = manager_->childCount();
    const int lastIndex = indexOf(*children_.back());
    estimatedMax = count ? trailingOffset + averageExtent_ * (*count - 1 - lastIndex) : trailingOffset + averageExtent_;
  }
  SliverGeometry g;
  g.scrollExtent = estimatedMax;
  g.paintExtent = calculatePaintOffset(leadingOffset, trailingOffset);
  g.cacheExtent = calculateCacheOffset(leadingOffset, trailingOffset);
  g.maxPaintExtent = estimatedMax;
  g.hasVisualOverflow = trailingOffset > c.scrollOffset + c.remainingPaintExtent || c.scrollOffset > 0;
  setGeometry(g);
  for (const auto& child : children_) {
    dataOf(*child).offset = physicalOffset(dataOf(*child).layoutOffset - c.scrollOffset, extentOf(*child));
  }
}

double RenderSliverList::childMainAxisPosition(const RenderBox& child) const {
  return dataOf(child).layoutOffset - constraints().scrollOffset;
}

double RenderSliverList::childScrollOffset(const RenderBox& child) const { return dataOf(child).layoutOffset; }

void RenderSliverList::paint(PaintingContext& context, Offset offset) noexcept {
  const double paintExtent = geometry().paintExtent;
  for (const auto& child : children_) {
    const double position = childMainAxisPosition(*child);
    if (position + extentOf(*child) <= 0 || position >= paintExtent) continue;  // in the cache area
    paintBoxChild(context, offset, *child);
  }
}

bool RenderSliverList::hitTestChildren(BoxHitTestResult& result, double, double, Offset position) {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (hitTestBoxChild(result, **it, position)) return true;
  }
  return false;
}

// ---- RenderSliverPersistentHeader -----------------------------------------------------------

void RenderSliverPersistentHeader::setExtents(double minExtent, double maxExtent, bool pinned) {
  if (minExtent == minExtent_ && maxExtent == maxExtent_ && pinned == pinned_) return;
  minExtent_ = minExtent;
  maxExtent_ = maxExtent;
  pinned_ = pinned;
  markNeedsLayout();
}

RenderObject* RenderSliverPersistentHeader::insertChild(std::unique_ptr<RenderObject> child, RenderObject*) {
  auto* box = dynamic_cast<RenderBox*>(child.get());
  HF_CHECK(box != nullptr);
  child.release();
  if (child_) dropChild(*child_);
  child_.reset(box);
  adoptChild(*box);
  return box;
}

std::unique_ptr<RenderObject> RenderSliverPersistentHeader::removeChild(RenderObject& child) {
  HF_DCHECK(&child == child_.get());
  (void)child;
  dropChild(*child_);
  return std::move(child_);
}

void RenderSliverPersistentHeader::visitChildren(const std::function<void(RenderObject&)>& visitor) const {
  if (child_) visitor(*child_);
}

void RenderSliverPersistentHeader::performLayout() {
  const SliverConstraints& c = constraints();
  const double maxExtent = std::max(minExtent_, maxExtent_);
  // Pinned: shrinks to minExtent and stays; otherwise it scrolls away once shrunk.
  const double shrunk = std::max(minExtent_, maxExtent - c.scrollOffset);
  const double childExtent = pinned_ ? shrunk : maxExtent;
  if (child_) child_->layout(c.asBoxConstraints(childExtent, childExtent), true);
  SliverGeometry g;
  g.scrollExtent = maxExtent;
  if (pinned_) {
    g.paintOrigin = std::min(c.overlap, 0.0);
    g.paintExtent = std::min(childExtent, c.remainingPaintExtent);
    g.layoutExtent = std::clamp(maxExtent - c.scrollOffset, 0.0, c.remainingPaintExtent);
    g.maxPaintExtent = maxExtent;
    g.hasVisualOverflow = true;
  } else {
    g.paintExtent = calculatePaintOffset(0, maxExtent);
    g.maxPaintExtent = maxExtent;
    g.cacheExtent = calculateCacheOffset(0, maxExtent);
    g.hasVisualOverflow = c.scrollOffset > 0;
  }
  g.hitTestExtent = g.paintExtent;
  setGeometry(g);
  if (child_) boxParentDataOf(*child_).offset = physicalOffset(pinned_ ? 0 : -c.scrollOffset, childExtent);
}

double RenderSliverPersistentHeader::childMainAxisPosition(const RenderBox&) const {
  return pinned_ ? 0 : -constraints().scrollOffset;
}

void RenderSliverPersistentHeader::paint(PaintingContext& context, Offset offset) noexcept {
  if (child_ && geometry().visible()) paintBoxChild(context, offset, *child_);
}

bool RenderSliverPersistentHeader::hitTestChildren(BoxHitTestResult& result, double, double, Offset position) {
  return child_ && hitTestBoxChild(result, *child_, position);
}

}  // namespace ui
