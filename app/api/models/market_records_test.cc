// Market player listings, protection, seasons, bid history and staff market records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/market_player.h"
#include "app/api/models/model_test_support.h"
#include "app/api/models/season_bid_records.h"
#include "toolkit/foundation/date_time.h"

namespace hf {
namespace {

using testing::readWrite;

TEST(MarketPlayer, ReadsListingsLeniently) {
  const MarketPlayerPage page = MarketPlayerPage::fromJson(ui::Json::parse(R"({
      "totalCount": "12",
      "players": [
        {"id": "a1", "currentPrice": "1500", "lastBidder": "Team X"},
        {"id": "a2", "lastBidder": {"teamId": "t9", "teamName": "Nine"},
         "player": {"id": "p2", "firstName": "Bo", "isRookie": true, "number": "23",
                    "positionRatings": ["7", "x", 3], "styles": 5, "hairType": 4,
                    "skills": {"driving": "12", "stamina": 9},
                    "injury": {"type": "Ankle", "minDays": 2,
                               "injuries": [{"id": "i1", "type": "Knee"}]},
                    "nationalTeam": {"id": "n1", "name": "Nation"}},
         "transferProtection": {"enforced": true, "maximumBid": null, "reserve": null,
                                "currentTier": 2.9, "requiredTier": "3"}}]})"));
  EXPECT_EQ(page.totalCount(), 12);
  ASSERT_EQ(page.size(), 2u);
  const MarketPlayer& first = page[0];
  EXPECT_EQ(first.currentPrice, 1500);
  EXPECT_FALSE(first.lastBidder.has_value());
  EXPECT_EQ(first.player.id, "");
  EXPECT_EQ(first.player.skills.driving, 0);
  EXPECT_FALSE(first.player.positionRatings.has_value());
  EXPECT_FALSE(first.player.styles.has_value());
  EXPECT_FALSE(first.transferProtection.has_value());

  const MarketPlayer& second = page[1];
  EXPECT_EQ(second.lastBidder->teamName, "Nine");
  EXPECT_EQ(second.player.number, 23);
  EXPECT_EQ(second.player.positionRatings, (std::vector<double>{7, 0, 3}));
  ASSERT_TRUE(second.player.styles.has_value());
  EXPECT_TRUE(second.player.styles->empty());  // not a list, but present
  EXPECT_EQ(second.player.face.hairType, 4);
  EXPECT_EQ(second.player.skills.driving, 12);
  EXPECT_EQ(second.player.injury->injuries.at(0).type, "Knee");
  EXPECT_EQ(second.player.nationalTeam->teamType, std::nullopt);
  const TransferProtection& protection = *second.transferProtection;
  EXPECT_EQ(protection.maximumBid, std::nullopt);
  EXPECT_EQ(protection.reserve, 0);
  EXPECT_EQ(protection.currentTier, 2);
  EXPECT_EQ(protection.requiredTier, 3);

  EXPECT_EQ(MarketPlayerPage::fromJson(ui::Json::parse(R"({"totalCount": "twelve"})")).totalCount(),
            std::nullopt);
  EXPECT_EQ(MarketPlayerPage::fromJson(ui::Json::parse(R"([{"id": "x"}])")).size(), 1u);
}

TEST(MarketRecords, WritersKeepWireOrderAndRoundTrip) {
  testing::runRecordCases({
      {"protection", readWrite<TransferProtection>(),
       R"({"quoteFingerprint": "q1", "currentTier": "1", "stressShortfallAt": null,
           "horizonEndsAt": "2025-05-01T00:00:00Z", "maximumBid": 90000})",
       {{"/quoteFingerprint", R"("q1")"}, {"/currentTier", "1"}, {"/maximumBid", "90000"},
        {"/stressShortfallAt", "null"}}},
      {"skills", readWrite<MarketPlayerSkills>(), R"({"potential": "15"})",
       {{"/potential", "15"}, {"/stamina", "0"}}},
      {"season with an empty end", readWrite<Season>(), R"({"id": "s1", "endDate": ""})",
       {{"/endDate", "null"}, {"/number", "0"}}},
      {"seasons", readWrite<SeasonListing>(), R"({"seasons": [{"id": "s1", "number": "4"}]})",
       {{"/seasons/0/number", "4"}, {"/seasons/0/endDate", "null"}}},
      {"bid history", readWrite<BidHistory>(),
       R"({"currentBids": [{"auctionId": "a1", "amount": "100", "bookmarked": "yes"}]})",
       {{"/currentBids/0/amount", "100"}, {"/currentBids/0/bookmarked", "false"},
        {"/currentBids/0/playerId", "null"}, {"/previousBids", "[]"}}},
      {"staff listing", readWrite<MarketStaff>(),
       R"({"id": "a7", "staff": {"type": "Coach", "nextSalary": "n/a", "skinColor": 2}})",
       {{"/staff/type", R"("Coach")"}, {"/staff/nextSalary", "null"}, {"/staff/skinColor", "2"},
        {"/staff/specialty", "null"}, {"/lastBidder", "null"}}},
      {"player reference", readWrite<MvpRaceEntryPlayer>(), R"({"id": 5, "extra": 1})",
       {{"/id", R"("5")"}, {"/extra", nullptr}}},
  });
  std::vector<std::string> keys;
  const ui::Json protection = TransferProtection{}.toJson();
  for (const auto& item : protection.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "enforced", "affordable", "estimated", "evaluatedAmount", "maximumBid",
                      "reserve", "minimumCash", "stressMinimumCash", "stressShortfallAt",
                      "currentTier", "requiredTier", "tierEnabled", "quoteFingerprint",
                      "evaluatedAt", "horizonEndsAt", "weeklySalary", "nextSeasonSalary",
                      "hasObservedGate", "revenueStressDrop"}));
}

TEST(LiveBids, OnePerRunningAuction) {
  const BidHistory history = BidHistory::fromJson(ui::Json::parse(R"({
      "currentBids": [
        {"auctionId": "a1", "firstName": " Ana", "lastName": "", "endsOn": "2025-01-01T12:00:00Z",
         "amount": 500, "winnerTeamId": "me"},
        {"auctionId": "a2", "firstName": "Old", "lastName": "Bid", "endsOn": "2025-01-01T09:00:00Z"}],
      "previousBids": [
        {"auctionId": "a4", "firstName": "Out", "lastName": "Bid",
         "endsOn": "2025-01-01T13:00:00Z", "winnerTeamId": "them"}],
      "bookmarkedAuctions": [
        {"auctionId": "a1", "endsOn": "2025-01-01T12:00:00Z", "bookmarkOnly": true},
        {"auctionId": "a3", "staffId": "s1", "staffType": "Doctor", "firstName": "Doc",
         "lastName": "Who", "endsOn": "2025-01-02T00:00:00Z", "bookmarkOnly": true},
        {"auctionId": "a5", "endsOn": "not a date"}]})"));
  const auto now = ui::DateTime::utc(2025, 1, 1, 10).millisecondsSinceEpoch();
  const std::vector<LiveBid> bids = liveBidsFrom(history, "me", now);
  ASSERT_EQ(bids.size(), 3u);
  EXPECT_EQ(bids[0].auctionId, "a1");
  EXPECT_EQ(bids[0].name, "Ana");
  EXPECT_TRUE(bids[0].leading);
  EXPECT_FALSE(bids[0].bookmarkOnly);  // the current bid wins over the bookmark
  EXPECT_EQ(bids[1].auctionId, "a4");
  EXPECT_FALSE(bids[1].leading);
  EXPECT_EQ(bids[2].auctionId, "a3");
  EXPECT_EQ(bids[2].staffType, "Doctor");
  EXPECT_TRUE(bids[2].bookmarkOnly);
}

}  // namespace
}  // namespace hf
