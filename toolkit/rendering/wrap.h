// Wrap: children in runs along the main axis, starting a new run when the next child does not
// fit; runs stack along the cross axis.
#pragma once

#include "toolkit/rendering/box.h"
#include "toolkit/rendering/flex.h"

namespace ui {

enum class WrapAlignment { start, end, center, spaceBetween, spaceAround, spaceEvenly };
enum class WrapCrossAlignment { start, end, center };

class RenderWrap : public RenderBoxContainer {
 public:
  struct Props {
    Axis direction = Axis::horizontal;
    WrapAlignment alignment = WrapAlignment::start;
    double spacing = 0;
    WrapAlignment runAlignment = WrapAlignment::start;
    double runSpacing = 0;
    WrapCrossAlignment crossAxisAlignment = WrapCrossAlignment::start;
    TextDirection textDirection = TextDirection::ltr;
    bool operator==(const Props&) const = default;
  };
  explicit RenderWrap(Props props) : props_(props) {}
  const char* typeName() const override { return "RenderWrap"; }
  void setProps(const Props& props);
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  double computeMinIntrinsicWidth(double height) const override;
  double computeMaxIntrinsicWidth(double height) const override;
  double computeMinIntrinsicHeight(double width) const override;
  double computeMaxIntrinsicHeight(double width) const override;
  bool hitTestChildren(BoxHitTestResult& result, Offset position) override;

 private:
  Size layoutRuns(const BoxConstraints& constraints, bool dry);
  Props props_;
};

}  // namespace ui
