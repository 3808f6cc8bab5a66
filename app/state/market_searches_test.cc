#include "app/state/market_searches.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/config/storage.h"
#include "app/state/match_results.h"
#include "app/state/providers_test_support.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

using testing::fakeLoop;
using ui::Json;

MarketPlayerFilter filter(Json json) { return marketPlayerFilterFromJson(json); }

TEST(MarketFilterSignature, IgnoresTeamPagingAndTheOrderOfPositionsAndSkills) {
  const MarketPlayerFilter a = filter({{"teamId", "t1"},
                                       {"offset", 20},
                                       {"size", 10},
                                       {"age", {{"min", 18}, {"max", nullptr}}},
                                       {"firstBestPositions", {"SF", "PG", "SF"}},
                                       {"skills", {{{"skill", "Passing"}}, {{"skill", "Dunking"}}}}});
  const MarketPlayerFilter b = filter({{"teamId", "t2"},
                                       {"age", {{"min", 18}}},
                                       {"firstBestPositions", {"PG", "SF"}},
                                       {"skills", {{{"skill", "Dunking"}}, {{"skill", "Passing"}}}}});
  EXPECT_EQ(marketFilterSignature(a), marketFilterSignature(b));
  EXPECT_EQ(canonicalMarketFilter(a).firstBestPositions, (std::vector<std::string>{"PG", "SF"}));
  EXPECT_FALSE(canonicalMarketFilter(a).teamId);
  EXPECT_NE(marketFilterSignature(a), marketFilterSignature(filter({{"age", {{"min", 19}}}})));
}

TEST(SavedSearchOrder, FoldsAccentsAndCaseAndKeepsServerOrderForEqualNames) {
  std::vector<MarketSearch> searches(4);
  const char* names[] = {"Zeta", "élite", "Elite", "alpha"};
  for (int i = 0; i < 4; ++i) {
    searches[i].id = std::to_string(i);
    searches[i].name = names[i];
  }
  std::vector<std::string> ids;
  for (const MarketSearch& s : sortSavedSearches(searches)) ids.push_back(s.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"3", "1", "2", "0"}));
}

class RecentSearchesTest : public ::testing::Test {
 protected:
  RecentSearchesTest() {
    auto overrides = testing::baseOverrides(connection.get());
    const MatchResultsStore over = matchResultsStoreOver(&store);
    overrides.push_back(
        recentSearchesStoreProvider.overrideWithValue(RecentSearchesStore{&store, over.cached}));
    container = std::make_unique<ui::ProviderContainer>(std::move(overrides));
  }
  std::vector<MarketPlayerFilter> recent() { return container->read(recentMarketSearchesProvider); }
  std::shared_ptr<StateConnection> connection = testing::offlineStateConnection();
  MemoryKeyValueStore store;
  std::unique_ptr<ui::ProviderContainer> container;
};

TEST_F(RecentSearchesTest, KeepsTheFiveNewestDistinctSearchesOfTheUser) {
  container->read(recentMarketSearchesProvider.notifier()).remember(filter({{"age", {{"min", 1}}}}));
  EXPECT_TRUE(recent().empty());  // nobody signed in

  Json stored = Json::array();
  for (int i = 0; i < 7; ++i) stored.push_back({{"age", {{"min", i}}}});
  stored.insert(stored.begin() + 1, Json{{"age", {{"min", 0}}}, {"offset", 40}});  // same as the first
  stored.insert(stored.begin(), Json("not a filter"));
  store.setString(std::string(kRecentMarketSearchesPrefix) + "u1", ui::jsonEncode(stored)).ignore();
  testing::auth(*container).set(testing::signedIn("u1", {}));
  ASSERT_EQ(recent().size(), 5u);
  EXPECT_EQ(recent()[4].age->min, 4);

  container->read(recentMarketSearchesProvider.notifier()).remember(filter({{"age", {{"min", 3}}}, {"size", 9}}));
  ASSERT_EQ(recent().size(), 5u);
  EXPECT_EQ(recent()[0].age->min, 3);
  EXPECT_EQ(recent()[4].age->min, 4);
  fakeLoop().flushMicrotasks();
  const Json written = ui::jsonDecode(*store.getString(std::string(kRecentMarketSearchesPrefix) + "u1").peek());
  EXPECT_EQ(written.size(), 5u);
  EXPECT_EQ(written[0]["age"]["min"], 3);
}

}  // namespace
}  // namespace hf
