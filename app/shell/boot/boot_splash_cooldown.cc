#include "app/shell/boot/boot_splash_cooldown.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <limits>

#include "app/config/storage.h"

namespace hf {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The length of JavaScript white space (StrWhiteSpaceChar) starting at `at`, or 0.
size_t whiteSpaceAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = byte(at);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  const auto has = [&](size_t n) { return at + n <= text.size(); };
  if (c == 0xC2 && has(2) && byte(at + 1) == 0xA0) return 2;  // U+00A0
  if (c == 0xE1 && has(3) && byte(at + 1) == 0x9A && byte(at + 2) == 0x80) return 3;  // U+1680
  if (c == 0xE2 && has(3)) {
    const unsigned b1 = byte(at + 1), b2 = byte(at + 2);
    if (b1 == 0x80 && (b2 <= 0x8A || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) return 3;
    if (b1 == 0x81 && b2 == 0x9F) return 3;  // U+205F
  }
  if (c == 0xE3 && has(3) && byte(at + 1) == 0x80 && byte(at + 2) == 0x80) return 3;  // U+3000
  if (c == 0xEF && has(3) && byte(at + 1) == 0xBB && byte(at + 2) == 0xBF) return 3;  // U+FEFF
  return 0;
}

// The length of white space ending just before `end`, or 0.
size_t whiteSpaceBefore(std::string_view text, size_t end) {
  for (size_t n = 1; n <= 3 && n <= end; ++n) {
    if (whiteSpaceAt(text, end - n) == n) return n;
  }
  return 0;
}

std::string_view trimJs(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t n = whiteSpaceAt(text, begin);
    if (n == 0) break;
    begin += n;
  }
  size_t end = text.size();
  while (end > begin) {
    const size_t n = whiteSpaceBefore(text, end);
    if (n == 0) break;
    end -= n;
  }
  return text.substr(begin, end - begin);
}

// strtod in the "C" locale: the process's locale (a comma as decimal point) must not change
// how stored numbers read. glibc's strtod rounds correctly, as JavaScript does.
double parseDouble(const std::string& literal) {
  static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
  return ::strtod_l(literal.c_str(), nullptr, cLocale);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An integer literal's digit run in radix 2, 8 or 16, rounded to the nearest double the way
// JavaScript does: the bits are regrouped as hexadecimal and read by strtod, which rounds
// correctly.
double radixInteger(std::string_view digits, int radix) {
  const int bitsPerDigit = radix == 16 ? 4 : radix == 8 ? 3 : 1;
  std::string bits;
  for (char c : digits) {
    const int value = hexValue(c);
    if (value < 0) return kNaN;
    if (value >= radix) return kNaN;
    for (int b = bitsPerDigit - 1; b >= 0; --b) bits.push_back((value >> b) & 1 ? '1' : '0');
  }
  std::string hex = "0x";
  const size_t lead = bits.size() % 4;
  if (lead) bits.insert(0, 4 - lead, '0');
  for (size_t i = 0; i < bits.size(); i += 4) {
    const int nibble = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 +
                       (bits[i + 3] - '0');
    hex.push_back("0123456789abcdef"[nibble]);
  }
  return parseDouble(hex);
}

// ^[+-]?(Infinity|(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)$
bool isDecimalLiteral(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (text.substr(i) == "Infinity") return true;
  size_t intDigits = 0, fracDigits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++intDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++fracDigits;
  }
  if (intDigits == 0 && fracDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == text.size();
}

}  // namespace

double jsNumber(std::optional<std::string_view> text) {
  if (!text) return 0;
  const std::string_view trimmed = trimJs(*text);
  if (trimmed.empty()) return 0;
  if (trimmed.size() > 2 && trimmed[0] == '0') {
    const char marker = trimmed[1];
    const int radix = (marker == 'x' || marker == 'X')   ? 16
                      : (marker == 'o' || marker == 'O') ? 8
                      : (marker == 'b' || marker == 'B') ? 2
                                                         : 0;
    if (radix) return radixInteger(trimmed.substr(2), radix);
  }
  if (!isDecimalLiteral(trimmed)) return kNaN;
  const std::string literal(trimmed);
  const size_t sign = literal[0] == '+' || literal[0] == '-' ? 1 : 0;
  if (literal.compare(sign, std::string::npos, "Infinity") == 0) {
    return literal[0] == '-' ? -INFINITY : INFINITY;
  }
  return parseDouble(literal);  // decimal only here: no hex, inf or nan forms
}

bool bootSplashDue(std::optional<std::string_view> stored, std::int64_t nowMs) {
  const double v = jsNumber(stored);
  const double now = double(nowMs);
  const bool recent = std::isfinite(v) && v > 0 && v <= now && now - v < kBootSplashCooldownMs;
  return !recent;
}

bool shouldShowBootSplash(SharedPreferencesStore& store, std::int64_t nowMs) {
  try {
    const std::optional<std::string> stored = store.getCachedString(kBootSplashLastShownKey);
    if (!bootSplashDue(stored, nowMs)) return false;
  } catch (...) {
    return true;
  }
  try {
    store.setString(kBootSplashLastShownKey, std::to_string(nowMs)).ignore();
  } catch (...) {
    // The decision stands without the record.
  }
  return true;
}

}  // namespace hf
