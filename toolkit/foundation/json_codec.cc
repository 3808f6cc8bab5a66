#include "toolkit/foundation/json_codec.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/utf.h"

namespace ui {
namespace {

constexpr int kMaxDepth = 512;

void appendEscaped(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t before = i;
      const char32_t cp = nextCodePoint(s, i);
      if (cp == kReplacementCharacter) {
        appendUtf8(out, cp);  // also repairs invalid sequences
      } else {
        out.append(s.substr(before, i - before));
      }
      continue;
    }
    ++i;
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        if (c < 0x20) {
          out.append("\\u00");
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

class Encoder {
 public:
  explicit Encoder(int indent) : indent_(indent) {}

  void encode(const Json& value, int depth) {
    switch (value.type()) {
      case Json::value_t::null:
      case Json::value_t::discarded:
        out_.append("null");
        break;
      case Json::value_t::boolean:
        out_.append(value.get<bool>() ? "true" : "false");
        break;
      case Json::value_t::number_integer:
        out_.append(std::to_string(value.get<std::int64_t>()));
        break;
      case Json::value_t::number_unsigned:
        out_.append(std::to_string(value.get<std::uint64_t>()));
        break;
      case Json::value_t::number_float: {
        const double d = value.get<double>();
        out_.append(std::isfinite(d) ? jsNumberToString(d) : "null");
        break;
      }
      case Json::value_t::string:
        appendEscaped(out_, value.get_ref<const std::string&>());
        break;
      case Json::value_t::binary: {
        // Not a JSON type; written as the array of its bytes.
        Json bytes = Json::array();
        for (const auto byte : value.get_binary()) bytes.push_back(byte);
        encode(bytes, depth);
        break;
      }
      case Json::value_t::array: {
        if (value.empty()) {
          out_.append("[]");
          break;
        }
        out_.push_back('[');
        bool first = true;
        for (const auto& element : value) {
          if (!first) out_.push_back(',');
          first = false;
          newline(depth + 1);
          encode(element, depth + 1);
        }
        newline(depth);
        out_.push_back(']');
        break;
      }
      case Json::value_t::object: {
        if (value.empty()) {
          out_.append("{}");
          break;
        }
        out_.push_back('{');
        bool first = true;
        for (const auto& [key, member] : value.items()) {
          if (!first) out_.push_back(',');
          first = false;
          newline(depth + 1);
          appendEscaped(out_, key);
          out_.push_back(':');
          if (indent_ > 0) out_.push_back(' ');
          encode(member, depth + 1);
        }
        newline(depth);
        out_.push_back('}');
        break;
      }
    }
  }

  std::string take() { return std::move(out_); }

 private:
  void newline(int depth) {
    if (indent_ == 0) return;
    out_.push_back('\n');
    out_.append(static_cast<std::size_t>(depth * indent_), ' ');
  }

  int indent_;
  std::string out_;
};

std::string describeParseError(const Json::exception& e) {
  // nlohmann prefixes "[json.exception.parse_error.101] "; the rest is the useful part.
  std::string_view what = e.what();
  if (!what.empty() && what.front() == '[') {
    const auto close = what.find("] ");
    if (close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  return "Invalid JSON: " + std::string(what);
}

}  // namespace

std::string jsNumberToString(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";

  // Shortest round-trip digits as d.ddde±x.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::scientific);
  const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::string out;
  std::size_t pos = 0;
  if (sci[0] == '-') {
    out.push_back('-');
    pos = 1;
  }
  const std::size_t e = sci.find('e');
  std::string digits;
  for (std::size_t i = pos; i < e; ++i) {
    if (sci[i] != '.') digits.push_back(sci[i]);
  }
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // position of the decimal point relative to the digits

  if (k <= n && n <= 21) {
    out.append(digits);
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, 0, static_cast<std::size_t>(n));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-n), '0');
    out.append(digits);
  } else {
    out.push_back(digits[0]);
    if (k > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out.push_back('e');
    out.push_back(n - 1 >= 0 ? '+' : '-');
    out.append(std::to_string(std::abs(n - 1)));
  }
  return out;
}

std::string jsonEncode(const Json& value) {
  Encoder encoder(0);
  encoder.encode(value, 0);
  return encoder.take();
}

std::string jsonEncodePretty(const Json& value, int indent) {
  Encoder encoder(std::clamp(indent, 0, 10));
  encoder.encode(value, 0);
  return encoder.take();
}

// A linear pre-scan for nesting depth: far cheaper than the parser's callback mode, which
// copies every value it hands out.
void checkNestingDepth(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > kMaxDepth) {
          throw FormatException("Invalid JSON: nesting deeper than " +
                                std::to_string(kMaxDepth) + " levels");
        }
        break;
      case ']':
      case '}':
        --depth;
        break;
      default:
        break;
    }
  }
}

Json jsonDecode(std::string_view text) {
  checkNestingDepth(text);
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    throw FormatException(describeParseError(e));
  }
}

std::optional<Json> tryJsonDecode(std::string_view text) {
  try {
    return jsonDecode(text);
  } catch (const FormatException&) {
    return std::nullopt;
  }
}

}  // namespace ui
