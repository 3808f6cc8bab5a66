// Viewports: boxes that show a window onto content larger than themselves. The scroll
// position comes from a ViewportOffset (the widgets layer's ScrollPosition); the viewport tells
// it its own extent and the content's scroll range after every layout, and relays out when it
// notifies. RenderViewport lays out a list of slivers; RenderSingleChildViewport one box that
// is as long as it likes along the main axis. Loop thread only.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/foundation/change_notifier.h"
#include "toolkit/rendering/sliver.h"

namespace ui {

// Where a viewport is scrolled to. Notifies when pixels() changes.
class ViewportOffset : public ChangeNotifier {
 public:
  virtual double pixels() const = 0;
  // The viewport's main-axis extent; false when the offset changed pixels in response (the
  // viewport lays out again).
  virtual bool applyViewportDimension(double viewportDimension) = 0;
  // The scroll range; false when pixels changed in response.
  virtual bool applyContentDimensions(double minScrollExtent, double maxScrollExtent) = 0;
  // Moves pixels by `correction` without notifying (during layout).
  virtual void correctBy(double correction) = 0;
  // An offset that never moves (previews, tests).
  static std::unique_ptr<ViewportOffset> fixed(double pixels);
};

class RenderViewport final : public RenderBox {
 public:
  RenderViewport(AxisDirection axisDirection, ViewportOffset& offset, double cacheExtent = 250);
  ~RenderViewport() override;
  const char* typeName() const override { return "RenderViewport"; }
  AxisDirection axisDirection() const { return axisDirection_; }
  void setAxisDirection(AxisDirection direction);
  ViewportOffset& offset() const { return *offset_; }
  void setOffset(ViewportOffset& offset);
  void setCacheExtent(double extent);
  Clip clipBehavior = Clip::hardEdge;

  // ---- Children (slivers, in paint and layout order) ----
  RenderObject* insertChild(std::unique_ptr<RenderObject> child, RenderObject* after) override;
  std::unique_ptr<RenderObject> removeChild(RenderObject& child) override;
  void moveChild(RenderObject& child, RenderObject* after) override;
  void visitChildren(const std::function<void(RenderObject&)>& visitor) const override;
  const std::vector<std::unique_ptr<RenderSliver>>& slivers() const { return slivers_; }

  void attach(PipelineOwner& owner) override;
  void detach() override;
  void paint(PaintingContext& context, Offset offset) noexcept override;
  // The scroll offset that shows `target` (a descendant) at `alignment` (0 = leading edge,
  // 1 = trailing edge) of the viewport, and the target's rectangle in this viewport at it.
  double getOffsetToReveal(const RenderObject& target, double alignment, Rect* revealedRect = nullptr) const;
  // The scroll extent of everything laid out (from the last layout).
  double maxScrollExtent() const { return maxScrollExtent_; }

 protected:
  bool sizedByParent() const override { return true; }
  void performResize() override;
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override { return constraints.biggest(); }
  bool hitTestChildren(BoxHitTestResult& result, Offset position) override;
  void setupParentData(RenderObject& child) const override;

 private:
  double layoutChildSequence(double scrollOffset);
  double mainAxisExtent() const;
  double crossAxisExtent() const;
  Offset paintOffsetOf(const RenderSliver& sliver, double layoutOffset) const;
  std::size_t indexOf(const RenderObject& child) const;

  AxisDirection axisDirection_;
  ViewportOffset* offset_;
  double cacheExtent_;
  std::vector<std::unique_ptr<RenderSliver>> slivers_;
  Subscription offsetSubscription_;
  double maxScrollExtent_ = 0;
  bool hasVisualOverflow_ = false;
  std::shared_ptr<ClipRectLayer> clipLayer_;
};

// One box scrolled inside a viewport (SingleChildScrollView): the child is unconstrained along
// the main axis.
class RenderSingleChildViewport final : public RenderBoxWithChild {
 public:
  RenderSingleChildViewport(AxisDirection axisDirection, ViewportOffset& offset);
  ~RenderSingleChildViewport() override;
  const char* typeName() const override { return "RenderSingleChildViewport"; }
  void setAxisDirection(AxisDirection direction);
  void setOffset(ViewportOffset& offset);
  void attach(PipelineOwner& owner) override;
  void detach() override;
  void paint(PaintingContext& context, Offset offset) noexcept override;
  void applyPaintTransform(const RenderObject& child, Matrix4& transform) const override;
  double getOffsetToReveal(const RenderObject& target, double alignment, Rect* revealedRect = nullptr) const;

 protected:
  void performLayout() override;
  bool hitTestChildren(BoxHitTestResult& result, Offset position) override;

 private:
  Offset paintOffset() const;
  AxisDirection axisDirection_;
  ViewportOffset* offset_;
  Subscription offsetSubscription_;
  std::shared_ptr<ClipRectLayer> clipLayer_;
};

}  // namespace ui
