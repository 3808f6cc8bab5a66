// The competition listing: reading normalised items, the filter's request body with its
// explicit keys, the filter and identity key of a trophy, and the extended card entity.
#include "app/api/models/competition_listing.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/trophy_next_match.h"
#include "app/screens/competition/model/competition_records.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

TEST(CompetitionListing, ItemsAreNormalisedBeforeTheyAreRead) {
  const CompetitionListing listing = CompetitionListing::fromJson(Json::parse(R"({
    "competitions": [
      {"id": "c1", "type": "Cup", "level": "2", "logo": "https://x/cup.png",
       "appearance": {"primaryTint": "#112233", "accentTint": "#445566"}},
      "not an object"
    ]})"));
  ASSERT_EQ(listing.competitions.size(), 2u);
  const CompetitionSummary& cup = listing.competitions[0];
  EXPECT_EQ(cup.primaryTint, "#112233");
  EXPECT_EQ(cup.accentTint, "#445566");
  EXPECT_EQ(cup.level, 2.0);
  EXPECT_EQ(cup.logo, "https://x/cup.png");
  EXPECT_EQ(listing.competitions[1].id, "");
  EXPECT_TRUE(CompetitionListing::fromJson(Json{{"competitions", "x"}}).competitions.empty());
  const Json written = cup.toJson();
  ASSERT_EQ(written.size(), 15u);
  EXPECT_EQ(written.begin().key(), "id");
  EXPECT_EQ(written.at("secondaryTint"), nullptr);
}

TEST(CompetitionListing, FilterBodySendsOptionalKeysOnlyWhenSetOrExplicit) {
  struct Case {
    const char* name;
    CompetitionFilter filter;
    const char* body;
  };
  const Case cases[] = {
      {"only the type and paging", {.type = "Cup", .offset = 0, .size = 30},
       R"({"type":"Cup","offset":0,"size":30})"},
      {"explicit null country",
       {.type = "Cup", .offset = 0, .size = 30, .explicitKeys = {"countryId"}},
       R"({"type":"Cup","countryId":null,"offset":0,"size":30})"},
      {"values in key order",
       {.type = "League", .countryId = "IT", .level = 2, .ageCategory = "U21", .offset = 30,
        .size = 30},
       R"({"type":"League","countryId":"IT","level":2.0,"ageCategory":"U21","offset":30,"size":30})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(competitionFilterBody(c.filter).dump(), Json::parse(c.body).dump());
  }
  EXPECT_EQ(CompetitionFilter{.type = "Cup"}.toJson().size(), 7u);
}

Trophy trophyOf(const char* json) { return Trophy::fromJson(Json::parse(json)); }

TEST(CompetitionListing, TrophyFilters) {
  struct Case {
    const char* name;
    const char* trophy;
    std::optional<CompetitionFilter> filter;
  };
  const Case cases[] = {
      {"best", R"({"trophyType": "BestTrophy"})",
       CompetitionFilter{.type = "Best", .offset = 0, .size = 30}},
      {"madness", R"({"trophyType": "MadnessRunnerUp"})",
       CompetitionFilter{.type = "Madness", .offset = 0, .size = 30}},
      {"cup without a country", R"({"trophyType": "CupTrophy"})",
       CompetitionFilter{.type = "Cup", .offset = 0, .size = 30}},
      {"league", R"({"trophyType": "LeagueRunnerUp", "countryId": "IT", "league": {"level": 3}})",
       CompetitionFilter{.type = "League", .countryId = "IT", .level = 3, .offset = 0,
                         .size = 30}},
      {"league without level",
       R"({"trophyType": "LeagueChampion", "countryId": "IT", "league": {"id": "l"}})",
       std::nullopt},
      {"league with empty country",
       R"({"trophyType": "LeagueChampion", "countryId": "", "league": {"level": 1}})",
       std::nullopt},
      {"other kind", R"({"trophyType": "Hk3Mvp"})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trophyCompetitionFilter(trophyOf(c.trophy)), c.filter);
  }
  const auto cup = trophyCompetitionFilter(trophyOf(R"({"trophyType": "CupTrophy"})"));
  EXPECT_FALSE(competitionFilterBody(*cup).contains("countryId"));
}

TEST(CompetitionListing, TrophyIdentityKeys) {
  struct Case {
    const char* name;
    const char* trophy;
    const char* key;
  };
  const Case cases[] = {
      {"competition id first",
       R"({"trophyType": "CupTrophy", "seasonId": "s1", "assignedAt": "2024-01-02",
           "competitionId": "c1", "league": {"id": "l1"}, "place": 1})",
       "CupTrophy:s1:2024-01-02:c1:1"},
      {"empty league falls to the championship",
       R"({"trophyType": "X", "assignedAt": "a", "league": {"id": ""},
           "championshipId": "ch", "place": 2.5})",
       "X::a:ch:2.5"},
      {"league id", R"({"trophyType": "X", "assignedAt": "a", "league": {"id": "l1"}})",
       "X::a:l1:"},
      {"none", R"({"trophyType": "X", "assignedAt": "a"})", "X::a::"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trophyIdentityKey(trophyOf(c.trophy)), c.key);
  }
}

TEST(CompetitionListing, CardEntityTruncatesTheLevel) {
  const CompetitionSummary summary = CompetitionSummary::fromJson(
      Json{{"id", "c"}, {"type", "League"}, {"level", 2.9}, {"accentTint", "#fff"}});
  const auto fromSummary = ExtendedCompetitionCardEntity::fromSummary(summary);
  EXPECT_EQ(fromSummary.level, 2);
  EXPECT_EQ(fromSummary.accentTint, "#fff");
  const Competition competition =
      Competition::fromJson(Json{{"id", "c"}, {"type", "League"}, {"level", -1.5}});
  EXPECT_EQ(ExtendedCompetitionCardEntity::fromCompetition(competition).level, -1);
  EXPECT_EQ(ExtendedCompetitionCardEntity::fromSummary(CompetitionSummary{}).level,
            std::nullopt);
}

}  // namespace
}  // namespace hf
