#include "app/api/headlines/headline_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/i18n/i18n.h"
#include "app/i18n/locale_decimal.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

TEST(ParseJsNumber, ReadsLikeNumber) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    double expected;  // NaN: expect NaN
  };
  const Case cases[] = {
      {"blanks", " 12 ", 12},          {"exponent", "1e3", 1000},   {"leading dot", ".5", 0.5},
      {"hex", "0x1F", 31},             {"octal", "0o17", 15},       {"binary", "0b101", 5},
      {"bad binary", "0b12", NAN},     {"signed hex", "+0x10", NAN}, {"unit", "12px", NAN},
      {"empty", "", 0},                {"none", std::nullopt, NAN}, {"minus infinity", "-Infinity", -INFINITY},
      {"lower-case infinity", "infinity", NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double value = parseJsNumber(c.text);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(value)) << value;
    } else {
      EXPECT_EQ(value, c.expected);
    }
  }
}

TEST(FormatCurrency, RoundsHalfUpAndPutsTheSignFirst) {
  EXPECT_EQ(roundHalfUp(-2.5), -2);
  EXPECT_EQ(roundHalfUp(2.5), 3);
  EXPECT_EQ(roundHalfUp(0.49999999999999994), 0);
  EXPECT_EQ(formatCurrency(-0.4), "$ 0");
  EXPECT_EQ(formatCurrency(-0.6), "-$ 1");
  EXPECT_EQ(formatCurrency(NAN), "$ NaN");
  EXPECT_EQ(formatCurrency(-INFINITY), "-$ Infinity");
  EXPECT_EQ(formatCurrency(1234.5), "$ " + formatLocaleDecimal(1235, std::nullopt, 0));
  EXPECT_EQ(priceText(std::string("0x10")), "$ " + formatLocaleDecimal(16, std::nullopt, 0));
}

TEST(HeadlineText, NumeralsDigitsAndLevels) {
  const std::pair<std::int64_t, const char*> numerals[] = {{4, "IV"}, {9, "IX"}, {14, "XIV"}, {1994, "MCMXCIV"}, {0, ""}};
  for (const auto& [value, text] : numerals) EXPECT_EQ(romanNumeralText(value), text) << value;
  EXPECT_EQ(parseDigits(std::string("007")), 7);
  EXPECT_EQ(parseDigits(std::string("-1")), std::nullopt);
  EXPECT_EQ(parseDigits(std::string("1 ")), std::nullopt);
  EXPECT_EQ(parseDigits(std::string("")), std::nullopt);
  EXPECT_EQ(levelText(21), "21");
  EXPECT_EQ(levelText(20.5), "20.5");
  const std::string seventh = ui::toLowerCase(translate("team.respectable"));
  const std::string last = ui::toLowerCase(translate("team.legendary"));
  EXPECT_EQ(skillLevelName(7), seventh);
  EXPECT_EQ(skillLevelName(21), last + " (21)");
  EXPECT_EQ(skillLevelName(20), last);
  EXPECT_EQ(skillLevelName(0.4), ui::toLowerCase(translate("team.atrocious")));
}

TEST(LocaleLowerCase, TurkishDottedAndDotlessI) {
  EXPECT_EQ(localeLowerCase("ILIK", "tr-TR"), "\xc4\xb1l\xc4\xb1k");
  EXPECT_EQ(localeLowerCase("\xc4\xb0STANBUL", "tr"), "istanbul");
  EXPECT_EQ(localeLowerCase("ILIK", "en"), "ilik");
}

TEST(HeadlineLabels, TablesAndFallbacks) {
  EXPECT_EQ(traitLabel("Nope"), "");
  EXPECT_FALSE(isKnownTrait("Nope"));
  EXPECT_EQ(traitLabel("JumpShot"), translate("shared.jumpShot"));
  EXPECT_EQ(regimenLabel("Pressure"), translate("team.outsideDefense"));
  EXPECT_EQ(regimenLabel("Yoga"), std::nullopt);
  EXPECT_EQ(competitionLabel("MadnessRunnerUp"), translate("shared.headlineCompetitionMadness"));
  EXPECT_EQ(competitionLabel("Parade"), translate("shared.headlineCompetitionOther"));
  EXPECT_EQ(trophyPlace("LeagueRunnerUp", std::nullopt), 2);
  EXPECT_EQ(trophyPlace("CupTrophy", std::nullopt), 1);
  EXPECT_EQ(trophyPlace("LeagueRunnerUp", 5), 5);
}

}  // namespace
}  // namespace hf
