// Season finance, weekly baseline, sales and salaries, and arena records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/arena_records.h"
#include "app/api/models/bookmark_records.h"
#include "app/api/models/economy_breakdowns.h"
#include "app/api/models/economy_derivations.h"
#include "app/api/models/model_test_support.h"
#include "app/api/models/national_team_ad.h"
#include "app/api/models/season_celebration.h"
#include "app/api/models/season_finance.h"
#include "app/api/models/weekly_baseline.h"

namespace hf {
namespace {

using testing::readWrite;

TEST(EconomyRecords, ReadLenientlyAndRoundTrip) {
  testing::runRecordCases({
      {"income and expense lines fold into one map", readWrite<SeasonFinance>(),
       R"({"number": "12", "income": [{"category": "Tickets", "amount": 1200}],
           "expenses": [{"category": "playerSalaries", "amount": "800"}]})",
       {{"/number", "12"},
        {"/income", R"([{"category": "Tickets", "amount": 1200}])"},
        {"/expenses", R"([{"category": "PlayerSalaries", "amount": 800}])"}}},
      {"unknown and odd lines are skipped", readWrite<SeasonFinance>(),
       R"({"number": "twelve", "income": "n/a",
           "expenses": [{"category": "TVContracts", "amount": 1}, {"category": ""},
                        {"category": 3}, 7, {"category": "scouting"}]})",
       {{"/number", "0"}, {"/income", "[]"},
        {"/expenses", R"([{"category": "Scouting", "amount": 0}])"}}},
      {"seasons of a club", readWrite<SeasonFinances>(), R"({"seasons": [{"isCurrent": true}, 4]})",
       {{"/seasons/0/isCurrent", "true"}, {"/seasons/1/isCurrent", "false"},
        {"/seasons/1/closingBalance", "0"}}},
      {"baseline without optional parts", readWrite<WeeklyBaseline>(),
       R"({"salaryFloor": "0", "overextension": "big", "lastSettledAt": 5})",
       {{"/overextension", "null"}, {"/overview", "null"}, {"/salaryFloor", "0"},
        {"/lastSettledAt", R"("5")"}, {"/financialStatus/bankruptcyWeeks", "0"},
        {"/typicalExpenseOverview/tvContract", "0"}}},
      {"empty salary floor is null", readWrite<WeeklyBaseline>(), R"({"salaryFloor": ""})",
       {{"/salaryFloor", "null"}}},
      {"overextension tax", readWrite<OverextensionTaxInfo>(),
       R"({"overextension": "1500", "noTaxReason": "SEASONOPENING",
           "trainingExemptPlayers": [{"id": 9, "salary": "10"}]})",
       {{"/overextension", "1500"}, {"/noTaxReason", R"("SeasonOpening")"},
        {"/trainingExemptPlayers/0", R"({"id": "9", "firstName": "", "lastName": "",
                                         "salary": 10, "previousTeamSalary": 0})"},
        {"/averageRevenue", "null"}}},
      {"tax reason that is no member", readWrite<OverextensionTaxInfo>(),
       R"({"noTaxReason": "Holiday"})", {{"/noTaxReason", "null"}}},
      {"numeric tax reason", readWrite<OverextensionTaxInfo>(), R"({"noTaxReason": 7})",
       {{"/noTaxReason", "null"}}},
      {"jersey sales", readWrite<SalesBreakdown>(),
       R"({"jerseySales": [{"id": "p1", "firstName": "A", "lastName": "B", "number": "23",
                            "amount": 400}, {"id": "p2"}]})",
       {{"/jerseySales/0/number", "23"}, {"/jerseySales/1/number", "null"},
        {"/merchandiseBreakdown/homegrownLocals", "0"}}},
      {"salaries", readWrite<SalariesBreakdown>(),
       R"({"staffSalaries": null, "salaryWeekDay": 3,
           "playerSalaries": [{"id": "p", "salary": "50", "nextSalary": "x"}]})",
       {{"/staffSalaries", "[]"}, {"/salaryWeekDay", R"("3")"},
        {"/playerSalaries/0/salary", "50"}, {"/playerSalaries/0/nextSalary", "null"}}},
      {"attendance page without total", readWrite<ArenaAttendance>(),
       R"({"games": [{"prices": 0, "result": {"score": "88", "opponentScore": 80.0}}, {}]})",
       {{"/totalGames", "2"},
        {"/games/0/prices", R"({"bleachers": 0, "lowerTier": 0, "courtside": 0, "luxuryBox": 0})"},
        {"/games/0/result", R"({"score": 88, "opponentScore": 80, "won": false})"},
        {"/games/1/prices", "null"}, {"/games/1/result", "null"},
        {"/games/1/opponent", R"({"id": null, "name": "", "record": null})"}}},
      {"attendance page with total", readWrite<ArenaAttendance>(),
       R"({"games": [], "totalGames": "57"})", {{"/totalGames", "57"}}},
      {"design catalogue", readWrite<ArenaDesignCatalog>(),
       R"({"owned": "3", "designs": [{"id": "4"}, {"id": "x", "price": "100"}]})",
       {{"/owned", "3"}, {"/designs/0/id", "4"}, {"/designs/1/id", "0"},
        {"/designs/1/price", "100"}}},
      {"price history", readWrite<ArenaPriceHistory>(),
       R"({"changes": [{"changedAt": "2024-01-01", "bleachersPrice": "12"}]})",
       {{"/changes/0/bleachersPrice", "12"}, {"/changes/0/luxuryBoxPrice", "0"}}},
  });
}

TEST(SeasonFinance, LastLineOfACategoryWinsAndKeepsItsFirstPlace) {
  const SeasonFinance season = SeasonFinance::fromJson(ui::Json::parse(
      R"({"income": [{"category": "merchandise", "amount": 5}, {"category": "tickets", "amount": 1}],
          "expenses": [{"category": "Merchandise", "amount": 9}, {"category": "arena"}]})"));
  ASSERT_EQ(season.categories.size(), 3u);
  EXPECT_EQ(season.categories[0].first, SeasonFinanceCategory::merchandise);
  EXPECT_EQ(season.amountOf(SeasonFinanceCategory::merchandise), 9);
  EXPECT_TRUE(season.has(SeasonFinanceCategory::arena));
  EXPECT_EQ(season.amountOf(SeasonFinanceCategory::arena), 0);
  EXPECT_FALSE(season.has(SeasonFinanceCategory::scouting));
  EXPECT_EQ(toString(SeasonFinanceCategory::tvContracts), "SeasonFinanceCategory.tvContracts");
  int income = 0;
  for (SeasonFinanceCategory c : seasonFinanceCategories()) income += isIncomeCategory(c);
  EXPECT_EQ(income, 7);
}

TEST(WeeklyBaseline, TaxReasonReadsAnyCaseAndWritesItsName) {
  EXPECT_EQ(noOverextensionTaxReasonFromWire("coveredbytrainingexemption"),
            NoOverextensionTaxReason::coveredByTrainingExemption);
  EXPECT_EQ(noOverextensionTaxReasonFromWire(nullptr), std::nullopt);
  EXPECT_EQ(toString(NoOverextensionTaxReason::newManager), "NoOverextensionTaxReason.newManager");
}

TEST(MerchandiseBreakdown, ListsFiveLinesInViewOrder) {
  const auto lines = MerchandiseBreakdown::fromJson(ui::Json::parse(
                         R"({"teamSales": 1, "totalJerseySales": 2, "homegrownLocals": 3,
                             "arenaSponsorships": 4, "merchandiseStore": 5})"))
                         .lines();
  const std::vector<MerchandiseLine> expected = {
      {"teamSales", "other.teamSales", 1},
      {"playerJerseySales", "other.playerJerseySales", 2},
      {"arenaSponsorship", "other.arenaSponsorship", 4},
      {"merchandiseStore", "other.merchandiseStore", 5},
      {"homegrownLocals", "other.homegrownAndLocals", 3},
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(MerchandiseBreakdown{}.lines().size(), 5u);
}

}  // namespace
}  // namespace hf

namespace hf {
namespace {

WeeklyBaseline baseline(const char* json) { return WeeklyBaseline::fromJson(ui::Json::parse(json)); }

TEST(EconomyInsight, FirstMatchingKindWins) {
  struct Case {
    const char* name;
    std::optional<WeeklyBaseline> baseline;
    std::optional<EconomyInsight> expected;
  };
  const Case cases[] = {
      {"no baseline", std::nullopt, std::nullopt},
      {"pending funds push below the bankruptcy line",
       baseline(R"({"financialStatus": {"balance": 1000, "pendingAuctionFunds": -3000,
                    "bankruptcyBalance": -1000, "bankruptWeeks": 2.7, "bankruptcyWeeks": 4}})"),
       EconomyInsight{.kind = EconomyInsightKind::bankruptcy, .balance = 1000,
                      .bankruptWeeks = 2, .bankruptcyWeeks = 4, .bankruptcyBalance = -1000}},
      {"debt above the line",
       baseline(R"({"financialStatus": {"balance": -500, "bankruptcyBalance": -1000,
                    "weeklyDebtInterestPercent": 2}})"),
       EconomyInsight{.kind = EconomyInsightKind::debt, .balance = -500,
                      .debtInterestPercent = 2}},
      {"deficit names the first of equal expenses",
       baseline(R"({"lastSettledAt": "2024-05-01", "typicalIncome": -700,
                    "typicalExpenseOverview": {"playerSalaries": -9000, "staffSalaries": -9000,
                                               "scouting": -10}})"),
       EconomyInsight{.kind = EconomyInsightKind::deficit, .balance = 0, .deficit = 700,
                      .largestExpense = EconomyExpense{9000, "playerSalaries"}}},
      {"deficit without expenses",
       baseline(R"({"lastSettledAt": "2024-05-01", "typicalIncome": -1})"),
       EconomyInsight{.kind = EconomyInsightKind::deficit, .balance = 0, .deficit = 1}},
      {"a week never settled shows no deficit",
       baseline(R"({"lastSettledAt": "", "typicalIncome": -700})"), std::nullopt},
      {"healthy", baseline(R"({"lastSettledAt": "x", "typicalIncome": 5})"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(economyInsight(c.baseline), c.expected);
  }
}

TEST(WeeklyEconomyBlock, GroupsTheLinesAndSumsThem) {
  const WeeklyEconomyBlock block = weeklyEconomyBlock(ExpenseOverview::fromJson(ui::Json::parse(
      R"({"playerSalaries": 5, "staffSalaries": 4, "scouting": 3, "infrastructure": 2,
          "attendance": 10, "merchandise": 20, "tvContract": 30})")));
  ASSERT_EQ(block.expenses.size(), 4u);
  ASSERT_EQ(block.income.size(), 3u);
  EXPECT_EQ(block.expenses[0], (EconomyLine{"playerSalaries", "other.playerSalariesPlayerSalaries", 5}));
  EXPECT_EQ(block.income[2], (EconomyLine{"tvContract", "other.tvContract", 30}));
  EXPECT_EQ(block.expenseTotal, 14);
  EXPECT_EQ(block.incomeTotal, 60);
}

TEST(SeasonAndNationalRecords, ReadLenientlyAndRoundTrip) {
  testing::runRecordCases({
      {"celebration without promotion", readWrite<SeasonCelebration>(),
       R"({"id": "c1", "team": 5, "league": {"level": "3"}, "prize": "100"})",
       {{"/promotedTo", "null"}, {"/team", R"({"id": "", "name": ""})"},
        {"/league", R"({"id": "", "name": null, "level": 3})"}, {"/prize", "100"},
        {"/createdAt", "null"}}},
      {"advert", readWrite<NationalTeamAd>(),
       R"({"nationalTeamId": "n", "rules": [{"enabled": "true", "minAge": "18"}],
           "playerIds": ["p", 4, null]})",
       {{"/rules/0", R"({"enabled": false, "minAge": 18, "maxAge": 0, "minPotential": "",
                         "minSalary": 0, "maxSalary": 0})"},
        {"/playerIds", R"(["p", "4", ""])"}, {"/postedBy", "null"}}},
      {"advert poster", readWrite<NationalTeamAd>(), R"({"postedBy": {"userId": "u"}})",
       {{"/postedBy", R"({"userId": "u", "username": "", "teamId": null, "teamName": null})"}}},
  });
  const NationalTeamAdReach reach =
      NationalTeamAdReach::fromJson(ui::Json::parse(R"({"perRule": [3, "4", null], "total": "7"})"));
  EXPECT_EQ(reach.perRule, (std::vector<std::int64_t>{3, 4, 0}));
  EXPECT_EQ(reach.total, 7);
  EXPECT_EQ(reach.limit, 0);
  const UpdateNationalTeamAdRequest request{.message = "m", .rules = {NationalTeamAdRule{.enabled = true}}};
  EXPECT_EQ(request.toJson().dump(),
            R"({"message":"m","rules":[{"enabled":true,"minAge":0.0,"maxAge":0.0,)"
            R"("minPotential":"","minSalary":0.0,"maxSalary":0.0}]})");
}

}  // namespace
}  // namespace hf

namespace hf {
namespace {

TEST(BookmarkRecords, ReadLenientlyAndRoundTrip) {
  testing::runRecordCases({
      {"empty", testing::readWrite<ApiBookmarks>(), R"({})",
       {{"", R"({"teams": [], "players": [], "staff": [], "matches": []})"}}},
      {"auctions and odd items", testing::readWrite<ApiBookmarks>(),
       R"({"players": [{"id": 1, "auction": 5}, {"auction": null}, 7],
           "staff": [{"staffId": "s", "auction": {"currentPrice": "10", "hasBids": "yes"}}],
           "matches": [{"matchTeams": [{"teamName": "A", "isHome": true}, 3]}]})",
       {{"/players/0/id", R"("1")"},
        {"/players/0/auction", R"({"auctionId": "", "currentPrice": 0, "endsOn": "",
                                   "hasBids": false})"},
        {"/players/1/auction", "null"}, {"/players/2/note", "null"},
        {"/staff/0/auction/currentPrice", "10"}, {"/staff/0/myTeamId", "null"},
        {"/matches/0/matchTeams/1/teamName", R"("")"}}},
  });
  const ApiBookmarks bookmarks = ApiBookmarks::fromJson(ui::Json::parse(
      R"({"staff": [{"id": "b1", "staffId": "s1"}, {"id": "b2", "staffId": "s1"}],
          "matches": [{"matchTeams": [{"teamName": "Away"}, {"teamName": "Home", "isHome": true}]}]})"));
  ASSERT_NE(bookmarks.staffBookmarkFor("s1"), nullptr);
  EXPECT_EQ(bookmarks.staffBookmarkFor("s1")->id, "b1");
  EXPECT_EQ(bookmarks.staffBookmarkFor("s9"), nullptr);
  const BookmarkMatchTeams teams = BookmarkMatchTeams::of(bookmarks.matches[0]);
  EXPECT_EQ(teams.home, "Home");
  EXPECT_EQ(teams.away, "Away");
}

}  // namespace
}  // namespace hf
