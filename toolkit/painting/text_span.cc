#include "toolkit/painting/text_span.h"

namespace ui {

std::string InlineSpan::toPlainText(bool includeSemanticsLabels) const {
  std::string out;
  computeToPlainText(out, includeSemanticsLabels);
  return out;
}

TextSpan::TextSpan(Props props) : InlineSpan(props.style), props_(std::move(props)) {}

bool TextSpan::visitChildren(const std::function<bool(const InlineSpan&)>& visitor) const {
  if (!visitor(*this)) return false;
  for (const InlineSpanRef& child : props_.children) {
    if (child && !child->visitChildren(visitor)) return false;
  }
  return true;
}

void TextSpan::computeToPlainText(std::string& out, bool includeSemanticsLabels) const {
  if (includeSemanticsLabels && props_.semanticsLabel) {
    out += *props_.semanticsLabel;
  } else if (props_.text) {
    out += *props_.text;
  }
  for (const InlineSpanRef& child : props_.children) {
    if (child) child->computeToPlainText(out, includeSemanticsLabels);
  }
}

bool TextSpan::equals(const InlineSpan& other) const {
  auto* o = dynamic_cast<const TextSpan*>(&other);
  if (!o || o->props_.text != props_.text || o->style() != style() || o->props_.semanticsLabel != props_.semanticsLabel ||
      o->props_.locale != props_.locale || o->props_.children.size() != props_.children.size()) {
    return false;
  }
  for (std::size_t i = 0; i < props_.children.size(); ++i) {
    const auto& a = props_.children[i];
    const auto& b = o->props_.children[i];
    if (a == b) continue;
    if (!a || !b || !a->equals(*b)) return false;
  }
  return true;
}

bool PlaceholderSpan::visitChildren(const std::function<bool(const InlineSpan&)>& visitor) const {
  return visitor(*this);
}

void PlaceholderSpan::computeToPlainText(std::string& out, bool) const { out += "\xEF\xBF\xBC"; }

bool PlaceholderSpan::equals(const InlineSpan& other) const {
  auto* o = dynamic_cast<const PlaceholderSpan*>(&other);
  return o && o->alignment_ == alignment_ && o->baseline_ == baseline_ && o->style() == style();
}

}  // namespace ui
