#include "app/nav/route_codecs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/nav/slug_maps.h"

namespace hf {
namespace {

TEST(RouteCodecs, ParseAndWriteParameters) {
  EXPECT_EQ(parseSeasonParam("  -42abc"), ui::Json(-42));
  EXPECT_TRUE(std::isnan(parseSeasonParam("abc").get<double>()));
  EXPECT_EQ(stringifySeasonParam(12), "12");
  EXPECT_EQ(parseCountryIdParam(" fr "), ui::Json("FR"));
  EXPECT_EQ(parseCountryIdParam("us-ca"), ui::Json("US-CA"));
  EXPECT_EQ(parseCountryIdParam("France"), ui::Json("France"));
  EXPECT_EQ(parseFlagParam("true"), ui::Json(true));
  EXPECT_EQ(parseFlagParam("0"), ui::Json(false));
  EXPECT_EQ(stringifyFlagParam(2), "1");
  EXPECT_EQ(stringifyFlagParam(""), "0");
  EXPECT_EQ(stringifyFlagParam(std::nan("")), "0");
  EXPECT_EQ(stringifyMarketStaffFilter({{"staffType", "Coach"}, {"minAge", 30.0}}),
            R"({"staffType":"Coach","minAge":30})");
  EXPECT_EQ(parseMarketStaffFilter(R"({"staffType":"Coach"})"), (ui::Json{{"staffType", "Coach"}}));
  EXPECT_TRUE(parseMarketStaffFilter("not json").is_null());
  EXPECT_TRUE(parseMarketStaffFilter(R"({"staffType":"Chef"})").is_null());
}

TEST(SlugMaps, FallBackToFixedValues) {
  EXPECT_EQ(economySlugToFilter("interest-on-debt"), "Interest");
  EXPECT_EQ(economySlugToFilter("unknown"), "AllRecent");
  EXPECT_EQ(economySlugToFilter(nullptr), "AllRecent");
  EXPECT_EQ(economyFilterToSlug("PromotionBonus"), "promotion-bonuses");
  EXPECT_EQ(economyFilterToSlug(3), "all-recent");
  EXPECT_EQ(settingsSlugToSection("shop"), "preferences");
  EXPECT_EQ(settingsSlugToSection("api"), "api");
  EXPECT_EQ(settingsSectionToSlug(5), "preferences");
}

}  // namespace
}  // namespace hf
