// Flex layout: children in a row or column. Inflexible children take their natural main-axis
// size first; flexible ones share what remains by their flex factors (tight fit fills the
// share, loose fit may be smaller). Cross-axis alignment includes stretch and baseline.
#pragma once

#include <optional>

#include "toolkit/rendering/box.h"

namespace ui {

enum class Axis { horizontal, vertical };
enum class MainAxisSize { min, max };
enum class MainAxisAlignment { start, end, center, spaceBetween, spaceAround, spaceEvenly };
enum class CrossAxisAlignment { start, end, center, stretch, baseline };
enum class VerticalDirection { up, down };
enum class FlexFit { tight, loose };

class FlexParentData : public BoxParentData {
 public:
  int flex = 0;  // 0: inflexible
  FlexFit fit = FlexFit::tight;
};

class RenderFlex : public RenderBoxContainer {
 public:
  struct Props {
    Axis direction = Axis::horizontal;
    MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
    MainAxisSize mainAxisSize = MainAxisSize::max;
    CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
    TextDirection textDirection = TextDirection::ltr;
    VerticalDirection verticalDirection = VerticalDirection::down;
    std::optional<TextBaseline> textBaseline;  // required for baseline alignment
    double spacing = 0;                        // between adjacent children
    bool operator==(const Props&) const = default;
  };
  explicit RenderFlex(Props props);
  const char* typeName() const override { return "RenderFlex"; }
  const Props& props() const { return props_; }
  void setProps(const Props& props);  // relayout
  // How far children overflowed the main axis in the last layout (0 when they fit).
  double overflow() const { return overflow_; }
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

 private:
  struct Sizes;
  Sizes computeSizes(const BoxConstraints& constraints, bool dry) const;
  double intrinsic(Axis sizingDirection, double extent, bool max) const;
  Props props_;
  double overflow_ = 0;
};

}  // namespace ui
