#include "app/screens/competition/model/competition_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

TEST(CompetitionEdition, ReadsLenientlyAndRoundTrips) {
  const CompetitionEdition edition = CompetitionEdition::fromJson(ui::Json::parse(R"({
    "startsAt": "2025-01-01", "teamParticipates": "true", "teamTier": "2",
    "places": [{"rank": 1, "team": "nope"}],
    "stages": [{"id": "s", "type": "Knockout", "rounds": [{"phase": "Final", "matchCount": 1}],
                "groups": [{"id": "g", "teamCount": 8}]}]})"));
  EXPECT_EQ(edition.teamParticipates, std::nullopt);
  EXPECT_EQ(edition.teamTier, 2);
  ASSERT_EQ(edition.places.size(), 1u);
  EXPECT_EQ(edition.places[0].team.id, "");
  EXPECT_EQ(edition.stages[0].rounds[0].phase, "Final");
  EXPECT_EQ(edition.stages[0].rounds[0].firstMatchAt, "");
  const ui::Json written = edition.toJson();
  EXPECT_EQ(CompetitionEdition::fromJson(written).toJson(), written);
  EXPECT_EQ(written["places"][0]["team"].dump(),
            R"({"id":"","name":"","logo":null,"countryId":null,"teamType":null})");
}

TEST(Competition, ReadsEditionsAndWritesEveryKey) {
  const Competition competition = Competition::fromJson(ui::Json::parse(
      R"({"id":"c","type":"League","division":2.7,"editions":[{"editionId":"e","seasonNumber":"12"},
         {"seasonNumber":"x"}]})"));
  EXPECT_EQ(competition.division, 2);
  ASSERT_EQ(competition.editions.size(), 2u);
  EXPECT_EQ(competition.editions[0].seasonNumber, 12);
  EXPECT_EQ(competition.editions[1].seasonNumber, 0);
  EXPECT_EQ(competition.toJson().size(), 18u);
  EXPECT_EQ(Competition::fromJson(nullptr).toJson()["editions"], ui::Json::array());
}

TEST(FetchCompetitionEdition, SendsOnlyTheEditionAndANonEmptyTeam) {
  EXPECT_EQ(competitionEditionParams({.competitionEditionId = "e", .competitionId = "c",
                                      .seasonId = "s", .teamId = ""})
                .dump(),
            R"({"competitionEditionId":"e"})");
  EXPECT_EQ(competitionEditionParams({.competitionEditionId = "e", .teamId = "t"}).dump(),
            R"({"competitionEditionId":"e","teamId":"t"})");
  EXPECT_EQ(competitionEditionParams({}).dump(), "{}");
}

}  // namespace
}  // namespace hf
