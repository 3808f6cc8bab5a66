// The season rhythm of a club ("/seasonrhythm/GetSeasonRhythm"): the season it speaks of and
// the board's objective, with the season that views take from it. Only the parts the season
// views derive from are held here. Immutable values; any thread.
#pragma once

#include <optional>
#include <string>

namespace hf {

// The board's objective for a season.
struct SeasonRhythmBoard {
  std::string seasonId;
  double seasonNumber = 0;
  bool isCurrentSeason = false;  // the objective belongs to the running season
  std::string goal;              // "AvoidRelegation", "ReachPlayoffs", "WinPromotion", "WinLeague"
  double confidence = 0;         // 0 to 100
  std::optional<bool> isMet;     // none while undecided
  double bonus = 0;
  std::optional<double> conferenceRank;
};

struct SeasonRhythm {
  std::optional<std::string> seasonId;
  std::optional<double> seasonNumber;
  std::optional<double> conferenceRank;
  std::optional<SeasonRhythmBoard> board;

  // The rhythm's own season id, else the board's when the board is of the running season,
  // else none.
  std::optional<std::string> effectiveSeasonId() const;
  // The same rule for the season number.
  std::optional<double> effectiveSeasonNumber() const;
};

}  // namespace hf
