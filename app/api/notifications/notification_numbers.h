// How notification parameters (always texts) are read as numbers. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hf {

// Kept apart from the other number readers of the app (their rules differ).
namespace notification_numbers {

// Number() of a decimal text: trimmed, "" -> 0, "[+-]Infinity", decimal literals with an
// optional exponent; anything else (and no text) NaN. No prefixed forms ("0x1F" is NaN).
double jsNumber(const std::optional<std::string>& text);
// jsNumber with NaN and 0 both giving 0, respectively 1.
double jsNumberOrZero(const std::optional<std::string>& text);
double jsCountOrOne(const std::optional<std::string>& text);
// An integer text: optional sign, decimal digits or "0x" hexadecimal, white space around.
std::optional<std::int64_t> parseIntParam(const std::optional<std::string>& text);

}  // namespace notification_numbers

// The money text and rounding are formatCurrency and roundHalfUp (headline_text.h).

}  // namespace hf
