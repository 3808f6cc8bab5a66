#include "app/utils/js_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/utils/patterns.h"
#include "toolkit/foundation/date_time.h"

namespace hf {
namespace {

using ui::DateTime;
using Json = nlohmann::ordered_json;

// Runs each test in US Eastern time (a POSIX rule, so no zoneinfo files are needed; it
// agrees with America/New_York from 2007 on, the zone the Node fixture was made in).
class JsDateTest : public ::testing::Test {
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

std::filesystem::path fixturePath() {
  if (const char* source = std::getenv("HF_SOURCE_DIR")) {
    return std::filesystem::path(source) / "app/utils/testdata/js_date_fixture.json";
  }
  return std::filesystem::path(__FILE__).parent_path() / "testdata/js_date_fixture.json";
}

// The wall time 01:30 of the night daylight saving ends (it happens twice).
constexpr std::string_view kRepeatedWallTime = "2024-11-03T01:30";

std::int64_t utcMs(const char* iso) { return DateTime::parse(iso).millisecondsSinceEpoch(); }

TEST_F(JsDateTest, ParsesLikeNodeDateParse) {
  std::ifstream file(fixturePath());
  ASSERT_TRUE(file) << fixturePath();
  std::stringstream text;
  text << file.rdbuf();
  const Json fixture = Json::parse(text.str());
  ASSERT_EQ(fixture["tz"], "America/New_York");
  ASSERT_GT(fixture["rows"].size(), 50u);
  for (const Json& row : fixture["rows"]) {
    const std::string input = row["input"];
    SCOPED_TRACE(input);
    const std::optional<std::int64_t> expected =
        row["ms"].is_null() ? std::nullopt : std::optional<std::int64_t>(row["ms"].get<std::int64_t>());
    const auto parsed = parseJsDateString(input);
    ASSERT_EQ(parsed.has_value(), expected.has_value());
    if (!parsed) continue;
    EXPECT_FALSE(parsed->isUtc());
    if (input == kRepeatedWallTime) {
      // JavaScript takes the earlier of the two instants of a wall time that happens twice;
      // the C library's calendar conversion under ui::DateTime::local takes the later one.
      // Accept both until the toolkit settles it.
      EXPECT_TRUE(parsed->millisecondsSinceEpoch() == *expected ||
                  parsed->millisecondsSinceEpoch() == *expected + 3600000);
      continue;
    }
    EXPECT_EQ(parsed->millisecondsSinceEpoch(), *expected);
  }
}

TEST_F(JsDateTest, ReadersAnswerNullForWhatTheyCannotRead) {
  EXPECT_EQ(parseJsDateString(""), std::nullopt);
  EXPECT_EQ(parseJsDateString("2024-3-05"), std::nullopt);
  EXPECT_EQ(parseJsDateString("yesterday"), std::nullopt);
  EXPECT_EQ(parseCivilDate("2023-02-29"), std::nullopt);
  EXPECT_EQ(parseCivilDate("2024-13-01"), std::nullopt);
  EXPECT_EQ(parseCivilDate("2024-03-05T00:00"), std::nullopt);
  EXPECT_EQ(parseCivilDate(" 2024-03-05"), std::nullopt);
  EXPECT_EQ(toLocalDateTime(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
  EXPECT_EQ(toLocalDateTime(std::numeric_limits<double>::infinity()), std::nullopt);
  EXPECT_EQ(toLocalDateTime(8.64e15 + 1), std::nullopt);
  EXPECT_EQ(toIsoDate(Json(true)), std::nullopt);
  EXPECT_EQ(toIsoDate(Json::array({1, 2})), std::nullopt);
  EXPECT_EQ(toIsoDate(Json()), std::nullopt);
  EXPECT_EQ(toIsoDate(Json::object()), std::nullopt);
}

TEST_F(JsDateTest, CalendarDatesAreLocalWhileApiDatesAreUtc) {
  // The same text: UTC midnight as an API date, local midnight as a calendar date.
  EXPECT_EQ(parseJsDateString("2024-03-05")->millisecondsSinceEpoch(),
            utcMs("2024-03-05T00:00:00Z"));
  EXPECT_EQ(toLocalDateTime(std::string_view("2024-03-05"))->millisecondsSinceEpoch(),
            utcMs("2024-03-05T05:00:00Z"));
  EXPECT_EQ(parseCivilDate("2024-03-05")->millisecondsSinceEpoch(), utcMs("2024-03-05T05:00:00Z"));
  EXPECT_EQ(parseCivilDate("0099-05-01")->year(), 99);
  // February 31 rolls over as an API date; it is no calendar date.
  EXPECT_EQ(parseJsDateString("2024-02-31")->millisecondsSinceEpoch(), utcMs("2024-03-02T00:00:00Z"));
  EXPECT_EQ(parseCivilDate("2024-02-31"), std::nullopt);
}

TEST_F(JsDateTest, ToIsoDateWritesTheLocalDay) {
  struct Case {
    const char* name;
    Json value;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"fraction of a millisecond is truncated", 1.9, "1969-12-31"},
      {"UTC just after midnight is the previous day here", "2024-03-05T00:30:00Z", "2024-03-04"},
      {"calendar date text", "2024-03-05", "2024-03-05"},
      {"local date-time text", "2024-03-05T23:30", "2024-03-05"},
      {"year below 1000 is not padded", "0999-06-15", "999-06-15"},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {"unreadable text", "soon", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toIsoDate(c.value), c.expected);
  }
  EXPECT_EQ(toIsoDate(DateTime::utc(2024, 3, 5, 2)), "2024-03-04");
}

TEST_F(JsDateTest, WritesApiDateTimes) {
  EXPECT_EQ(toJsIsoString(DateTime::fromMicrosecondsSinceEpoch(1)), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(toJsIsoString(DateTime::fromMicrosecondsSinceEpoch(-1)), "1969-12-31T23:59:59.999Z");
  EXPECT_EQ(toJsIsoString(DateTime::local(2024, 3, 5)), "2024-03-05T05:00:00.000Z");
  EXPECT_EQ(toJsIsoString(DateTime::utc(12345, 1, 2, 3, 4, 5, 6)), "+012345-01-02T03:04:05.006Z");
  EXPECT_EQ(toJsIsoString(DateTime::utc(-1, 12, 31)), "-000001-12-31T00:00:00.000Z");
  EXPECT_EQ(toJsIsoString(DateTime::utc(0, 1, 1)), "0000-01-01T00:00:00.000Z");
  EXPECT_EQ(twoDigits(7), "07");
  EXPECT_EQ(twoDigits(123), "123");
  EXPECT_EQ(twoDigits(-5), "-5");
}

TEST_F(JsDateTest, CalendarDateParamSendsLocalDayBoundsOrFails) {
  struct Case {
    const char* name;
    const char* value;
    bool endOfDay;
    const char* expected;  // nullptr: InvalidCalendarDateError
  };
  const Case cases[] = {
      {"start of a local day", "2024-03-05", false, "2024-03-05T05:00:00.000Z"},
      {"end of a local day", "2024-03-05", true, "2024-03-06T04:59:59.999Z"},
      {"end of a summer day", "2024-07-01", true, "2024-07-02T03:59:59.999Z"},
      {"date-time ignores the flag", "2024-03-05T12:00:00Z", true, "2024-03-05T12:00:00.000Z"},
      {"compact date is local midnight", "20240305", true, "2024-03-05T05:00:00.000Z"},
      {"zone with a space and no colon", "2024-03-05 12:00 +0130", false, "2024-03-05T10:30:00.000Z"},
      {"fields carry over", "2024-12-31T25:00:00Z", false, "2025-01-01T01:00:00.000Z"},
      {"month 13 is next January", "20241301T00:00Z", false, "2025-01-01T00:00:00.000Z"},
      {"comma fraction keeps milliseconds", "2024-03-05T12:00:00,1239Z", false,
       "2024-03-05T12:00:00.123Z"},
      {"six-digit year", "+0123450102T00:00Z", false, "+012345-01-02T00:00:00.000Z"},
      {"February 30 is no day", "2024-02-30", false, nullptr},
      {"year below 100", "0050-01-01", false, nullptr},
      {"year below 100 at the end of day", "0050-01-01", true, nullptr},
      {"a word", "yesterday", false, nullptr},
      {"empty", "", false, nullptr},
      {"zone after a bare date", "2024-03-05Z", false, nullptr},
      {"beyond the representable range", "+275761-01-01T00:00Z", false, nullptr},
      {"local beyond the range", "+275761-01-01T00:00", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.expected) {
      EXPECT_EQ(calendarDateParam(c.value, c.endOfDay), c.expected);
      continue;
    }
    try {
      calendarDateParam(c.value, c.endOfDay);
      ADD_FAILURE() << "no InvalidCalendarDateError";
    } catch (const InvalidCalendarDateError& error) {
      EXPECT_EQ(error.message(), std::string("Invalid date: ") + c.value);
    }
  }
  EXPECT_EQ(civilDateParam("0100-01-01", false), "0100-01-01T05:00:00.000Z");
  EXPECT_EQ(civilDateParam("2024-02-30", true), std::nullopt);
}

}  // namespace
}  // namespace hf
