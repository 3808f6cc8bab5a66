#include "app/state/team_balance.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <set>
#include <stdexcept>

#include "app/state/live_bids.h"
#include "app/state/providers_test_support.h"

namespace hf {
namespace {

using testing::fakeLoop;
using ui::Json;

TEST(EconomySummaryBalance, ShowsTheAvailableMoneyUnlessRecoveryIsRestricted) {
  struct Case {
    const char* name;
    Json answer;
    std::optional<double> currentMoney;
    std::optional<double> availableMoney;
    bool restricted;
  };
  const Case cases[] = {
      {"funds first", {{"funds", {{"balance", 5}, {"available", 3}}}, {"currentMoney", 9}}, 5, 3, false},
      {"top-level fallbacks", {{"currentMoney", 9}, {"availableMoney", 2}}, 9, 2, false},
      {"availableFunds before availableMoney", {{"availableFunds", 1}, {"availableMoney", 2}},
       std::nullopt, 1, false},
      {"restricted", {{"funds", {{"balance", 5}, {"available", 3}, {"recoveryRestricted", true}}}},
       5, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = team_balance::EconomySummary::fromJson(c.answer);
    EXPECT_EQ(s.currentMoney, c.currentMoney);
    EXPECT_EQ(s.availableMoney, c.availableMoney);
    EXPECT_EQ(s.recoveryRestricted, c.restricted);
  }
}

class TeamBalanceTest : public ::testing::Test {
 protected:
  void start(std::vector<ManagedTeam> teams) {
    auto overrides = testing::baseOverrides(connection.get());
    overrides.push_back(economySummaryReaderProvider.overrideWithValue(
        [this](std::string teamId, bool force) {
          reads.push_back(teamId + (force ? " forced" : ""));
          answers.emplace_back();
          return answers.back().future();
        }));
    overrides.push_back(teamBalanceClockProvider.overrideWithValue([this] { return now; }));
    container = std::make_unique<ui::ProviderContainer>(std::move(overrides));
    testing::auth(*container).set(testing::signedIn("u1", std::move(teams)));
    keep = container->listen(teamBalanceProvider, [](const auto*, const auto&) {});
    fakeLoop().flushMicrotasks();
  }
  void answer(std::size_t i, Json summary) {
    answers.at(i).complete(team_balance::EconomySummary::fromJson(summary));
    fakeLoop().flushMicrotasks();
  }
  TeamBalanceState balance() { return container->read(teamBalanceProvider); }
  TeamBalanceNotifier& notifier() { return container->read(teamBalanceProvider.notifier()); }

  std::shared_ptr<StateConnection> connection = testing::offlineStateConnection();
  std::int64_t now = 1000000;
  std::vector<std::string> reads;
  std::deque<ui::Completer<team_balance::EconomySummary>> answers;
  std::unique_ptr<ui::ProviderContainer> container;
  ui::ProviderSubscription<ui::NotifierProvider<TeamBalanceNotifier>> keep;
};

TEST_F(TeamBalanceTest, ANationalTeamHasNoBalanceAndFollowsNoEconomyUpdates) {
  start({testing::managedTeam("n1", "SeniorNationalTeam")});
  EXPECT_TRUE(reads.empty());
  EXPECT_EQ(balance(), TeamBalanceState{});
  testing::deliver(*connection, "UpdateTeamEconomy", {{"teamId", "n1"}});
  EXPECT_TRUE(reads.empty());
}

TEST_F(TeamBalanceTest, ReadsAgainOnItsTeamsUpdatesAndWhenStale) {
  start({testing::managedTeam("c1")});
  ASSERT_EQ(reads, (std::vector<std::string>{"c1"}));
  answer(0, {{"funds", {{"balance", 500}, {"available", 300}}}});
  EXPECT_EQ(balance(), (TeamBalanceState{500, 300, std::nullopt}));

  testing::deliver(*connection, "UpdateTeamEconomy", {{"teamId", "other"}});
  EXPECT_EQ(reads.size(), 1u);
  testing::deliver(*connection, "UpdateTeamEconomy", {{"teamId", "c1"}});
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[1], "c1 forced");
  answers.at(1).completeError(std::make_exception_ptr(std::runtime_error("offline")));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(balance(), (TeamBalanceState{500, 300, "runtime_error: offline"}));

  notifier().refreshIfStale();  // a failed read is stale at once
  ASSERT_EQ(reads.size(), 3u);
  answer(2, {{"currentMoney", 700}});
  EXPECT_EQ(balance(), (TeamBalanceState{700, 700, std::nullopt}));
  now += 29999;
  notifier().refreshIfStale();
  EXPECT_EQ(reads.size(), 3u);
  now += 1;
  notifier().refreshIfStale();
  EXPECT_EQ(reads.size(), 4u);
}

// A team switch reads the new team's bid history and balance through the API and nothing else.
class TeamSwitchTest : public testing::EndpointTest {};

TEST_F(TeamSwitchTest, ReadsTheNewTeamsBidsAndBalanceOnly) {
  auto connection = testing::offlineStateConnection();
  ui::ProviderContainer container(testing::baseOverrides(connection.get()));
  bookmarkScope().select("u1", "a");
  testing::auth(container).set(
      testing::signedIn("u1", {testing::managedTeam("a"), testing::managedTeam("b")}));
  auto bids = container.listen(liveBidsProvider, [](const auto*, const auto&) {});
  auto money = container.listen(teamBalanceProvider, [](const auto*, const auto&) {});
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 2u);
  std::set<std::string> first = {path(0) + body(0).dump(), path(1) + body(1).dump()};
  EXPECT_EQ(first, (std::set<std::string>{R"(/team/GetBidHistory{"teamId":"a"})",
                                          R"(/economy/GetSummary{"teamId":"a","filterType":"AllRecent"})"}));
  answer({{"currentMoney", 10}});  // also an empty bid history
  answer({{"currentMoney", 10}});

  container.read(currentTeamProvider.notifier()).select("b");
  bookmarkScope().select("u1", "b");
  container.read(liveBidsProvider);
  container.read(teamBalanceProvider);
  fakeLoop().flushMicrotasks();
  std::set<std::string> after;
  for (std::size_t i = 2; i < http_->requests.size(); ++i) after.insert(path(i) + body(i).dump());
  EXPECT_EQ(after, (std::set<std::string>{R"(/team/GetBidHistory{"teamId":"b"})",
                                          R"(/economy/GetSummary{"teamId":"b","filterType":"AllRecent"})"}));
  EXPECT_EQ(container.read(teamBalanceProvider).currentMoney, 10);  // until b's answer
}

}  // namespace
}  // namespace hf
