// Single-child boxes that position their child inside themselves: padding, alignment,
// fractional sizing, baselines and custom single-child layout delegates.
#pragma once

#include <memory>
#include <optional>

#include "toolkit/rendering/box.h"

namespace ui {

// Paints and hit tests its child at the child's BoxParentData offset.
class RenderShiftedBox : public RenderBoxWithChild {
 public:
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  bool hitTestChildren(BoxHitTestResult& result, Offset position) override;
  std::optional<double> computeDistanceToActualBaseline(TextBaseline baseline) const override;
  double computeMinIntrinsicWidth(double height) const override;
  double computeMaxIntrinsicWidth(double height) const override;
  double computeMinIntrinsicHeight(double width) const override;
  double computeMaxIntrinsicHeight(double width) const override;
};

class RenderPadding : public RenderShiftedBox {
 public:
  explicit RenderPadding(EdgeInsets padding);
  const char* typeName() const override { return "RenderPadding"; }
  const EdgeInsets& padding() const { return padding_; }
  void setPadding(const EdgeInsets& padding);  // relayout

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  double computeMinIntrinsicWidth(double height) const override;
  double computeMaxIntrinsicWidth(double height) const override;
  double computeMinIntrinsicHeight(double width) const override;
  double computeMaxIntrinsicHeight(double width) const override;

 private:
  EdgeInsets padding_;
};

// Aligns its child; sizes itself to the child times the factors, or as big as possible.
class RenderPositionedBox : public RenderShiftedBox {
 public:
  explicit RenderPositionedBox(Alignment alignment = Alignment::center(), std::optional<double> widthFactor = std::nullopt,
                               std::optional<double> heightFactor = std::nullopt);
  const char* typeName() const override { return "RenderPositionedBox"; }
  void setAlignment(Alignment alignment);        // relayout (child offset)
  void setWidthFactor(std::optional<double> f);  // relayout
  void setHeightFactor(std::optional<double> f); // relayout

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;

 private:
  Alignment alignment_;
  std::optional<double> widthFactor_, heightFactor_;
};

// Gives its child a fraction of its own (incoming) maximum size and aligns it.
class RenderFractionallySizedOverflowBox : public RenderShiftedBox {
 public:
  RenderFractionallySizedOverflowBox(Alignment alignment, std::optional<double> widthFactor,
                                     std::optional<double> heightFactor);
  const char* typeName() const override { return "RenderFractionallySizedOverflowBox"; }
  void setAlignment(Alignment alignment);
  void setWidthFactor(std::optional<double> f);
  void setHeightFactor(std::optional<double> f);

 protected:
  bool sizedByParent() const override { return true; }
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  void performLayout() override;

 private:
  BoxConstraints childConstraints(const BoxConstraints& c) const;
  Alignment alignment_;
  std::optional<double> widthFactor_, heightFactor_;
};

// Places its child so that the child's baseline is `baseline` below its top.
class RenderBaseline : public RenderShiftedBox {
 public:
  RenderBaseline(double baseline, TextBaseline baselineType) : baseline_(baseline), type_(baselineType) {}
  const char* typeName() const override { return "RenderBaseline"; }
  void setBaseline(double baseline);

 protected:
  void performLayout() override;

 private:
  double baseline_;
  TextBaseline type_;
};

// Delegates the size and the child's constraints and position to an object.
class SingleChildLayoutDelegate {
 public:
  virtual ~SingleChildLayoutDelegate() = default;
  virtual Size getSize(const BoxConstraints& constraints) const { return constraints.biggest(); }
  virtual BoxConstraints getConstraintsForChild(const BoxConstraints& constraints) const { return constraints; }
  virtual Offset getPositionForChild(Size size, Size childSize) const { (void)size; (void)childSize; return {}; }
  // Whether a new delegate lays out differently from `old`.
  virtual bool shouldRelayout(const SingleChildLayoutDelegate& old) const = 0;
};

class RenderCustomSingleChildLayoutBox : public RenderShiftedBox {
 public:
  explicit RenderCustomSingleChildLayoutBox(std::shared_ptr<const SingleChildLayoutDelegate> delegate);
  const char* typeName() const override { return "RenderCustomSingleChildLayoutBox"; }
  void setDelegate(std::shared_ptr<const SingleChildLayoutDelegate> delegate);

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;

 private:
  std::shared_ptr<const SingleChildLayoutDelegate> delegate_;
};

}  // namespace ui
