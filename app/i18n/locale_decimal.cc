#include "app/i18n/locale_decimal.h"

#include "app/i18n/formats.h"

namespace hf {

std::string formatLocaleDecimal(double value, const std::optional<std::string>& locale,
                                std::optional<int> maximumFractionDigits,
                                std::optional<int> minimumFractionDigits) {
  return formatNumberStyle(value, HfNumberStyleId::decimal,
                           NumberFormatOptions{.locale = locale,
                                               .maximumFractionDigits = maximumFractionDigits,
                                               .minimumFractionDigits = minimumFractionDigits});
}

}  // namespace hf
