// The season that the season views take from a season rhythm.
#include "app/api/models/season_rhythm.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(SeasonRhythm, EffectiveSeasonFallsBackToTheBoardOfTheRunningSeason) {
  const SeasonRhythmBoard current{.seasonId = "s7", .seasonNumber = 7, .isCurrentSeason = true};
  const SeasonRhythmBoard past{.seasonId = "s6", .seasonNumber = 6, .isCurrentSeason = false};
  struct Case {
    const char* name;
    SeasonRhythm rhythm;
    std::optional<std::string> seasonId;
    std::optional<double> seasonNumber;
  };
  const Case cases[] = {
      {"own values win over the board",
       {.seasonId = "s8", .seasonNumber = 8, .board = current}, "s8", 8},
      {"board of the running season", {.board = current}, "s7", 7},
      {"board of another season", {.board = past}, std::nullopt, std::nullopt},
      {"no board", {}, std::nullopt, std::nullopt},
      {"each value falls back on its own", {.seasonId = "s8", .board = current}, "s8", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rhythm.effectiveSeasonId(), c.seasonId);
    EXPECT_EQ(c.rhythm.effectiveSeasonNumber(), c.seasonNumber);
  }
}

}  // namespace
}  // namespace hf
