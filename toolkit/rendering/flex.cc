#include "toolkit/rendering/flex.h"

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/check.h"
#include "toolkit/painting/canvas.h"

namespace ui {
namespace {

const FlexParentData& flexData(const RenderBox& child) { return *static_cast<const FlexParentData*>(child.parentData()); }

}  // namespace

struct RenderFlex::Sizes {
  double mainSize = 0;
  double crossSize = 0;
  double allocatedSize = 0;
  double maxBaseline = 0;
  std::vector<Size> childSizes;
};

RenderFlex::RenderFlex(Props props) : props_(props) {}

void RenderFlex::setProps(const Props& props) {
  if (props == props_) return;
  props_ = props;
  markNeedsLayout();
}

void RenderFlex::setupParentData(RenderObject& child) const {
  if (!dynamic_cast<FlexParentData*>(child.parentData())) setParentData(child, std::make_unique<FlexParentData>());
}

RenderFlex::Sizes RenderFlex::computeSizes(const BoxConstraints& c, bool dry) const {
  const bool horizontal = props_.direction == Axis::horizontal;
  const double maxMain = horizontal ? c.maxWidth : c.maxHeight;
  const double maxCross = horizontal ? c.maxHeight : c.maxWidth;
  const bool canFlex = maxMain < kInfinity;
  const bool stretch = props_.crossAxisAlignment == CrossAxisAlignment::stretch;
  const bool baseline = props_.crossAxisAlignment == CrossAxisAlignment::baseline;
  HF_DCHECK(!baseline || props_.textBaseline.has_value());
  auto crossConstraints = [&](double minMain, double maxMainChild) {
    if (horizontal) return stretch ? BoxConstraints(minMain, maxMainChild, maxCross, maxCross)
                                   : BoxConstraints(minMain, maxMainChild, 0, maxCross);
    return stretch ? BoxConstraints(maxCross, maxCross, minMain, maxMainChild)
                   : BoxConstraints(0, maxCross, minMain, maxMainChild);
  };
  auto layoutChild = [&](RenderBox& child, const BoxConstraints& cc) {
    if (dry) return child.getDryLayout(cc);
    child.layout(cc, true);
    return child.size();
  };
  Sizes out;
  out.childSizes.resize(children().size());
  int totalFlex = 0;
  double crossSize = 0, allocated = 0;
  double maxAscent = 0, maxDescent = 0;
  const double spacing = children().empty() ? 0 : props_.spacing * double(children().size() - 1);
  std::size_t index = 0;
  RenderBox* lastFlex = nullptr;
  for (const auto& child : children()) {
    const int flex = flexData(*child).flex;
    if (flex > 0 && canFlex) {
      totalFlex += flex;
      lastFlex = child.get();
    } else if (flex == 0 || !canFlex) {
      const Size s = layoutChild(*child, crossConstraints(0, kInfinity));
      out.childSizes[index] = s;
      allocated += horizontal ? s.width : s.height;
      crossSize = std::max(crossSize, horizontal ? s.height : s.width);
    }
    ++index;
  }
  const double freeSpace = std::max(0.0, (canFlex ? maxMain : 0.0) - allocated - spacing);
  if (totalFlex > 0) {
    const double perFlex = freeSpace / totalFlex;
    double remaining = freeSpace;
    index = 0;
    for (const auto& child : children()) {
      const auto& data = flexData(*child);
      if (data.flex > 0) {
        const double share = child.get() == lastFlex ? remaining : perFlex * data.flex;
        remaining -= share;
        const double minExtent = data.fit == FlexFit::tight ? share : 0.0;
        const Size s = layoutChild(*child, crossConstraints(minExtent, share));
        out.childSizes[index] = s;
        allocated += horizontal ? s.width : s.height;
        crossSize = std::max(crossSize, horizontal ? s.height : s.width);
      }
      ++index;
    }
  }
  if (baseline && horizontal && !dry) {
    for (const auto& child : children()) {
      const auto distance = child->getDistanceToBaseline(*props_.textBaseline, true);
      if (distance) {
        maxAscent = std::max(maxAscent, *distance);
        maxDescent = std::max(maxDescent, child->size().height - *distance);
        crossSize = std::max(maxAscent + maxDescent, crossSize);
      }
    }
    out.maxBaseline = maxAscent;
  }
  allocated += spacing;
  const double idealMain = canFlex && props_.mainAxisSize == MainAxisSize::max ? maxMain : allocated;
  out.mainSize = horizontal ? c.constrainWidth(idealMain) : c.constrainHeight(idealMain);
  out.crossSize = horizontal ? c.constrainHeight(crossSize) : c.constrainWidth(crossSize);
  out.allocatedSize = allocated;
  return out;
}

Size RenderFlex::computeDryLayout(const BoxConstraints& c) const {
  const Sizes s = computeSizes(c, true);
  return props_.direction == Axis::horizontal ? c.constrain({s.mainSize, s.crossSize}) : c.constrain({s.crossSize, s.mainSize});
}

void RenderFlex::performLayout() {
  const BoxConstraints& c = constraints();
  const Sizes s = computeSizes(c, false);
  const bool horizontal = props_.direction == Axis::horizontal;
  setSize(horizontal ? c.constrain({s.mainSize, s.crossSize}) : c.constrain({s.crossSize, s.mainSize}));
  const double actualMain = horizontal ? size().width : size().height;
  const double actualCross = horizontal ? size().height : size().width;
  overflow_ = std::max(0.0, s.allocatedSize - actualMain);
  const double remaining = std::max(0.0, actualMain - s.allocatedSize);
  const std::size_t count = children().size();
  double leading = 0, between = props_.spacing;
  switch (props_.mainAxisAlignment) {
    case MainAxisAlignment::start: break;
    case MainAxisAlignment::end: leading = remaining; break;
    case MainAxisAlignment::center: leading = remaining / 2; break;
    case MainAxisAlignment::spaceBetween: between += count > 1 ? remaining / double(count - 1) : 0; break;
    case MainAxisAlignment::spaceAround:
      between += count > 0 ? remaining / double(count) : 0;
      leading = count > 0 ? remaining / double(count) / 2 : 0;
      break;
    case MainAxisAlignment::spaceEvenly:
      between += count > 0 ? remaining / double(count + 1) : 0;
      leading = count > 0 ? remaining / double(count + 1) : 0;
      break;
  }
  const bool flipMain = horizontal ? props_.textDirection == TextDirection::rtl
                                   : props_.verticalDirection == VerticalDirection::up;
  const bool flipCross = horizontal ? props_.verticalDirection == VerticalDirection::up
                                    : props_.textDirection == TextDirection::rtl;
  double position = flipMain ? actualMain - leading : leading;
  for (const auto& child : children()) {
    const Size cs = child->size();
    const double childMain = horizontal ? cs.width : cs.height;
    const double childCross = horizontal ? cs.height : cs.width;
    double cross = 0;
    switch (props_.crossAxisAlignment) {
      case CrossAxisAlignment::start: cross = flipCross ? actualCross - childCross : 0; break;
      case CrossAxisAlignment::end: cross = flipCross ? 0 : actualCross - childCross; break;
      case CrossAxisAlignment::center: cross = (actualCross - childCross) / 2; break;
      case CrossAxisAlignment::stretch: cross = 0; break;
      case CrossAxisAlignment::baseline:
        if (horizontal) {
          const auto distance = child->getDistanceToBaseline(*props_.textBaseline, true);
          cross = distance ? s.maxBaseline - *distance : 0;
        }
        break;
    }
    if (flipMain) position -= childMain;
    boxParentData(*child).offset = horizontal ? Offset{position, cross} : Offset{cross, position};
    position = flipMain ? position - between : position + childMain + between;
  }
}

void RenderFlex::paint(PaintingContext& context, Offset offset) noexcept {
  if (overflow_ <= 0) {
    defaultPaint(context, offset);
    return;
  }
  // Overflowing children are clipped to the box (a debug build would also flag it).
  context.pushClipRect(needsCompositing(), offset, Rect::fromOffsetSize({}, size()),
                       [this](PaintingContext& c, Offset o) { defaultPaint(c, o); });
}

bool RenderFlex::hitTestChildren(BoxHitTestResult& result, Offset position) {
  return defaultHitTestChildren(result, position);
}

std::optional<double> RenderFlex::computeDistanceToActualBaseline(TextBaseline baseline) const {
  if (props_.direction == Axis::horizontal) return defaultComputeDistanceToHighestActualBaseline(baseline);
  return defaultComputeDistanceToFirstActualBaseline(baseline);
}

double RenderFlex::intrinsic(Axis sizingDirection, double extent, bool max) const {
  auto childMain = [&](const RenderBox& child, double ext) {
    if (sizingDirection == Axis::horizontal) return max ? child.getMaxIntrinsicWidth(ext) : child.getMinIntrinsicWidth(ext);
    return max ? child.getMaxIntrinsicHeight(ext) : child.getMinIntrinsicHeight(ext);
  };
  const double spacing = children().empty() ? 0 : props_.spacing * double(children().size() - 1);
  if (sizingDirection == props_.direction) {
    // Along the main axis: inflexible children add up; flexible ones need their largest
    // per-flex share times the total flex.
    double total = 0, maxFlexFraction = 0;
    int totalFlex = 0;
    for (const auto& child : children()) {
      const int flex = flexData(*child).flex;
      totalFlex += flex;
      const double size = childMain(*child, extent);
      if (flex > 0) {
        maxFlexFraction = std::max(maxFlexFraction, size / flex);
      } else {
        total += size;
      }
    }
    return maxFlexFraction * totalFlex + total + spacing;
  }
  // Across: the largest child, with flexible children given their share of `extent`.
  int totalFlex = 0;
  double inflexible = 0, maxCross = 0;
  for (const auto& child : children()) {
    const int flex = flexData(*child).flex;
    totalFlex += flex;
    if (flex == 0) {
      const double mainSize = props_.direction == Axis::horizontal ? child->getMaxIntrinsicWidth(kInfinity)
                                                                   : child->getMaxIntrinsicHeight(kInfinity);
      inflexible += mainSize;
      maxCross = std::max(maxCross, childMain(*child, mainSize));
    }
  }
  const double perFlex = totalFlex > 0 ? std::max(0.0, extent - inflexible - spacing) / totalFlex : 0;
  for (const auto& child : children()) {
    const int flex = flexData(*child).flex;
    if (flex > 0) maxCross = std::max(maxCross, childMain(*child, std::isfinite(extent) ? perFlex * flex : kInfinity));
  }
  return maxCross;
}

double RenderFlex::computeMinIntrinsicWidth(double h) const { return intrinsic(Axis::horizontal, h, false); }
double RenderFlex::computeMaxIntrinsicWidth(double h) const { return intrinsic(Axis::horizontal, h, true); }
double RenderFlex::computeMinIntrinsicHeight(double w) const { return intrinsic(Axis::vertical, w, false); }
double RenderFlex::computeMaxIntrinsicHeight(double w) const { return intrinsic(Axis::vertical, w, true); }

}  // namespace ui
