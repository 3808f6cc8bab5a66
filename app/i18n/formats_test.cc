#include "app/i18n/formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "app/i18n/i18n.h"
#include "toolkit/foundation/date_time.h"

namespace hf {
namespace {

TEST(FormatNumber, RoundsAndGroupsPerLocale) {
  struct Case {
    const char* name;
    double value;
    const char* locale;
    std::optional<int> max;
    std::optional<int> min;
    std::string expected;
  };
  const Case cases[] = {
      {"grouping", 1234.5, "en-US", {}, {}, "1,234.5"},
      {"three fraction digits", 1234.5678, "en-US", {}, {}, "1,234.568"},
      {"rounds to zero", 0.0004, "en-US", {}, {}, "0"},
      {"half up on decimal digits", 0.0005, "en-US", {}, {}, "0.001"},
      {"carry through nines", 999.9996, "en-US", {}, {}, "1,000"},
      {"minus zero", -0.0, "en-US", {}, {}, "-0"},
      {"decimal binary trap", 1.005, "en-US", 2, {}, "1.01"},
      {"italian min grouping", 1234, "it-IT", {}, {}, "1234"},
      {"italian grouped", 12345, "it-IT", {}, {}, "12.345"},
      {"minimum pads", 2, "en-US", {}, 2, "2.00"},
      {"maximum zero", 2.5, "en-US", 0, {}, "3"},
      {"indian grouping", 123456789, "hi-IN-u-nu-latn", {}, {}, "12,34,56,789"},
      {"huge exponent", 1e21, "en-US", {}, {}, "1,000,000,000,000,000,000,000"},
      {"tiny exponent", 1.5e-7, "en-US", 10, {}, "0.00000015"},
      {"unknown locale resolves", 1234.5, "de-CH", {}, {}, "1.234,5"},
      {"nan", std::nan(""), "en-US", {}, {}, "NaN"},
      {"negative infinity", -INFINITY, "en-US", {}, {}, "-∞"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatNumber(c.value, {.locale = c.locale, .maximumFractionDigits = c.max,
                                     .minimumFractionDigits = c.min}),
              c.expected);
  }
}

TEST(FormatNumber, RefusesImpossibleFractionDigits) {
  try {
    formatNumber(1, {.maximumFractionDigits = 1, .minimumFractionDigits = 2});
    ADD_FAILURE();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "maximumFractionDigits value is out of range.");
  }
  EXPECT_THROW(formatNumber(1, {.maximumFractionDigits = 101}), std::out_of_range);
  EXPECT_EQ(formatNumber(1.23456, {.locale = "en-US", .minimumFractionDigits = 4}), "1.2346");
}

TEST(FormatNumber, StylesAndTheCurrentLocale) {
  EXPECT_EQ(formatPercent(0.256, {.locale = "en-US"}), "26%");
  EXPECT_EQ(formatPercent(-0.5, {.locale = "it-IT"}), "-50%");
  EXPECT_EQ(formatCurrency(-1234.5, "USD", {.locale = "en-US"}), "-$1,234.50");
  EXPECT_EQ(formatCurrency(3, "EUR", {.locale = "it-IT"}), "3,00\u00a0€");
  try {
    formatCurrency(3, "usd");
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(),
                 "currency: No V8 data for this currency (add it to NUMBER_STYLES in "
                 "tool/gen_i18n.mjs)");
  }
  EXPECT_EQ(rank(0), "1");
  EXPECT_EQ(rank(12), "12");
  EXPECT_EQ(rank(std::nan("")), "NaN");
  I18n::instance().reset();
  I18n::instance().setLanguage(AppLanguage::it);
  EXPECT_EQ(formatNumber(12345.5), "12.345,5");
  I18n::instance().reset();
}

TEST(FormatDate, ProgramsReproduceTheReferenceFormats) {
  const ui::DateTime moment = ui::DateTime::utc(2025, 1, 5, 15, 4, 5);  // a Sunday
  struct Case {
    HfDatePreset preset;
    const char* locale;
    std::string expected;
  };
  const Case cases[] = {
      {HfDatePreset::dateDefault, "en-US", "1/5/2025"},
      {HfDatePreset::dateTimeDefault, "en-US", "1/5/2025, 3:04:05 PM"},
      {HfDatePreset::timeDefault, "en-US", "3:04:05 PM"},
      {HfDatePreset::time2DigitH23, "en-US", "15:04"},
      {HfDatePreset::dateDefault, "it-IT", "05/01/2025"},
      {HfDatePreset::weekdayLongMonthLongDayYear, "en-US", "Sunday, January 5, 2025"},
      {HfDatePreset::monthLong, "ru-RU", "январь"},
      {HfDatePreset::monthShortDayYear2Digit, "en-US", "Jan 5, 25"},
      {HfDatePreset::weekdayNarrow, "en-US", "S"},
      {HfDatePreset::date2Digit, "de-DE", "05.01.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale + std::string(" ") + std::to_string(static_cast<int>(c.preset)));
    EXPECT_EQ(formatDate(moment, c.preset, c.locale, /*utc=*/true), c.expected);
  }
}

TEST(FormatLocaleRow, LaterDuplicateRowWinsAndUnknownsResolve) {
  EXPECT_EQ(formatLocaleRow("en-US"), 48);
  EXPECT_EQ(formatLocaleRow("it-IT"), 1);
  EXPECT_EQ(formatLocaleRow("de-CH"), 4);
  EXPECT_EQ(formatLocaleRow("zz"), 48);  // resolves to English, whose locale is en-US
}

}  // namespace
}  // namespace hf
