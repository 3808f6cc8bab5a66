#include "app/state/seasons_state.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <stdexcept>

#include "app/api/api_test_support.h"

namespace hf {
namespace {

ListedSeason season(double number) {
  return ListedSeason::fromJson(ui::Json{{"id", "s" + std::to_string(int(number))}, {"number", number}});
}

std::deque<ui::Completer<std::vector<ListedSeason>>> loads;

class FakeSeasons final : public SeasonsNotifier {
 public:
  ui::Future<std::vector<ListedSeason>> build() override {
    loads.emplace_back();
    return loads.back().future();
  }
};

TEST(SeasonsState, SnapshotsTheListWithItsBoundsAndFailure) {
  ui::ProviderContainer container(
      {seasonsProvider.overrideWith([] { return std::make_unique<FakeSeasons>(); })});
  const SeasonsState loading = container.read(seasonsStateProvider);
  EXPECT_TRUE(loading.isLoading);
  EXPECT_TRUE(loading.seasons.empty());
  EXPECT_EQ(loading.errorText(), std::nullopt);
  EXPECT_EQ(loading.firstSeasonNumber(), 1);
  EXPECT_EQ(loading.lastSeasonNumber(), 1);

  loads.at(0).complete({season(1), season(2), season(3)});
  testing::fakeLoop().flushMicrotasks();
  const SeasonsState loaded = container.read(seasonsStateProvider);
  EXPECT_FALSE(loaded.isLoading);
  EXPECT_EQ(loaded.firstSeasonNumber(), 1);
  EXPECT_EQ(loaded.lastSeasonNumber(), 3);

  container.invalidate(seasonsProvider);
  EXPECT_FALSE(container.read(seasonsStateProvider).isLoading);  // a reload keeps the list
  loads.at(1).completeError(std::make_exception_ptr(std::runtime_error("boom")));
  testing::fakeLoop().flushMicrotasks();
  const SeasonsState failed = container.read(seasonsStateProvider);
  EXPECT_TRUE(failed.error);
  EXPECT_TRUE(failed.errorText().has_value());
}

}  // namespace
}  // namespace hf
