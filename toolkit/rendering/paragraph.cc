#include "toolkit/rendering/paragraph.h"

#include <cmath>

#include "toolkit/painting/canvas.h"
#include "toolkit/rendering/semantics.h"

namespace ui {

RenderParagraph::RenderParagraph(Props props) : props_(std::move(props)) { configurePainter(); }

void RenderParagraph::configurePainter() {
  painter_.setText(props_.text);
  painter_.setTextAlign(props_.textAlign);
  painter_.setTextDirection(props_.textDirection);
  painter_.setTextScaler(props_.textScaler);
  painter_.setMaxLines(props_.maxLines);
  painter_.setEllipsis(props_.overflow == TextOverflow::ellipsis ? std::optional<std::string>("\u2026") : std::nullopt);
  painter_.setLocale(props_.locale);
  painter_.setStrutStyle(props_.strutStyle);
  painter_.setTextWidthBasis(props_.textWidthBasis);
  painter_.setTextHeightBehavior(props_.textHeightBehavior);
}

void RenderParagraph::setProps(Props props) {
  const bool textChanged = !(props.text == props_.text || (props.text && props_.text && props.text->equals(*props_.text)));
  const bool layoutChanged = textChanged || props.textAlign != props_.textAlign ||
                             props.textDirection != props_.textDirection || props.softWrap != props_.softWrap ||
                             props.overflow != props_.overflow || !(props.textScaler == props_.textScaler) ||
                             props.maxLines != props_.maxLines || props.locale != props_.locale ||
                             props.strutStyle != props_.strutStyle || props.textWidthBasis != props_.textWidthBasis ||
                             props.textHeightBehavior != props_.textHeightBehavior;
  const bool semanticsChanged = textChanged || props.semanticsLabel != props_.semanticsLabel;
  props_ = std::move(props);
  if (layoutChanged) {
    configurePainter();
    markNeedsLayout();
  }
  if (semanticsChanged) markNeedsSemanticsUpdate();
}

std::string RenderParagraph::plainText() const { return props_.text ? props_.text->toPlainText() : std::string(); }

void RenderParagraph::layoutText(double minWidth, double maxWidth) const {
  const bool wrap = props_.softWrap || props_.overflow == TextOverflow::ellipsis;
  painter_.layout(minWidth, wrap ? maxWidth : kInfinity);
}

void RenderParagraph::performLayout() {
  const BoxConstraints& c = constraints();
  layoutText(c.minWidth, c.maxWidth);
  const Size textSize = painter_.size();
  setSize(c.constrain(textSize));
  needsClip_ = painter_.didExceedMaxLines() || textSize.width > size().width + 1e-6 ||
               textSize.height > size().height + 1e-6;
}

Size RenderParagraph::computeDryLayout(const BoxConstraints& c) const {
  layoutText(c.minWidth, c.maxWidth);
  return c.constrain(painter_.size());
}

double RenderParagraph::computeMinIntrinsicWidth(double) const {
  layoutText(0, kInfinity);
  return painter_.minIntrinsicWidth();
}
double RenderParagraph::computeMaxIntrinsicWidth(double) const {
  layoutText(0, kInfinity);
  return painter_.maxIntrinsicWidth();
}
double RenderParagraph::computeMinIntrinsicHeight(double width) const {
  layoutText(width, width);
  return painter_.height();
}
double RenderParagraph::computeMaxIntrinsicHeight(double width) const { return computeMinIntrinsicHeight(width); }

std::optional<double> RenderParagraph::computeDistanceToActualBaseline(TextBaseline baseline) const {
  layoutText(constraints().minWidth, constraints().maxWidth);
  return painter_.computeDistanceToActualBaseline(baseline);
}

void RenderParagraph::paint(PaintingContext& context, Offset offset) noexcept {
  // Intrinsic or dry layout queries may have laid the painter out at another width.
  layoutText(constraints().minWidth, constraints().maxWidth);
  Canvas& canvas = context.canvas();
  if (needsClip_ && props_.overflow != TextOverflow::visible) {
    canvas.save();
    canvas.clipRect(Rect::fromOffsetSize(offset, size()), ClipOp::intersect, false);
    painter_.paint(canvas, offset);
    canvas.restore();
  } else {
    painter_.paint(canvas, offset);
  }
}

void RenderParagraph::describeSemantics(SemanticsConfiguration& config) const {
  config.label = props_.semanticsLabel ? *props_.semanticsLabel : plainText();
  config.textDirection = props_.textDirection;
}

}  // namespace ui
