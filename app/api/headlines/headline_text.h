// Small text helpers of the composed headlines and notifications, which receive every value as
// text: a reader of numbers like JavaScript's Number(), whole-number reading, half-up rounding
// and the app's money text, Roman numerals, language-aware lower-casing, skill level words
// and the label tables of traits, training regimens and trophy competitions. Pure; texts are
// translated in the current language (loop thread).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hf {

// Number(): trimmed; "" -> 0; "[+-]Infinity"; decimal literals; "0x", "0o", "0b" forms (no
// sign); anything else, and no text, NaN.
double parseJsNumber(const std::optional<std::string>& text);
// formatCurrency(parseJsNumber(text)).
std::string priceText(const std::optional<std::string>& text);
// floor(x) + 1 when the fraction is at least one half, else floor(x): -2.5 -> -2, 2.5 -> 3.
double roundHalfUp(double value);
// "$ " and the locale's decimal text of the rounded amount; the minus goes before the "$";
// "NaN" and "Infinity" for those values.
std::string formatCurrency(double value);
// 1994 -> "MCMXCIV"; nothing for 0 and below.
std::string romanNumeralText(std::int64_t value);
// The value of a text made of decimal digits only ("007" -> 7); nullopt otherwise (also for
// a value beyond 64 bits).
std::optional<std::int64_t> parseDigits(const std::optional<std::string>& text);
// Lower case for a language ("tr" and "az" map the dotted and dotless i); null locale: the
// current language.
std::string localeLowerCase(std::string_view text, const std::optional<std::string>& locale = std::nullopt);
// The level word of 1..20 in lower case (nearest level, clamped); above 20 with the number in
// parentheses ("legendary (20.5)").
std::string skillLevelName(double level);
// 21 -> "21", 20.5 -> "20.5".
std::string levelText(double value);
// The translated trait name; "" for an unknown code.
std::string traitLabel(std::string_view code);
bool isKnownTrait(std::string_view code);
std::optional<std::string> regimenLabel(std::string_view code);
// The competition a trophy type belongs to, translated.
std::string competitionLabel(std::string_view trophyType);
// The trophy's place when known, else 2 for runner-up types and 1 otherwise.
std::int64_t trophyPlace(std::string_view trophyType, std::optional<std::int64_t> place);

}  // namespace hf
