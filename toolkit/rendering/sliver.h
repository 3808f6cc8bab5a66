// Slivers: the scrolling layout protocol. A viewport lays its slivers out one after another
// along its main axis; each sliver is told how far it is scrolled (scrollOffset), how much of
// the viewport is left to paint (remainingPaintExtent) and how much beyond it to build in
// advance (the cache area), and answers with its SliverGeometry: its scrollable length, how
// much it paints and how much space it takes in the viewport. A sliver may ask the viewport to
// correct the scroll offset (its estimate of the content before it was wrong) and lay out again.
//
// Children of slivers are boxes positioned by their BoxParentData offset (the paint offset in
// the sliver's own coordinates). Lazy lists build children on demand through a
// RenderSliverBoxChildManager (the element that owns the child widgets). Loop thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/rendering/box.h"
#include "toolkit/rendering/flex.h"

namespace ui {

enum class AxisDirection { up, right, down, left };
inline Axis axisDirectionToAxis(AxisDirection d) {
  return d == AxisDirection::up || d == AxisDirection::down ? Axis::vertical : Axis::horizontal;
}

struct SliverConstraints final : public Constraints {
  AxisDirection axisDirection = AxisDirection::down;
  double scrollOffset = 0;           // how far the sliver's start is above the leading edge
  double precedingScrollExtent = 0;  // scroll extent of the slivers before it
  double overlap = 0;                // of the previous sliver's paint over this one's start
  double remainingPaintExtent = 0;
  double crossAxisExtent = 0;
  double viewportMainAxisExtent = 0;
  double cacheOrigin = 0;            // <= 0: where the cache area starts relative to scrollOffset
  double remainingCacheExtent = 0;

  bool isTight() const override { return false; }
  Axis axis() const { return axisDirectionToAxis(axisDirection); }
  // Box constraints for a child: the cross axis tight, the main axis in [minExtent, maxExtent].
  BoxConstraints asBoxConstraints(double minExtent = 0, double maxExtent = kInfinity) const;
  bool operator==(const SliverConstraints& o) const;
};

struct SliverGeometry {
  double scrollExtent = 0;
  double paintOrigin = 0;
  double paintExtent = 0;
  std::optional<double> layoutExtent;   // default: paintExtent
  double maxPaintExtent = 0;
  std::optional<double> hitTestExtent;  // default: paintExtent
  std::optional<double> cacheExtent;    // default: layoutExtent
  bool hasVisualOverflow = false;
  double scrollOffsetCorrection = 0;    // non-zero: the viewport corrects and lays out again

  double effectiveLayoutExtent() const { return layoutExtent.value_or(paintExtent); }
  double effectiveHitTestExtent() const { return hitTestExtent.value_or(paintExtent); }
  double effectiveCacheExtent() const { return cacheExtent.value_or(effectiveLayoutExtent()); }
  bool visible() const { return paintExtent > 0; }
};

class RenderSliver : public RenderObject {
 public:
  void layout(const SliverConstraints& constraints, bool parentUsesSize = false) { layoutWith(constraints, parentUsesSize); }
  const SliverConstraints& constraints() const { return *static_cast<const SliverConstraints*>(RenderObject::constraints()); }
  const SliverGeometry& geometry() const { return geometry_; }

  // `mainAxisPosition`/`crossAxisPosition` are relative to the sliver's leading painted edge;
  // `position` is the same point in the sliver's (physical) coordinates.
  virtual bool hitTest(BoxHitTestResult& result, double mainAxisPosition, double crossAxisPosition, Offset position);
  // Where a child's leading edge is, along the main axis, from the sliver's leading painted edge.
  virtual double childMainAxisPosition(const RenderBox& child) const { (void)child; return 0; }
  // The scroll offset (within this sliver) at which `child` starts.
  virtual double childScrollOffset(const RenderBox& child) const { (void)child; return 0; }

  Rect paintBounds() const override;
  void applyPaintTransform(const RenderObject& child, Matrix4& transform) const override;
  std::string describe() const override;

 protected:
  void setGeometry(const SliverGeometry& geometry) { geometry_ = geometry; }
  virtual bool hitTestSelf(double mainAxisPosition, double crossAxisPosition) const {
    (void)mainAxisPosition;
    (void)crossAxisPosition;
    return false;
  }
  virtual bool hitTestChildren(BoxHitTestResult& result, double mainAxisPosition, double crossAxisPosition, Offset position);
  // The part of [from, to) (in this sliver's scroll coordinates) that is painted / cached.
  double calculatePaintOffset(double from, double to) const;
  double calculateCacheOffset(double from, double to) const;
  // The physical paint offset of a child whose leading edge is `mainAxisPosition` from the
  // sliver's leading painted edge and `extent` long.
  Offset physicalOffset(double mainAxisPosition, double extent) const;
  static BoxParentData& boxParentDataOf(const RenderBox& child) { return *static_cast<BoxParentData*>(child.parentData()); }
  // Paints and hit tests a box child at its BoxParentData offset.
  void paintBoxChild(PaintingContext& context, Offset offset, RenderBox& child);
  bool hitTestBoxChild(BoxHitTestResult& result, RenderBox& child, Offset position);

  void setupParentData(RenderObject& child) const override;
  std::unique_ptr<Constraints> copyConstraints(const Constraints& c) const override;
  bool constraintsEqual(const Constraints& a, const Constraints& b) const override;

 private:
  SliverGeometry geometry_;
};

// One box as a sliver (a header, a banner inside a CustomScrollView).
class RenderSliverToBoxAdapter final : public RenderSliver {
 public:
  const char* typeName() const override { return "RenderSliverToBoxAdapter"; }
  RenderBox* child() const { return child_.get(); }
  RenderObject* insertChild(std::unique_ptr<RenderObject> child, RenderObject* after) override;
  std::unique_ptr<RenderObject> removeChild(RenderObject& child) override;
  void moveChild(RenderObject&, RenderObject*) override {}
  void visitChildren(const std::function<void(RenderObject&)>& visitor) const override;
  void paint(PaintingContext& context, Offset offset) noexcept override;
  double childMainAxisPosition(const RenderBox& child) const override;

 protected:
  void performLayout() override;
  bool hitTestChildren(BoxHitTestResult& result, double mainAxisPosition, double crossAxisPosition, Offset position) override;

 private:
  std::unique_ptr<RenderBox> child_;
};

class RenderSliverMultiBoxAdaptor;

// Builds and removes the children of a lazy sliver; implemented by the element that owns the
// child widgets. Calls arrive during layout (inside invokeLayoutCallback).
class RenderSliverBoxChildManager {
 public:
  virtual ~RenderSliverBoxChildManager() = default;
  // Builds the child for `index` and inserts it into the sliver (insertChildAt); builds nothing
  // when there is no such child.
  virtual void createChild(int index) = 0;
  // Destroys `child` (the sliver no longer shows it); removes it from the sliver.
  virtual void removeChild(RenderBox& child) = 0;
  // The number of children, when known.
  virtual std::optional<int> childCount() const = 0;
};

// The parent data of a lazy sliver's children.
class SliverMultiBoxAdaptorParentData final : public BoxParentData {
 public:
  int index = 0;
  double layoutOffset = 0;  // scroll offset of the child's leading edge within the sliver
  double crossAxisOffset = 0;  // grids: the tile's column position
  bool keepAlive = false;   // kept (not destroyed) while scrolled out of the cache area
  bool keptAlive = false;   // currently kept aside
};

// A grid of equal tiles: `crossAxisCount` per row; a tile's main-axis extent is
// `mainAxisExtent`, or its cross-axis extent divided by `childAspectRatio`.
struct SliverGridLayout {
  int crossAxisCount = 2;
  double mainAxisSpacing = 0;
  double crossAxisSpacing = 0;
  double childAspectRatio = 1;
  std::optional<double> mainAxisExtent;
  bool operator==(const SliverGridLayout&) const = default;
};

// A lazy list of boxes along the main axis (or a grid of them): children exist only for the
// visible part plus the cache area; children that scroll out are removed through the child
// manager (or kept aside when they ask to be kept alive). With `itemExtent` every child gets
// that extent and layout skips measuring what is scrolled past; a grid always does.
class RenderSliverList final : public RenderSliver {
 public:
  RenderSliverList(RenderSliverBoxChildManager& manager, std::optional<double> itemExtent = std::nullopt)
      : manager_(&manager), itemExtent_(itemExtent) {}
  ~RenderSliverList() override;
  const char* typeName() const override { return "RenderSliverList"; }
  void setItemExtent(std::optional<double> extent);
  void setGrid(std::optional<SliverGridLayout> grid);

  // ---- Children (in index order; the child manager inserts and removes them) ----
  void insertChildAt(std::unique_ptr<RenderBox> child, int index);
  RenderObject* insertChild(std::unique_ptr<RenderObject> child, RenderObject* after) override;
  std::unique_ptr<RenderObject> removeChild(RenderObject& child) override;
  void moveChild(RenderObject&, RenderObject*) override {}
  void visitChildren(const std::function<void(RenderObject&)>& visitor) const override;
  // The laid-out children (not those kept aside).
  const std::vector<std::unique_ptr<RenderBox>>& children() const { return children_; }
  RenderBox* childForIndex(int index) const;
  static int indexOf(const RenderBox& child);
  int keptAliveCount() const { return int(keptAlive_.size()); }

  void paint(PaintingContext& context, Offset offset) noexcept override;
  double childMainAxisPosition(const RenderBox& child) const override;
  double childScrollOffset(const RenderBox& child) const override;
  void visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const override;

 protected:
  void performLayout() override;
  bool hitTestChildren(BoxHitTestResult& result, double mainAxisPosition, double crossAxisPosition, Offset position) override;
  void setupParentData(RenderObject& child) const override;

 private:
  static SliverMultiBoxAdaptorParentData& dataOf(const RenderBox& child);
  double extentOf(const RenderBox& child) const;
  // Makes sure a child for `index` is in children_ (built, or taken back from the kept ones).
  RenderBox* obtainChild(int index);
  // Removes children outside [first, last] (kept-alive ones are set aside).
  void collectGarbage(int first, int last);
  void layoutChild(RenderBox& child);
  void layoutFixedExtent();
  void layoutVariableExtent();
  void layoutGrid();
  void finish(double leadingOffset, double trailingOffset, bool reachedEnd);

  RenderSliverBoxChildManager* manager_;
  std::optional<double> itemExtent_;
  std::optional<SliverGridLayout> grid_;
  std::vector<std::unique_ptr<RenderBox>> children_;
  std::map<int, std::unique_ptr<RenderBox>> keptAlive_;
  double averageExtent_ = 0;
};

// A header that stays at the leading edge while the content scrolls under it (pinned), or
// scrolls away with the content. Its child shrinks from maxExtent to minExtent as the content
// scrolls under it. Slivers before it in a viewport paint under it.
class RenderSliverPersistentHeader final : public RenderSliver {
 public:
  RenderSliverPersistentHeader(double minExtent, double maxExtent, bool pinned)
      : minExtent_(minExtent), maxExtent_(maxExtent), pinned_(pinned) {}
  const char* typeName() const override { return "RenderSliverPersistentHeader"; }
  void setExtents(double minExtent, double maxExtent, bool pinned);
  RenderBox* child() const { return child_.get(); }
  RenderObject* insertChild(std::unique_ptr<RenderObject> child, RenderObject* after) override;
  std::unique_ptr<RenderObject> removeChild(RenderObject& child) override;
  void moveChild(RenderObject&, RenderObject*) override {}
  void visitChildren(const std::function<void(RenderObject&)>& visitor) const override;
  void paint(PaintingContext& context, Offset offset) noexcept override;
  double childMainAxisPosition(const RenderBox& child) const override;

 protected:
  void performLayout() override;
  bool hitTestChildren(BoxHitTestResult& result, double mainAxisPosition, double crossAxisPosition, Offset position) override;

 private:
  double minExtent_;
  double maxExtent_;
  bool pinned_;
  std::unique_ptr<RenderBox> child_;
};

}  // namespace ui
