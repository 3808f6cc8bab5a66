// The market reads and auction writes against a fake transport: request bodies, decoding,
// the staff auction fallback search, the deadline hold and the invalidations after writes.
#include "app/api/models/market_api.h"

#include <gtest/gtest.h>

#include "app/api/api_notifications.h"
#include "app/api/api_test_support.h"
#include "app/api/read_post.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

class MarketApiTest : public testing::EndpointTest {};

TEST_F(MarketApiTest, FiltersAreLaidOverTheRequestDefaults) {
  MarketPlayerFilter filter{.sortType = "Desc"};
  filter.injuryStatus = std::nullopt;  // a null value keeps the default
  auto players = MarketApi().getMarketPlayers(filter);
  answer({{"players", {{{"id", "a1"}}}}, {"totalCount", "7"}});
  EXPECT_EQ(path(0), "/market/GetMarketPlayers");
  const Json sent = body(0);
  EXPECT_EQ(sent.at("offset"), 0);
  EXPECT_EQ(sent.at("size"), 10);
  EXPECT_EQ(sent.at("injuryStatus"), "Nothing");
  EXPECT_EQ(sent.at("isOnNationalTeam"), false);
  EXPECT_EQ(sent.at("sortType"), "Desc");
  EXPECT_EQ(sent.at("orderBy"), "AuctionTime");
  EXPECT_FALSE(sent.contains("age"));
  EXPECT_EQ(players.peek().totalCount(), 7);
  EXPECT_EQ(players.peek()[0].id, "a1");

  auto staff = MarketApi().getMarketStaff({.staffType = "Coach", .offset = 20});
  answer({{"staff", {{{"id", "s1"}}}}});
  EXPECT_EQ(body(1), Json::parse(R"({"offset": 20, "size": 10, "staffType": "Coach"})"));
  EXPECT_EQ(staff.peek().at(0).id, "s1");
}

TEST_F(MarketApiTest, StaffAuctionFallsBackToSearchingTheMarketAfterA404) {
  const auto pageOf = [](int first, int count) {
    Json staff = Json::array();
    for (int i = 0; i < count; ++i) staff.push_back({{"id", "x" + std::to_string(first + i)}});
    return Json{{"staff", staff}};
  };
  {
    auto found = MarketApi().getStaffAuction("x25", "Doctor");
    fakeLoop().flushMicrotasks();
    http_->answer(404, "");
    answer(pageOf(0, 10));
    answer(pageOf(10, 10));
    answer(pageOf(20, 10));
    ASSERT_EQ(http_->requests.size(), 4u);
    EXPECT_EQ(body(3).at("offset"), 20);
    EXPECT_EQ(body(3).at("staffType"), "Doctor");
    EXPECT_EQ(found.peek().id, "x25");
  }
  struct Case {
    const char* name;
    int status;
    std::optional<std::string> staffType;
    std::size_t requests;
  };
  const Case cases[] = {
      {"on no page: the 404 again", 404, "Doctor", 3},
      {"no staff type: no search", 404, std::nullopt, 1},
      {"another failure: no search", 500, "Doctor", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http_->requests.clear();
    auto missing = MarketApi().getStaffAuction("zz", c.staffType);
    missing.ignore();
    fakeLoop().flushMicrotasks();
    http_->answer(c.status, "");
    fakeLoop().flushMicrotasks();
    if (c.requests > 1) {
      answer(pageOf(0, 10));
      answer(pageOf(10, 3));
    }
    EXPECT_EQ(http_->requests.size(), c.requests);
    ASSERT_TRUE(missing.hasError());
    EXPECT_EQ(errorAs<ApiHttpError>(missing.errorOrNull())->status, c.status);
  }
}

TEST_F(MarketApiTest, TradeDeadlinesAreHeldUntilTheNextDeadline) {
  // The fake loop's wall clock starts at 2024-01-01T00:00:00Z.
  auto first = MarketApi().getMarketTradeDeadlines();
  answer({{"deadlines",
           {{{"type", "A"}, {"deadline", "2023-12-01T00:00:00Z"}},
            {{"type", "B"}, {"deadline", "2024-01-01T00:00:10Z"}},
            {{"type", "C"}, {"deadline", "never"}}}}});
  ASSERT_EQ(first.peek().size(), 3u);
  auto held = MarketApi().getMarketTradeDeadlines();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(http_->requests.size(), 1u);
  EXPECT_EQ(held.peek().at(1).type, "B");
  fakeLoop().elapse(std::chrono::seconds(10));
  auto later = MarketApi().getMarketTradeDeadlines();
  answer({{"deadlines", {{{"type", "A"}, {"deadline", "2023-12-01T00:00:00Z"}}}}});
  EXPECT_EQ(http_->requests.size(), 2u);
  auto again = MarketApi().getMarketTradeDeadlines();  // all past: not held
  answer({{"deadlines", Json::array()}});
  EXPECT_EQ(http_->requests.size(), 3u);
  EXPECT_TRUE(again.peek().empty());
  EXPECT_EQ(tradeDeadlinesHoldUntil({{"A", "2024-01-01T00:00:01Z"}, {"B", "x"}}, 0),
            1704067201000);
}

TEST_F(MarketApiTest, WritesSendTheirBodiesAndInvalidateOnlyAfterSuccess) {
  int economy = 0;
  std::vector<PlayerChange> changes;
  const auto economyListener = addEconomyListener([&] { ++economy; });
  const auto throwing = addEconomyListener([] { throw std::runtime_error("boom"); });
  const auto playerListener = addPlayerChangeListener([&](const PlayerChange& c) {
    changes.push_back(c);
  });
  // A held read under "/auction/" shows the invalidation.
  const auto holdForever = [](const Json&) { return std::optional<std::int64_t>(INT64_MAX); };
  const auto readHeld = [&] {
    return readPost<Json>("/auction/GetThing", nullptr, nullptr, {.holdUntil = holdForever});
  };
  auto held = readHeld();
  answer(1);
  ASSERT_EQ(apiClient().reads().heldCount(), 1u);

  auto refused = AuctionApi().makeBid({.amount = 10, .auctionId = "a1", .teamId = "t1"});
  refused.ignore();
  answer(nullptr, 409);
  EXPECT_TRUE(refused.hasError());
  EXPECT_EQ(apiClient().reads().heldCount(), 1u);
  EXPECT_EQ(economy, 0);
  EXPECT_EQ(body(1), Json::parse(
                         R"({"amount": 10, "auctionId": "a1", "isAutoBid": false, "teamId": "t1"})"));

  auto bid = AuctionApi().makeBid({.amount = 10,
                                   .auctionId = "a1",
                                   .teamId = "t1",
                                   .revenueRiskReviewed = true,
                                   .quotedAmount = 12,
                                   .quoteFingerprint = "fp"});
  answer(42);
  EXPECT_EQ(bid.peek(), "42");
  EXPECT_EQ(body(2).at("revenueRiskReviewed"), true);
  EXPECT_EQ(body(2).at("quoteFingerprint"), "fp");
  EXPECT_EQ(body(2).at("quotedAmount"), 12);
  EXPECT_EQ(apiClient().reads().heldCount(), 0u);
  EXPECT_EQ(economy, 1);

  auto listing = AuctionApi().listPlayer({.playerId = "p1", .startingPrice = 500, .durationDays = 3});
  answer({{"id", "au1"}, {"playerId", "p1"}, {"startingPrice", "500"}});
  EXPECT_EQ(body(3), Json::parse(R"({"playerId": "p1", "startingPrice": 500, "durationDays": 3})"));
  EXPECT_EQ(listing.peek().startingPrice, 500);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].playerId, "p1");
  EXPECT_EQ(changes[0].kind, "updated");
  EXPECT_EQ(economy, 2);

  auto quiz = AuctionApi().completeMarketQualification("t1", 2, "B");
  answer("3.9");
  EXPECT_EQ(path(4), "/auction/CompleteMarketQualification");
  EXPECT_EQ(body(4), Json::parse(R"({"teamId": "t1", "tier": 2, "answer": "B"})"));
  EXPECT_EQ(quiz.peek(), 3);

  AuctionBidReads reads;
  auto viaReads = reads.makeBid({.amount = 1, .auctionId = "a2", .teamId = "t1"});
  answer("ok");
  EXPECT_EQ(path(5), "/auction/MakeBid");
  EXPECT_EQ(viaReads.peek(), "ok");
}

TEST_F(MarketApiTest, AdvertsAndSearchesReadTheirLists) {
  auto ads = MarketApi().getMarketAds();
  answer({{"ads", {{{"message", "m"}}, nullptr}}});
  EXPECT_EQ(path(0), "/market/GetMarketAds");
  ASSERT_EQ(ads.peek().size(), 2u);
  EXPECT_EQ(ads.peek()[1].message, "");
  auto searches = MarketApi().getMarketSearches();
  answer({{"searches", {{{"id", "s1"}, {"skills", {{{"skill", "Passing"}}}}}}}});
  EXPECT_EQ(body(1), Json::parse(R"({"offset": 0, "size": 10})"));
  ASSERT_EQ(searches.peek().size(), 1u);
  EXPECT_EQ(searches.peek()[0].skills->at(0).skill, "Passing");
}

}  // namespace
}  // namespace hf
