// The player screen's records: rankings and best performances, the salary projection and
// transfer estimate, career records with moments and game-log games, and the small history,
// listing, shirt-number and scout-history records.
#include <gtest/gtest.h>

#include "app/api/models/model_read_error.h"
#include "app/api/models/model_test_support.h"
#include "app/api/models/player_history_records.h"
#include "app/api/models/player_outlook.h"
#include "app/api/models/player_stat_records.h"

namespace hf {
namespace {

using hf::testing::readWrite;
using hf::testing::RecordCase;
using hf::testing::runRecordCases;
using Json = nlohmann::ordered_json;

TEST(PlayerStatRecords, RankingsKeepOnlyPlacesAboveZeroAndReadTheDivisionLeniently) {
  const PlayerRankings rankings = PlayerRankings::fromJson(Json::parse(R"({"scopes": [
      {"type": "League", "division": "2", "places": [
        {"category": "TotalPoints", "rank": 3}, {"category": "AssistsPerGame", "rank": 0},
        {"category": "Per48", "rank": -1}, {"category": "BlocksPerGame", "rank": "7"}]},
      {"type": "Division", "countryId": 12, "division": "II", "places": {"rank": 1}}]})"));
  ASSERT_EQ(rankings.scopes.size(), 2u);
  const PlayerRankScope& league = rankings.scopes[0];
  EXPECT_EQ(league.division, 2);
  ASSERT_EQ(league.places.size(), 2u);
  EXPECT_EQ(league.places[0].category, "TotalPoints");
  EXPECT_EQ(league.places[0].rank, 3);
  EXPECT_EQ(league.places[1].rank, 7);
  EXPECT_FALSE(league.countryId.has_value());
  const PlayerRankScope& division = rankings.scopes[1];
  EXPECT_FALSE(division.division.has_value());
  EXPECT_EQ(division.countryId, "12");
  EXPECT_TRUE(division.places.empty());

  for (const char* input : {"[1, 2]", "null", R"({"scopes": "x"})"}) {
    EXPECT_TRUE(PlayerRankings::fromJson(Json::parse(input)).scopes.empty()) << input;
  }
}

TEST(PlayerStatRecords, BestPerformancesHaveExactlyTheSixCategories) {
  const PlayerBestPerformances onlyPoints = PlayerBestPerformances::fromJson(
      Json::parse(R"({"points": {"value": "31", "matchId": "m1", "scheduledAt": null},
                      "dunks": {"value": 9}})"));
  ASSERT_EQ(onlyPoints.entries.size(), 6u);
  const char* order[] = {"points", "rebounds", "assists", "blocks", "steals", "minutes"};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(onlyPoints.entries[i].first, order[i]);
    EXPECT_EQ(onlyPoints.entries[i].second.has_value(), i == 0) << order[i];
  }
  ASSERT_NE(onlyPoints.find("points"), nullptr);
  EXPECT_EQ(onlyPoints.find("points")->value, 31);
  EXPECT_EQ(onlyPoints.find("points")->matchId, "m1");
  EXPECT_FALSE(onlyPoints.find("points")->scheduledAt.has_value());
  EXPECT_EQ(onlyPoints.find("dunks"), nullptr);

  const auto scalar = PlayerBestPerformances::fromJson(Json::parse(R"({"points": 25})"));
  EXPECT_EQ(scalar.entries.size(), 6u);
  EXPECT_EQ(scalar.find("points"), nullptr);
}

TEST(PlayerStatRecords, RecordsAlwaysHoldTheirCountsAndGames) {
  const PlayerRecords records = PlayerRecords::fromJson(Json::parse(R"({
      "gamesPlayed": "41",
      "highs": [{"stat": "Points", "value": 44.9, "game": {"matchId": "m9", "isHome": true,
                 "score": {"team": 101, "opponent": "99"},
                 "opponent": {"teamId": "t2", "teamName": "Rivals", "logo": null},
                 "stats": {"points": 44, "plusMinus": " 12 ", "starRating": 4.5}}}],
      "bestGames": [{"matchId": "m9", "phase": "Final", "position": "SF", "isHome": 1}],
      "moments": [{"kind": "Hoopforge", "isGameWinner": true, "period": "5", "clock": 0,
                   "teamScoreAfter": 88, "opponentScoreAfter": 87}]})"));
  EXPECT_EQ(records.gamesPlayed, 41);
  // Counts absent: all 0, never null.
  EXPECT_EQ(records.milestones.doubleDoubles, 0);
  EXPECT_EQ(records.milestones.tenAssistGames, 0);
  EXPECT_EQ(records.clutch.hoopforges, 0);

  ASSERT_EQ(records.highs.size(), 1u);
  const PlayerCareerHigh& high = records.highs[0];
  EXPECT_EQ(high.value, 44);
  EXPECT_TRUE(high.game.isHome);
  EXPECT_EQ(high.game.score.opponent, 99);
  EXPECT_EQ(high.game.opponent.teamId, "t2");
  EXPECT_FALSE(high.game.opponent.logo.has_value());
  EXPECT_EQ(high.game.stats.plusMinus, 12);
  EXPECT_EQ(high.game.stats.starRating, 4.5);

  ASSERT_EQ(records.bestGames.size(), 1u);
  EXPECT_FALSE(records.bestGames[0].isHome);  // 1 is not a boolean
  EXPECT_EQ(records.bestGames[0].phase, "Final");

  ASSERT_EQ(records.moments.size(), 1u);
  const PlayerMoment& moment = records.moments[0];
  EXPECT_EQ(moment.period, 5);
  EXPECT_TRUE(moment.isGameWinner);
  // A moment without its game still has one, with every field at its default.
  EXPECT_EQ(moment.game.matchId, "");
  EXPECT_FALSE(moment.game.phase.has_value());
  EXPECT_FALSE(moment.game.position.has_value());
  EXPECT_EQ(moment.game.opponent.teamName, "");
  EXPECT_EQ(moment.game.stats.points, 0);
  EXPECT_FALSE(moment.game.stats.plusMinus.has_value());
  EXPECT_FALSE(moment.game.stats.starRating.has_value());

  const PlayerRecords counted = PlayerRecords::fromJson(Json::parse(
      R"({"milestones": {"tripleDoubles": 2, "fortyPointGames": "1"},
          "clutch": {"gameWinners": 3}, "highs": {"stat": "x"}})"));
  EXPECT_EQ(counted.milestones.tripleDoubles, 2);
  EXPECT_EQ(counted.milestones.fortyPointGames, 1);
  EXPECT_EQ(counted.clutch.gameWinners, 3);
  EXPECT_TRUE(counted.highs.empty());
}

TEST(PlayerOutlook, SalaryProjectionReadsNumericTextsAndIgnoresMistypedSteps) {
  struct Case {
    const char* input;
    std::int64_t salary;
    std::size_t steps;
  };
  const Case cases[] = {
      {R"({"salary": "52000", "offseasonSalary": 60000.7,
           "steps": [{"skill": "Passing", "level": "12", "salaryDelta": -300}]})", 52000, 1},
      {R"({"salary": "n/a", "steps": {"skill": "Passing"}})", 0, 0},
      {"[]", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const SalaryProjection projection = SalaryProjection::fromJson(Json::parse(c.input));
    EXPECT_EQ(projection.salary, c.salary);
    EXPECT_EQ(projection.steps.size(), c.steps);
  }
  const SalaryProjection first = SalaryProjection::fromJson(Json::parse(cases[0].input));
  EXPECT_EQ(first.offseasonSalary, 60000);
  EXPECT_EQ(first.steps[0].level, 12);
  EXPECT_EQ(first.steps[0].salaryDelta, -300);
  EXPECT_EQ(first.steps[0].bestPosition, "");
}

TEST(PlayerOutlook, TransferEstimateReadsAndWritesItsNestedRecords) {
  runRecordCases({
      {"market method defaults only when missing or null", readWrite<TransferEstimate>(),
       R"({"market": {"median": "1500", "canShowPriceAdvisory": "yes", "asOf": "2024-05-01"},
           "salesCount": 4, "hasNoMarketValue": true,
           "price": {"from": 1000, "to": 2000, "isAboveGroup": true},
           "group": {"ageFrom": 19, "insideSkillsTo": 60},
           "lastSale": {"soldAt": "2024-04-01", "price": 1800}})",
       {{"/market/method", R"("ComparableSales")"},
        {"/market/median", "1500"},
        {"/market/canShowPriceAdvisory", "false"},
        {"/salesCount", "4"},
        {"/hasNoMarketValue", "true"},
        {"/price/isBelowGroup", "false"},
        {"/group/insideSkillsTo", "60"},
        {"/lastSale", R"({"soldAt": "2024-04-01", "price": 1800})"}}},
      {"an empty method stays empty", readWrite<TransferEstimate>(),
       R"({"market": {"method": ""}})", {{"/market/method", R"("")"}}},
      {"a null method defaults", readWrite<TransferEstimate>(),
       R"({"market": {"method": null}})", {{"/market/method", R"("ComparableSales")"}}},
      {"an object method reads as empty", readWrite<TransferEstimate>(),
       R"({"market": {"method": {"a": 1}}})", {{"/market/method", R"("")"}}},
      {"without group and last sale both write null", readWrite<TransferEstimate>(),
       R"({"salesCount": "x", "price": [1], "market": "m"})",
       {{"/group", "null"}, {"/lastSale", "null"}, {"/price", "null"}, {"/market", "null"},
        {"/salesCount", "0"}}},
  });
  // The market writer's key order differs from its declaration order.
  const Json market = TransferEstimateMarket::fromJson(Json::object()).toJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : market.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"asOf", "quality", "method", "median", "recentSales",
                                            "effectiveSales", "comparisonLevel", "firstSaleAt",
                                            "lastSaleAt", "suggestedStartingPrice",
                                            "canShowPriceAdvisory"}));
}

TEST(PlayerHistoryRecords, InjuriesAndTransfersReadAndWriteBack) {
  runRecordCases({
      {"a healed injury", readWrite<PlayerInjuryHistoryEntry>(),
       R"({"id": 5, "injuryType": "Ankle", "initialWeeks": "3", "injuredAt": "2024-01-01",
           "healedAt": "2024-01-20", "matchId": "m1"})",
       {{"/id", R"("5")"}, {"/initialWeeks", "3"}, {"/healedAt", R"("2024-01-20")"}}},
      {"still injured", readWrite<PlayerInjuryHistoryEntry>(), R"({"healedAt": null})",
       {{"/healedAt", "null"}, {"/matchId", R"("")"}}},
      {"a new player has no source team", readWrite<PlayerTransferHistoryEntry>(),
       R"({"teamFrom": null, "teamTo": {"id": "t1", "name": "Owls"}, "sellPrice": "900",
           "transferReason": "Draft"})",
       {{"/teamFrom", "null"},
        {"/teamTo", R"({"id": "t1", "name": "Owls"})"},
        {"/sellPrice", "900"},
        {"/taxes", "0"},
        {"/transferredAt", R"("")"}}},
      {"a team that is not an object is null", readWrite<PlayerTransferHistoryEntry>(),
       R"({"teamFrom": "t0", "teamTo": [1]})", {{"/teamFrom", "null"}, {"/teamTo", "null"}}},
  });
  const PlayerInjuryRecoveryDay day =
      PlayerInjuryRecoveryDay::fromJson(Json::parse(R"({"minDays": 2.9, "maxDays": "-4.5"})"));
  EXPECT_EQ(day.minDays, 2);
  EXPECT_EQ(day.maxDays, -4);

  const PlayerHistoryEntry entry = PlayerHistoryEntry::fromJson(Json::parse(
      R"({"eventType": "NumberChanged", "firstNumber": 7, "secondNumber": null,
          "team": {"id": "t1"}, "match": "m1"})"));
  EXPECT_EQ(entry.firstNumber, 7);
  EXPECT_FALSE(entry.secondNumber.has_value());
  ASSERT_TRUE(entry.team.has_value());
  EXPECT_EQ(entry.team->name, "");
  EXPECT_FALSE(entry.match.has_value());
}

TEST(PlayerHistoryRecords, ListingQuoteAcceptsOnlyATrustworthyAnswer) {
  struct Case {
    const char* input;
    std::optional<std::int64_t> basisPoints;  // none: refused
    const char* path = "salesTaxBasisPoints";
  };
  const Case cases[] = {
      {R"({"canList": true, "salesTaxBasisPoints": 10000})", 10000},
      {R"({"canList": false, "salesTaxBasisPoints": 0, "reason": "Injured"})", 0},
      {R"({"canList": true, "salesTaxBasisPoints": 250.0})", 250},
      {R"({"canList": true, "salesTaxBasisPoints": 10001})", std::nullopt},
      {R"({"canList": true, "salesTaxBasisPoints": -1})", std::nullopt},
      {R"({"canList": true, "salesTaxBasisPoints": 250.5})", std::nullopt},
      {R"({"canList": true, "salesTaxBasisPoints": "250"})", std::nullopt},
      {R"({"canList": true})", std::nullopt},
      {R"({"canList": "true", "salesTaxBasisPoints": 250})", std::nullopt, "canList"},
      {"[]", std::nullopt, "canList"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    if (c.basisPoints) {
      EXPECT_EQ(ListingQuote::fromJson(Json::parse(c.input)).salesTaxBasisPoints, *c.basisPoints);
      continue;
    }
    try {
      ListingQuote::fromJson(Json::parse(c.input));
      ADD_FAILURE() << "accepted";
    } catch (const ModelReadError& error) {
      EXPECT_STREQ(error.what(), "Invalid listing quote");
      EXPECT_EQ(error.path(), c.path);
    }
  }
  const ListingQuote quote = ListingQuote::fromJson(Json::parse(
      R"({"canList": false, "salesTaxBasisPoints": 500, "reason": "Injured",
          "projectedEndsOn": 17})"));
  EXPECT_FALSE(quote.canList);
  EXPECT_EQ(quote.reason, "Injured");
  EXPECT_EQ(quote.projectedEndsOn, "17");
}

TEST(PlayerHistoryRecords, NumberOptionsAndScoutHistoryPlayers) {
  const PlayerNumberOption doubleZero =
      PlayerNumberOption::fromJson(Json::parse(R"({"number": 100, "playerName": "Ray"})"));
  EXPECT_TRUE(doubleZero.isDoubleZero());
  EXPECT_EQ(doubleZero.playerName, "Ray");
  const PlayerNumberOption truncated =
      PlayerNumberOption::fromJson(Json::parse(R"({"number": "23.7", "unavailable": "yes"})"));
  EXPECT_EQ(truncated.number, 23);
  EXPECT_FALSE(truncated.unavailable);

  const ScoutHistoryPlayer player = ScoutHistoryPlayer::fromJson(Json::parse(
      R"({"id": "p1", "salary": "n/a", "dmi": "1200", "gameShape": 7.9,
          "minutesByPosition": {"pointGuard": 10, "center": "5"}})"));
  EXPECT_FALSE(player.salary.has_value());
  EXPECT_EQ(player.dmi, 1200);
  EXPECT_EQ(player.gameShape, 7);
  EXPECT_EQ(player.minutesByPosition.total(), 15);
  EXPECT_EQ(ScoutHistoryPlayer::fromJson(Json::parse(R"({"minutesByPosition": 3})"))
                .minutesByPosition.total(),
            0);
}

}  // namespace
}  // namespace hf
