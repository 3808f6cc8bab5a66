// Inline spans: the rich-text tree a TextPainter lays out. TextSpan carries text, a style and
// children; PlaceholderSpan reserves a box that a widget fills (its size comes from the
// painter's placeholder dimensions). Shared immutable trees (`std::shared_ptr<const InlineSpan>`).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/painting/text_style.h"

namespace ui {

class InlineSpan;
using InlineSpanRef = std::shared_ptr<const InlineSpan>;

class InlineSpan {
 public:
  explicit InlineSpan(std::optional<TextStyle> style) : style_(std::move(style)) {}
  virtual ~InlineSpan() = default;
  const std::optional<TextStyle>& style() const { return style_; }
  // Visits this span and its descendants in pre-order; returning false stops the walk.
  virtual bool visitChildren(const std::function<bool(const InlineSpan&)>& visitor) const = 0;
  // The plain text (placeholders as U+FFFC); semantics labels replace text when asked.
  std::string toPlainText(bool includeSemanticsLabels = true) const;
  virtual void computeToPlainText(std::string& out, bool includeSemanticsLabels) const = 0;
  virtual bool equals(const InlineSpan& other) const = 0;

 private:
  std::optional<TextStyle> style_;
};

class TextSpan final : public InlineSpan {
 public:
  struct Props {
    std::optional<std::string> text;
    std::optional<TextStyle> style;
    std::vector<InlineSpanRef> children;
    std::optional<std::string> semanticsLabel;
    std::optional<Locale> locale;
  };
  explicit TextSpan(Props props);
  static std::shared_ptr<const TextSpan> make(Props props) { return std::make_shared<TextSpan>(std::move(props)); }

  const std::optional<std::string>& text() const { return props_.text; }
  const std::vector<InlineSpanRef>& children() const { return props_.children; }
  const std::optional<std::string>& semanticsLabel() const { return props_.semanticsLabel; }
  bool visitChildren(const std::function<bool(const InlineSpan&)>& visitor) const override;
  void computeToPlainText(std::string& out, bool includeSemanticsLabels) const override;
  bool equals(const InlineSpan& other) const override;

 private:
  Props props_;
};

enum class PlaceholderAlignment { baseline, aboveBaseline, belowBaseline, top, bottom, middle };

class PlaceholderSpan : public InlineSpan {
 public:
  PlaceholderSpan(PlaceholderAlignment alignment, std::optional<TextBaseline> baseline,
                  std::optional<TextStyle> style)
      : InlineSpan(std::move(style)), alignment_(alignment), baseline_(baseline) {}
  PlaceholderAlignment alignment() const { return alignment_; }
  std::optional<TextBaseline> baseline() const { return baseline_; }
  bool visitChildren(const std::function<bool(const InlineSpan&)>& visitor) const override;
  void computeToPlainText(std::string& out, bool includeSemanticsLabels) const override;
  bool equals(const InlineSpan& other) const override;

 private:
  PlaceholderAlignment alignment_;
  std::optional<TextBaseline> baseline_;
};

// The size a placeholder takes, set by the owner before layout.
struct PlaceholderDimensions {
  Size size;
  PlaceholderAlignment alignment = PlaceholderAlignment::bottom;
  std::optional<TextBaseline> baseline;
  double baselineOffset = 0;  // distance from the top to the child's baseline
  bool operator==(const PlaceholderDimensions&) const = default;
};

}  // namespace ui
