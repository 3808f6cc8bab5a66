#include "toolkit/editing/text_editing.h"

#include <unicode/brkiter.h>
#include <unicode/rbbi.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "toolkit/foundation/utf.h"

namespace ui {
namespace {

int clampTo(int offset, int length) { return std::clamp(offset, 0, length); }

// A break iterator over its own copy of the text (ICU keeps a reference to the string, so
// the object stays where it was made).
class Breaks {
 public:
  Breaks(bool words, const std::u16string& text) : text_(text.data(), int32_t(text.size())) {
    UErrorCode status = U_ZERO_ERROR;
    it_.reset(words ? icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status)
                    : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) it_.reset();
    if (it_) it_->setText(text_);
  }
  Breaks(const Breaks&) = delete;
  Breaks& operator=(const Breaks&) = delete;
  icu::BreakIterator* operator->() const { return it_.get(); }
  explicit operator bool() const { return static_cast<bool>(it_); }

 private:
  icu::UnicodeString text_;
  std::unique_ptr<icu::BreakIterator> it_;
};

struct Segment {
  int start;
  int end;
  bool isWord;
};

// The text split at ICU's word boundaries; each segment says whether it is a word.
std::vector<Segment> wordSegments(const std::u16string& text) {
  std::vector<Segment> segments;
  Breaks it(true, text);
  if (!it) {
    if (!text.empty()) segments.push_back({0, int(text.size()), true});
    return segments;
  }
  int start = it->first();
  for (int end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
    segments.push_back({start, end, it->getRuleStatus() != UBRK_WORD_NONE});
  }
  return segments;
}

}  // namespace

// ---- TextEditingValue -----------------------------------------------------------------------

TextEditingValue TextEditingValue::fromState(const TextEditingState& state) {
  TextEditingValue value;
  value.text = state.text;
  value.selection = {state.selectionBase, state.selectionExtent};
  value.composing = {state.composingBase, state.composingExtent};
  if (value.composing.isValid() && value.composing.start > value.composing.end) {
    std::swap(value.composing.start, value.composing.end);
  }
  return value.clamped();
}

TextEditingState TextEditingValue::toState() const {
  return {.text = text,
          .selectionBase = selection.baseOffset,
          .selectionExtent = selection.extentOffset,
          .composingBase = composing.start,
          .composingExtent = composing.end};
}

int TextEditingValue::length() const { return int(utf16Length(text)); }

std::string TextEditingValue::textIn(int start, int end) const {
  const std::u16string units = utf8ToUtf16(text);
  const int n = int(units.size());
  start = clampTo(start, n);
  end = clampTo(end, n);
  if (start > end) std::swap(start, end);
  return utf16ToUtf8(units.substr(std::size_t(start), std::size_t(end - start)));
}

TextEditingValue TextEditingValue::replaced(int start, int end, std::string_view replacement) const {
  const std::u16string old = utf8ToUtf16(text);
  const int length = int(old.size());
  start = clampTo(start, length);
  end = clampTo(end, length);
  if (start > end) std::swap(start, end);
  const std::u16string inserted = utf8ToUtf16(replacement);
  TextEditingValue next;
  next.text = utf16ToUtf8(old.substr(0, std::size_t(start)) + inserted + old.substr(std::size_t(end)));
  next.selection = TextSelection::collapsed(start + int(inserted.size()));
  return next;
}

TextEditingValue TextEditingValue::clamped() const {
  TextEditingValue next = *this;
  const int n = length();
  next.selection = hasSelection() ? TextSelection{clampTo(selection.baseOffset, n), clampTo(selection.extentOffset, n)}
                                  : TextSelection{};
  next.composing = composing.isValid() ? TextRange{clampTo(composing.start, n), clampTo(composing.end, n)} : TextRange{};
  return next;
}

std::ostream& operator<<(std::ostream& out, const TextEditingValue& value) {
  return out << '"' << value.text << "\" [" << value.selection.baseOffset << ", " << value.selection.extentOffset
             << "] (" << value.composing.start << ", " << value.composing.end << ")";
}

// ---- TextEditingController ------------------------------------------------------------------

TextEditingController::TextEditingController(std::string text)
    : ValueNotifier<TextEditingValue>(TextEditingValue{.text = std::move(text)}) {}

TextEditingController::TextEditingController(TextEditingValue value)
    : ValueNotifier<TextEditingValue>(std::move(value)) {}

void TextEditingController::setText(std::string text) {
  TextEditingValue next{.text = std::move(text)};
  next.selection = TextSelection::collapsed(next.length());
  setValue(std::move(next));
}

void TextEditingController::setSelection(TextSelection selection) {
  TextEditingValue next = value();
  next.selection = selection;
  setValue(next.clamped());
}

void TextEditingController::clearComposing() {
  if (!value().composing.isValid()) return;
  TextEditingValue next = value();
  next.composing = {};
  setValue(std::move(next));
}

void TextEditingController::clear() { setValue(TextEditingValue{.selection = TextSelection::collapsed(0)}); }

// ---- Boundaries -----------------------------------------------------------------------------

int nextCharacterBoundary(std::string_view text, int offset) {
  const std::u16string units = utf8ToUtf16(text);
  const int length = int(units.size());
  if (offset >= length) return length;
  Breaks it(false, units);
  if (!it) return std::min(length, std::max(0, offset) + 1);
  const int next = it->following(std::max(0, offset));
  return next == icu::BreakIterator::DONE ? length : next;
}

int previousCharacterBoundary(std::string_view text, int offset) {
  const std::u16string units = utf8ToUtf16(text);
  const int length = int(units.size());
  if (offset <= 0) return 0;
  Breaks it(false, units);
  offset = std::min(length, offset);
  if (!it) return offset - 1;
  // From inside a cluster, its own start is the previous boundary.
  int previous = it->preceding(offset);
  if (previous == icu::BreakIterator::DONE) return 0;
  for (int next = it->following(previous); next != icu::BreakIterator::DONE && next < offset;
       next = it->following(previous)) {
    previous = next;
  }
  return previous;
}

int nextWordBoundary(std::string_view text, int offset) {
  const std::u16string units = utf8ToUtf16(text);
  for (const Segment& s : wordSegments(units)) {
    if (s.isWord && s.end > offset) return s.end;
  }
  return int(units.size());
}

int previousWordBoundary(std::string_view text, int offset) {
  const auto segments = wordSegments(utf8ToUtf16(text));
  for (auto s = segments.rbegin(); s != segments.rend(); ++s) {
    if (s->isWord && s->start < offset) return s->start;
  }
  return 0;
}

TextRange wordAt(std::string_view text, int offset) {
  const auto segments = wordSegments(utf8ToUtf16(text));
  if (segments.empty()) return {0, 0};
  const Segment* found = &segments.back();
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (offset < segments[i].end) {
      found = &segments[i];
      // At a word's end (a click just after it) the word wins over the space that follows.
      if (!found->isWord && offset == found->start && i > 0 && segments[i - 1].isWord) found = &segments[i - 1];
      break;
    }
  }
  return {found->start, found->end};
}

}  // namespace ui
