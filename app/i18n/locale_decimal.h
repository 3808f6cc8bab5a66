// The app's one decimal number formatter under its call-site name: counts, statistics and
// amounts written with the locale's CLDR symbols and grouping (formats.h).
#pragma once

#include <optional>
#include <string>

namespace hf {

// formatNumber in the decimal style. `locale` null: the current app language's number
// locale. Throws std::out_of_range for impossible fraction digits.
std::string formatLocaleDecimal(double value, const std::optional<std::string>& locale = std::nullopt,
                                std::optional<int> maximumFractionDigits = std::nullopt,
                                std::optional<int> minimumFractionDigits = std::nullopt);

}  // namespace hf
