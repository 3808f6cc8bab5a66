// The records of a player's statistics pages: where he ranks per category within several
// scopes for one season ("/player/GetPlayerRankings"), his best single game in six
// categories ("/player/GetBestPerformances"), his career records and clutch moments
// ("/player/GetRecords") and the games of his game log. Lenient readers that never fail: a
// value that is not an object reads as an empty one, a mistyped field takes its default, a
// list that is not a list reads as empty. Immutable values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct PlayerRankPlace {
  // The statistic: a total ("Total..."), a per-game or per-48 value ("...PerGame",
  // "...Per48") or a ratio ("FieldGoalPercentage").
  std::string category;
  std::int64_t rank = 0;
  static PlayerRankPlace fromJson(const ui::Json& value);
};

struct PlayerRankScope {
  std::string type;  // "League", "Division", "Country"; any other scope is the world
  std::optional<std::string> countryId;
  std::optional<std::int64_t> division;  // the division level
  std::vector<PlayerRankPlace> places;   // only ranks above 0, in the answer's order
  static PlayerRankScope fromJson(const ui::Json& value);
};

struct PlayerRankings {
  std::vector<PlayerRankScope> scopes;
  static PlayerRankings fromJson(const ui::Json& value);
};

struct PlayerBestPerformance {
  double value = 0;
  std::optional<std::string> matchId;
  std::optional<std::string> scheduledAt;  // date-time of the match
  static PlayerBestPerformance fromJson(const ui::Json& value);
};

// Exactly the six categories "points", "rebounds", "assists", "blocks", "steals", "minutes"
// in this order; a category is null unless the answer holds an object under its key.
struct PlayerBestPerformances {
  static constexpr std::array<const char*, 6> kCategories = {"points", "rebounds", "assists",
                                                             "blocks", "steals",   "minutes"};
  std::vector<std::pair<std::string, std::optional<PlayerBestPerformance>>> entries;
  // The entry of a category; null for an empty entry or an unknown key.
  const PlayerBestPerformance* find(std::string_view category) const;
  static PlayerBestPerformances fromJson(const ui::Json& value);
};

// One player's line of one game (or a sum of games).
struct PlayerStatLine {
  double minutes = 0;
  double fieldGoalsAttempts = 0;
  double fieldGoals = 0;
  double threePointFieldGoalsAttempts = 0;
  double threePointFieldGoals = 0;
  double freeThrowsAttempts = 0;
  double freeThrows = 0;
  double totalRebounds = 0;
  std::optional<double> plusMinus;
  double offensiveRebounds = 0;
  double assists = 0;
  double turnovers = 0;
  double steals = 0;
  double blocks = 0;
  double fouls = 0;
  double points = 0;
  std::optional<double> starRating;
  static PlayerStatLine fromJson(const ui::Json& value);
};

struct PlayerGameLogEntryScore {
  double team = 0;
  double opponent = 0;
  static PlayerGameLogEntryScore fromJson(const ui::Json& value);
};

struct PlayerGameLogEntryOpponent {
  std::optional<std::string> teamId;
  std::string teamName;
  std::optional<std::string> logo;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  static PlayerGameLogEntryOpponent fromJson(const ui::Json& value);
};

// One game of the player; the score, opponent and stat line are always present (read from
// whatever their keys hold).
struct PlayerGameLogEntry {
  std::string matchId;
  std::string scheduledAt;  // date-time text
  std::string type;         // match type
  std::optional<std::string> phase;
  std::optional<std::string> position;  // the position he played
  bool isHome = false;
  PlayerGameLogEntryScore score;
  PlayerGameLogEntryOpponent opponent;
  PlayerStatLine stats;
  static PlayerGameLogEntry fromJson(const ui::Json& value);
};

struct PlayerMilestoneCounts {
  std::int64_t doubleDoubles = 0;
  std::int64_t tripleDoubles = 0;
  std::int64_t thirtyPointGames = 0;
  std::int64_t fortyPointGames = 0;
  std::int64_t twentyReboundGames = 0;
  std::int64_t tenAssistGames = 0;
  static PlayerMilestoneCounts fromJson(const ui::Json& value);
};

struct PlayerClutchCounts {
  std::int64_t hoopforges = 0;  // last-second shots as the clock runs out
  std::int64_t clutchShots = 0;
  std::int64_t gameWinners = 0;
  static PlayerClutchCounts fromJson(const ui::Json& value);
};

struct PlayerCareerHigh {
  std::string stat;  // "Points", ...
  std::int64_t value = 0;
  PlayerGameLogEntry game;
  static PlayerCareerHigh fromJson(const ui::Json& value);
};

// One clutch moment: "Hoopforge" for a last-second shot, another kind for a clutch shot.
struct PlayerMoment {
  std::string kind;
  bool isGameWinner = false;
  std::int64_t period = 0;  // 1-4 the quarters, 5 and above the overtimes
  std::int64_t clock = 0;   // seconds left in the period
  std::int64_t teamScoreAfter = 0;
  std::int64_t opponentScoreAfter = 0;
  PlayerGameLogEntry game;
  static PlayerMoment fromJson(const ui::Json& value);
};

struct PlayerRecords {
  std::int64_t gamesPlayed = 0;
  std::vector<PlayerCareerHigh> highs;
  PlayerMilestoneCounts milestones;
  PlayerClutchCounts clutch;
  std::vector<PlayerGameLogEntry> bestGames;
  std::vector<PlayerMoment> moments;
  static PlayerRecords fromJson(const ui::Json& value);
};

}  // namespace hf
