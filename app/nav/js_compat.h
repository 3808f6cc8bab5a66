// Text conversions of navigation values that follow JavaScript exactly: String() of a value,
// encodeURIComponent, a decodeURIComponent that never fails, and query strings of name=value
// pairs. Parameter values are JSON values (null is the absent value). Pure functions, any
// thread; none of them throws on any input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/foundation/json.h"

namespace hf {

// Deep equality of parameter values: numbers by value (an integer equals an equal float; NaN
// never equals anything), objects by entries regardless of key order, arrays item by item.
bool deepValueEquals(const ui::Json& a, const ui::Json& b);

// Like deepValueEquals but object entries must also come in the same order.
bool orderedDeepEquals(const ui::Json& a, const ui::Json& b);

// String(value): null -> "null", arrays joined with "," (null items empty), objects
// "[object Object]", numbers as Number.prototype.toString writes them.
std::string jsPathString(const ui::Json& value);
std::string jsNumberString(double value);

// encodeURIComponent over UTF-8 (invalid UTF-8 is encoded as U+FFFD).
std::string encodeUriComponent(std::string_view text);
// encodeUriComponent that also escapes ! ' ( ) *.
std::string encodeQueryComponent(std::string_view text);
// name=value pairs in the object's order, both through encodeQueryComponent, joined with "&".
// Non-text values are written with jsPathString.
std::string stringifyQuery(const ui::Json& entries);

// decodeURIComponent that never fails: runs of well-formed escapes that decode to valid UTF-8
// are decoded, anything else stays as literal text. "+" is left alone.
std::string safeDecodeComponent(std::string_view text);

// Query text (with or without a leading "?", "#" or "&") to an object with keys in code-unit
// order; a value is a text, null (no "=") or an array of those for a repeated name.
ui::Json parseQueryString(const std::optional<std::string>& query);

// parseInt(text, 10): an integer, a float when the digits overflow 64 bits, or NaN.
ui::Json jsParseInt(std::string_view text);

// JavaScript truthiness of a JSON value (null, false, 0, NaN and "" are falsy).
bool jsTruthy(const ui::Json& value);

}  // namespace hf
