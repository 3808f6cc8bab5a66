#include "app/api/models/season_rhythm.h"

namespace hf {

std::optional<std::string> SeasonRhythm::effectiveSeasonId() const {
  if (seasonId) return seasonId;
  if (board && board->isCurrentSeason) return board->seasonId;
  return std::nullopt;
}

std::optional<double> SeasonRhythm::effectiveSeasonNumber() const {
  if (seasonNumber) return seasonNumber;
  if (board && board->isCurrentSeason) return board->seasonNumber;
  return std::nullopt;
}

}  // namespace hf
