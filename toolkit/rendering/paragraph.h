// RenderParagraph: a box of laid-out rich text. Shaping happens in layout (through its
// TextPainter, cached until the text or the width changes); paint only draws.
#pragma once

#include <optional>
#include <string>

#include "toolkit/painting/text_painter.h"
#include "toolkit/rendering/box.h"
#include "toolkit/rendering/layer.h"

namespace ui {

class RenderParagraph : public RenderBox {
 public:
  struct Props {
    InlineSpanRef text;
    TextAlign textAlign = TextAlign::start;
    TextDirection textDirection = TextDirection::ltr;
    bool softWrap = true;
    TextOverflow overflow = TextOverflow::clip;
    TextScaler textScaler = TextScaler::noScaling();
    std::optional<int> maxLines;
    std::optional<Locale> locale;
    std::optional<StrutStyle> strutStyle;
    TextWidthBasis textWidthBasis = TextWidthBasis::parent;
    std::optional<TextHeightBehavior> textHeightBehavior;
    std::optional<std::string> semanticsLabel;  // replaces the text for assistive technology
  };
  explicit RenderParagraph(Props props);
  const char* typeName() const override { return "RenderParagraph"; }
  const Props& props() const { return props_; }
  // Relayout when the text or its layout inputs change; semantics when the text does.
  void setProps(Props props);
  std::string plainText() const;
  const TextPainter& textPainter() const { return painter_; }
  bool didOverflow() const { return needsClip_; }
  void paint(PaintingContext& context, Offset offset) noexcept override;
  void describeSemantics(SemanticsConfiguration& config) const override;

 protected:
  void performLayout() override;
  Size computeDryLayout(const BoxConstraints& constraints) const override;
  double computeMinIntrinsicWidth(double height) const override;
  double computeMaxIntrinsicWidth(double height) const override;
  double computeMinIntrinsicHeight(double width) const override;
  double computeMaxIntrinsicHeight(double width) const override;
  std::optional<double> computeDistanceToActualBaseline(TextBaseline baseline) const override;
  bool hitTestSelf(Offset) const override { return true; }

 private:
  void configurePainter();
  void layoutText(double minWidth, double maxWidth) const;
  Props props_;
  mutable TextPainter painter_;
  bool needsClip_ = false;
};

}  // namespace ui
