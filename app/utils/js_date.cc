#include "app/utils/js_date.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/i18n/i18n.h"
#include "app/utils/patterns.h"
#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/regexp.h"

namespace hf {
namespace {

constexpr std::int64_t kMaxMilliseconds = 8640000000000000LL;
constexpr __int128 kMaxMicros = static_cast<__int128>(kMaxMilliseconds) * 1000;
constexpr std::int64_t kMicrosPerDay = 86400LL * 1000000;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days from 1970-01-01 to the first of the month (proleptic Gregorian); months carry over.
std::int64_t daysToMonthStart(std::int64_t year, std::int64_t month) {
  year += floorDiv(month - 1, 12);
  const std::int64_t m = month - 1 - floorDiv(month - 1, 12) * 12 + 1;
  const std::int64_t y = year - (m <= 2);
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::string padded(std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// The general ISO 8601 text (year of 4 to 6 digits, optional separators, optional time and
// zone); fields carry over without range limits.
const ui::RegExp& generalDateTimePattern() {
  static const ui::RegExp pattern(
      R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)");
  return pattern;
}

std::int64_t groupInt(const std::optional<std::string>& group) {
  return group ? std::strtoll(group->c_str(), nullptr, 10) : 0;
}

std::optional<ui::DateTime> parseGeneralDateTime(std::string_view text) {
  const auto match = generalDateTimePattern().firstMatch(text);
  if (!match) return std::nullopt;
  const std::int64_t year = groupInt(match->group(1));
  const std::int64_t month = groupInt(match->group(2));
  const std::int64_t day = groupInt(match->group(3));
  const std::int64_t hour = groupInt(match->group(4));
  const std::int64_t minute = groupInt(match->group(5));
  const std::int64_t second = groupInt(match->group(6));
  std::string fraction = match->group(7).value_or("");
  fraction = (fraction + "000000").substr(0, 6);
  const std::int64_t fractionMicros = std::strtoll(fraction.c_str(), nullptr, 10);
  // Every field as a count from the epoch, in 128 bits so nothing overflows before the
  // range check.
  const __int128 wallMicros =
      (static_cast<__int128>(daysToMonthStart(year, month)) + day - 1) * kMicrosPerDay +
      static_cast<__int128>((hour * 60 + minute) * 60 + second) * 1000000 + fractionMicros;
  if (match->group(8)) {
    std::int64_t offsetMinutes = 0;
    if (const auto sign = match->group(9)) {
      offsetMinutes = groupInt(match->group(10)) * 60 + groupInt(match->group(11));
      if (*sign == "-") offsetMinutes = -offsetMinutes;
    }
    const __int128 utc = wallMicros - static_cast<__int128>(offsetMinutes) * 60000000;
    if (utc < -kMaxMicros || utc > kMaxMicros) return std::nullopt;
    return ui::DateTime::fromMicrosecondsSinceEpoch(static_cast<std::int64_t>(utc), true)
        .toLocal();
  }
  // Local time: a zone offset never exceeds a day, so a wall time more than a day outside
  // the range is out of range whatever the zone.
  if (wallMicros < -kMaxMicros - kMicrosPerDay || wallMicros > kMaxMicros + kMicrosPerDay) {
    return std::nullopt;
  }
  const auto wall = static_cast<std::int64_t>(wallMicros);
  const ui::DateTime asUtc = ui::DateTime::fromMicrosecondsSinceEpoch(wall, true);
  ui::DateTime local = asUtc.toLocal();
  if (wallMicros > -kMaxMicros + 2 * kMicrosPerDay && wallMicros < kMaxMicros - 2 * kMicrosPerDay) {
    const std::int64_t subSecond = wall - floorDiv(wall, 1000000) * 1000000;
    local = ui::DateTime::local(asUtc.year(), asUtc.month(), asUtc.day(), asUtc.hour(),
                                asUtc.minute(), asUtc.second())
                .add(ui::Duration(subSecond));
  } else {
    // At the edge of the range the calendar constructor could leave it: shift by the zone's
    // offset at that wall time instead (no daylight-saving rules apply that far out).
    local = asUtc.subtract(asUtc.toLocal().timeZoneOffset()).toLocal();
  }
  const std::int64_t micros = local.microsecondsSinceEpoch();
  if (micros < -kMaxMicros || micros > kMaxMicros) return std::nullopt;
  return local;
}

}  // namespace

std::string twoDigits(long long value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}

std::string toJsIsoString(const ui::DateTime& value) {
  const ui::DateTime utc = value.toUtc();
  const std::int64_t year = utc.year();
  std::string out;
  if (year >= 0 && year <= 9999) {
    out = padded(year, 4);
  } else {
    out = (year < 0 ? "-" : "+") + padded(year < 0 ? -year : year, 6);
  }
  out += "-" + twoDigits(utc.month()) + "-" + twoDigits(utc.day()) + "T" + twoDigits(utc.hour()) +
         ":" + twoDigits(utc.minute()) + ":" + twoDigits(utc.second()) + "." +
         padded(utc.millisecond(), 3) + "Z";
  return out;
}

std::optional<ui::DateTime> parseJsDateString(std::string_view text) {
  const std::optional<std::int64_t> millis = parseJsDate(text);
  if (!millis) return std::nullopt;
  return ui::DateTime::fromMillisecondsSinceEpoch(*millis);
}

std::optional<ui::DateTime> parseCivilDate(std::string_view text) {
  const auto match = civilDatePattern().firstMatch(text);
  if (!match) return std::nullopt;
  const int year = static_cast<int>(groupInt(match->group(1)));
  const int month = static_cast<int>(groupInt(match->group(2)));
  const int day = static_cast<int>(groupInt(match->group(3)));
  const ui::DateTime midnight = ui::DateTime::local(year, month, day);
  if (midnight.year() != year || midnight.month() != month || midnight.day() != day) {
    return std::nullopt;
  }
  return midnight;
}

std::optional<ui::DateTime> toLocalDateTime(const ui::DateTime& value) { return value.toLocal(); }

std::optional<ui::DateTime> toLocalDateTime(double epochMilliseconds) {
  if (!std::isfinite(epochMilliseconds)) return std::nullopt;
  const double whole = std::trunc(epochMilliseconds);
  if (std::fabs(whole) > static_cast<double>(kMaxMilliseconds)) return std::nullopt;
  return ui::DateTime::fromMillisecondsSinceEpoch(static_cast<std::int64_t>(whole));
}

std::optional<ui::DateTime> toLocalDateTime(std::string_view text) {
  if (auto civil = parseCivilDate(text)) return civil;
  return parseJsDateString(text);
}

std::optional<ui::DateTime> toLocalDateTime(const ui::Json& value) {
  if (value.is_number()) return toLocalDateTime(value.get<double>());
  if (value.is_string()) return toLocalDateTime(std::string_view(value.get_ref<const std::string&>()));
  return std::nullopt;
}

namespace {
std::optional<std::string> isoDateOf(const std::optional<ui::DateTime>& local) {
  if (!local) return std::nullopt;
  return std::to_string(local->year()) + "-" + twoDigits(local->month()) + "-" +
         twoDigits(local->day());
}
}  // namespace

std::optional<std::string> toIsoDate(const ui::DateTime& value) {
  return isoDateOf(toLocalDateTime(value));
}
std::optional<std::string> toIsoDate(double epochMilliseconds) {
  return isoDateOf(toLocalDateTime(epochMilliseconds));
}
std::optional<std::string> toIsoDate(std::string_view text) {
  return isoDateOf(toLocalDateTime(text));
}
std::optional<std::string> toIsoDate(const ui::Json& value) {
  return isoDateOf(toLocalDateTime(value));
}

std::optional<std::string> civilDateParam(std::string_view date, bool endOfDay) {
  const auto match = civilDatePattern().firstMatch(date);
  if (!match) return std::nullopt;
  const int year = static_cast<int>(groupInt(match->group(1)));
  const int month = static_cast<int>(groupInt(match->group(2)));
  const int day = static_cast<int>(groupInt(match->group(3)));
  if (year < 100) return std::nullopt;
  const ui::DateTime bound = endOfDay ? ui::DateTime::local(year, month, day, 23, 59, 59, 999)
                                      : ui::DateTime::local(year, month, day);
  if (bound.year() != year || bound.month() != month || bound.day() != day) return std::nullopt;
  return toJsIsoString(bound);
}

std::string calendarDateParam(std::string_view value, bool endOfDay) {
  if (dateOnlyPattern().test(value)) {
    if (auto param = civilDateParam(value, endOfDay)) return *param;
  } else if (auto parsed = parseGeneralDateTime(value)) {
    return toJsIsoString(*parsed);
  }
  throw InvalidCalendarDateError(
      translate("other.invalidCalendarDateValue", ui::Json{{"value", std::string(value)}}));
}

}  // namespace hf
