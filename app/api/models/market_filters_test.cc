// Market search filters, the search form values of a saved search, staff filter chips, and
// the auction records around the market (eligibility, adverts, bid rows, bid targets).
#include "app/api/models/market_filters.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/market_adverts.h"
#include "app/api/models/model_test_support.h"
#include "app/i18n/i18n.h"

namespace hf {
namespace {

using testing::readWrite;
using Pair = std::pair<int, int>;

SearchFormValues formOf(const char* json, std::size_t limit = 4) {
  return SearchFormValues::fromSearch(MarketSearch::fromJson(ui::Json::parse(json)), limit,
                                      "AuctionTime", "Asc");
}

TEST(SearchFormValues, SkillRowsKeepSearchableSkillsUpToTheLimit) {
  const SearchFormValues form = formOf(R"({"skills": [
      {"skill": "Stamina", "value": {"min": "Strong", "max": "Average"}},
      {"skill": "Potential", "value": {"min": "Strong"}},
      {"skill": "Passing", "value": {"min": "Awful", "max": "Nonsense"}},
      {"skill": "Driving"},
      {"skill": "Rebound", "value": {"max": "Legendary"}}]})",
                                       3);
  ASSERT_EQ(form.skillRows.size(), 3u);
  EXPECT_EQ(form.skillRows[0].skill, "Stamina");
  EXPECT_EQ(form.skillRows[0].level, Pair(1, 20));  // 6 is below 8
  EXPECT_EQ(form.skillRows[1].skill, "Passing");
  EXPECT_EQ(form.skillRows[1].level, Pair(3, 20));  // unknown max takes 20
  EXPECT_EQ(form.skillRows[2].skill, "Driving");
  EXPECT_EQ(form.skillRows[2].level, Pair(1, 20));
  EXPECT_EQ(form.skillRows[1].id, form.skillRows[0].id + 1);
  EXPECT_EQ(form.skillRows[2].id, form.skillRows[1].id + 1);
}

TEST(SearchFormValues, FieldsFromASavedSearch) {
  struct Case {
    const char* name;
    const char* search;
    std::function<void(const SearchFormValues&)> check;
  };
  const Case cases[] = {
      {"two positions give ANY", R"({"firstBestPositions": ["PointGuard", "Center"]})",
       [](const SearchFormValues& f) {
         EXPECT_EQ(f.positions, (std::vector<std::string>{"PG", "C"}));
         EXPECT_EQ(f.primaryPosition, "ANY");
       }},
      {"one position is primary", R"({"firstBestPositions": ["Center", "Wing"]})",
       [](const SearchFormValues& f) {
         EXPECT_EQ(f.positions, (std::vector<std::string>{"C"}));
         EXPECT_EQ(f.primaryPosition, "C");
       }},
      {"empty list falls back to the single position",
       R"({"firstBestPositions": [], "firstBestPosition": "None", "secondBestPosition": "Wing"})",
       [](const SearchFormValues& f) {
         EXPECT_TRUE(f.positions.empty());
         EXPECT_EQ(f.primaryPosition, "ANY");
         EXPECT_EQ(f.secondPosition, "ANY");
       }},
      {"overall clamps but is not reordered", R"({"overall": {"min": 95.7, "max": 60}})",
       [](const SearchFormValues& f) { EXPECT_EQ(f.overall, Pair(95, 60)); }},
      {"overall defaults and limits", R"({"overall": {"min": 30}})",
       [](const SearchFormValues& f) { EXPECT_EQ(f.overall, Pair(50, 99)); }},
      {"height ordered then in inches", R"({"height": {"min": 200, "max": 190}})",
       [](const SearchFormValues& f) {
         EXPECT_EQ(f.height, (NumberRange{.min = 75, .max = 79}));
       }},
      {"potential high below low gives the scale",
       R"({"potential": {"min": "Star", "max": "Starter"}, "experience": {"min": "Awful"},
           "gameShape": {"max": "Strong"}})",
       [](const SearchFormValues& f) {
         EXPECT_EQ(f.potential, Pair(1, 12));
         EXPECT_EQ(f.experience, Pair(3, 20));
         EXPECT_EQ(f.gameShape, Pair(1, 8));
       }},
      {"defaults", R"({"age": {}, "salary": {"min": 9, "max": 3}, "injuryStatus": ""})",
       [](const SearchFormValues& f) {
         EXPECT_FALSE(f.age.has_value());
         EXPECT_EQ(f.salary, (NumberRange{.min = 3, .max = 9}));
         EXPECT_EQ(f.injuryStatus, "Nothing");
         EXPECT_EQ(f.country, "");
         EXPECT_EQ(f.secondPosition, "ANY");
         EXPECT_EQ(f.orderBy, "AuctionTime");
         EXPECT_EQ(f.sortType, "Asc");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(formOf(c.search));
  }
  EXPECT_FALSE(heightRangeInInches(NumberRange{}).has_value());
  EXPECT_EQ(heightRangeInInches(NumberRange{.max = 2.54 * 6.5}), (NumberRange{.max = 7}));
}

TEST(MarketPlayerFilter, CopiesAndCountsActiveFilters) {
  const MarketPlayerFilter base{.teamId = "t1", .sortType = "Asc", .offset = 20, .size = 10};
  const MarketPlayerFilter cleared =
      base.copyWith({.clearTeamId = true, .offset = 0, .teamId = "t2"});
  EXPECT_FALSE(cleared.teamId.has_value());  // the flag wins
  EXPECT_EQ(cleared.offset, 0);
  EXPECT_EQ(cleared.sortType, "Asc");
  EXPECT_EQ(cleared.size, 10);
  EXPECT_EQ(base.copyWith({.teamId = "t2"}).teamId, "t2");
  EXPECT_EQ(base.copyWith({}), base);

  MarketPlayerFilter filter;
  EXPECT_EQ(filter.activeFilterCount(), 0);
  filter.age = NumberRange{.min = 18};
  filter.overall = NumberRange{.min = 70};  // not counted
  filter.height = NumberRange{};            // no bound
  filter.injuryStatus = "";
  filter.country = "IT";
  filter.isOnNationalTeam = true;
  filter.firstBestPositions = std::vector<std::string>{"Center"};  // not counted
  filter.secondBestPosition = "Center";
  filter.skills = std::vector<MarketSearchSkillFilter>{{"Passing", {}}, {"Driving", {}}};
  EXPECT_EQ(filter.activeFilterCount(), 6);

  const ui::Json json = filter.toJson();
  EXPECT_FALSE(json.contains("teamId"));
  EXPECT_FALSE(json.contains("sellerTeamIds"));
  EXPECT_TRUE(json.at("salary").is_null());
  EXPECT_EQ(json.at("age"), ui::Json::parse(R"({"min": 18, "max": null})"));
  EXPECT_EQ(json.at("skills")[1], ui::Json::parse(R"({"skill": "Driving", "value": null})"));
}

TEST(MarketStaffFilter, ChipsAndActiveCount) {
  const MarketStaffFilter plain{.staffType = "Doctor"};
  EXPECT_EQ(plain.activeFilterCount(), 1);
  const auto chips = plain.summaryChips();
  ASSERT_EQ(chips.size(), 1u);
  EXPECT_EQ(chips[0].label, translate("team.role"));
  EXPECT_EQ(chips[0].value, staffTypeLabel("Doctor"));
  EXPECT_EQ(MarketStaffFilter{.staffType = "Janitor"}.summaryChips()[0].value, "Janitor");

  const MarketStaffFilter full{.staffType = "Coach",
                               .maxStaffSkillLevel = "Superior",
                               .salary = NumberRange{.min = 1000, .max = 1000},
                               .currentBid = NumberRange{.min = 500},
                               .specialty = "Beginner"};
  EXPECT_EQ(full.activeFilterCount(), 5);
  const auto fullChips = full.summaryChips();
  ASSERT_EQ(fullChips.size(), 5u);
  EXPECT_EQ(fullChips[1].value, "\u2264 " + staffSkillLevelLabel("Superior"));
  EXPECT_EQ(fullChips[2].value, "$ 1,000");
  EXPECT_EQ(fullChips[3].value, "\u2265 $ 500");
  EXPECT_EQ(fullChips[4].label, translate("shared.specialty"));

  EXPECT_EQ(rangeText("a", "b"), "a\u2013b");
  EXPECT_EQ(staffSkillLevelLabel("Mythic"), "Mythic");
  EXPECT_EQ(staffSpecialtyText("Janitor", "Beginner"), "\u2014");

  const MarketStaffFilter paged = full.withPage(30);
  EXPECT_EQ(paged.offset, 30);
  EXPECT_EQ(paged.size, 10);
  EXPECT_EQ(paged.toJson().begin().key(), "staffType");
  EXPECT_TRUE(paged.toJson().at("minStaffSkillLevel").is_null());
}

TEST(AuctionRecords, ReadLenientlyAndRoundTrip) {
  testing::runRecordCases({
      {"eligibility with numeric texts", readWrite<BidEligibility>(),
       R"({"canBid": "yes", "minimumBid": "1500", "reason": 3,
           "transferProtection": {"enforced": true}})",
       {{"/canBid", "false"},
        {"/minimumBid", "1500"},
        {"/neededTeamRank", "null"},
        {"/reason", "\"3\""},
        {"/transferProtection/enforced", "true"}}},
      {"eligibility protection only from objects", readWrite<BidEligibility>(),
       R"({"transferProtection": "x"})", {{"/transferProtection", "null"}}},
      {"advert without player or auction", readWrite<MarketAd>(), R"({"message": "Cheap!"})",
       {{"/player", R"({"id": "", "firstName": "", "lastName": "", "salary": 0, "age": 0})"},
        {"/auction", R"({"currentPrice": 0, "endsOn": ""})"}}},
      {"deadline", readWrite<MarketTradeDeadline>(), R"({"type": "Trade", "deadline": 5})",
       {{"/deadline", "\"5\""}}},
  });
}

TEST(BidRow, BuildsFromHistoryEntries) {
  struct Case {
    const char* name;
    const char* entry;
    std::optional<bool> won;
    const char* name_;
  };
  const Case cases[] = {
      {"bookmark only never won", R"({"winnerTeamId": "me", "bookmarkOnly": true,
                                      "firstName": "Al", "lastName": "Bo"})",
       std::nullopt, "Al Bo"},
      {"another team won", R"({"winnerTeamId": "t9", "lastName": "Bo"})", false, "Bo"},
      {"we won", R"({"winnerTeamId": "me", "firstName": " Al "})", true, "Al"},
      {"no winner", R"({"firstName": "Al"})", std::nullopt, "Al"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BidRow row =
        BidRow::fromHistory(BidHistoryAuction::fromJson(ui::Json::parse(c.entry)), "me");
    EXPECT_EQ(row.won, c.won);
    EXPECT_EQ(row.name, c.name_);
  }
  const BidRow soon =
      BidRow::fromHistory(BidHistoryAuction::fromJson(ui::Json{{"endsOn", "soon"}}), "me");
  EXPECT_EQ(soon.endLabel, "soon");
  const BidRow dated = BidRow::fromHistory(
      BidHistoryAuction::fromJson(ui::Json{{"endsOn", "2024-03-04T22:00:00Z"}}), "me");
  EXPECT_NE(dated.endLabel.find(" \u2013 "), std::string::npos);
  EXPECT_EQ(dated.endText, "2024-03-04T22:00:00Z");

  const AuctionBidTarget target = AuctionBidTarget::fromStaffListing(MarketStaff::fromJson(
      ui::Json::parse(R"({"id": "a7", "staff": {"id": "s1", "lastName": "Kerr"}})")));
  EXPECT_EQ(target.auctionId, "a7");
  EXPECT_EQ(target.name, "Kerr");
  EXPECT_EQ(target.kind, AuctionBidKind::staff);
  ASSERT_TRUE(target.staff.has_value());
  EXPECT_EQ(target.staff->id, "s1");
}

}  // namespace
}  // namespace hf
