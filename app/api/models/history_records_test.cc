// Staff, trophy, next match, weekly statistics, hall of fame, showcase, transfer history,
// rivalry, manager history, draft information, training filters and flag records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/draft_training_flag.h"
#include "app/api/models/hall_of_fame.h"
#include "app/api/models/hof_showcase.h"
#include "app/api/models/model_test_support.h"
#include "app/api/models/rivalry_manager_history.h"
#include "app/api/models/staff.h"
#include "app/api/models/transfer_history.h"
#include "app/api/models/trophy_next_match.h"
#include "app/api/models/weekly_stats.h"

namespace hf {
namespace {

using testing::readWrite;

TEST(TeamRecords, ReadLenientlyAndRoundTrip) {
  testing::runRecordCases({
      {"staff with odd members", readWrite<Staff>(),
       R"({"hasHiredInternally": true, "members": [3, {"id": "s1", "countryId": 44,
           "nextSalary": "12000", "salary": 9000, "type": "Coach", "eyeType": 2}]})",
       {{"/members/0/id", R"("")"}, {"/members/0/salary", "0"}, {"/members/0/countryId", "null"},
        {"/members/1/countryId", R"("44")"}, {"/members/1/nextSalary", "12000"},
        {"/members/1/eyeType", "2"}, {"/members/1/hairType", "0"}}},
      {"staff whose members is not a list", readWrite<Staff>(), R"({"members": {}})",
       {{"/members", "[]"}, {"/hasHiredInternally", "false"}}},
      {"internal hire", readWrite<StaffHireInternal>(),
       R"({"players": [{"id": "p1"}], "terms": [{"type": "Doctor", "hasSpecialty": 1, "fee": "5"}]})",
       {{"/players/0/lastName", R"("")"}, {"/terms/0/hasSpecialty", "false"}, {"/terms/0/fee", "5"}}},
      {"runner-up trophy", readWrite<Trophy>(), R"({"trophyType": "MadnessRunnerUp"})",
       {{"/trophyType", R"("HfmTrophy")"}, {"/place", "2"}, {"/player", "null"}}},
      {"runner-up with a place", readWrite<Trophy>(),
       R"({"trophyType": "MadnessRunnerUp", "place": 5})", {{"/place", "5"}}},
      {"madness trophy", readWrite<Trophy>(), R"({"trophyType": "MadnessTrophy"})",
       {{"/trophyType", R"("HfmTrophy")"}, {"/place", "null"}}},
      {"best trophy", readWrite<Trophy>(), R"({"trophyType": "BestTrophy"})",
       {{"/trophyType", R"("Hk3Trophy")"}}},
      {"kind compared exactly", readWrite<Trophy>(), R"({"trophyType": "besttrophy"})",
       {{"/trophyType", R"("besttrophy")"}}},
      {"winner that is not an object", readWrite<Trophy>(),
       R"({"player": "x", "league": {"id": "l1", "level": "2"}})",
       {{"/player/id", R"("")"}, {"/league/level", "2"}, {"/league/division", "null"}}},
      {"next match", readWrite<NextMatch>(),
       R"({"id": "m1", "isHome": "true", "competition": {"name": "Cup", "primaryTint": "#fff"}})",
       {{"/isHome", "null"}, {"/competition/name", R"("Cup")"}, {"/opponentTeam/id", "null"},
        {"/opponentTeam/name", R"("")"}}},
      {"next match without a competition", readWrite<NextMatch>(),
       R"({"competition": "Cup", "opponentTeam": {"id": "t2", "managerUsername": 7}})",
       {{"/competition", "null"}, {"/opponentTeam/managerUsername", R"("7")"}}},
  });
}

TEST(WeeklyAndHallOfFameRecords, ReadLenientlyAndRoundTrip) {
  testing::runRecordCases({
      {"weekly statistics", readWrite<WeeklyStats>(),
       R"({"weekStart": "2025-01-06", "stats": [{"id": "p1", "dmi": "7.5", "points": 31}],
           "matchBreakdown": [{"id": "p1", "totalMinutes": 30, "gameShape": {"level": "Good"},
                               "pointGuardStats": {"minutes": 30, "trainingPerformance": "A"}}],
           "breakdown": [{"id": "p2", "gameShape": [1, 2]}]})",
       {{"/stats/0/dmi", "7.5"}, {"/stats/0/skinColor", "null"},
        {"/matchBreakdown/0/gameShape", R"({"level": "Good"})"},
        {"/matchBreakdown/0/centerStats", R"({"minutes": 0, "trainingPerformance": ""})"},
        {"/breakdown/0/gameShape", "[1, 2]"}, {"/breakdown/0/totalMinutes", "0"}}},
      {"weekly dmi that is no number", readWrite<WeeklyStats>(),
       R"({"stats": [{"dmi": "n/a"}], "matchBreakdown": [{}]})",
       {{"/stats/0/dmi", "null"}, {"/matchBreakdown/0/gameShape", "null"}}},
      {"hall of fame from the response form", readWrite<HallOfFameInfo>(),
       R"({"canElect": true, "gamesRequired": "12",
           "hallOfFamers": [
             {"player": {"id": "p1", "firstName": "Old", "lastName": "Star", "number": 9,
                         "skinColor": 4, "bestPosition": "Center"},
              "joinedTeamDate": "2020-01-01", "leftTeamDate": "2024-01-01", "onRoster": false},
             {"joinedTeamDate": "2021-02-02", "onRoster": "no"}],
           "eligiblePlayers": [{"player": {"id": "p3", "bestPosition": "PointGuard"},
                                "gamesPlayed": 80.6},
                               {"id": "p4", "onRoster": "no"},
                               {"id": "p5", "onRoster": false}]})",
       {{"/gamesRequired", "12"}, {"/players/0/playerId", R"("p1")"},
        {"/players/0/number", "null"}, {"/players/0/skinColor", "4"},
        {"/players/0/careerStartDate", R"("2020-01-01")"},
        {"/players/0/careerEndDate", R"("2024-01-01")"}, {"/players/0/onRoster", "false"},
        {"/players/1/firstName", R"("")"}, {"/players/1/careerStartDate", R"("2021-02-02")"},
        {"/players/1/onRoster", "null"}, {"/players/1/bestPosition", "null"},
        {"/eligiblePlayers/0/playerId", R"("p3")"}, {"/eligiblePlayers/0/gamesPlayed", "80"},
        {"/eligiblePlayers/0/onRoster", "true"}, {"/eligiblePlayers/1/onRoster", "true"},
        {"/eligiblePlayers/2/onRoster", "false"}},
       /*roundTrip=*/false},
      {"games required that is no number", readWrite<HallOfFameInfo>(),
       R"({"gamesRequired": "twelve"})", {{"/gamesRequired", "null"}, {"/canElect", "false"}},
       /*roundTrip=*/false},
      {"national match", readWrite<HofNationalMatch>(),
       R"({"id": "m1", "opponentTeam": {"name": "Nation"}, "playerStats": {"points": "22"}})",
       {{"/opponentTeam/id", "null"}, {"/playerStats/points", "22"},
        {"/playerStats/starRating", "null"}}},
      {"showcase without career", readWrite<HofPlayerShowcase>(),
       R"({"jerseyNumber": "23", "careerHighlights": [{"opponentTeam": {"name": "X"}}]})",
       {{"/careerStats", "null"}, {"/bestSkillSet", "null"}, {"/jerseyNumber", "23"},
        {"/player/skills", R"({"potential": 0})"}, {"/careerHighlights/0/opponentTeam/id", "null"}}},
      {"showcase with an empty career", readWrite<HofPlayerShowcase>(),
       R"({"careerStats": {}, "bestSkillSet": {"driving": 14}})",
       {{"/careerStats/games", "0"}, {"/careerStats/starRating", R"({"total": 0, "average": 0, "high": 0})"},
        {"/bestSkillSet/driving", "14"}}},
  });
}

TEST(HistoryRecords, ReadLenientlyAndRoundTrip) {
  testing::runRecordCases({
      {"rivalry summary", readWrite<RivalrySummary>(),
       R"({"teams": [{"teamId": "t1", "playoffWins": "2"}], "declaredRivalrySince": null})",
       {{"/teams/0/rivalryWins", "null"}, {"/teams/0/leagueWins", "0"},
        {"/teams/0/playoffWins", "2"}, {"/declaredRivalrySince", "null"}}},
      {"rivalry breakdown", readWrite<RivalryBreakdown>(),
       R"({"matches": [{"id": "m1", "isTelevised": "yes", "isDeclaredRivalry": true,
                        "matchTeams": [{"id": "a", "isHome": true, "score": "99"}]}]})",
       {{"/matches/0/isTelevised", "null"}, {"/matches/0/isDeclaredRivalry", "true"},
        {"/matches/0/matchTeams/0/score", "99"}}},
      {"manager history", readWrite<ManagerHistoryEntry>(),
       R"({"name": "Coach K", "club": "Club", "seasons": [{"number": 3, "approval": "x"}]})",
       {{"/id", "null"}, {"/club", "null"}, {"/seasons/0/approval", "null"}}},
      {"transfer balance", readWrite<TransferHistoryBalance>(), R"({"amountSold": "x"})",
       {{"/amountSold", "0"}, {"/amountBought", "0"}}},
      {"transfer entry", readWrite<TransferHistoryEntry>(),
       R"({"key": "k", "isBought": "true", "price": "250000"})",
       {{"/isBought", "false"}, {"/price", "250000"}, {"/otherTeamLogo", "null"}}},
      {"flag", readWrite<Flag>(), R"({"countryId": 34})", {{"/countryId", R"("34")"}}},
      {"flag from a non-object", readWrite<Flag>(), R"("ES")", {{"/countryId", R"("")"}}},
  });
}

TEST(TransferHistory, BuildsEntriesFromTheAskingTeamsSide) {
  const ui::Json item = ui::Json::parse(R"({
      "player": {"id": "p1", "firstName": "Ana", "lastName": "Rix", "countryId": "es",
                 "bestPosition": "Center", "hairColor": 3},
      "transferReason": "MarketSale", "transferredAt": "2025-02-01T10:00:00Z", "sellPrice": 1200,
      "teamTo": {"id": "me", "name": "Mine"},
      "teamFrom": {"id": "t2", "name": "Seller", "logo": "logo.png"}})");
  const TransferHistoryEntry bought = transferEntryFromWire(item, "me", 31);
  EXPECT_TRUE(bought.isBought);
  EXPECT_EQ(bought.key, "p1-2025-02-01T10:00:00Z-31");
  EXPECT_EQ(bought.playerName, "Ana Rix");
  EXPECT_EQ(bought.otherTeamName, "Seller");
  EXPECT_EQ(bought.otherTeamLogo, "logo.png");
  EXPECT_EQ(bought.price, 1200);
  EXPECT_EQ(bought.face.hairColor, 3);

  const TransferHistoryEntry sold = transferEntryFromWire(item, "t2", 0);
  EXPECT_FALSE(sold.isBought);
  EXPECT_EQ(sold.otherTeamId, "me");

  const TransferHistoryEntry released =
      transferEntryFromWire(ui::Json::parse(R"({"teamFrom": {"id": "me"}})"), "me", 0);
  EXPECT_FALSE(released.isBought);
  EXPECT_EQ(released.otherTeamName, std::nullopt);
  EXPECT_EQ(released.otherTeamId, std::nullopt);

  struct Case {
    const char* reason;
    bool market;
  };
  for (const Case& c : {Case{"", true}, Case{"MarketSale", true}, Case{"Transfer", true},
                        Case{"FiredToMarket", false}, Case{"BotRelease", false}}) {
    SCOPED_TRACE(c.reason);
    TransferHistoryEntry entry;
    entry.reason = c.reason;
    EXPECT_EQ(isMarketTransfer(entry), c.market);
  }

  EXPECT_TRUE(withPageKeys({}, 30).empty());
  const auto keyed = withPageKeys({bought, sold}, 30);
  ASSERT_EQ(keyed.size(), 2u);
  EXPECT_EQ(keyed[0].key, "30:" + bought.key);
  EXPECT_EQ(keyed[1].key, "30:" + sold.key);
}

TEST(DraftInfo, MapsTheTeamDraftAndWritesTheDeadlineInUtc) {
  struct Case {
    const char* weekly;
    double points;
  };
  for (const Case& c : {Case{R"("None")", 0}, Case{R"("Two")", 2}, Case{R"("Six")", 6},
                        Case{R"("Five")", 0}, Case{"4", 0}, Case{R"("two")", 0}}) {
    SCOPED_TRACE(c.weekly);
    const DraftInfo info = mapDraft(ui::Json::parse(
        std::string(R"({"scoutingWeeklyPoints": )") + c.weekly + R"(, "combineUsed": true})"));
    EXPECT_EQ(info.weeklyPoints, c.points);
    EXPECT_TRUE(info.combineUsed);
  }
  const DraftInfo info = mapDraft(ui::Json::parse(
      R"({"rankingDeadline": "2025-03-01T12:00:00+02:00", "scoutingPoints": "40"})"));
  const ui::Json written = info.toJson();
  EXPECT_EQ(written["rankingDeadline"], "2025-03-01T10:00:00.000Z");
  EXPECT_EQ(written["scoutingPoints"], 40);
  EXPECT_TRUE(DraftInfo::fromJson(written).rankingDeadline->isAtSameMomentAs(*info.rankingDeadline));
  EXPECT_EQ(mapDraft(ui::Json::parse(R"({"rankingDeadline": "soon"})")).toJson()["rankingDeadline"],
            nullptr);

  const TrainingHistoryFilters filters;
  const TrainingHistoryFilters changed = filters.copyWith(std::nullopt, std::nullopt, false);
  EXPECT_EQ(changed, (TrainingHistoryFilters{.staminaDrops = true, .freeThrowStaminaPops = true,
                                             .skillDrops = false}));
  EXPECT_EQ(changed.toJson(), ui::Json::parse(
      R"({"staminaDrops": true, "freeThrowStaminaPops": true, "skillDrops": false})"));
}

}  // namespace
}  // namespace hf
