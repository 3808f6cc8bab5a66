// What the live-score feed shows from the records of "/matchviewer/GetLiveScores" and of the
// state hub's "UpdateLiveScore" pushes (app/api/models/match_live_score.h): the scoreboard a
// view draws at a given playback time (score, period, interpolated game clock, the last basket and whether
// the game is in a close finish). Immutable values and pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/api/models/match_live_score.h"
#include "toolkit/foundation/json.h"

namespace hf {

enum class LiveScoreSide { home, away };

struct LiveScoreView {
  int homeScore = 0;
  int awayScore = 0;
  int period = 0;
  double clockSeconds = 0;  // left in the period
  bool isFinal = false;
  std::optional<LiveScoreSide> scoredBy;  // a scoring change within the last 1.6 s
  bool leadChanged = false;               // that change took the lead from the other side
  bool clutch = false;                    // 4th period or later, <= 2:00 left, margin <= 5

  // Equal at display granularity: clocks compare rounded up to whole seconds, so watchers
  // hear about the clock once per shown second.
  bool operator==(const LiveScoreView& other) const;
};

// Length of a period: 720 s for the four quarters, 300 s for overtimes.
double periodLengthSeconds(int period);

// The scoreboard at playback time `at` over `frames` (sorted by t, one per t), final once
// `end` is known and reached. None without frames. Before the first sample: 0 to 0 in the
// first frame's period with a full clock.
std::optional<LiveScoreView> liveScoreViewAt(const std::vector<MatchScoreFrame>& frames, double at,
                                             std::optional<double> end);

}  // namespace hf
