// Records of the league panels, stage byes, the prediction contest, the championship belt
// and the best teams: defaults of missing and mistyped fields, enum wire texts, and the
// written form.
#include "app/api/models/league_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/best_teams.h"
#include "app/api/models/championship_belt.h"
#include "app/api/models/model_test_support.h"
#include "app/api/models/prediction_contest.h"
#include "app/api/models/stage_byes.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;
using testing::readWrite;

TEST(LeagueRecords, ReadersTakeTheirDefaults) {
  testing::runRecordCases({
      {"injured player without team or face", readWrite<LeagueInjuredPlayer>(),
       R"({"id": 7, "salary": "1200", "minDays": 2.9, "hairType": "afro"})",
       {{"/id", R"("7")"},
        {"/team", R"({"id": "", "name": ""})"},
        {"/skinColor", "null"},
        {"/hairType", R"("afro")"},
        {"/salary", "1200.0"},
        {"/minDays", "2"}}},
      {"salary with a numeric text total", readWrite<SalaryStats>(),
       R"({"teams": [{"id": "t", "total": "125000", "average": "x", "bench": 10.7}]})",
       {{"/teams/0/total", "125000"}, {"/teams/0/average", "0.0"}, {"/teams/0/bench", "10"}}},
      {"league record without playoffs", readWrite<LeagueCompetitionStats>(),
       R"({"totals": {"wins": 3, "losses": "2"}})",
       {{"/totals", R"({"wins": 3.0, "losses": 2.0})"},
        {"/playoffs", R"({"wins": 0.0, "losses": 0.0})"}}},
      {"team ranking", readWrite<TeamRanking>(), R"({"teamId": "t", "worldRank": "12"})",
       {{"/worldRank", "12.0"}, {"/countryRank", "0.0"}}},
      {"promotion race", readWrite<PromotionRace>(),
       R"({"division": 3, "minPlaces": 1.5, "isProjection": "yes", "clubs": [
            {"teamId": "a", "status": "promoted", "finish": "PlayoutLost"},
            {"teamId": "b", "status": "WildCard"}]})",
       {{"/division", nullptr},
        {"/minPlaces", "1"},
        {"/isProjection", "false"},
        {"/clubs/0/status", R"("Out")"},
        {"/clubs/0/finish", R"("PlayoutLost")"},
        {"/clubs/1/status", R"("WildCard")"},
        {"/clubs/1/finish", R"("Last")"}}},
      {"bye page", readWrite<StageByes>(),
       R"({"total": "14", "teams": [{"id": "a", "logo": 5}, "x"]})",
       {{"/total", "14.0"},
        {"/teams/0/seed", "0.0"},
        {"/teams/0/logo", R"("5")"},
        {"/teams/1/id", R"("")"}}},
      {"bye page without teams", readWrite<StageByes>(), "[]",
       {{"/total", "0.0"}, {"/teams", "[]"}}},
  });
}

TEST(LeagueRecords, PromotionRaceEnumerationsKeepTheirOrderAndNames) {
  EXPECT_EQ(promotionRaceStatusFromWire("PlayoffOnly"), PromotionRaceStatus::playoffOnly);
  EXPECT_EQ(promotionRaceStatusFromWire(" Promoted"), PromotionRaceStatus::out);
  EXPECT_EQ(promotionRaceStatusFromWire(nullptr), PromotionRaceStatus::out);
  EXPECT_EQ(promotionRaceFinishFromWire("Sixth"), PromotionRaceFinish::sixth);
  EXPECT_LT(PromotionRaceFinish::quarterFinal, PromotionRaceFinish::playoutWon);
  EXPECT_LT(PromotionRaceStatus::playoffOnly, PromotionRaceStatus::out);
  EXPECT_EQ(toString(PromotionRaceStatus::wildCard), "PromotionRaceStatus.wildCard");
  EXPECT_EQ(toString(PromotionRaceFinish::playoutLost), "PromotionRaceFinish.playoutLost");
}

TEST(LeagueRecords, StageByesRequestCapsThePageAndNullsAnEmptySearch) {
  EXPECT_EQ(stageByesParams({.competitionStageId = "s", .tier = 1, .search = ""}).dump(),
            R"({"competitionStageId":"s","tier":1,"search":null,"offset":0,"size":12})");
  EXPECT_EQ(stageByesParams({.competitionStageId = "s", .search = "ab", .offset = 24,
                             .size = 50})
                .dump(),
            R"({"competitionStageId":"s","tier":0,"search":"ab","offset":24,"size":30})");
}

TEST(PredictionContest, ReadersAndPlaceholderResults) {
  testing::runRecordCases({
      {"contest without me or season", readWrite<PredictionContest>(),
       R"({"prizeMonths": ["3", {"x": 1}, 2.5], "openGames": [{"matchId": "m",
           "home": "x", "pointsEarned": null}]})",
       {{"/season", R"({"id": "", "number": 0})"},
        {"/me", "null"},
        {"/prizeMonths", "[3, 0, 2]"},
        {"/openGames/0/home", R"({"id": null, "name": "", "initials": null,
                                 "countryId": null, "score": null})"},
        {"/openGames/0/points", "0"},
        {"/openGames/0/pointsEarned", "null"}}},
      {"leaderboard lines", readWrite<PredictionLeaderboard>(),
       R"({"total": 9, "lines": [{"rank": "2", "manager": {"id": 5}, "correct": 3}]})",
       {{"/total", nullptr},
        {"/lines/0/rank", "2"},
        {"/lines/0/manager", R"({"id": "5", "name": ""})"},
        {"/lines/0/correct", nullptr}}},
  });
  const std::vector<PastResult>& results = placeholderPastResults();
  ASSERT_EQ(results.size(), 10u);
  EXPECT_EQ(&results, &placeholderPastResults());
  std::int64_t total = 0;
  for (const PastResult& r : results) total += r.pointsEarned;
  EXPECT_EQ(total, 3 + 3 + 3 + 5 + 8 + 13);
  EXPECT_EQ(results[3].pick, PickSide::home);
  EXPECT_EQ(results[3].pointsEarned, 3);
  EXPECT_FALSE(results[4].pick);
  EXPECT_EQ(results[9].id, "hk3-sf-01");
  EXPECT_EQ(predictionRoundPoints(PredictionBracketRound::finalGame), 21);
}

TEST(ChampionshipBeltAndBestTeams, Readers) {
  testing::runRecordCases({
      {"belt without holder", readWrite<ChampionshipBelt>(),
       R"({"holder": null, "totalReigns": 3, "reigns": [{"seasonNumber": "4",
           "matchId": "m", "manager": "x"}]})",
       {{"/holder", "null"},
        {"/totalReigns", nullptr},
        {"/reigns/0/team", R"({"id": "", "name": ""})"},
        {"/reigns/0/takenFrom", "null"},
        {"/reigns/0/seasonNumber", "4"},
        {"/reigns/0/matchId", nullptr},
        {"/reigns/0/manager", "null"}}},
      {"team belt", readWrite<TeamChampionshipBelt>(),
       R"({"isHolder": true, "reigns": [{"team": {"id": "t"}, "lostAt": "2024"}]})",
       {{"/isHolder", "true"}, {"/reigns/0/lostAt", R"("2024")"}}},
      {"best teams without rankings", readWrite<BestTeams>(),
       R"({"hk3History": [{"teamId": "a", "seasonId": 3}]})",
       {{"/hk3History/0", R"({"teamId": "a", "teamName": "", "seasonId": "3"})"},
        {"/worldRankings", "[]"}}},
      {"ranking with a text manager", readWrite<BestTeams>(),
       R"({"worldRankings": [{"teamId": "a", "rank": "2", "manager": "bob", "country": 1}]})",
       {{"/worldRankings/0/manager", "null"},
        {"/worldRankings/0/rank", "2.0"},
        {"/worldRankings/0/country", R"({"id": "", "confederation": null})"}}},
  });
}

}  // namespace
}  // namespace hf
