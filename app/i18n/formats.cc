#include "app/i18n/formats.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "app/i18n/app_language.h"
#include "app/i18n/format_tables_private.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

const std::unordered_map<std::string, int>& localeIndexByTag() {
  static const std::unordered_map<std::string, int> index = [] {
    std::unordered_map<std::string, int> map;
    for (AppLanguage language : allAppLanguages()) {
      map[languageDefinition(language).locale] = static_cast<int>(language);  // later rows win
    }
    return map;
  }();
  return index;
}

std::string currentLocale(const std::optional<std::string>& locale) {
  return locale ? *locale : I18n::instance().localeTag();
}

// A non-negative finite number as decimal digits and the count of digits before the point.
struct Digits {
  std::string digits;
  int point = 0;
};

Digits digitsOf(double magnitude) {
  if (magnitude == 0) return {"0", 1};
  const std::string text = ui::jsNumberToString(magnitude);
  std::string mantissa = text;
  int exponent = 0;
  if (const std::size_t e = text.find('e'); e != std::string::npos) {
    mantissa = text.substr(0, e);
    exponent = std::stoi(text.substr(e + 1));
  }
  Digits result;
  const std::size_t dot = mantissa.find('.');
  const std::string intPart = mantissa.substr(0, dot);
  const std::string fracPart = dot == std::string::npos ? "" : mantissa.substr(dot + 1);
  result.digits = intPart + fracPart;
  result.point = static_cast<int>(intPart.size()) + exponent;
  // Leading zeros ("0.0004" -> "00004", point 1) move the point left.
  std::size_t lead = 0;
  while (lead + 1 < result.digits.size() && result.digits[lead] == '0') ++lead;
  result.digits.erase(0, lead);
  result.point -= static_cast<int>(lead);
  while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

void roundTo(Digits& d, int maximumFraction) {
  const long keep = static_cast<long>(d.point) + maximumFraction;
  if (keep >= static_cast<long>(d.digits.size())) return;
  if (keep < 0) {
    d = {"0", 1};
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    long i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  if (d.digits.empty()) d = {"0", 1};
}

std::string group(const std::string& integer, const detail::NumberStyleData& data) {
  const std::size_t size = integer.size();
  if (size < static_cast<std::size_t>(3 + data.minimumGroupingDigits) ||
      data.groupSeparator[0] == '\0') {
    return integer;
  }
  std::vector<std::string> groups;
  std::size_t end = size;
  groups.push_back(integer.substr(end - 3, 3));
  end -= 3;
  const std::size_t secondary = static_cast<std::size_t>(std::max(1, data.secondaryGroupSize));
  while (end > 0) {
    const std::size_t take = std::min(secondary, end);
    groups.push_back(integer.substr(end - take, take));
    end -= take;
  }
  std::string out;
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    if (!out.empty()) out += data.groupSeparator;
    out += *it;
  }
  return out;
}

std::string formatWith(double value, int column, const NumberFormatOptions& options) {
  const int defaultMin = column == 0 ? 0 : column == 1 ? 0 : 2;
  const int defaultMax = column == 0 ? 3 : column == 1 ? 0 : 2;
  int minimum = defaultMin;
  int maximum = defaultMax;
  const auto& minGiven = options.minimumFractionDigits;
  const auto& maxGiven = options.maximumFractionDigits;
  const auto outOfRange = [](const std::optional<int>& v) { return v && (*v < 0 || *v > 100); };
  if (outOfRange(minGiven) || outOfRange(maxGiven)) {
    throw std::out_of_range("fraction digits out of range");
  }
  if (minGiven && maxGiven) {
    if (*maxGiven < *minGiven) throw std::out_of_range("maximumFractionDigits value is out of range.");
    minimum = *minGiven;
    maximum = *maxGiven;
  } else if (minGiven) {
    minimum = *minGiven;
    maximum = std::max(defaultMax, minimum);
  } else if (maxGiven) {
    maximum = *maxGiven;
    minimum = std::min(defaultMin, maximum);
  }

  const int row = formatLocaleRow(currentLocale(options.locale));
  const detail::NumberStyleData& data = detail::kNumberStyles[row][column];
  if (std::isnan(value)) return data.notANumber;
  const bool negative = value < 0 || (value == 0 && std::signbit(value));
  if (std::isinf(value)) return negative ? data.negativeInfinity : data.infinity;

  Digits d = digitsOf(std::fabs(value));
  if (column == 1 && d.digits != "0") d.point += 2;
  roundTo(d, maximum);

  std::string integer;
  std::string fraction;
  const int len = static_cast<int>(d.digits.size());
  if (d.point <= 0) {
    integer = "0";
    fraction = std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
  } else if (d.point >= len) {
    integer = d.digits + std::string(static_cast<std::size_t>(d.point - len), '0');
  } else {
    integer = d.digits.substr(0, static_cast<std::size_t>(d.point));
    fraction = d.digits.substr(static_cast<std::size_t>(d.point));
  }
  const std::size_t firstNonZero = integer.find_first_not_of('0');
  integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (fraction.size() < static_cast<std::size_t>(minimum)) {
    fraction.append(static_cast<std::size_t>(minimum) - fraction.size(), '0');
  }

  std::string out = negative ? data.negativePrefix : data.positivePrefix;
  out += group(integer, data);
  if (!fraction.empty()) {
    out += data.decimalSeparator;
    out += fraction;
  }
  out += negative ? data.negativeSuffix : data.positiveSuffix;
  return out;
}

}  // namespace

int formatLocaleRow(std::string_view locale) {
  const auto& index = localeIndexByTag();
  if (auto it = index.find(std::string(locale)); it != index.end()) return it->second;
  const std::string& resolved = languageDefinition(resolveLanguage(locale)).locale;
  if (auto it = index.find(resolved); it != index.end()) return it->second;
  return 0;
}

std::string formatNumber(double value, const NumberFormatOptions& options) {
  return formatWith(value, 0, options);
}

std::string rank(double value) {
  return formatNumber(std::isnan(value) ? value : std::max(1.0, value));
}

std::string formatNumberStyle(double value, HfNumberStyleId style,
                              const NumberFormatOptions& options) {
  switch (style) {
    case HfNumberStyleId::decimal:
      return formatWith(value, 0, options);
    case HfNumberStyleId::percent:
      return formatWith(value, 1, options);
    case HfNumberStyleId::currencyUsd:
      return formatWith(value, 2, options);
    case HfNumberStyleId::currencyEur:
      return formatWith(value, 4, options);
  }
  return formatWith(value, 0, options);
}

std::string formatPercent(double value, const NumberFormatOptions& options) {
  return formatNumberStyle(value, HfNumberStyleId::percent, options);
}

std::string formatCurrency(double value, std::string_view currencyCode,
                           const NumberFormatOptions& options) {
  if (currencyCode == "USD") return formatNumberStyle(value, HfNumberStyleId::currencyUsd, options);
  if (currencyCode == "EUR") return formatNumberStyle(value, HfNumberStyleId::currencyEur, options);
  throw std::invalid_argument(
      "currency: No V8 data for this currency (add it to NUMBER_STYLES in tool/gen_i18n.mjs)");
}

std::string formatDate(const ui::DateTime& moment, HfDatePreset preset,
                       const std::optional<std::string>& locale, bool utc) {
  const ui::DateTime at = utc ? moment.toUtc() : moment.toLocal();
  const int row = formatLocaleRow(currentLocale(locale));
  const std::size_t slot =
      static_cast<std::size_t>(row) * detail::kDatePresetCount + static_cast<std::size_t>(preset);
  const auto lookup = [](std::uint32_t table, int index) -> const char* {
    return detail::kDatePool[detail::kDateLookupData[detail::kDateLookupOffsets[table] +
                                                     static_cast<std::uint32_t>(index)]];
  };
  const auto twoDigits = [](int value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
  };
  std::string out;
  for (std::uint32_t i = detail::kDateProgramOffsets[slot]; i < detail::kDateProgramOffsets[slot + 1];
       ++i) {
    const std::uint32_t op = detail::kDateProgramData[i];
    const std::uint32_t arg = op >> 4;
    switch (op & 15u) {
      case 0: out += detail::kDatePool[arg]; break;
      case 1: out += lookup(arg, at.weekday() - 1); break;
      case 2: out += lookup(arg, at.month() - 1); break;
      case 3: out += std::to_string(at.year()); break;
      case 4: out += twoDigits(((at.year() % 100) + 100) % 100); break;
      case 5: out += std::to_string(at.day()); break;
      case 6: out += twoDigits(at.day()); break;
      case 7:
      case 12: out += lookup(arg, at.hour()); break;
      case 8: out += std::to_string(at.minute()); break;
      case 9: out += twoDigits(at.minute()); break;
      case 10: out += std::to_string(at.second()); break;
      case 11: out += twoDigits(at.second()); break;
      default: break;
    }
  }
  return out;
}

}  // namespace hf
