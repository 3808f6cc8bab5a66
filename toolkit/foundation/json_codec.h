// JSON text <-> ui::Json with JavaScript's output rules, so what we send and store is
// byte-for-byte what JSON.stringify would produce.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/foundation/json.h"

namespace ui {

// JSON.stringify(value): no spaces, object members in insertion order, numbers as
// Number.prototype.toString prints them (NaN and infinities as null; 64-bit integers exactly),
// strings escaped like JSON.stringify (invalid UTF-8 becomes U+FFFD).
std::string jsonEncode(const Json& value);

// JSON.stringify(value, null, indent); indent is clamped to [0, 10], 0 means compact.
std::string jsonEncodePretty(const Json& value, int indent = 2);

// Parses one JSON text (surrounding whitespace allowed). Throws FormatException naming the
// position and the problem. Nesting deeper than 512 levels is rejected.
Json jsonDecode(std::string_view text);
std::optional<Json> tryJsonDecode(std::string_view text);

// Number.prototype.toString(): shortest round-trip digits, exponent form below 1e-6 and
// from 1e21, "NaN", "Infinity", "-Infinity", and "0" for -0.
std::string jsNumberToString(double value);

}  // namespace ui
