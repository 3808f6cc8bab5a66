// Boxes: the two-dimensional layout protocol. A parent hands a child BoxConstraints (min/max
// width and height); the child picks a size within them; the parent positions the child by
// its BoxParentData offset. Boxes also answer intrinsic sizes, dry layout (the size a layout
// would produce, without doing it) and baselines, all cached until the next markNeedsLayout.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/painting/geometry.h"
#include "toolkit/painting/text_style.h"
#include "toolkit/rendering/hit_test.h"
#include "toolkit/rendering/object.h"

namespace ui {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct BoxConstraints final : public Constraints {
  double minWidth = 0;
  double maxWidth = kInfinity;
  double minHeight = 0;
  double maxHeight = kInfinity;

  BoxConstraints() = default;
  BoxConstraints(double minW, double maxW, double minH, double maxH)
      : minWidth(minW), maxWidth(maxW), minHeight(minH), maxHeight(maxH) {}
  BoxConstraints(const BoxConstraints&) = default;
  BoxConstraints& operator=(const BoxConstraints&) = default;

  static BoxConstraints tight(Size size) { return {size.width, size.width, size.height, size.height}; }
  static BoxConstraints tightFor(std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt);
  // Tight in each finite dimension, unconstrained in infinite ones.
  static BoxConstraints tightForFinite(double width = kInfinity, double height = kInfinity);
  static BoxConstraints loose(Size size) { return {0, size.width, 0, size.height}; }
  static BoxConstraints expand(std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt);

  bool isTight() const override { return hasTightWidth() && hasTightHeight(); }
  bool hasTightWidth() const { return minWidth >= maxWidth; }
  bool hasTightHeight() const { return minHeight >= maxHeight; }
  bool hasBoundedWidth() const { return maxWidth < kInfinity; }
  bool hasBoundedHeight() const { return maxHeight < kInfinity; }
  bool hasInfiniteWidth() const { return minWidth >= kInfinity; }
  bool hasInfiniteHeight() const { return minHeight >= kInfinity; }
  bool isNormalized() const {
    return minWidth >= 0 && minWidth <= maxWidth && minHeight >= 0 && minHeight <= maxHeight;
  }

  double constrainWidth(double width = kInfinity) const;
  double constrainHeight(double height = kInfinity) const;
  Size constrain(Size size) const { return {constrainWidth(size.width), constrainHeight(size.height)}; }
  Size constrainDimensions(double width, double height) const { return constrain({width, height}); }
  // The largest size within the constraints that keeps `size`'s aspect ratio if possible.
  Size constrainSizeAndAttemptToPreserveAspectRatio(Size size) const;
  Size biggest() const { return {constrainWidth(), constrainHeight()}; }
  Size smallest() const { return {constrainWidth(0), constrainHeight(0)}; }

  BoxConstraints deflate(const EdgeInsets& edges) const;
  BoxConstraints loosen() const { return {0, maxWidth, 0, maxHeight}; }
  // These constraints limited to `other`'s range.
  BoxConstraints enforce(const BoxConstraints& other) const;
  BoxConstraints tighten(std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt) const;
  BoxConstraints widthConstraints() const { return {minWidth, maxWidth, 0, kInfinity}; }
  BoxConstraints heightConstraints() const { return {0, kInfinity, minHeight, maxHeight}; }
  BoxConstraints flipped() const { return {minHeight, maxHeight, minWidth, maxWidth}; }
  bool isSatisfiedBy(Size size) const {
    return minWidth <= size.width && size.width <= maxWidth && minHeight <= size.height && size.height <= maxHeight;
  }

  bool operator==(const BoxConstraints& o) const {
    return minWidth == o.minWidth && maxWidth == o.maxWidth && minHeight == o.minHeight && maxHeight == o.maxHeight;
  }
  bool operator<(const BoxConstraints& o) const;
  std::string toString() const;
};

class BoxParentData : public ParentData {
 public:
  Offset offset;
};

class RenderBox : public RenderObject {
 public:
  RenderBox();
  ~RenderBox() override;

  // Lays the box out; afterwards size() holds its size. With parentUsesSize false the parent
  // promises not to read the size, which makes this box a relayout boundary.
  void layout(const BoxConstraints& constraints, bool parentUsesSize = false);
  const BoxConstraints& constraints() const;
  bool hasSize() const { return hasSize_; }
  Size size() const { return size_; }

  double getMinIntrinsicWidth(double height) const;
  double getMaxIntrinsicWidth(double height) const;
  double getMinIntrinsicHeight(double width) const;
  double getMaxIntrinsicHeight(double width) const;
  Size getDryLayout(const BoxConstraints& constraints) const;
  // The baseline's distance from the top; with onlyReal false a box without text answers its
  // height.
  std::optional<double> getDistanceToBaseline(TextBaseline baseline, bool onlyReal = false) const;
  std::optional<double> getDistanceToActualBaseline(TextBaseline baseline) const;

  // Adds this box (and the children under `position`) to `result` when `position` is inside.
  virtual bool hitTest(BoxHitTestResult& result, Offset position);

  // Coordinates between this box and `ancestor` (the root when null).
  Offset localToGlobal(Offset point, const RenderObject* ancestor = nullptr) const;
  Offset globalToLocal(Offset point, const RenderObject* ancestor = nullptr) const;

  Rect paintBounds() const override { return Rect::fromOffsetSize({}, size_); }
  Rect semanticBounds() const override { return paintBounds(); }
  void applyPaintTransform(const RenderObject& child, Matrix4& transform) const override;
  std::string describe() const override;

 protected:
  void setSize(Size size);
  void performResize() override;
  void performLayout() override;
  virtual Size computeDryLayout(const BoxConstraints& constraints) const;
  virtual double computeMinIntrinsicWidth(double height) const;
  virtual double computeMaxIntrinsicWidth(double height) const;
  virtual double computeMinIntrinsicHeight(double width) const;
  virtual double computeMaxIntrinsicHeight(double width) const;
  virtual std::optional<double> computeDistanceToActualBaseline(TextBaseline baseline) const;
  virtual bool hitTestSelf(Offset position) const;
  virtual bool hitTestChildren(BoxHitTestResult& result, Offset position);

  void setupParentData(RenderObject& child) const override;
  std::unique_ptr<Constraints> copyConstraints(const Constraints& c) const override;
  bool constraintsEqual(const Constraints& a, const Constraints& b) const override;
  bool clearCachedLayoutData() override;

  // Helpers for subclasses.
  static BoxParentData& boxParentData(const RenderBox& child) {
    return *static_cast<BoxParentData*>(child.parentData());
  }
  // The first child's baseline plus its offset (the usual answer of a box with children).
  static std::optional<double> childBaseline(const RenderBox& child, TextBaseline baseline);

 private:
  struct Caches;
  Size size_;
  bool hasSize_ = false;
  mutable std::unique_ptr<Caches> caches_;
};

// A box with at most one child.
class RenderBoxWithChild : public RenderBox {
 public:
  RenderBox* child() const { return child_.get(); }
  // Replaces the child; returns the new child (null clears). The old child is destroyed.
  RenderBox* setChild(std::unique_ptr<RenderBox> child);
  std::unique_ptr<RenderBox> takeChild();

  RenderObject* insertChild(std::unique_ptr<RenderObject> child, RenderObject* after) override;
  std::unique_ptr<RenderObject> removeChild(RenderObject& child) override;
  void moveChild(RenderObject& child, RenderObject* after) override;
  void visitChildren(const std::function<void(RenderObject&)>& visitor) const override;

 protected:
  ~RenderBoxWithChild() override;

 private:
  std::unique_ptr<RenderBox> child_;
};

// A box with an ordered list of children (paint order = list order).
class RenderBoxContainer : public RenderBox {
 public:
  const std::vector<std::unique_ptr<RenderBox>>& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  RenderBox* firstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  RenderBox* lastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
  // Appends (after null: at the front when `after` is given as null explicitly through insert).
  RenderBox* add(std::unique_ptr<RenderBox> child);
  RenderBox* insert(std::unique_ptr<RenderBox> child, RenderBox* after);
  std::unique_ptr<RenderBox> remove(RenderBox& child);
  void move(RenderBox& child, RenderBox* after);
  void removeAll();

  RenderObject* insertChild(std::unique_ptr<RenderObject> child, RenderObject* after) override;
  std::unique_ptr<RenderObject> removeChild(RenderObject& child) override;
  void moveChild(RenderObject& child, RenderObject* after) override;
  void visitChildren(const std::function<void(RenderObject&)>& visitor) const override;

 protected:
  ~RenderBoxContainer() override;
  // Paints children in order at their offsets.
  void defaultPaint(PaintingContext& context, Offset offset);
  // Hit tests children in reverse paint order; stops at the first hit.
  bool defaultHitTestChildren(BoxHitTestResult& result, Offset position);
  std::optional<double> defaultComputeDistanceToFirstActualBaseline(TextBaseline baseline) const;
  std::optional<double> defaultComputeDistanceToHighestActualBaseline(TextBaseline baseline) const;

 private:
  std::size_t indexOf(const RenderObject& child) const;
  std::vector<std::unique_ptr<RenderBox>> children_;
};

}  // namespace ui
