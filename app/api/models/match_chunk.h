// A released chunk of a match broadcast ("/matchviewer/GetChunk"): the events of its slice of
// the timeline with their score and box-score changes, play beats and tactical actions for
// the court, ceremonies, the motion of players, referees and ball (see match_motion.h), the
// box score and team lines, and the lineups. Times are seconds on the broadcast timeline.
// Readers are lenient everywhere except the motion: a malformed compact motion throws
// ModelReadError and no chunk is built. Writers produce the form the court scene receives,
// always with keyframe lists. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/api/models/match_motion.h"
#include "toolkit/foundation/json.h"

namespace hf {

// One player's box-score figures (or, inside an event, the amounts that event adds).
struct MatchChunkBoxScoreLine {
  std::string playerId;
  double teamIndex = 0;
  double secondsPlayed = 0;
  std::optional<std::vector<double>> secondsPlayedByPosition;
  double points = 0;
  double fieldGoals = 0;
  double fieldGoalsAttempts = 0;
  double threePointFieldGoals = 0;
  double threePointFieldGoalsAttempts = 0;
  double freeThrows = 0;
  double freeThrowsAttempts = 0;
  double totalRebounds = 0;
  double offensiveRebounds = 0;
  double assists = 0;
  double steals = 0;
  double blocks = 0;
  double turnovers = 0;
  double fouls = 0;

  static MatchChunkBoxScoreLine fromJson(const ui::Json& value);
  ui::Json toJson() const;  // all eighteen keys
};

// One side's team figures. The three optional keys are written only when present.
struct MatchChunkTeamLine {
  double teamIndex = 0;
  double points = 0;
  double turnovers = 0;
  double periodFouls = 0;
  std::optional<std::vector<double>> periodPoints;
  std::optional<double> inPenalty;
  std::optional<double> nextFoulInPenalty;

  static MatchChunkTeamLine fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One play-by-play event. `teamWithBall` false names the side of team index 0, true the side
// of team index 1, whichever is at home.
struct MatchChunkEvent {
  double sequenceIndex = 0;
  double t = 0;
  std::string eventType;
  bool isCommentary = false;
  double period = 0;
  double clock = 0;
  bool teamWithBall = false;
  double homePoints = 0;
  double awayPoints = 0;
  std::optional<std::string> shotType;
  std::optional<std::string> shotResult;
  bool isHelped = false;
  std::optional<std::string> reboundType;
  std::optional<double> shotClockAfter;
  std::optional<double> detail;
  std::optional<double> teamIndex;
  std::optional<double> timeoutReason;
  std::optional<double> shotOpenness;
  std::optional<bool> shotContested;  // only a real boolean counts
  std::optional<std::string> primaryDefenderId;
  std::optional<std::string> helpDefenderId;
  std::string player1Id;
  std::string player2Id;
  std::optional<std::vector<std::string>> homeLineup;
  std::optional<std::vector<std::string>> awayLineup;
  double secondsCharged = 0;
  std::vector<MatchChunkBoxScoreLine> boxScoreChanges;
  std::vector<MatchChunkTeamLine> teamChanges;

  static MatchChunkEvent fromJson(const ui::Json& value);
  // Every key in table order, except that shotClockAfter, shotOpenness, shotContested,
  // primaryDefenderId and helpDefenderId are left out when null.
  ui::Json toJson() const;
};

struct MatchCeremony {
  std::string kind;
  double startsAt = 0;
  double endsAt = 0;
  std::vector<std::string> homeLineup;
  std::vector<std::string> awayLineup;

  static MatchCeremony fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One beat of a play. Remembers whether the source object had the key "feederId" at all:
// the writer writes "feederId" (null or text) only then.
struct MatchPlayBeat {
  double sequenceIndex = 0;
  std::string buildUp;
  double startsAt = 0;
  double releaseAt = 0;
  bool fastBreak = false;
  std::optional<std::string> nearestDefenderId;
  std::optional<double> defenderDistance;
  std::optional<std::string> feederId;
  bool hasFeederId = false;

  static MatchPlayBeat fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MatchTacticalActionRoles {
  std::string playerId;
  std::string role;
  std::optional<std::string> markId;
  std::optional<std::string> continuationMarkId;

  static MatchTacticalActionRoles fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MatchTacticalAction {
  double sequenceIndex = 0;
  std::string action;
  std::string coverage;
  double startsAt = 0;
  double triggerAt = 0;
  double advantageAt = 0;
  double endsAt = 0;
  bool recordedAction = false;
  std::optional<std::string> variant;
  std::optional<bool> compactEntry;  // only a real boolean counts
  std::vector<MatchTacticalActionRoles> roles;

  static MatchTacticalAction fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MatchChunk {
  std::optional<double> choreographerVersion;
  std::optional<double> coordinateVersion;
  std::optional<std::vector<MatchTacticalAction>> actions;
  std::optional<std::vector<MatchPlayBeat>> beats;
  double index = 0;
  double startsAt = 0;
  double endsAt = 0;
  bool isLast = false;
  std::vector<MatchChunkEvent> events;
  std::optional<std::vector<MatchCeremony>> ceremonies;
  std::vector<MatchChunkPlayerTrack> players;
  std::vector<MatchChunkPlayerTrack> officials;
  std::vector<MatchChunkBallKeyframe> ball;
  std::vector<MatchChunkBoxScoreLine> boxScore;
  std::vector<MatchChunkTeamLine> teams;
  std::optional<std::vector<std::string>> homeLineup;
  std::optional<std::vector<std::string>> awayLineup;
  std::optional<std::vector<std::string>> injuredPlayerIds;

  // Accepts both motion forms. Throws ModelReadError (path such as
  // "players[3].keyframes.frames[12][1]" or "ball.frames[0]") for a malformed compact motion.
  static MatchChunk fromJson(const ui::Json& value);
  // Every key always present, motion as keyframe lists.
  ui::Json toJson() const;
};

}  // namespace hf
