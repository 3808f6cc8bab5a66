#include "app/nav/js_compat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

bool isNumber(const ui::Json& v) { return v.is_number(); }

bool numbersEqual(const ui::Json& a, const ui::Json& b) {
  if (a.is_number_float() || b.is_number_float()) {
    const double x = a.get<double>();
    const double y = b.get<double>();
    if (std::isnan(x) || std::isnan(y)) {
      if (!(std::isnan(x) && std::isnan(y))) return false;
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return x == y;
  }
  if (a.is_number_unsigned() && b.is_number_unsigned()) {
    return a.get<std::uint64_t>() == b.get<std::uint64_t>();
  }
  if (a.is_number_unsigned() || b.is_number_unsigned()) {
    const ui::Json& u = a.is_number_unsigned() ? a : b;
    const ui::Json& s = a.is_number_unsigned() ? b : a;
    const std::int64_t sv = s.get<std::int64_t>();
    return sv >= 0 && static_cast<std::uint64_t>(sv) == u.get<std::uint64_t>();
  }
  return a.get<std::int64_t>() == b.get<std::int64_t>();
}

bool isUnreserved(unsigned char c, std::string_view extra) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return extra.find(static_cast<char>(c)) != std::string_view::npos;
}

constexpr char kHex[] = "0123456789ABCDEF";

void appendEscape(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isEscapeAt(std::string_view s, std::size_t i) {
  return i + 2 < s.size() + 0 && s[i] == '%' && hexValue(s[i + 1]) >= 0 &&
         hexValue(s[i + 2]) >= 0;
}

// Decodes one run of escapes (each "%XX"), whole when valid UTF-8, else greedily.
void decodeRun(std::string_view run, std::string& out) {
  std::vector<unsigned char> bytes;
  bytes.reserve(run.size() / 3);
  for (std::size_t i = 0; i < run.size(); i += 3) {
    bytes.push_back(static_cast<unsigned char>(hexValue(run[i + 1]) * 16 + hexValue(run[i + 2])));
  }
  auto valid = [&](std::size_t from, std::size_t to) {
    return ui::isValidUtf8(
        std::string_view(reinterpret_cast<const char*>(bytes.data()) + from, to - from));
  };
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t best = pos;
    for (std::size_t end = bytes.size(); end > pos; --end) {
      if (valid(pos, end)) {
        best = end;
        break;
      }
    }
    if (best == pos) {
      out.append(run.substr(pos * 3, 3));
      ++pos;
    } else {
      out.append(reinterpret_cast<const char*>(bytes.data()) + pos, best - pos);
      pos = best;
    }
  }
}

}  // namespace

bool deepValueEquals(const ui::Json& a, const ui::Json& b) {
  if (&a == &b && !(a.is_number_float() && std::isnan(a.get<double>()))) return true;
  if (isNumber(a) && isNumber(b)) return numbersEqual(a, b);
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      auto other = b.find(it.key());
      if (other == b.end() || !deepValueEquals(it.value(), *other)) return false;
    }
    return true;
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!deepValueEquals(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object() || b.is_object() || a.is_array() || b.is_array()) return false;
  return a == b;
}

bool orderedDeepEquals(const ui::Json& a, const ui::Json& b) {
  if (&a == &b) return true;
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
      if (x.key() != y.key() || !orderedDeepEquals(x.value(), y.value())) return false;
    }
    return true;
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!orderedDeepEquals(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_number_float() && b.is_number_float() && std::isnan(a.get<double>()) &&
      std::isnan(b.get<double>())) {
    return true;
  }
  if (isNumber(a) && isNumber(b)) return numbersEqual(a, b);
  return a == b;
}

std::string jsNumberString(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  return ui::jsNumberToString(value);
}

std::string jsPathString(const ui::Json& value) {
  switch (value.type()) {
    case ui::Json::value_t::null:
      return "null";
    case ui::Json::value_t::string:
      return value.get<std::string>();
    case ui::Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case ui::Json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case ui::Json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case ui::Json::value_t::number_float:
      return jsNumberString(value.get<double>());
    case ui::Json::value_t::array: {
      std::string out;
      bool first = true;
      for (const ui::Json& item : value) {
        if (!first) out += ',';
        first = false;
        if (!item.is_null()) out += jsPathString(item);
      }
      return out;
    }
    case ui::Json::value_t::object:
      return "[object Object]";
    default:
      return value.dump();
  }
}

std::string encodeUriComponent(std::string_view text) {
  const std::string valid = ui::repairUtf8(text);
  std::string out;
  out.reserve(valid.size());
  for (unsigned char c : valid) {
    if (isUnreserved(c, "-_.!~*'()")) {
      out += static_cast<char>(c);
    } else {
      appendEscape(out, c);
    }
  }
  return out;
}

std::string encodeQueryComponent(std::string_view text) {
  const std::string valid = ui::repairUtf8(text);
  std::string out;
  out.reserve(valid.size());
  for (unsigned char c : valid) {
    if (isUnreserved(c, "-_.~")) {
      out += static_cast<char>(c);
    } else {
      appendEscape(out, c);
    }
  }
  return out;
}

std::string stringifyQuery(const ui::Json& entries) {
  std::string out;
  if (!entries.is_object()) return out;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (!out.empty()) out += '&';
    out += encodeQueryComponent(it.key());
    out += '=';
    out += encodeQueryComponent(it.value().is_string() ? it.value().get<std::string>()
                                                       : jsPathString(it.value()));
  }
  return out;
}

std::string safeDecodeComponent(std::string_view text) {
  if (text.find('%') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (isEscapeAt(text, i)) {
      std::size_t end = i;
      while (isEscapeAt(text, end)) end += 3;
      decodeRun(text.substr(i, end - i), out);
      i = end;
    } else {
      out += text[i++];
    }
  }
  return out;
}

ui::Json parseQueryString(const std::optional<std::string>& query) {
  ui::Json result = ui::Json::object();
  if (!query) return result;
  std::string_view rest = *query;
  if (!rest.empty() && (rest[0] == '?' || rest[0] == '#' || rest[0] == '&')) rest.remove_prefix(1);
  if (rest.empty()) return result;
  std::vector<std::pair<std::string, ui::Json>> entries;
  std::map<std::string, std::size_t> positions;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t amp = rest.find('&', start);
    if (amp == std::string_view::npos) amp = rest.size();
    std::string item(rest.substr(start, amp - start));
    start = amp + 1;
    if (item.empty()) continue;
    for (char& c : item) {
      if (c == '+') c = ' ';
    }
    const std::size_t eq = item.find('=');
    const std::string key = safeDecodeComponent(std::string_view(item).substr(0, eq));
    ui::Json value = eq == std::string::npos
                         ? ui::Json(nullptr)
                         : ui::Json(safeDecodeComponent(std::string_view(item).substr(eq + 1)));
    auto found = positions.find(key);
    if (found == positions.end()) {
      positions.emplace(key, entries.size());
      entries.emplace_back(key, std::move(value));
    } else {
      ui::Json& stored = entries[found->second].second;
      if (!stored.is_array()) stored = ui::Json::array({stored});
      stored.push_back(std::move(value));
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return ui::compareUtf16(a.first, b.first) < 0;
  });
  for (auto& [key, value] : entries) result[key] = std::move(value);
  return result;
}

ui::Json jsParseInt(std::string_view text) {
  std::size_t i = 0;
  // Leading white space as JavaScript's trim sees it.
  while (i < text.size()) {
    std::size_t next = i;
    const char32_t cp = ui::nextCodePoint(text, next);
    if (!ui::isJsWhitespace(cp)) break;
    i = next;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t digitsStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digitsStart) return ui::Json(std::nan(""));
  const std::string digits(text.substr(digitsStart, i - digitsStart));
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(digits.c_str(), &end, 10);
  if (errno == ERANGE) {
    const double d = std::strtod(digits.c_str(), nullptr);
    return ui::Json(negative ? -d : d);
  }
  return ui::Json(static_cast<std::int64_t>(negative ? -parsed : parsed));
}

bool jsTruthy(const ui::Json& value) {
  switch (value.type()) {
    case ui::Json::value_t::null:
      return false;
    case ui::Json::value_t::boolean:
      return value.get<bool>();
    case ui::Json::value_t::number_integer:
    case ui::Json::value_t::number_unsigned:
      return value.get<std::int64_t>() != 0;
    case ui::Json::value_t::number_float: {
      const double d = value.get<double>();
      return d != 0 && !std::isnan(d);
    }
    case ui::Json::value_t::string:
      return !value.get<std::string>().empty();
    default:
      return true;
  }
}

}  // namespace hf
