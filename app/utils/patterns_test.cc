#include "app/utils/patterns.h"

#include <gtest/gtest.h>

#include "toolkit/foundation/regexp.h"

namespace hf {
namespace {

TEST(Patterns, AcceptWhatTheRulesAdmit) {
  EXPECT_TRUE(jsDateTimePattern().test("+002024-05-01T10:20:30.123456789+0130"));
  EXPECT_FALSE(jsDateTimePattern().test("2024-5-01"));
  EXPECT_FALSE(jsDateTimePattern().test("2024-05-01T1:20"));
  EXPECT_TRUE(dateOnlyPattern().test("2024-05-01"));
  EXPECT_FALSE(dateOnlyPattern().test("2024-05-01 "));
  EXPECT_FALSE(dateOnlyPattern().test("2024-05-01T10:00"));
  EXPECT_FALSE(isValidTeamInitials(""));
  EXPECT_FALSE(isValidTeamInitials("A B"));
  EXPECT_FALSE(isValidTeamInitials("A.B"));
  EXPECT_TRUE(isValidTeamInitials("E\u0301A\u0300O\u0302"));
  for (const char* bad : {"Name ", "Name'", "Name.", "Name-", " Name", "-Name", "'Name"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(isValidDisplayName(bad));
  }
  EXPECT_TRUE(isValidDisplayName("O'Neil Jr. Smith-Jones"));
  EXPECT_EQ(trailingSlashesPattern().replaceAll("https://x.test///", ""), "https://x.test");
}

TEST(Patterns, LeagueDivisionLevelReadsRomanNumerals) {
  EXPECT_EQ(leagueDivisionLevel("Serie IV.12"), 4);
  EXPECT_EQ(leagueDivisionLevel("Serie iv.12"), 4);
  EXPECT_EQ(leagueDivisionLevel("Serie IV.12a"), std::nullopt);
  EXPECT_EQ(leagueDivisionLevel("Serie IV"), std::nullopt);
  EXPECT_EQ(leagueDivisionLevel("XIII.1"), std::nullopt);
}

TEST(ParseJsDate, ReadsApiDatesLikeDateParse) {
  EXPECT_EQ(parseJsDate("1970-01-02"), 86400000);
  EXPECT_EQ(parseJsDate("1970-01-01T00:00:01.5Z"), 1500);
  EXPECT_EQ(parseJsDate("1970-01-01T01:00:00+01:00"), 0);
  EXPECT_EQ(parseJsDate("1970-01-01T24:00:00Z"), 86400000);
  EXPECT_EQ(parseJsDate("1970"), 0);
  EXPECT_EQ(parseJsDate("1970-01-01T24:00:01Z"), std::nullopt);
  EXPECT_EQ(parseJsDate("-000000-01-01"), std::nullopt);
  EXPECT_EQ(parseJsDate("2024-13-01"), std::nullopt);
  EXPECT_EQ(parseJsDate("2024-01-01T00:00+24:00"), std::nullopt);
  EXPECT_EQ(parseJsDate("+275760-09-14"), std::nullopt);
  EXPECT_EQ(parseJsDate("nope"), std::nullopt);
}

}  // namespace
}  // namespace hf
