// TextPainter: lays out a span tree with Pango (shaping by HarfBuzz) and answers the metrics
// that layout, hit testing and selection need. Shaping happens in layout() and the result (a
// Paragraph) is cached until a setter changes the text or its inputs; paint() only draws.
// Positions count UTF-16 code units of the plain text, as text editing does.
// Loop thread only (Pango is not used from other threads).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/painting/geometry.h"
#include "toolkit/painting/text_span.h"
#include "toolkit/painting/text_style.h"

namespace ui {

class Canvas;

enum class TextAffinity { upstream, downstream };

struct TextPosition {
  int offset = 0;
  TextAffinity affinity = TextAffinity::downstream;
  bool operator==(const TextPosition&) const = default;
};

struct TextRange {
  int start = -1;
  int end = -1;
  bool isValid() const { return start >= 0 && end >= 0; }
  bool isCollapsed() const { return start == end; }
  bool operator==(const TextRange&) const = default;
};

struct TextSelection {
  int baseOffset = -1;
  int extentOffset = -1;
  int start() const { return baseOffset < extentOffset ? baseOffset : extentOffset; }
  int end() const { return baseOffset < extentOffset ? extentOffset : baseOffset; }
  static TextSelection collapsed(int offset) { return {offset, offset}; }
  bool operator==(const TextSelection&) const = default;
};

struct TextBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  TextDirection direction = TextDirection::ltr;
  Rect toRect() const { return {left, top, right, bottom}; }
  bool operator==(const TextBox&) const = default;
};

struct LineMetrics {
  bool hardBreak = false;
  double ascent = 0;
  double descent = 0;
  double unscaledAscent = 0;
  double height = 0;
  double width = 0;
  double left = 0;
  double baseline = 0;  // from the top of the paragraph
  int lineNumber = 0;
};

// A laid-out paragraph: immutable once built, shared by the painter and display lists.
class Paragraph : public std::enable_shared_from_this<Paragraph> {
 public:
  struct Impl;
  explicit Paragraph(std::unique_ptr<Impl> impl);
  ~Paragraph();
  Paragraph(const Paragraph&) = delete;
  Paragraph& operator=(const Paragraph&) = delete;

  double width() const;   // the width the lines are aligned in
  double height() const;  // of the drawn lines
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

class TextPainter {
 public:
  struct Props {
    InlineSpanRef text;
    TextAlign textAlign = TextAlign::start;
    TextDirection textDirection = TextDirection::ltr;
    TextScaler textScaler = TextScaler::noScaling();
    std::optional<int> maxLines;
    // Shown at the end of the last line when the text is cut (usually "…").
    std::optional<std::string> ellipsis;
    std::optional<Locale> locale;
    std::optional<StrutStyle> strutStyle;
    TextWidthBasis textWidthBasis = TextWidthBasis::parent;
    std::optional<TextHeightBehavior> textHeightBehavior;
  };
  TextPainter();
  explicit TextPainter(Props props);
  ~TextPainter();
  TextPainter(TextPainter&&) noexcept;
  TextPainter& operator=(TextPainter&&) noexcept;

  // Setters compare first and drop the layout only when something changed.
  void setText(InlineSpanRef text);
  void setTextAlign(TextAlign align);
  void setTextDirection(TextDirection direction);
  void setTextScaler(TextScaler scaler);
  void setMaxLines(std::optional<int> maxLines);
  void setEllipsis(std::optional<std::string> ellipsis);
  void setLocale(std::optional<Locale> locale);
  void setStrutStyle(std::optional<StrutStyle> strut);
  void setTextWidthBasis(TextWidthBasis basis);
  void setTextHeightBehavior(std::optional<TextHeightBehavior> behavior);
  void setPlaceholderDimensions(std::vector<PlaceholderDimensions> dimensions);
  const Props& props() const { return props_; }
  const InlineSpanRef& text() const { return props_.text; }
  std::string plainText() const;

  // Lays out for the width range; a call with the same inputs and constraints does nothing.
  void layout(double minWidth = 0, double maxWidth = 1e12);
  bool hasLayout() const { return static_cast<bool>(paragraph_); }
  void markNeedsLayout();

  // Metrics (precondition: layout() ran since the last change).
  double width() const;
  double height() const;
  Size size() const { return {width(), height()}; }
  double minIntrinsicWidth() const;  // the widest word
  double maxIntrinsicWidth() const;  // the text on one line per paragraph
  // The widest laid-out line.
  double longestLine() const;
  bool didExceedMaxLines() const;
  std::vector<LineMetrics> computeLineMetrics() const;
  double computeDistanceToActualBaseline(TextBaseline baseline) const;
  // The height of the default font's line at this painter's style (caret height).
  double preferredLineHeight();

  Offset getOffsetForCaret(TextPosition position, const Rect& caretPrototype) const;
  std::optional<double> getFullHeightForCaret(TextPosition position) const;
  TextPosition getPositionForOffset(Offset offset) const;
  std::vector<TextBox> getBoxesForSelection(const TextSelection& selection) const;
  TextRange getWordBoundary(TextPosition position) const;
  TextRange getLineBoundary(TextPosition position) const;
  // Boxes of the placeholders in layout order (their offsets are where the widgets go).
  std::vector<TextBox> inlinePlaceholderBoxes() const;

  // Draws the laid-out paragraph with its top left at `offset`.
  void paint(Canvas& canvas, Offset offset) const;
  const std::shared_ptr<const Paragraph>& paragraph() const { return paragraph_; }

 private:
  void invalidate();
  Props props_;
  std::vector<PlaceholderDimensions> placeholders_;
  std::shared_ptr<const Paragraph> paragraph_;
  double lastMinWidth_ = -1;
  double lastMaxWidth_ = -1;
  std::optional<double> preferredLineHeight_;
};

}  // namespace ui
