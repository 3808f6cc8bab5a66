#include "app/i18n/locale_decimal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hf {
namespace {

TEST(FormatLocaleDecimal, RoundsHalfUpOnTheDecimalTextAndGroupsByLocale) {
  struct Case {
    const char* name;
    double value;
    const char* locale;
    std::optional<int> maximum;
    std::optional<int> minimum;
    const char* expected;
  };
  const Case cases[] = {
      {"en-US groups and keeps three digits", 1234.5678, "en-US", std::nullopt, std::nullopt, "1,234.568"},
      {"it-IT leaves four digits ungrouped", 1234.5678, "it-IT", std::nullopt, std::nullopt, "1234,568"},
      {"it-IT groups five digits", 12345, "it-IT", std::nullopt, std::nullopt, "12.345"},
      {"carry into a new digit", 0.9996, "en-US", 3, std::nullopt, "1"},
      {"carry through nines", 9.9995, "en-US", 3, std::nullopt, "10"},
      {"sign follows the value", -0.0001, "en-US", std::nullopt, std::nullopt, "-0"},
      {"minimum pads zeros", 3, "en-US", std::nullopt, 2, "3.00"},
      {"unknown tag falls back to en-US", 1234.5, "xx-YY", std::nullopt, std::nullopt, "1,234.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatLocaleDecimal(c.value, std::string(c.locale), c.maximum, c.minimum), c.expected);
  }
  EXPECT_THROW(formatLocaleDecimal(1, std::string("en-US"), 1, 2), std::out_of_range);
}

}  // namespace
}  // namespace hf
