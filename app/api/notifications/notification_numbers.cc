#include "app/api/notifications/notification_numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace notification_numbers {

double jsNumber(const std::optional<std::string>& text) {
  if (!text) return std::numeric_limits<double>::quiet_NaN();
  const std::string trimmed = ui::trim(*text);
  if (trimmed.empty()) return 0;
  if (trimmed == "Infinity" || trimmed == "+Infinity") return std::numeric_limits<double>::infinity();
  if (trimmed == "-Infinity") return -std::numeric_limits<double>::infinity();
  static const ui::RegExp decimal(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
  if (!decimal.test(trimmed)) return std::numeric_limits<double>::quiet_NaN();
  return std::strtod(trimmed.c_str(), nullptr);
}

double jsNumberOrZero(const std::optional<std::string>& text) {
  const double value = jsNumber(text);
  return std::isnan(value) ? 0 : value;
}

double jsCountOrOne(const std::optional<std::string>& text) {
  const double value = jsNumber(text);
  return std::isnan(value) || value == 0 ? 1 : value;
}

std::optional<std::int64_t> parseIntParam(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string trimmed = ui::trim(*text);
  static const ui::RegExp integer(R"(^[+-]?(\d+|0[xX][0-9a-fA-F]+)$)");
  if (!integer.test(trimmed)) return std::nullopt;
  std::string digits = trimmed;
  bool negative = false;
  if (digits[0] == '+' || digits[0] == '-') {
    negative = digits[0] == '-';
    digits.erase(0, 1);
  }
  const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  errno = 0;
  const unsigned long long magnitude = std::strtoull(digits.c_str() + (hex ? 2 : 0), nullptr, hex ? 16 : 10);
  if (errno == ERANGE || magnitude > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())) {
    return std::nullopt;
  }
  const auto value = static_cast<std::int64_t>(magnitude);
  return negative ? -value : value;
}

}  // namespace notification_numbers

}  // namespace hf
