// How notification and headline parameters (always texts) are read as numbers, and the money
// text of the app. Pure functions; money texts use the current locale (loop thread).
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

// Half-up rounding to a whole number (-0.5 -> 0, -0.6 -> -1).
double roundHalfUp(double value);
// "$ " and the locale's decimal text of the rounded amount, a minus before the "$" when
// negative; "Infinity"/"NaN" for those values.
std::string formatCurrency(double value);

}  // namespace hf
