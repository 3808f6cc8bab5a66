#include "app/theme/color_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/foundation/errors.h"

namespace hf {
namespace {

TEST(ParseHexColor, ReadsHexRgbAndTransparent) {
  EXPECT_EQ(parseHexColor("#ABC"), HfColorValue::fromArgb8(255, 0xAA, 0xBB, 0xCC));
  EXPECT_EQ(parseHexColor("#abc"), HfColorValue::fromArgb8(255, 0xAA, 0xBB, 0xCC));
  EXPECT_EQ(parseHexColor("#abcd")->alpha8(), 0xDD);
  EXPECT_EQ(parseHexColor("#12345"), std::nullopt);
  EXPECT_EQ(parseHexColor("  #ffffff "), HfColorValue::fromArgb8(255, 255, 255, 255));
  EXPECT_EQ(parseHexColor("TRANSPARENT"), (HfColorValue{0, 0, 0, 0}));
  EXPECT_EQ(parseHexColor(std::nullopt), std::nullopt);
  const auto half = parseHexColor("rgba(255, 0, 0, 50%)");
  EXPECT_EQ(half->red8(), 255);
  EXPECT_DOUBLE_EQ(half->alpha, 0.5);
  const auto clamped = parseHexColor("rgb(300, -5, 12.6)");
  EXPECT_EQ((std::array{clamped->red8(), clamped->green8(), clamped->blue8()}), (std::array{255, 0, 13}));
  EXPECT_DOUBLE_EQ(parseHexColor("rgba(0,0,0,2)")->alpha, 1);
  EXPECT_THROW(parseHexColor("rgb(1.2.3, 0, 0)"), ui::FormatException);
}

TEST(ParseColorChannels, PrefixOrBareHex) {
  EXPECT_EQ(parseColorChannels("rgb(10 20 30)"), (std::array{10, 20, 30}));
  EXPECT_EQ(parseColorChannels("abc"), (std::array{170, 187, 204}));
  EXPECT_EQ(parseColorChannels("#abcd"), std::nullopt);
}

TEST(EnsureContrast, MovesTowardsTheExtremeThatReachesTheRatio) {
  const HfColorValue white{1, 1, 1, 1}, black{1, 0, 0, 0};
  const HfColorValue grey = HfColorValue::fromArgb8(255, 128, 128, 128);
  EXPECT_EQ(ensureContrast(grey, {}), grey);
  EXPECT_EQ(ensureContrast(white, {black}), white);
  const HfColorValue moved = ensureContrast(grey, {grey});
  EXPECT_GE(contrastRatio(moved, grey), 4.5);
  const HfColorValue faint = grey.withAlpha(0.2);
  const HfColorValue raised = ensureContrast(faint, {grey});
  EXPECT_GT(raised.alpha, 0.2);
  EXPECT_GE(contrastRatio(alphaBlend(raised, grey), grey), 4.5);
  EXPECT_EQ(competitionAccentPair("World"), competitionAccentPair("Championship"));
  EXPECT_EQ(competitionAccentPair("Continental")->first, *parseHexColor("#9EB4FF"));
  EXPECT_EQ(competitionAccentPair("Unknown"), std::nullopt);
}

TEST(MixColorsGamma, MixesInLinearLight) {
  const HfColorValue black{1, 0, 0, 0}, white{1, 1, 1, 1};
  EXPECT_EQ(mixColorsGamma(black, white, -1), black);
  EXPECT_EQ(mixColorsGamma(black, white, 2), white);
  EXPECT_EQ(mixColorsGamma(black, white, 0.5).red8(), 186);
}

TEST(TeamAccent, PicksTheFirstUsableColourAndLightensIt) {
  EXPECT_EQ(teamAccentColor("1e90ff", std::nullopt), "#1E90FF");
  EXPECT_EQ(teamAccentColor("", "#000"), "#666666");
  EXPECT_EQ(teamAccentColor("red", "#12345", "#800000"), "#CC0000");
  EXPECT_EQ(teamAccentColor(std::nullopt, std::nullopt), "#FF9508");
  EXPECT_EQ(ensureMinLightness("#abcdef"), "#abcdef");
  EXPECT_EQ(ensureMinLightness("not a colour"), "not a colour");
  EXPECT_EQ(normalizeTeamHex(" #abc "), "#AABBCC");
}

TEST(SkillColor, LaddersForDarkAndLightSurfaces) {
  const HfColorValue muted{1, 0.5, 0.5, 0.5};
  EXPECT_EQ(skillColor(0, false, muted), muted);
  EXPECT_EQ(skillColor(-3, false, muted), muted);
  EXPECT_EQ(skillColor(NAN, true, muted), muted);
  EXPECT_NEAR(rgbToHsl(skillColor(1, false, muted).red8(), skillColor(1, false, muted).green8(),
                       skillColor(1, false, muted).blue8()).lightness, 0.72, 0.01);
  EXPECT_EQ(skillColor(1, true, muted), (HfColorValue{1, 0, 0, 0}));
  EXPECT_EQ(skillColor(35, true, muted), skillColor(20, true, muted));
  const HfColorValue white{1, 1, 1, 1};
  for (const HfColorValue& c : lightPlayerSkillColors()) {
    EXPECT_GE(contrastRatio(c, white), 4.5);
  }
}

}  // namespace
}  // namespace hf
