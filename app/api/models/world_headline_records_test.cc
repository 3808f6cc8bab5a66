// World ranking, nations overview and headline feed records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/headline_records.h"
#include "app/api/models/model_test_support.h"
#include "app/api/models/world_ranking.h"

namespace hf {
namespace {

using testing::readWrite;

TEST(WorldAndHeadlineRecords, ReadLenientlyAndRoundTrip) {
  testing::runRecordCases({
      {"empty overview", readWrite<NationsOverview>(), R"({})",
       {{"/seniorNationalTeamRanking", "[]"}, {"/juniorNationalTeamRanking", "[]"},
        {"/lastSeasonSeniorChampions", "[]"}, {"/lastSeasonJuniorChampions", "[]"},
        {"/activeCompetitions", "[]"}}},
      {"overview rows", readWrite<NationsOverview>(),
       R"({"seniorNationalTeamRanking": [{"rank": "7", "team": {"manager": [1],
            "managerPopularity": "high"}}, {"rank": "first"}],
           "activeCompetitions": [{"id": "c1"}, {"id": "c2", "competitionStages": [{"id": "s"}]}]})",
       {{"/seniorNationalTeamRanking/0/rank", "7"},
        {"/seniorNationalTeamRanking/0/team/manager", "null"},
        {"/seniorNationalTeamRanking/0/team/managerPopularity", "null"},
        {"/seniorNationalTeamRanking/1/rank", "0"},
        {"/seniorNationalTeamRanking/1/team/country", R"({"id": "", "confederation": null})"},
        {"/activeCompetitions/0/competitionStages", "null"},
        {"/activeCompetitions/1/competitionStages/0/competitionGroups", "[]"}}},
      {"national ranking", readWrite<NationalTeamRanking>(),
       R"({"rank": 3, "team": {"id": "n1", "wins": "10", "manager": {"id": "u1", "username": "x"}}})",
       {{"/team/wins", "10"}, {"/team/manager/profilePicture", "null"},
        {"/team/country/id", R"("")"}}},
      {"headline feed", readWrite<HeadlineFeed>(),
       R"({"headlines": [{"id": "h1", "teamId": "t1", "type": "TrophyWon", "isPublic": true,
                          "parameters": ["Cup", 3]}],
           "teams": [{"id": "t1", "name": "One"}], "players": "none",
           "matches": [{"id": "m1", "isTelevised": true,
                        "sides": [{"teamId": "t1", "periodsScore": [20, "22"],
                                   "leader": {"playerId": "p1", "careerHigh": {"points": 40},
                                              "face": {"skinColor": 2}}}],
                        "facts": {"winnerRun": 3, "winnerRank": "2"}}]})",
       {{"/headlines/0/parameters", R"(["Cup", "3"])"}, {"/players", "null"},
        {"/trophies", "null"}, {"/teams/0/logo", "null"}, {"/matches/0/attendance", "null"},
        {"/matches/0/sides/0/periodsScore", "[20, 22]"},
        {"/matches/0/sides/0/isHome", "null"},
        {"/matches/0/sides/0/leader/careerHigh", R"({"points": 40})"},
        {"/matches/0/sides/0/leader/face/hairType", "0"},
        {"/matches/0/facts/winnerRank", "2"}, {"/matches/0/facts/loserRank", "null"}}},
      {"feed that is not an object", readWrite<HeadlineFeed>(), R"([])",
       {{"/headlines", "[]"}, {"/matches", "null"}}},
      {"trophy", readWrite<HeadlineTrophy>(), R"({"id": "x", "place": "1"})",
       {{"/place", "1"}, {"/seasonNumber", "0"}, {"/countryId", "null"}}},
  });
}

TEST(NationalTeamRankingFilter, WritesNullsButAsksWithDefaults) {
  const NationalTeamRankingFilter filter{.isSenior = false};
  EXPECT_EQ(filter.toJson(), ui::Json::parse(R"({"isSenior": false, "offset": null, "size": null})"));
  EXPECT_EQ(filter.requestParams(),
            ui::Json::parse(R"({"isSenior": false, "offset": 0, "size": 200})"));
}

TEST(HeadlineTarget, ComparesParametersWithoutOrder) {
  using Params = std::vector<std::pair<std::string, std::string>>;
  const HeadlineTarget player{.route = "Player", .params = Params{{"playerId", "p1"}, {"tab", "a"}}};
  struct Case {
    const char* name;
    HeadlineTarget other;
    bool equal;
  };
  const Case cases[] = {
      {"same entries in another order",
       {.route = "Player", .params = Params{{"tab", "a"}, {"playerId", "p1"}}}, true},
      {"another value", {.route = "Player", .params = Params{{"playerId", "p2"}, {"tab", "a"}}},
       false},
      {"fewer entries", {.route = "Player", .params = Params{{"playerId", "p1"}}}, false},
      {"another route", {.route = "Team", .params = Params{{"playerId", "p1"}, {"tab", "a"}}},
       false},
      {"null map", {.route = "Player", .params = std::nullopt}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(player == c.other, c.equal);
  }
  const HeadlineTarget noParams{.route = "Home"};
  EXPECT_FALSE(noParams == (HeadlineTarget{.route = "Home", .params = Params{}}));
  EXPECT_TRUE(noParams == (HeadlineTarget{.route = "Home"}));
  EXPECT_EQ(noParams.toJson(), ui::Json::parse(R"({"route": "Home"})"));
  EXPECT_EQ(player.toJson(),
            ui::Json::parse(R"({"route": "Player", "params": {"playerId": "p1", "tab": "a"}})"));
  EXPECT_EQ(player.toString(), "HeadlineTarget(Player, {playerId: p1, tab: a})");
  EXPECT_EQ(noParams.toString(), "HeadlineTarget(Home, null)");
}

}  // namespace
}  // namespace hf
