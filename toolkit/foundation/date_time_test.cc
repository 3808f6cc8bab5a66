#include "toolkit/foundation/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/errors.h"

namespace ui {
namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::minutes;

// Runs each test in US Eastern time (a POSIX rule, so no zoneinfo files are needed).
class DateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(DateTimeTest, ParsesIso8601) {
  struct Case {
    const char* name;
    const char* input;
    const char* utcIso;  // nullptr: rejected
  };
  const Case cases[] = {
      {"leap day", "2024-02-29T12:00:00Z", "2024-02-29T12:00:00.000Z"},
      {"leap day of a 400th year", "2000-02-29T00:00Z", "2000-02-29T00:00:00.000Z"},
      {"no leap day in 2023", "2023-02-29T00:00Z", nullptr},
      {"no leap day in 1900", "1900-02-29", nullptr},
      {"positive offset", "2024-01-02T03:04:05+05:30", "2024-01-01T21:34:05.000Z"},
      {"compact negative offset", "2024-01-02T03:04:05-0800", "2024-01-02T11:04:05.000Z"},
      {"hour-only offset", "2024-01-02T03:04:05+01", "2024-01-02T02:04:05.000Z"},
      {"one fractional digit", "2024-01-02T03:04:05.1Z", "2024-01-02T03:04:05.100Z"},
      {"microseconds", "2024-01-02T03:04:05.123456Z", "2024-01-02T03:04:05.123456Z"},
      {"beyond microseconds truncates", "2024-01-02T03:04:05.1234569Z", "2024-01-02T03:04:05.123456Z"},
      {"comma fraction", "2024-01-02T03:04:05,5z", "2024-01-02T03:04:05.500Z"},
      {"compact form", "20240102T030405Z", "2024-01-02T03:04:05.000Z"},
      {"space separator", "2024-01-02 03:04:05Z", "2024-01-02T03:04:05.000Z"},
      {"minutes precision", "2024-01-02T03:04Z", "2024-01-02T03:04:00.000Z"},
      {"24:00 is the next midnight", "2024-12-31T24:00Z", "2025-01-01T00:00:00.000Z"},
      {"six-digit year", "+012345-01-01T00:00:00Z", "+012345-01-01T00:00:00.000Z"},
      {"negative year", "-0001-12-31T00:00:00Z", "-0001-12-31T00:00:00.000Z"},
      {"local date is local midnight", "2024-01-02", "2024-01-02T05:00:00.000Z"},
      {"local summer time", "2024-07-01T12:00:00", "2024-07-01T16:00:00.000Z"},
      {"month 13", "2024-13-01", nullptr},
      {"day 32", "2024-01-32", nullptr},
      {"hour 25", "2024-01-02T25:00Z", nullptr},
      {"24:30", "2024-01-02T24:30Z", nullptr},
      {"minute 60", "2024-01-02T03:60Z", nullptr},
      {"empty fraction", "2024-01-02T03:04:05.Z", nullptr},
      {"single-digit month", "2024-1-02", nullptr},
      {"offset hour 24", "2024-01-02T03:04:05+24:00", nullptr},
      {"trailing text", "2024-01-02T03:04:05Zjunk", nullptr},
      {"zone without time", "2024-01-02Z", nullptr},
      {"empty", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = DateTime::tryParse(c.input);
    if (c.utcIso == nullptr) {
      EXPECT_FALSE(parsed.has_value());
      continue;
    }
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->toUtc().toIso8601String(), c.utcIso);
  }
  try {
    DateTime::parse("2023-02-29");
    ADD_FAILURE() << "no FormatException";
  } catch (const FormatException& e) {
    EXPECT_STREQ(e.what(), "Invalid date format: \"2023-02-29\"");
  }
}

TEST_F(DateTimeTest, ZoneOfTheResult) {
  EXPECT_TRUE(DateTime::parse("2024-01-02T03:04:05Z").isUtc());
  EXPECT_TRUE(DateTime::parse("2024-01-02T03:04:05+02:00").isUtc());
  const DateTime local = DateTime::parse("2024-01-02T03:04:05.250");
  EXPECT_FALSE(local.isUtc());
  EXPECT_EQ(local.toIso8601String(), "2024-01-02T03:04:05.250");
  EXPECT_EQ(local.hour(), 3);
  EXPECT_EQ(local.timeZoneOffset(), -hours(5));
}

TEST_F(DateTimeTest, FieldsInUtcAndLocalTime) {
  const DateTime summer = DateTime::local(2024, 7, 1, 12, 30, 15, 250, 7);
  EXPECT_EQ(summer.toIso8601String(), "2024-07-01T12:30:15.250007");
  EXPECT_EQ(summer.timeZoneOffset(), -hours(4));
  const DateTime utc = summer.toUtc();
  EXPECT_EQ(utc.toIso8601String(), "2024-07-01T16:30:15.250007Z");
  EXPECT_EQ(utc.year(), 2024);
  EXPECT_EQ(utc.month(), 7);
  EXPECT_EQ(utc.day(), 1);
  EXPECT_EQ(utc.hour(), 16);
  EXPECT_EQ(utc.minute(), 30);
  EXPECT_EQ(utc.second(), 15);
  EXPECT_EQ(utc.millisecond(), 250);
  EXPECT_EQ(utc.microsecond(), 7);
  EXPECT_EQ(utc.toLocal(), summer);
  EXPECT_FALSE(utc == summer);  // same moment, different zone kind
  EXPECT_TRUE(utc.isAtSameMomentAs(summer));

  const DateTime beforeEpoch = DateTime::fromMicrosecondsSinceEpoch(-1, true);
  EXPECT_EQ(beforeEpoch.toIso8601String(), "1969-12-31T23:59:59.999999Z");
  EXPECT_EQ(beforeEpoch.millisecondsSinceEpoch(), -1);
  EXPECT_EQ(DateTime::fromMillisecondsSinceEpoch(1704164645000, true).toIso8601String(),
            "2024-01-02T03:04:05.000Z");
}

TEST_F(DateTimeTest, WeekdayStartsOnMonday) {
  const std::pair<DateTime, int> cases[] = {
      {DateTime::utc(2024, 1, 1), 1},    {DateTime::utc(2024, 1, 7), 7},
      {DateTime::utc(1970, 1, 1), 4},    {DateTime::utc(1969, 12, 31), 3},
      {DateTime::local(2024, 1, 1, 23), 1},  // still Monday locally, Tuesday in UTC
  };
  for (const auto& [date, weekday] : cases) {
    SCOPED_TRACE(date.toIso8601String());
    EXPECT_EQ(date.weekday(), weekday);
  }
}

TEST_F(DateTimeTest, CalendarFieldsCarryOver) {
  EXPECT_EQ(DateTime::utc(2024, 13, 1).toIso8601String(), "2025-01-01T00:00:00.000Z");
  EXPECT_EQ(DateTime::utc(2024, 3, 0).toIso8601String(), "2024-02-29T00:00:00.000Z");
  EXPECT_EQ(DateTime::utc(2024, 1, 1, 0, 0, 0, 1500).toIso8601String(),
            "2024-01-01T00:00:01.500Z");
  EXPECT_EQ(DateTime::local(2024, 0, 1).toIso8601String(), "2023-12-01T00:00:00.000");
}

TEST_F(DateTimeTest, ArithmeticAndOrder) {
  const DateTime a = DateTime::utc(2024, 3, 10, 1, 59);
  const DateTime b = a.add(minutes(2));
  EXPECT_EQ(b.toIso8601String(), "2024-03-10T02:01:00.000Z");
  EXPECT_EQ(b.difference(a), minutes(2));
  EXPECT_EQ(a.difference(b), -minutes(2));
  EXPECT_EQ(b.subtract(minutes(2)), a);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(a.isBefore(b));
  EXPECT_TRUE(b.isAfter(a));
  // Crossing the spring-forward gap in local time: one hour of wall time disappears.
  const DateTime before = DateTime::local(2024, 3, 10, 1, 30);
  EXPECT_EQ(before.add(hours(1)).toIso8601String(), "2024-03-10T03:30:00.000");
}

TEST_F(DateTimeTest, NowReadsTheInstalledWallClock) {
  auto previous = setWallClockSource([] { return std::int64_t{1704164645123456}; });
  const DateTime now = DateTime::now();
  setWallClockSource(std::move(previous));
  EXPECT_FALSE(now.isUtc());
  EXPECT_EQ(now.microsecondsSinceEpoch(), 1704164645123456);
}

}  // namespace
}  // namespace ui
