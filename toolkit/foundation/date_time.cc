#include "toolkit/foundation/date_time.h"

#include <cstdio>
#include <ctime>

#include "toolkit/foundation/check.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/errors.h"

namespace ui {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1000000;
constexpr std::int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;
// The representable range: 100,000,000 days either side of the epoch.
constexpr __int128 kMaxMicros = static_cast<__int128>(100000000) * kMicrosPerDay;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date; month 1..12.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

bool isLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(std::int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// Microseconds of a UTC calendar value; out-of-range fields carry over. nullopt when the
// result is outside the representable range.
std::optional<std::int64_t> utcMicros(std::int64_t year, std::int64_t month, std::int64_t day,
                                      std::int64_t hour, std::int64_t minute,
                                      std::int64_t second, std::int64_t millisecond,
                                      std::int64_t microsecond) {
  if (year < -1000000 || year > 1000000) return std::nullopt;
  year += floorDiv(month - 1, 12);
  month = floorMod(month - 1, 12) + 1;
  const __int128 days = static_cast<__int128>(daysFromCivil(year, static_cast<int>(month), 1)) +
                        day - 1;
  const __int128 micros = days * kMicrosPerDay + static_cast<__int128>(hour) * 3600 * kMicrosPerSecond +
                          static_cast<__int128>(minute) * 60 * kMicrosPerSecond +
                          static_cast<__int128>(second) * kMicrosPerSecond +
                          static_cast<__int128>(millisecond) * 1000 + microsecond;
  if (micros < -kMaxMicros || micros > kMaxMicros) return std::nullopt;
  return static_cast<std::int64_t>(micros);
}

std::optional<std::int64_t> localMicros(int year, int month, int day, int hour, int minute,
                                        int second, std::int64_t millisecond,
                                        std::int64_t microsecond) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1) && tm.tm_year != 69) return std::nullopt;
  const __int128 micros = static_cast<__int128>(t) * kMicrosPerSecond + millisecond * 1000 + microsecond;
  if (micros < -kMaxMicros || micros > kMaxMicros) return std::nullopt;
  return static_cast<std::int64_t>(micros);
}

std::int64_t checked(std::optional<std::int64_t> micros) {
  HF_CHECK(micros.has_value());  // a date outside ±100,000,000 days is a caller's bug
  return *micros;
}

// Parses a fixed-width run of digits.
bool digits(std::string_view s, std::size_t& pos, std::size_t count, int& value) {
  if (pos + count > s.size()) return false;
  value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  pos += count;
  return true;
}

bool isDigit(std::string_view s, std::size_t pos) {
  return pos < s.size() && s[pos] >= '0' && s[pos] <= '9';
}

std::optional<DateTime> parseIso(std::string_view s) {
  std::size_t pos = 0;
  int sign = 1;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) sign = s[pos++] == '-' ? -1 : 1;
  std::size_t run = 0;
  while (isDigit(s, pos + run)) ++run;
  // "2024-01-02" or the compact "20240102": the year takes what the month and day leave.
  const bool extended = pos + run < s.size() && s[pos + run] == '-';
  const std::size_t yearDigits = extended ? run : run - 4;
  if (run < 4 || yearDigits < 4 || yearDigits > 6) return std::nullopt;
  int year = 0, month = 0, day = 0;
  digits(s, pos, yearDigits, year);
  year *= sign;
  if (pos < s.size() && s[pos] == '-') ++pos;
  if (!digits(s, pos, 2, month)) return std::nullopt;
  if (pos < s.size() && s[pos] == '-') ++pos;
  if (!digits(s, pos, 2, day)) return std::nullopt;

  int hour = 0, minute = 0, second = 0, micro = 0;
  bool hasZone = false;
  int offsetMinutes = 0;
  if (pos < s.size()) {
    if (s[pos] != 'T' && s[pos] != 't' && s[pos] != ' ') return std::nullopt;
    ++pos;
    if (!digits(s, pos, 2, hour)) return std::nullopt;
    const auto field = [&](int& value) {
      const std::size_t before = pos;
      if (pos < s.size() && s[pos] == ':') ++pos;
      if (digits(s, pos, 2, value)) return true;
      pos = before;
      return false;
    };
    if (field(minute) && field(second) && pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
      ++pos;
      const std::size_t start = pos;
      while (isDigit(s, pos)) {
        if (pos - start < 6) micro = micro * 10 + (s[pos] - '0');
        ++pos;
      }
      if (pos == start) return std::nullopt;
      for (std::size_t n = pos - start; n < 6; ++n) micro *= 10;
    }
    if (pos < s.size() && s[pos] == ' ') ++pos;
    if (pos < s.size()) {
      hasZone = true;
      if (s[pos] == 'Z' || s[pos] == 'z') {
        ++pos;
      } else if (s[pos] == '+' || s[pos] == '-') {
        const int offsetSign = s[pos++] == '-' ? -1 : 1;
        int offsetHours = 0, offsetMins = 0;
        if (!digits(s, pos, 2, offsetHours)) return std::nullopt;
        if (pos < s.size() && s[pos] == ':') ++pos;
        if (pos < s.size() && !digits(s, pos, 2, offsetMins)) return std::nullopt;
        if (offsetHours > 23 || offsetMins > 59) return std::nullopt;
        offsetMinutes = offsetSign * (offsetHours * 60 + offsetMins);
      } else {
        return std::nullopt;
      }
    }
    if (pos != s.size()) return std::nullopt;
  }

  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  const bool endOfDay = hour == 24 && minute == 0 && second == 0 && micro == 0;
  if ((hour > 23 && !endOfDay) || minute > 59 || second > 59) return std::nullopt;

  if (hasZone) {
    const auto micros = utcMicros(year, month, day, hour, minute - offsetMinutes, second, 0, micro);
    if (!micros) return std::nullopt;
    return DateTime::fromMicrosecondsSinceEpoch(*micros, true);
  }
  const auto micros = localMicros(year, month, day, hour, minute, second, 0, micro);
  if (!micros) return std::nullopt;
  return DateTime::fromMicrosecondsSinceEpoch(*micros, false);
}

std::string pad(std::int64_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
  return buffer;
}

}  // namespace

struct DateTime::Fields {
  std::int64_t year;
  int month, day, hour, minute, second;
  std::int64_t offsetSeconds;
};

DateTime DateTime::now() { return DateTime(wallClockMicros(), false); }

DateTime DateTime::fromMillisecondsSinceEpoch(std::int64_t milliseconds, bool isUtc) {
  HF_CHECK(milliseconds >= -kMaxMicros / 1000 && milliseconds <= kMaxMicros / 1000);
  return DateTime(milliseconds * 1000, isUtc);
}

DateTime DateTime::fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc) {
  return DateTime(microseconds, isUtc);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second,
                       int millisecond, int microsecond) {
  return DateTime(checked(utcMicros(year, month, day, hour, minute, second, millisecond,
                                    microsecond)),
                  true);
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second,
                         int millisecond, int microsecond) {
  return DateTime(checked(localMicros(year, month, day, hour, minute, second, millisecond,
                                      microsecond)),
                  false);
}

DateTime DateTime::parse(std::string_view text) {
  if (auto parsed = parseIso(text)) return *parsed;
  throw FormatException("Invalid date format: \"" + std::string(text) + "\"");
}

std::optional<DateTime> DateTime::tryParse(std::string_view text) { return parseIso(text); }

std::int64_t DateTime::millisecondsSinceEpoch() const { return floorDiv(micros_, 1000); }

DateTime::Fields DateTime::fields() const {
  Fields f{};
  std::int64_t seconds = floorDiv(micros_, kMicrosPerSecond);
  if (!isUtc_) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) != nullptr) {
      f.offsetSeconds = tm.tm_gmtoff;
      seconds += tm.tm_gmtoff;
    }
  }
  const std::int64_t days = floorDiv(seconds, 86400);
  const std::int64_t secondOfDay = seconds - days * 86400;
  civilFromDays(days, f.year, f.month, f.day);
  f.hour = static_cast<int>(secondOfDay / 3600);
  f.minute = static_cast<int>(secondOfDay / 60 % 60);
  f.second = static_cast<int>(secondOfDay % 60);
  return f;
}

int DateTime::year() const { return static_cast<int>(fields().year); }
int DateTime::month() const { return fields().month; }
int DateTime::day() const { return fields().day; }
int DateTime::hour() const { return fields().hour; }
int DateTime::minute() const { return fields().minute; }
int DateTime::second() const { return fields().second; }
int DateTime::millisecond() const {
  return static_cast<int>(floorMod(micros_, kMicrosPerSecond) / 1000);
}
int DateTime::microsecond() const { return static_cast<int>(floorMod(micros_, 1000)); }

int DateTime::weekday() const {
  const Fields f = fields();
  const std::int64_t days = daysFromCivil(f.year, f.month, f.day);
  return static_cast<int>(floorMod(days + 3, 7)) + 1;  // 1970-01-01 was a Thursday
}

Duration DateTime::timeZoneOffset() const {
  return Duration(fields().offsetSeconds * kMicrosPerSecond);
}

std::string DateTime::toIso8601String() const {
  const Fields f = fields();
  std::string out;
  if (f.year >= -9999 && f.year <= 9999) {
    out = (f.year < 0 ? "-" : "") + pad(f.year < 0 ? -f.year : f.year, 4);
  } else {
    out = (f.year < 0 ? "-" : "+") + pad(f.year < 0 ? -f.year : f.year, 6);
  }
  out += "-" + pad(f.month, 2) + "-" + pad(f.day, 2) + "T" + pad(f.hour, 2) + ":" +
         pad(f.minute, 2) + ":" + pad(f.second, 2) + "." + pad(millisecond(), 3);
  if (microsecond() != 0) out += pad(microsecond(), 3);
  if (isUtc_) out += "Z";
  return out;
}

}  // namespace ui
