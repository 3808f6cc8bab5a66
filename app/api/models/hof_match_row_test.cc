// The hall-of-fame season statistics row of a national match: the cells in order, the date,
// the star-rating text and the efficiency.
#include "app/api/models/hof_match_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

TEST(HofMatchRow, BuildsTheRowOfOneNationalMatch) {
  const HofNationalMatch match = HofNationalMatch::fromJson(Json::parse(R"({
    "id": "m1", "scheduledAt": "2025-01-05T20:00:00Z",
    "opponentTeam": {"id": "n2", "name": "South", "logo": "l.png", "countryId": "c2",
                     "teamType": "JuniorNationalTeam"},
    "playerStats": {"minutes": 31, "fieldGoals": 8, "fieldGoalsAttempts": 15,
                    "threePointFieldGoals": 2, "threePointFieldGoalsAttempts": 6,
                    "freeThrows": 5, "freeThrowsAttempts": 7, "offensiveRebounds": 3,
                    "totalRebounds": 9, "steals": 2, "assists": 4, "turnovers": 3,
                    "blocks": 1, "fouls": 2, "points": 23, "starRating": 3.74}
  })"));
  const HofMatchRow row = hofMatchRow(match);
  const HofMatchRow expected{
      .matchId = "m1",
      .date = "01/05/25",
      .opponentId = "n2",
      .opponentName = "South",
      .opponentCrest = {.countryId = "c2", .logo = "l.png", .teamType = "JuniorNationalTeam"},
      .minutes = 31,
      .fieldGoals = {.made = 8, .attempted = 15, .extra = 0},
      .threePointers = {.made = 2, .attempted = 6, .extra = 0},
      .freeThrows = {.made = 5, .attempted = 7, .extra = 0},
      .offensiveRebounds = 3,
      .totalRebounds = 9,
      .assists = 4,
      .turnovers = 3,
      .steals = 2,
      .blocks = 1,
      .fouls = 2,
      .points = 23,
      .starRating = "3.5",
      // 23 + 9 + 4 + 2 + 1 - (15 - 8) - (7 - 5) - 3
      .efficiency = 27,
  };
  EXPECT_EQ(row, expected);
}

TEST(HofMatchRow, AnUnreadableDateAndAMissingLineGiveEmptyCells) {
  const HofMatchRow row =
      hofMatchRow(HofNationalMatch::fromJson(Json::parse(R"({"id": "m2", "scheduledAt": "soon"})")));
  EXPECT_EQ(row.date, "");
  EXPECT_EQ(row.opponentId, std::nullopt);
  EXPECT_EQ(row.starRating, "—");
  EXPECT_EQ(row.efficiency, 0);
}

TEST(FormatOneDecimal, RoundsToTheNearestHalfWithTiesToAnEvenNumberOfHalves) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<std::optional<double>, const char*> cases[] = {
      {std::nullopt, "—"}, {nan, "—"},   {inf, "—"},    {3.74, "3.5"}, {3.76, "4.0"},
      {3.25, "3.0"},       {3.75, "4.0"}, {0.25, "0.0"}, {5, "5.0"},    {-0.2, "0.0"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value ? std::to_string(*value) : "none");
    EXPECT_EQ(formatOneDecimal(value), expected);
  }
}

}  // namespace
}  // namespace hf
