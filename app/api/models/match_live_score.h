// The live score of a match as "/matchviewer/GetLiveScores" answers it and the state hub
// pushes it: whether the match plays back now, when its playback began, and the window of
// scoreboard samples the server has released so far. Lenient readers that never throw;
// writers give the same keys back, an absent nested record as null. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// One sample of the scoreboard.
struct MatchScoreFrame {
  double t = 0;       // playback seconds since the start of the match's playback
  double period = 0;  // 1..4 quarters, 5 and above overtimes
  double clock = 0;   // seconds left in the period
  double home = 0;
  double away = 0;
  static MatchScoreFrame fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const MatchScoreFrame&) const = default;
};

struct MatchLiveScoreWindow {
  double index = 0;
  double startsAt = 0;  // playback seconds
  double endsAt = 0;    // playback seconds up to which data is released
  bool isLast = false;
  std::optional<MatchScoreFrame> opening;  // the scoreboard at startsAt
  std::vector<MatchScoreFrame> frames;
  static MatchLiveScoreWindow fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const MatchLiveScoreWindow&) const = default;
};

struct MatchLiveScore {
  std::string matchId;
  bool isLive = false;
  std::optional<std::string> playbackStartsAt;  // date-time text of playback second 0
  std::optional<MatchLiveScoreWindow> window;
  static MatchLiveScore fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const MatchLiveScore&) const = default;
};

}  // namespace hf
