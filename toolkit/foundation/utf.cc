#include "toolkit/foundation/utf.h"

#include <unicode/ucasemap.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <memory>

#include "toolkit/foundation/check.h"

namespace ui {
namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

bool isSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Number of UTF-16 units of a code point.
std::size_t unitsOf(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

std::string_view trimView(std::string_view s, bool left, bool right) {
  std::size_t begin = 0;
  if (left) {
    while (begin < s.size()) {
      std::size_t next = begin;
      if (!isJsWhitespace(nextCodePoint(s, next))) break;
      begin = next;
    }
  }
  std::size_t end = s.size();
  if (right) {
    while (end > begin) {
      // Step back to the start of the last sequence (at most 3 continuation bytes).
      std::size_t start = end - 1;
      while (start > begin && end - start < 4 && isContinuation(static_cast<unsigned char>(s[start]))) {
        --start;
      }
      std::size_t probe = start;
      const char32_t cp = nextCodePoint(s, probe);
      if (probe != end || !isJsWhitespace(cp)) break;
      end = start;
    }
  }
  return s.substr(begin, end - begin);
}

std::string mapCase(std::string_view s, bool upper) {
  const std::string valid = repairUtf8(s);
  if (valid.empty()) return valid;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(ucasemap_open("", 0, &status),
                                                            &ucasemap_close);
  HF_CHECK(U_SUCCESS(status));
  auto run = [&](char* dest, int32_t capacity) {
    status = U_ZERO_ERROR;
    return upper ? ucasemap_utf8ToUpper(map.get(), dest, capacity, valid.data(),
                                        static_cast<int32_t>(valid.size()), &status)
                 : ucasemap_utf8ToLower(map.get(), dest, capacity, valid.data(),
                                        static_cast<int32_t>(valid.size()), &status);
  };
  std::string out(valid.size() + 16, '\0');
  int32_t length = run(out.data(), static_cast<int32_t>(out.size()));
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<std::size_t>(length), '\0');
    length = run(out.data(), length);
  }
  HF_CHECK(U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

}  // namespace

char32_t nextCodePoint(std::string_view s, std::size_t& offset) {
  HF_DCHECK(offset < s.size());
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = at(offset);
  if (lead < 0x80) {
    ++offset;
    return lead;
  }
  int needed;
  char32_t cp;
  unsigned char lower = 0x80, upper = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;  // excludes encoded surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    ++offset;
    return kReplacementCharacter;
  }
  std::size_t i = offset + 1;
  for (int n = 0; n < needed; ++n, ++i) {
    if (i >= s.size()) {
      offset = i;
      return kReplacementCharacter;
    }
    const unsigned char b = at(i);
    if (n == 0 ? (b < lower || b > upper) : !isContinuation(b)) {
      offset = i;  // the maximal subpart ends before this byte
      return kReplacementCharacter;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  offset = i;
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (isSurrogate(cp) || cp > 0x10FFFF) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::vector<char32_t> codePoints(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) out.push_back(nextCodePoint(s, i));
  return out;
}

bool isValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t before = i;
    if (nextCodePoint(s, i) == kReplacementCharacter &&
        s.compare(before, i - before, "\xEF\xBF\xBD") != 0) {
      return false;
    }
  }
  return true;
}

std::string repairUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t before = i;
    const char32_t cp = nextCodePoint(s, i);
    if (cp == kReplacementCharacter) {
      appendUtf8(out, cp);
    } else {
      out.append(s.substr(before, i - before));
    }
  }
  return out;
}

std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = nextCodePoint(s, i);
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char32_t unit = s[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else {
      appendUtf8(out, unit);  // lone surrogates become U+FFFD
    }
  }
  return out;
}

std::size_t utf16Length(std::string_view s) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < s.size();) length += unitsOf(nextCodePoint(s, i));
  return length;
}

std::string utf16Substring(std::string_view s, std::int64_t start, std::int64_t end) {
  const auto length = static_cast<std::int64_t>(utf16Length(s));
  std::int64_t from = std::clamp<std::int64_t>(start, 0, length);
  std::int64_t to = std::clamp<std::int64_t>(end, 0, length);
  if (from > to) std::swap(from, to);
  std::string out;
  std::int64_t unit = 0;  // UTF-16 index of the current code point
  for (std::size_t i = 0; i < s.size() && unit < to;) {
    const std::size_t before = i;
    const char32_t cp = nextCodePoint(s, i);
    const auto units = static_cast<std::int64_t>(unitsOf(cp));
    const std::int64_t keptBegin = std::max(unit, from);
    const std::int64_t keptEnd = std::min(unit + units, to);
    if (keptEnd - keptBegin == units) {
      if (cp == kReplacementCharacter) {
        appendUtf8(out, cp);
      } else {
        out.append(s.substr(before, i - before));
      }
    } else if (keptEnd > keptBegin) {
      appendUtf8(out, kReplacementCharacter);  // half of a surrogate pair
    }
    unit += units;
  }
  return out;
}

std::string utf16Substring(std::string_view s, std::int64_t start) {
  return utf16Substring(s, start, static_cast<std::int64_t>(utf16Length(s)));
}

std::optional<char16_t> utf16CodeUnitAt(std::string_view s, std::size_t index) {
  std::size_t unit = 0;
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = nextCodePoint(s, i);
    if (cp < 0x10000) {
      if (unit == index) return static_cast<char16_t>(cp);
      ++unit;
    } else {
      if (unit == index) return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      if (unit + 1 == index) return static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      unit += 2;
    }
  }
  return std::nullopt;
}

std::string toUpperCase(std::string_view s) { return mapCase(s, true); }
std::string toLowerCase(std::string_view s) { return mapCase(s, false); }

int compareUtf16(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t x = nextCodePoint(a, i);
    const char32_t y = nextCodePoint(b, j);
    if (x == y) continue;
    // Supplementary code points sort by their surrogates (0xD800..0xDFFF), i.e. below
    // U+E000..U+FFFF: compare the UTF-16 units as one 32-bit key.
    const auto key = [](char32_t cp) -> std::uint32_t {
      if (cp < 0x10000) return cp << 16;
      return ((0xD800 + ((cp - 0x10000) >> 10)) << 16) | (0xDC00 + ((cp - 0x10000) & 0x3FF));
    };
    return key(x) < key(y) ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool isJsWhitespace(char32_t cp) {
  switch (cp) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

std::string trim(std::string_view s) { return std::string(trimView(s, true, true)); }
std::string trimLeft(std::string_view s) { return std::string(trimView(s, true, false)); }
std::string trimRight(std::string_view s) { return std::string(trimView(s, false, true)); }

}  // namespace ui
