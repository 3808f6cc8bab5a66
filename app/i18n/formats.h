// Number and date formats from the program's own generated tables (no platform locale
// data). The locale of a call is the given one or I18n::instance().localeTag(); a locale the
// tables do not hold is resolved to a language and formatted with that language's locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {
class DateTime;
}  // namespace ui

namespace hf {

enum class HfNumberStyleId { decimal, percent, currencyUsd, currencyEur };

// Date and time shapes, named after their ECMA-402 options.
enum class HfDatePreset {
  date2Digit,
  dateDefault,
  dateTime2Digit,
  dateTimeDefault,
  dateTimeNumeric,
  day2DigitMonthShort,
  day2DigitMonthShortYear,
  day2DigitMonthShortYearTime2Digit,
  monthLong,
  monthLongYear,
  monthShort,
  monthShortDay,
  monthShortDayTime2Digit,
  monthShortDayYear,
  monthShortDayYear2Digit,
  monthShortDayYearTime2Digit,
  time2Digit,
  time2DigitH23,
  time2DigitHour12False,
  timeDefault,
  timeNumeric,
  weekdayLong,
  weekdayLongMonthLongDay,
  weekdayLongMonthLongDayYear,
  weekdayLongMonthLongDayYearTimeNumeric,
  weekdayNarrow,
  weekdayShort,
  weekdayShortMonthNumericDay,
  weekdayShortMonthShortDay,
  weekdayShortMonthShortDayTime2DigitH23,
  weekdayShortMonthShortDayYear,
};

struct NumberFormatOptions {
  std::optional<std::string> locale;
  std::optional<int> maximumFractionDigits;
  std::optional<int> minimumFractionDigits;
};

// The decimal style. Throws std::out_of_range for impossible fraction digits
// ("maximumFractionDigits value is out of range.", "fraction digits out of range").
std::string formatNumber(double value, const NumberFormatOptions& options = {});
// A rank: formatNumber of the larger of 1 and `value` (NaN stays NaN).
std::string rank(double value);
// Any style; the percent style multiplies by 100.
std::string formatNumberStyle(double value, HfNumberStyleId style,
                              const NumberFormatOptions& options = {});
std::string formatPercent(double value, const NumberFormatOptions& options = {});
// Money in "USD" or "EUR" (exactly); any other code throws std::invalid_argument naming
// "currency".
std::string formatCurrency(double value, std::string_view currencyCode,
                           const NumberFormatOptions& options = {});

// `moment` in local time (or UTC) in the shape of `preset`.
std::string formatDate(const ui::DateTime& moment, HfDatePreset preset,
                       const std::optional<std::string>& locale = std::nullopt, bool utc = false);

// The table row of a locale text (tests and diagnostics).
int formatLocaleRow(std::string_view locale);

}  // namespace hf
