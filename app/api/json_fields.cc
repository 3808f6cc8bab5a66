#include "app/api/json_fields.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/utf.h"

namespace hf {

namespace {

const ui::Json& sharedNull() {
  static const ui::Json null;
  return null;
}

const ui::Json& sharedEmptyObject() {
  static const ui::Json empty = ui::Json::object();
  return empty;
}

bool isDigits(std::string_view s, bool hex) {
  if (s.empty()) return false;
  for (char c : s) {
    const bool ok = hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                        : (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

// An integer literal: optional sign, then decimal digits or "0x" and hexadecimal digits.
// nullopt when it is not one or does not fit 64 bits.
std::optional<std::int64_t> parseIntegerLiteral(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (!isDigits(s, base == 16)) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
  if (!negative) {
    if (magnitude > kMaxPositive) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > kMaxPositive + 1) return std::nullopt;
  return magnitude == kMaxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                       : -static_cast<std::int64_t>(magnitude);
}

// A floating-point literal: optional sign, digits with an optional fraction (at least one
// digit overall) and an optional exponent; or NaN / Infinity with an optional sign.
std::optional<double> parseFloatLiteral(std::string_view s) {
  std::string_view body = s;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (body == "Infinity") {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    const std::size_t expStart = i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i;
    if (i == expStart) return std::nullopt;
  }
  if (i != body.size()) return std::nullopt;
  // strtod accepts exactly what was validated above (plus forms we already rejected).
  const std::string text(body);
  const double magnitude = std::strtod(text.c_str(), nullptr);
  return negative ? -magnitude : magnitude;
}

struct ParsedNumber {
  std::optional<std::int64_t> integer;  // set for integer literals that fit 64 bits
  double value = 0;
};

std::optional<ParsedNumber> parseNumberText(std::string_view text) {
  const std::string trimmed = ui::trim(text);
  if (trimmed.empty()) return std::nullopt;
  if (auto integer = parseIntegerLiteral(trimmed)) {
    return ParsedNumber{integer, static_cast<double>(*integer)};
  }
  if (auto number = parseFloatLiteral(trimmed)) return ParsedNumber{std::nullopt, *number};
  return std::nullopt;
}

std::int64_t saturatingTruncate(double value) {
  const double truncated = std::trunc(value);
  if (truncated >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (truncated <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(truncated);
}

// Text form of a floating-point number: JavaScript's, with ".0" added to integral values.
std::string floatText(double value) {
  std::string text = ui::jsNumberToString(value);
  if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

namespace detail {

std::size_t jsonListLength(const ui::Json& value) { return value.is_array() ? value.size() : 0; }

const ui::Json& jsonListItem(const ui::Json& value, std::size_t index) { return value[index]; }

bool isJsonList(const ui::Json& value) { return value.is_array(); }

bool isJsonObject(const ui::Json& value) { return value.is_object(); }

const ui::Json& jsonMember(const ui::Json& value, std::string_view key) {
  if (!value.is_object()) return sharedNull();
  const auto it = value.find(key);
  return it == value.end() ? sharedNull() : *it;
}

}  // namespace detail

const ui::Json& jsonMap(const ui::Json& value) {
  return value.is_object() ? value : sharedEmptyObject();
}

const ui::Json& jsonField(const ui::Json& value, std::string_view key) {
  return detail::jsonMember(value, key);
}

std::optional<std::string> jsonStringOrNull(const ui::Json& value) {
  switch (value.type()) {
    case ui::Json::value_t::string:
      return value.get_ref<const std::string&>();
    case ui::Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case ui::Json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case ui::Json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case ui::Json::value_t::number_float:
      return floatText(value.get<double>());
    default:
      return std::nullopt;
  }
}

std::optional<double> jsonNumOrNull(const ui::Json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    if (auto parsed = parseNumberText(value.get_ref<const std::string&>())) return parsed->value;
  }
  return std::nullopt;
}

std::optional<std::int64_t> tryJsonInt(const ui::Json& value) {
  switch (value.type()) {
    case ui::Json::value_t::number_integer:
      return value.get<std::int64_t>();
    case ui::Json::value_t::number_unsigned: {
      const auto u = value.get<std::uint64_t>();
      constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      return u > kMax ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(u);
    }
    case ui::Json::value_t::number_float: {
      const double d = value.get<double>();
      if (!std::isfinite(d)) return std::nullopt;
      return saturatingTruncate(d);
    }
    case ui::Json::value_t::string: {
      const auto parsed = parseNumberText(value.get_ref<const std::string&>());
      if (!parsed) return std::nullopt;
      if (parsed->integer) return parsed->integer;
      if (!std::isfinite(parsed->value)) return std::nullopt;
      return saturatingTruncate(parsed->value);
    }
    default:
      return std::nullopt;
  }
}

std::string JsonStringReader::operator()(const ui::Json& value, std::string_view fallback) const {
  if (value.is_string()) return value.get_ref<const std::string&>();
  if (auto text = jsonStringOrNull(value)) return std::move(*text);
  return std::string(fallback);
}

double JsonNumReader::operator()(const ui::Json& value, double fallback) const {
  return jsonNumOrNull(value).value_or(fallback);
}

std::int64_t JsonIntReader::operator()(const ui::Json& value, std::int64_t fallback) const {
  return tryJsonInt(value).value_or(fallback);
}

bool JsonBoolReader::operator()(const ui::Json& value, bool fallback) const {
  return value.is_boolean() ? value.get<bool>() : fallback;
}

}  // namespace hf
