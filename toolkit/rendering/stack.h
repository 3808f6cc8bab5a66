// Stacks: children painted on top of each other. Non-positioned children size the stack (loose
// or expanded by `fit`) and are placed by `alignment`; positioned children are placed by their
// edges and sizes. IndexedStack shows (paints, hits, describes) only the child at `index` but
// sizes itself to the largest.
#pragma once

#include <optional>

#include "toolkit/rendering/box.h"
#include "toolkit/rendering/layer.h"

namespace ui {

enum class StackFit { loose, expand, passthrough };

class StackParentData : public BoxParentData {
 public:
  std::optional<double> top, right, bottom, left, width, height;
  bool isPositioned() const { return top || right || bottom || left || width || height; }
};

class RenderStack : public RenderBoxContainer {
 public:
  struct Props {
    Alignment alignment = Alignment::topLeft();  // resolved (no text direction)
    StackFit fit = StackFit::loose;
    Clip clipBehavior = Clip::hardEdge;
    bool operator==(const Props&) const = default;
  };
  explicit RenderStack(Props props);
  const char* typeName() const override { return "RenderStack"; }
  void setProps(const Props& props);
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  void setupParentData(RenderObject& child) const override;
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  double computeMinIntrinsicWidth(double height) const override;
  double computeMaxIntrinsicWidth(double height) const override;
  double computeMinIntrinsicHeight(double width) const override;
  double computeMaxIntrinsicHeight(double width) const override;
  std::optional<double> computeDistanceToActualBaseline(TextBaseline baseline) const override;
  bool hitTestChildren(BoxHitTestResult& result, Offset position) override;
  virtual void paintStack(PaintingContext& context, Offset offset);

  Props props_;
  bool hasVisualOverflow_ = false;
  LayerHandle<ClipRectLayer> clipLayer_;
};

class RenderIndexedStack : public RenderStack {
 public:
  RenderIndexedStack(Props props, std::optional<int> index) : RenderStack(props), index_(index) {}
  const char* typeName() const override { return "RenderIndexedStack"; }
  void setIndex(std::optional<int> index);  // repaint + semantics
  void visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const override;
  bool paintsChild(const RenderObject& child) const override;

 protected:
  bool hitTestChildren(BoxHitTestResult& result, Offset position) override;
  void paintStack(PaintingContext& context, Offset offset) override;

 private:
  RenderBox* shown() const;
  std::optional<int> index_;
};

}  // namespace ui
