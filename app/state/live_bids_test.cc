#include "app/state/live_bids.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <stdexcept>

#include "app/state/providers_test_support.h"
#include "app/utils/js_date.h"

namespace hf {
namespace {

using namespace std::chrono_literals;
using testing::fakeLoop;
using ui::Json;

constexpr std::int64_t kStart = 1704067200000;  // the fake wall clock's start

std::string at(std::int64_t ms) { return toJsIsoString(ui::DateTime::fromMillisecondsSinceEpoch(ms, true)); }

BidHistoryAuction auction(std::string id, std::int64_t endsAt, std::string first = "Ann",
                          std::string last = "Lee") {
  BidHistoryAuction a;
  a.auctionId = std::move(id);
  a.playerId = "p-" + a.auctionId;
  a.firstName = std::move(first);
  a.lastName = std::move(last);
  a.endsOn = at(endsAt);
  a.amount = 100;
  return a;
}

std::vector<std::string> rows(const std::vector<LiveBid>& bids) {
  std::vector<std::string> out;
  for (const LiveBid& b : bids) {
    out.push_back(b.auctionId + (b.leading ? " leads" : "") + (b.bookmarkOnly ? " bookmark" : ""));
  }
  return out;
}

TEST(BuildLiveBids, ListsEachRunningAuctionOnceByEndTime) {
  const std::int64_t now = kStart;
  BidHistory h;
  h.previousBids = {auction("b", now + 5000), auction("ended", now), auction("c", now + 5000)};
  h.currentBids = {auction("b", now + 5000), auction("a", now + 1000, " Ann", "Lee ")};
  BidHistoryAuction broken = auction("broken", now);
  broken.endsOn = "soon";
  h.bookmarkedAuctions = {auction("a", now + 1000), auction("z", now + 1), broken};
  h.recentlyFinishedAuctions = {auction("r", now + 9000)};
  const std::vector<LiveBid> bids = buildLiveBids(h, now);
  EXPECT_EQ(rows(bids), (std::vector<std::string>{"z bookmark", "a leads", "b", "c"}));
  EXPECT_EQ(bids[1].name, "Ann Lee");
}

class LiveBidsTest : public testing::EndpointTest {
 protected:
  void start(SitePreferences prefs = {}) {
    auto overrides = testing::baseOverrides(connection.get(), std::move(prefs));
    overrides.push_back(liveBidsReaderProvider.overrideWithValue([this](std::string teamId) {
      reads.push_back(teamId);
      answers.emplace_back();
      return answers.back().future();
    }));
    container = std::make_unique<ui::ProviderContainer>(std::move(overrides));
    subscription.emplace(container->listen(liveBidsProvider, [](const auto*, const auto&) {}));
  }
  void signIn(std::vector<ManagedTeam> teams) {
    bookmarkScope().select("u1", teams.empty() ? std::nullopt : std::optional(teams[0].id));
    testing::auth(*container).set(testing::signedIn("u1", std::move(teams)));
    bids();
    fakeLoop().flushMicrotasks();
  }
  void answerRead(std::size_t i, BidHistory history) {
    answers.at(i).complete(std::move(history));
    fakeLoop().flushMicrotasks();
  }
  // Answers every open read with `history` (a new subscription's readiness reloads once).
  void settle(const BidHistory& history) {
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (!answers[i].isCompleted()) answerRead(i, history);
    }
  }
  void failRead(std::size_t i) {
    answers.at(i).completeError(std::make_exception_ptr(std::runtime_error("offline")));
    fakeLoop().flushMicrotasks();
  }
  std::vector<LiveBid> bids() { return container->read(liveBidsProvider); }
  std::optional<std::string> failure() { return container->read(liveBidsFailureProvider); }

  std::shared_ptr<StateConnection> connection = testing::offlineStateConnection();
  std::unique_ptr<ui::ProviderContainer> container;
  std::optional<ui::ProviderSubscription<ui::NotifierProvider<LiveBidsNotifier>>> subscription;
  std::vector<std::string> reads;
  std::deque<ui::Completer<BidHistory>> answers;
};

TEST_F(LiveBidsTest, StaysEmptyWithoutReadsWhenSwitchedOffOrForANationalTeam) {
  SitePreferences off;
  off.showActiveBids = false;
  start(off);
  signIn({testing::managedTeam("club")});
  EXPECT_TRUE(bids().empty());
  EXPECT_TRUE(reads.empty());
  EXPECT_EQ(failure(), std::nullopt);

  testing::preferences(*container).set(SitePreferences{});
  bids();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(reads, (std::vector<std::string>{"club"}));

  signIn({testing::managedTeam("nation", "JuniorNationalTeam")});
  answerRead(0, BidHistory{});
  EXPECT_TRUE(bids().empty());
  EXPECT_EQ(reads.size(), 1u);
}

TEST_F(LiveBidsTest, RereadsWhenTheEarliestAuctionEndsAndOnHubUpdatesOfItsAuctions) {
  start();
  signIn({testing::managedTeam("club")});
  ASSERT_EQ(reads.size(), 1u);
  BidHistory h;
  h.currentBids = {auction("a1", kStart + 10000)};
  settle(h);
  EXPECT_EQ(rows(bids()), (std::vector<std::string>{"a1 leads"}));

  const std::size_t base = reads.size();
  fakeLoop().elapse(10249ms);
  EXPECT_EQ(reads.size(), base);
  fakeLoop().elapse(1ms);
  EXPECT_EQ(reads.size(), base + 1);  // 10.25 s after the answer
  settle(BidHistory{});
  EXPECT_TRUE(bids().empty());
  fakeLoop().elapse(60s);
  EXPECT_EQ(reads.size(), base + 1);  // an empty list runs no timer

  h.currentBids = {auction("a2", kStart + 3600000)};
  testing::deliver(*connection, "UpdateTeamBids", {{"teamId", "club"}});
  EXPECT_EQ(reads.size(), base + 2);
  settle(h);
  const std::size_t listed = reads.size();
  testing::deliver(*connection, "UpdateAuction", {{"auctionId", "elsewhere"}, {"teamId", "x"}});
  EXPECT_EQ(reads.size(), listed);
  testing::deliver(*connection, "UpdateAuction", {{"auctionId", "a2"}});
  EXPECT_EQ(reads.size(), listed + 1);
}

TEST_F(LiveBidsTest, DropsOvertakenReadsAndClearsAFailureWithTheSameList) {
  start();
  signIn({testing::managedTeam("club")});
  BidHistory h;
  h.previousBids = {auction("a1", kStart + 3600000)};
  settle(h);
  const std::size_t base = reads.size();
  container->read(liveBidsProvider.notifier()).refresh();
  container->read(liveBidsProvider.notifier()).refresh();
  ASSERT_EQ(reads.size(), base + 2);
  answerRead(base + 1, h);
  failRead(base);  // older than the read that already answered
  EXPECT_EQ(failure(), std::nullopt);

  container->read(liveBidsProvider.notifier()).refresh();
  failRead(base + 2);
  EXPECT_EQ(failure(), "runtime_error: offline");
  EXPECT_EQ(rows(bids()), (std::vector<std::string>{"a1"}));  // the last list stays
  container->read(liveBidsProvider.notifier()).refresh();
  answerRead(base + 3, h);
  EXPECT_EQ(failure(), std::nullopt);
}

}  // namespace
}  // namespace hf
