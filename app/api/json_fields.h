// Tolerant readers of decoded JSON fields. Model readers never index or cast a JSON value
// directly: a missing or mistyped field gives a default ("", 0, false, an empty list or map)
// or nullopt, so building a record from an answer never throws because of its shape.
// Plain functions without state; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

namespace detail {
// 0 when `value` is not a list.
std::size_t jsonListLength(const ui::Json& value);
// Precondition: `value` is a list and index < its length.
const ui::Json& jsonListItem(const ui::Json& value, std::size_t index);
bool isJsonList(const ui::Json& value);
bool isJsonObject(const ui::Json& value);
// value[key] when `value` is an object holding `key`; a shared null otherwise.
const ui::Json& jsonMember(const ui::Json& value, std::string_view key);

template <class F>
using JsonItemResult = std::decay_t<std::invoke_result_t<F&, const ui::Json&>>;
}  // namespace detail

// The value itself when it is an object; otherwise a shared empty object (read-only).
const ui::Json& jsonMap(const ui::Json& value);

// value[key] when `value` is an object holding `key`, else a shared null: the first step of
// every field read (`jsonString(jsonField(map, "name"))`).
const ui::Json& jsonField(const ui::Json& value, std::string_view key);

// The text itself; a number or boolean as its text form ("42", "2.5", "3.0", "true"); nullopt
// for null, lists and objects.
std::optional<std::string> jsonStringOrNull(const ui::Json& value);

// A number as it is; a text holding a number literal after trimming white space (decimal or
// "0x" hexadecimal integers, floating-point literals, "NaN", "Infinity", "-Infinity"); else
// nullopt (booleans, null, lists, objects, empty or other texts).
std::optional<double> jsonNumOrNull(const ui::Json& value);

// jsonNumOrNull truncated toward zero; nullopt when absent, unparsable, NaN or infinite.
// Integers (and integer texts) within 64 bits are exact; larger values saturate.
std::optional<std::int64_t> tryJsonInt(const ui::Json& value);

// Callable objects (not functions) so they also serve as item readers: jsonList(v, jsonInt).
struct JsonStringReader {
  std::string operator()(const ui::Json& value, std::string_view fallback = {}) const;
};
struct JsonNumReader {
  double operator()(const ui::Json& value, double fallback = 0) const;
};
struct JsonIntReader {
  std::int64_t operator()(const ui::Json& value, std::int64_t fallback = 0) const;
};
// Only a real boolean counts: "true" and 1 give the fallback.
struct JsonBoolReader {
  bool operator()(const ui::Json& value, bool fallback = false) const;
};
inline constexpr JsonStringReader jsonString{};
inline constexpr JsonNumReader jsonNum{};
inline constexpr JsonIntReader jsonInt{};
inline constexpr JsonBoolReader jsonBool{};

// A new list of decode(item) for every item when `value` is a list (null items included),
// else nullopt. A decoder that throws fails the whole read.
template <class F>
std::optional<std::vector<detail::JsonItemResult<F>>> jsonListOrNull(const ui::Json& value,
                                                                     F&& decode) {
  if (!detail::isJsonList(value)) return std::nullopt;
  const std::size_t length = detail::jsonListLength(value);
  std::vector<detail::JsonItemResult<F>> items;
  items.reserve(length);
  for (std::size_t i = 0; i < length; ++i) items.push_back(decode(detail::jsonListItem(value, i)));
  return items;
}

// jsonListOrNull, or an empty list (decode is then never called).
template <class F>
std::vector<detail::JsonItemResult<F>> jsonList(const ui::Json& value, F&& decode) {
  auto items = jsonListOrNull(value, std::forward<F>(decode));
  return items ? std::move(*items) : std::vector<detail::JsonItemResult<F>>{};
}

// The items of `value` when it is a list; of value[key] when `value` is an object whose
// member is a list; else no items. Each passed through decode into a new list.
template <class F>
std::vector<detail::JsonItemResult<F>> jsonListField(const ui::Json& value, std::string_view key,
                                                     F&& decode) {
  if (detail::isJsonList(value)) return jsonList(value, std::forward<F>(decode));
  return jsonList(detail::jsonMember(value, key), std::forward<F>(decode));
}

// decode(value) when `value` is an object, else nullopt. For optional nested records.
template <class F>
std::optional<detail::JsonItemResult<F>> jsonObjectOrNull(const ui::Json& value, F&& decode) {
  if (!detail::isJsonObject(value)) return std::nullopt;
  return decode(value);
}

}  // namespace hf
