#include "app/state/match_results.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>

#include "app/config/storage.h"
#include "app/state/providers_test_support.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

using testing::fakeLoop;
using ui::Json;

constexpr std::int64_t kSince = 1700000000000;

TEST(AccountReveals, KeepsTrueEntriesAndWholeSince) {
  const AccountReveals r = AccountReveals::fromJson(
      {{"entries", {{"match:m1", true}, {"match:", true}, {"training:t", true}, {"match:m2", false}}},
       {"since", 1700000000000.9}});
  EXPECT_EQ(r.since, 1700000000000);
  EXPECT_EQ(r.revealedMatchIds(), (std::set<std::string>{"", "m1"}));
  EXPECT_EQ(AccountReveals::fromJson(r.toJson()), r);
}

class MatchResultsTest : public ::testing::Test {
 protected:
  MatchResultsTest() {
    auto overrides = testing::baseOverrides(connection.get());
    overrides.push_back(matchResultsStoreProvider.overrideWithValue(matchResultsStoreOver(&store)));
    overrides.push_back(revealStateApiProvider.overrideWithValue(
        [this](std::vector<std::string> matches, std::optional<std::int64_t>) {
          synced.push_back(matches);
          syncs.emplace_back();
          return syncs.back().future();
        }));
    container = std::make_unique<ui::ProviderContainer>(std::move(overrides));
  }
  std::string stored(const std::string& key) {
    auto read = store.getString(key);
    return read.peek().value_or("<none>");
  }
  bool hidden(std::optional<std::string> match, std::optional<std::string> scheduled) {
    return container->read(matchResultHiddenProvider({std::move(match), std::move(scheduled)}));
  }

  std::shared_ptr<StateConnection> connection = testing::offlineStateConnection();
  MemoryKeyValueStore store;
  std::vector<std::vector<std::string>> synced;
  std::deque<ui::Completer<AccountReveals>> syncs;
  std::unique_ptr<ui::ProviderContainer> container;
};

TEST_F(MatchResultsTest, NothingIsHiddenWithoutAUserAndSinceBoundsWhatIs) {
  EXPECT_TRUE(container->read(hideGameScoresProvider));
  EXPECT_FALSE(hidden("m1", std::nullopt));

  store.setString(std::string(kStoredRevealsPrefix) + "u1",
                  ui::jsonEncode(AccountReveals{{"match:seen"}, kSince}.toJson())).ignore();
  testing::auth(*container).set(testing::signedIn("u1", {}));
  const auto keep = container->listen(matchResultsProvider, [](const auto*, const auto&) {});
  fakeLoop().flushMicrotasks();
  struct Case {
    const char* name;
    std::optional<std::string> match;
    std::optional<std::string> scheduled;
    bool hidden;
  };
  const Case cases[] = {
      {"no match", std::nullopt, std::nullopt, false},
      {"empty match id", "", std::nullopt, false},
      {"revealed", "seen", std::nullopt, false},
      {"one ms before since", "m1", "2023-11-14T22:13:19.999Z", false},
      {"exactly at since", "m1", "2023-11-14T22:13:20.000Z", true},
      {"unparsable time", "m1", "later", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hidden(c.match, c.scheduled), c.hidden);
  }
}

TEST_F(MatchResultsTest, AConfirmedRevealLeavesThePendingListButStaysRevealed) {
  testing::auth(*container).set(testing::signedIn("u1", {}));
  const auto keep = container->listen(matchResultsProvider, [](const auto*, const auto&) {});
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(syncs.size(), 1u);
  syncs[0].complete(AccountReveals{});
  fakeLoop().flushMicrotasks();

  container->read(matchResultsProvider.notifier()).reveal("m9");
  EXPECT_TRUE(container->read(matchResultsProvider).count("m9"));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(stored(std::string(kPendingRevealsPrefix) + "u1"), R"(["m9"])");
  container->read(matchResultsProvider);
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(syncs.size(), 2u);  // the server learns the reveal
  EXPECT_EQ(synced[1], (std::vector<std::string>{"m9"}));
  syncs[1].complete(AccountReveals{{"match:m9"}, kSince});
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(stored(std::string(kPendingRevealsPrefix) + "u1"), "[]");
  EXPECT_TRUE(container->read(matchResultsProvider).count("m9"));
  EXPECT_EQ(container->read(matchResultsSinceProvider), kSince);
}

}  // namespace
}  // namespace hf
