#include "app/state/competition_shortcuts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace hf {
namespace {

using ui::Json;

TEST(CompetitionShortcuts, TakeTheFirstOfEachTypeAndEveryRoundInOrder) {
  const Json answer = {{"competitions",
                        {{{"competitionId", "c1"}, {"type", "Cup"}, {"name", "First cup"}},
                         {{"competitionId", "c2"}, {"type", "Cup"}},
                         {{"competitionId", "l1"}, {"type", "League"}, {"level", 2}},
                         {{"competitionId", "x1"}, {"type", "Consolation"}},
                         {{"competitionId", "x2"}, {"type", "Championship"}},
                         {{"competitionId", "m1"}, {"type", "Madness"}, {"accentTint", "#fff"}}}}};
  const auto listing = CurrentTeamCompetitionListing::fromJson(answer);
  const auto shortcuts = CurrentTeamCompetitionShortcuts::fromListing(listing);
  ASSERT_TRUE(shortcuts.cup);
  EXPECT_EQ(shortcuts.cup->competitionId, "c1");
  EXPECT_EQ(shortcuts.cup->name, "First cup");
  EXPECT_EQ(shortcuts.league->competitionId, "l1");
  EXPECT_FALSE(shortcuts.best);
  EXPECT_EQ(shortcuts.madness->accentTint, "#fff");
  ASSERT_EQ(shortcuts.championships.size(), 2u);
  EXPECT_EQ(shortcuts.championships[0].competitionId, "x1");
  EXPECT_EQ(shortcuts.championships[1].competitionId, "x2");
  EXPECT_EQ(shortcuts.status, ShortcutsStatus::loaded);

  const Json written = listing.toJson();
  EXPECT_EQ(written["competitions"][2]["level"], 2);
  EXPECT_TRUE(written["competitions"][1]["name"].is_null());
  EXPECT_EQ(CurrentTeamCompetitionListing::fromJson(written).toJson(), written);
}

}  // namespace
}  // namespace hf
