// An instant with a calendar view in UTC or in the local time zone (the C library's TZ
// database). Immutable value type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/foundation/duration.h"

namespace ui {

class DateTime {
 public:
  // The wall clock's now (ui::wallClockMicros), in local time.
  static DateTime now();
  static DateTime fromMillisecondsSinceEpoch(std::int64_t milliseconds, bool isUtc = false);
  static DateTime fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc = false);
  // Calendar constructors. Out-of-range fields carry over (month 13 is January of the next
  // year, day 0 the last day of the previous month), as in mktime.
  static DateTime utc(int year, int month = 1, int day = 1, int hour = 0, int minute = 0,
                      int second = 0, int millisecond = 0, int microsecond = 0);
  static DateTime local(int year, int month = 1, int day = 1, int hour = 0, int minute = 0,
                        int second = 0, int millisecond = 0, int microsecond = 0);

  // ISO 8601: "2024-01-02", "2024-01-02T03:04", "2024-01-02 03:04:05.123456",
  // "20240102T030405Z", with an optional "Z" or ±hh[[:]mm] offset (the result is then UTC;
  // without one it is local time). Fractions beyond microseconds are truncated. Fields out
  // of range (February 30th, 25 o'clock) are rejected. Throws FormatException.
  static DateTime parse(std::string_view text);
  static std::optional<DateTime> tryParse(std::string_view text);

  std::int64_t microsecondsSinceEpoch() const { return micros_; }
  std::int64_t millisecondsSinceEpoch() const;
  bool isUtc() const { return isUtc_; }

  DateTime toUtc() const { return DateTime(micros_, true); }
  DateTime toLocal() const { return DateTime(micros_, false); }

  // Calendar fields in this value's zone.
  int year() const;
  int month() const;        // 1..12
  int day() const;          // 1..31
  int hour() const;         // 0..23
  int minute() const;
  int second() const;
  int millisecond() const;  // 0..999
  int microsecond() const;  // 0..999
  int weekday() const;      // 1 = Monday .. 7 = Sunday
  // Offset of this value's zone from UTC at this instant (zero for UTC values).
  Duration timeZoneOffset() const;

  DateTime add(Duration duration) const { return DateTime(micros_ + duration.count(), isUtc_); }
  DateTime subtract(Duration duration) const {
    return DateTime(micros_ - duration.count(), isUtc_);
  }
  // this - other.
  Duration difference(const DateTime& other) const { return Duration(micros_ - other.micros_); }

  bool isBefore(const DateTime& other) const { return micros_ < other.micros_; }
  bool isAfter(const DateTime& other) const { return micros_ > other.micros_; }
  bool isAtSameMomentAs(const DateTime& other) const { return micros_ == other.micros_; }
  // Same instant and same zone kind (a UTC and a local value are never ==).
  bool operator==(const DateTime& other) const {
    return micros_ == other.micros_ && isUtc_ == other.isUtc_;
  }
  // Ordering compares instants only.
  bool operator<(const DateTime& other) const { return micros_ < other.micros_; }
  bool operator<=(const DateTime& other) const { return micros_ <= other.micros_; }
  bool operator>(const DateTime& other) const { return micros_ > other.micros_; }
  bool operator>=(const DateTime& other) const { return micros_ >= other.micros_; }

  // "2024-01-02T03:04:05.000Z" (UTC) or without the Z (local); microseconds are appended
  // when not zero; years outside 0..9999 use six digits with a sign.
  std::string toIso8601String() const;

 private:
  struct Fields;
  DateTime(std::int64_t micros, bool isUtc) : micros_(micros), isUtc_(isUtc) {}
  Fields fields() const;

  std::int64_t micros_ = 0;
  bool isUtc_ = false;
};

}  // namespace ui
