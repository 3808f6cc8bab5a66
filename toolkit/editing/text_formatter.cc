#include "toolkit/editing/text_formatter.h"

#include <algorithm>
#include <vector>

#include "toolkit/foundation/utf.h"

namespace ui {
namespace {

int unitsOf(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

std::size_t byteOfUnit(std::string_view s, int unit) {
  std::size_t byte = 0;
  int units = 0;
  while (byte < s.size()) {
    std::size_t next = byte;
    const char32_t cp = nextCodePoint(s, next);
    if (units + unitsOf(cp) > unit) break;  // `unit` is at or inside this code point
    units += unitsOf(cp);
    byte = next;
  }
  return byte;
}

int unitOfByte(std::string_view s, std::size_t byteOffset) {
  std::size_t byte = 0;
  int units = 0;
  while (byte < s.size() && byte < byteOffset) units += unitsOf(nextCodePoint(s, byte));
  return units;
}

// One stretch of the old text and what it became in the new one.
struct Piece {
  std::size_t oldStart, oldEnd, newStart, newEnd;
  bool kept;
};

}  // namespace

// ---- FilteringTextInputFormatter ------------------------------------------------------------

FilteringTextInputFormatter::FilteringTextInputFormatter(RegExp pattern, bool allow, std::string replacement)
    : pattern_(std::move(pattern)), allow_(allow), replacement_(std::move(replacement)) {}

TextInputFormatterRef FilteringTextInputFormatter::allow(std::string_view pattern, std::string replacement) {
  return std::make_shared<FilteringTextInputFormatter>(RegExp(pattern), true, std::move(replacement));
}

TextInputFormatterRef FilteringTextInputFormatter::deny(std::string_view pattern, std::string replacement) {
  return std::make_shared<FilteringTextInputFormatter>(RegExp(pattern), false, std::move(replacement));
}

TextInputFormatterRef FilteringTextInputFormatter::singleLine() { return deny("[\\n\\r]"); }

TextInputFormatterRef FilteringTextInputFormatter::digitsOnly() { return allow("[0-9]"); }

TextEditingValue FilteringTextInputFormatter::formatEditUpdate(const TextEditingValue&,
                                                               const TextEditingValue& newValue) const {
  const std::string& text = newValue.text;
  std::vector<Piece> pieces;
  std::string out;
  const auto add = [&](std::size_t start, std::size_t end, bool matched) {
    if (start >= end) return;
    const bool kept = matched == allow_;
    const std::size_t newStart = out.size();
    out += kept ? text.substr(start, end - start) : replacement_;
    pieces.push_back({start, end, newStart, out.size(), kept});
  };
  std::size_t at = 0;
  for (const RegExpMatch& m : pattern_.allMatches(text)) {
    if (m.end == m.start) continue;
    add(at, m.start, false);
    add(m.start, m.end, true);
    at = m.end;
  }
  add(at, text.size(), false);
  if (out == text) return newValue;

  const auto map = [&](int offset) {
    if (offset < 0) return offset;
    const std::size_t byte = byteOfUnit(text, offset);
    std::size_t mapped = out.size();
    for (const Piece& p : pieces) {
      if (byte == p.oldStart) {
        mapped = p.newStart;
        break;
      }
      if (byte > p.oldStart && byte <= p.oldEnd) {
        mapped = p.kept ? p.newStart + (byte - p.oldStart) : p.newEnd;
        break;
      }
    }
    return unitOfByte(out, mapped);
  };
  TextEditingValue next;
  next.selection = {map(newValue.selection.baseOffset), map(newValue.selection.extentOffset)};
  if (newValue.composing.isValid()) {
    next.composing = {map(newValue.composing.start), map(newValue.composing.end)};
    if (next.composing.isCollapsed()) next.composing = {};
  }
  next.text = std::move(out);
  return next;
}

// ---- LengthLimitingTextInputFormatter -------------------------------------------------------

LengthLimitingTextInputFormatter::LengthLimitingTextInputFormatter(int maxLength) : maxLength_(maxLength) {}

std::string LengthLimitingTextInputFormatter::truncate(std::string_view text, int maxLength) {
  if (maxLength < 0 || int(utf16Length(text)) <= maxLength) return std::string(text);
  int cut = previousCharacterBoundary(text, maxLength + 1);
  if (cut > maxLength) cut = previousCharacterBoundary(text, cut);
  return std::string(text.substr(0, byteOfUnit(text, cut)));
}

TextEditingValue LengthLimitingTextInputFormatter::formatEditUpdate(const TextEditingValue& oldValue,
                                                                    const TextEditingValue& newValue) const {
  const int newLength = newValue.length();
  if (maxLength_ < 0 || newLength <= maxLength_) return newValue;
  if (newValue.isComposing() &&
      newLength - (newValue.composing.end - newValue.composing.start) <= maxLength_) {
    return newValue;  // limited when the composition is committed
  }
  // The inserted stretch: what lies between the common prefix and the common suffix.
  const std::u16string before = utf8ToUtf16(oldValue.text);
  const std::u16string after = utf8ToUtf16(newValue.text);
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  // Never start or end the kept parts inside a surrogate pair.
  if (prefix > 0 && prefix < after.size() && after[prefix - 1] >= 0xD800 && after[prefix - 1] <= 0xDBFF) --prefix;
  if (suffix > 0 && after.size() - suffix > prefix && after[after.size() - suffix] >= 0xDC00 &&
      after[after.size() - suffix] <= 0xDFFF) {
    --suffix;
  }
  const int room = maxLength_ - int(prefix + suffix);
  TextEditingValue next;
  if (room < 0) {
    // Even without the insertion the text is too long (it was set that way): cut its end.
    next.text = truncate(newValue.text, maxLength_);
    next.selection = TextSelection::collapsed(int(utf16Length(next.text)));
    return next;
  }
  const std::string inserted = utf16ToUtf8(after.substr(prefix, after.size() - prefix - suffix));
  const std::string kept = truncate(inserted, room);
  const int caret = int(prefix + utf16Length(kept));
  next.text = utf16ToUtf8(after.substr(0, prefix)) + kept + utf16ToUtf8(after.substr(after.size() - suffix));
  next.selection = TextSelection::collapsed(caret);
  return next;
}

}  // namespace ui
