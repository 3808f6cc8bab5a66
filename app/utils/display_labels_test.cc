#include "app/utils/display_labels.h"

#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/i18n/i18n.h"

namespace hf {
namespace {

TEST(HeightUnit, ParsesAndResolvesByRegion) {
  EXPECT_EQ(parseHeightUnit("imperial"), HeightUnit::imperial);
  EXPECT_EQ(parseHeightUnit("Imperial"), HeightUnit::autoUnit);
  EXPECT_EQ(parseHeightUnit(3), HeightUnit::autoUnit);
  EXPECT_EQ(parseHeightUnit(nullptr), HeightUnit::autoUnit);
  EXPECT_EQ(resolveHeightUnit(HeightUnit::autoUnit, "en-GB"), HeightUnit::imperial);
  EXPECT_EQ(resolveHeightUnit(HeightUnit::autoUnit, "fr_CA"), HeightUnit::imperial);
  EXPECT_EQ(resolveHeightUnit(HeightUnit::autoUnit, "es-419"), HeightUnit::metric);
  EXPECT_EQ(resolveHeightUnit(HeightUnit::autoUnit, std::nullopt, false), HeightUnit::metric);
  EXPECT_EQ(resolveHeightUnit(HeightUnit::metric, "en-US"), HeightUnit::metric);
  EXPECT_EQ(regionOfLocale("sr-Latn-RS"), "RS");
  EXPECT_EQ(regionOfLocale(""), std::nullopt);
  EXPECT_EQ(toString(HeightUnit::autoUnit), "HeightUnit.auto");
}

TEST(Labels, MoneyPositionsAndTrainingTypes) {
  I18n::instance().reset();
  EXPECT_EQ(formatMoney(1234.5), "$ 1,235");
  EXPECT_EQ(formatMoney(-0.4), "$ 0");
  EXPECT_EQ(formatMoney(-2.5), "-$ 2");
  EXPECT_EQ(formatMoney(-INFINITY), "-$ Infinity");
  EXPECT_EQ(positionLabel("PG"), "PG");
  EXPECT_EQ(positionLabel("pg"), "pg");
  EXPECT_EQ(trainingTypeLabel("Pressure"), "Outside defense");
  EXPECT_EQ(trainingTypeLabel("Juggling"), "");
  I18n::instance().setLanguage(AppLanguage::it);
  EXPECT_EQ(positionLabel("PG"), "PM");
  EXPECT_EQ(formatMoney(12345), "$ 12.345");
  I18n::instance().reset();
}

TEST(Labels, LightEmblemsLiveInALightDirectory) {
  const auto& uris = lightEmblemUris();
  ASSERT_EQ(uris.size(), 12u);
  EXPECT_EQ(uris.at("assets/rn/images/leagues/division-ii.png"),
            "assets/rn/images/leagues/light/division-ii.png");
  EXPECT_TRUE(isKnownEmblem("assets/rn/images/leagues/light/division-a.png"));
  EXPECT_FALSE(isKnownEmblem("assets/rn/images/leagues/division-i.png"));
  EXPECT_EQ(emblemForTheme("assets/rn/images/leagues/division-a.png", "light"),
            "assets/rn/images/leagues/light/division-a.png");
  EXPECT_EQ(emblemForTheme("assets/rn/images/leagues/division-a.png", "dark"),
            "assets/rn/images/leagues/division-a.png");
}

}  // namespace
}  // namespace hf
