#include "app/screens/competition/model/competition_artwork.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/config/build_config.h"

namespace hf {
namespace {

std::string bucket(const std::string& file) {
  return std::string(build_config::kAssetHostUrl) + "/images/competitions/" + file;
}
const std::string kDivisions = "assets/rn/images/leagues/";
const std::string kLeagueBanner = bucket("league-banner-84e737d9d774.png");

TEST(LeagueNumbering, LevelStartsAndDivisions) {
  const std::pair<std::int64_t, std::int64_t> starts[] = {{1, 0}, {2, 1}, {3, 5}, {4, 21}, {5, 85}, {6, 149}};
  for (const auto& [level, start] : starts) {
    SCOPED_TRACE(level);
    EXPECT_EQ(leagueLevelStart(level), start);
  }
  struct Case {
    const char* name;
    std::optional<double> level;
    std::optional<std::string> leagueName;
    std::optional<int> division;
  };
  const Case cases[] = {
      {"top", 0, std::nullopt, 1},
      {"second", 3, std::nullopt, 2},
      {"fourth", 21, std::nullopt, 4},
      {"fifth", 85, std::nullopt, 5},
      {"fraction falls to the name", 2.5, "Serie II.1", 2},
      {"numeral word", std::nullopt, "Serie III.2", 3},
      {"lower case numeral", std::nullopt, "serie xii.4", 12},
      {"glued numeral", std::nullopt, "Serie III.2x", std::nullopt},
      {"beyond twelve", std::nullopt, "Serie XIII.1", std::nullopt},
      {"nothing", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(leagueDivisionNumber(c.level, c.leagueName), c.division);
  }
}

TEST(CompetitionArtwork, PicksLeagueDivisionsAndTableEntries) {
  struct Case {
    const char* name;
    CompetitionArtworkQuery query;
    std::optional<CompetitionArtwork> expected;
  };
  const Case cases[] = {
      {"top league", {.type = "League", .level = 0},
       CompetitionArtwork{kLeagueBanner, kDivisions + "division-a.png"}},
      {"level 3", {.type = "League", .level = 3},
       CompetitionArtwork{kLeagueBanner, kDivisions + "division-ii.png"}},
      {"level 21", {.type = "League", .level = 21},
       CompetitionArtwork{kLeagueBanner, kDivisions + "division-iv.png"}},
      {"division 13 has no logo", {.type = "League", .level = 21 + 64 * 9},
       CompetitionArtwork{kLeagueBanner, std::nullopt}},
      {"junior wins over confederation",
       {.type = "Championship", .confederation = "Europe", .ageCategory = "Junior"},
       CompetitionArtwork{bucket("championship-junior-banner-df4f3ec9e436.png"),
                          bucket("championship-junior-logo-79e3a56354fa.png")}},
      {"consolation ignores confederation", {.type = "Consolation", .confederation = "Asia"},
       CompetitionArtwork{bucket("consolation-banner-f24aa6171918.png"),
                          bucket("consolation-logo-c0f29eccb797.png")}},
      {"no table entry", {.type = "Scrimmage"}, std::nullopt},
      {"no type", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(competitionArtwork(c.query), c.expected);
  }
}

TEST(CompetitionBrandFromJson, MergesAppearanceAndFillsDefaults) {
  struct Case {
    const char* name;
    const char* input;
    ui::Json logo;
    ui::Json banner;
  };
  const Case cases[] = {
      {"blank appearance logo falls back",
       R"({"type":"Cup","logo":"a.png","appearance":{"logo":"  ","banner":"b.png"}})", "a.png",
       "b.png"},
      {"division feeds the level", R"({"type":"League","division":3})",
       kDivisions + "division-iii.png", kLeagueBanner},
      {"background suppresses the default banner",
       R"({"type":"League","level":0,"appearance":{"background":" bg.png "}})",
       kDivisions + "division-a.png", nullptr},
      {"no artwork", R"({"type":"Scrimmage","banner":" x.png "})", nullptr, "x.png"},
      {"not an object", "[]", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ui::Json result = competitionBrandFromJson(ui::Json::parse(c.input));
    EXPECT_EQ(result["logo"], c.logo);
    EXPECT_EQ(result["banner"], c.banner);
  }
  const ui::Json league = competitionBrandFromJson(ui::Json::parse(
      R"({"type":"League","division":3,"appearance":{"background":" bg.png ","primaryTint":"#fff"}})"));
  EXPECT_FALSE(league.contains("level"));
  EXPECT_EQ(league["background"], "bg.png");
  EXPECT_EQ(league["primaryTint"], "#fff");
  EXPECT_TRUE(league.contains("appearance"));
}

}  // namespace
}  // namespace hf
