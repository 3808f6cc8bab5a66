#include "toolkit/rendering/wrap.h"

#include <algorithm>
#include <vector>

namespace ui {
namespace {

void spread(WrapAlignment alignment, double free, std::size_t count, double& leading, double& between) {
  leading = 0;
  between = 0;
  switch (alignment) {
    case WrapAlignment::start: break;
    case WrapAlignment::end: leading = free; break;
    case WrapAlignment::center: leading = free / 2; break;
    case WrapAlignment::spaceBetween: between = count > 1 ? free / double(count - 1) : 0; break;
    case WrapAlignment::spaceAround:
      between = count ? free / double(count) : 0;
      leading = between / 2;
      break;
    case WrapAlignment::spaceEvenly:
      between = free / double(count + 1);
      leading = between;
      break;
  }
}

}  // namespace

void RenderWrap::setProps(const Props& props) {
  if (props == props_) return;
  props_ = props;
  markNeedsLayout();
}

Size RenderWrap::layoutRuns(const BoxConstraints& c, bool dry) {
  const bool horizontal = props_.direction == Axis::horizontal;
  const double mainLimit = horizontal ? c.maxWidth : c.maxHeight;
  const BoxConstraints childConstraints = horizontal ? BoxConstraints(0, c.maxWidth, 0, kInfinity)
                                                     : BoxConstraints(0, kInfinity, 0, c.maxHeight);
  struct Run {
    double main = 0, cross = 0;
    std::vector<std::pair<RenderBox*, Size>> items;
  };
  std::vector<Run> runs(1);
  for (const auto& child : children()) {
    Size s;
    if (dry) {
      s = child->getDryLayout(childConstraints);
    } else {
      child->layout(childConstraints, true);
      s = child->size();
    }
    const double main = horizontal ? s.width : s.height, cross = horizontal ? s.height : s.width;
    Run& run = runs.back();
    if (!run.items.empty() && run.main + props_.spacing + main > mainLimit + 1e-9) runs.emplace_back();
    Run& target = runs.back();
    if (!target.items.empty()) target.main += props_.spacing;
    target.main += main;
    target.cross = std::max(target.cross, cross);
    target.items.emplace_back(child.get(), s);
  }
  double mainExtent = 0, crossExtent = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    mainExtent = std::max(mainExtent, runs[i].main);
    crossExtent += runs[i].cross + (i > 0 ? props_.runSpacing : 0);
  }
  const Size size = horizontal ? c.constrain({mainExtent, crossExtent}) : c.constrain({crossExtent, mainExtent});
  if (dry) return size;
  const double containerMain = horizontal ? size.width : size.height;
  const double containerCross = horizontal ? size.height : size.width;
  double runLeading, runBetween;
  spread(props_.runAlignment, std::max(0.0, containerCross - crossExtent), runs.size(), runLeading, runBetween);
  double crossPos = runLeading;
  const bool flipMain = horizontal && props_.textDirection == TextDirection::rtl;
  for (const Run& run : runs) {
    double leading, between;
    spread(props_.alignment, std::max(0.0, containerMain - run.main), run.items.size(), leading, between);
    double mainPos = leading;
    for (const auto& [child, s] : run.items) {
      const double main = horizontal ? s.width : s.height, cross = horizontal ? s.height : s.width;
      double crossOffset = 0;
      switch (props_.crossAxisAlignment) {
        case WrapCrossAlignment::start: break;
        case WrapCrossAlignment::end: crossOffset = run.cross - cross; break;
        case WrapCrossAlignment::center: crossOffset = (run.cross - cross) / 2; break;
      }
      const double m = flipMain ? containerMain - mainPos - main : mainPos;
      boxParentData(*child).offset = horizontal ? Offset{m, crossPos + crossOffset} : Offset{crossPos + crossOffset, m};
      mainPos += main + props_.spacing + between;
    }
    crossPos += run.cross + props_.runSpacing + runBetween;
  }
  return size;
}

Size RenderWrap::computeDryLayout(const BoxConstraints& c) const { return const_cast<RenderWrap*>(this)->layoutRuns(c, true); }
void RenderWrap::performLayout() { setSize(layoutRuns(constraints(), false)); }

double RenderWrap::computeMinIntrinsicWidth(double h) const {
  double r = 0;
  if (props_.direction == Axis::horizontal) {
    for (const auto& c : children()) r = std::max(r, c->getMinIntrinsicWidth(kInfinity));
  } else {
    r = getDryLayout(BoxConstraints(0, kInfinity, 0, h)).width;
  }
  return r;
}
double RenderWrap::computeMaxIntrinsicWidth(double h) const {
  double r = 0;
  if (props_.direction == Axis::horizontal) {
    for (const auto& c : children()) r += c->getMaxIntrinsicWidth(kInfinity);
    if (childCount() > 1) r += props_.spacing * (childCount() - 1);
  } else {
    r = getDryLayout(BoxConstraints(0, kInfinity, 0, h)).width;
  }
  return r;
}
double RenderWrap::computeMinIntrinsicHeight(double w) const {
  if (props_.direction == Axis::horizontal) return getDryLayout(BoxConstraints(0, w, 0, kInfinity)).height;
  double r = 0;
  for (const auto& c : children()) r = std::max(r, c->getMinIntrinsicHeight(kInfinity));
  return r;
}
double RenderWrap::computeMaxIntrinsicHeight(double w) const {
  if (props_.direction == Axis::horizontal) return getDryLayout(BoxConstraints(0, w, 0, kInfinity)).height;
  double r = 0;
  for (const auto& c : children()) r += c->getMaxIntrinsicHeight(kInfinity);
  if (childCount() > 1) r += props_.spacing * (childCount() - 1);
  return r;
}

void RenderWrap::paint(PaintingContext& context, Offset offset) noexcept { defaultPaint(context, offset); }
bool RenderWrap::hitTestChildren(BoxHitTestResult& result, Offset position) { return defaultHitTestChildren(result, position); }

}  // namespace ui
