#include "app/api/models/hof_match_row.h"

#include <cmath>
#include <cstdio>

#include "app/i18n/formats.h"
#include "app/utils/js_date.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

std::string formatOneDecimal(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return "—";
  // nearbyint rounds halves to even under the default rounding mode.
  double halves = std::nearbyint(*value * 2);
  if (halves == 0) halves = 0;  // no "-0.0"
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", halves / 2);
  return text;
}

HofMatchRow hofMatchRow(const HofNationalMatch& match) {
  const HofNationalMatchStats& s = match.playerStats;
  const HofNationalMatchOpponentTeam& opponent = match.opponentTeam;
  const std::optional<ui::DateTime> scheduled = parseJsDateString(match.scheduledAt);
  return {
      .matchId = match.id,
      .date = scheduled ? formatDate(*scheduled, HfDatePreset::date2Digit, std::nullopt, true)
                        : std::string(),
      .opponentId = opponent.id,
      .opponentName = opponent.name,
      .opponentCrest = {.countryId = opponent.countryId,
                        .logo = opponent.logo,
                        .teamType = opponent.teamType},
      .minutes = s.minutes,
      .fieldGoals = {.made = s.fieldGoals, .attempted = s.fieldGoalsAttempts},
      .threePointers = {.made = s.threePointFieldGoals,
                        .attempted = s.threePointFieldGoalsAttempts},
      .freeThrows = {.made = s.freeThrows, .attempted = s.freeThrowsAttempts},
      .offensiveRebounds = s.offensiveRebounds,
      .totalRebounds = s.totalRebounds,
      .assists = s.assists,
      .turnovers = s.turnovers,
      .steals = s.steals,
      .blocks = s.blocks,
      .fouls = s.fouls,
      .points = s.points,
      .starRating = formatOneDecimal(s.starRating),
      .efficiency = s.points + s.totalRebounds + s.assists + s.steals + s.blocks -
                    (s.fieldGoalsAttempts - s.fieldGoals) -
                    (s.freeThrowsAttempts - s.freeThrows) - s.turnovers,
  };
}

}  // namespace hf
