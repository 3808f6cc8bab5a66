// The prediction contest of the best-teams tournament: the contest state
// ("/prediction/GetContest") and a season's leaderboard ("/prediction/GetLeaderboard"), the
// points of a correct pick by round, and the fixed sample of past results the community
// screens show. Lenient readers; writers in the readers' shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct PredictionRound {
  std::string phase;
  std::int64_t points = 0;
  static PredictionRound fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PredictionTeam {
  std::optional<std::string> id;
  std::string name;
  std::optional<std::string> initials;
  std::optional<std::string> countryId;
  std::optional<std::int64_t> score;
  static PredictionTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PredictionGame {
  std::string matchId;
  std::string scheduledAt;
  std::optional<std::string> phase;
  std::int64_t points = 0;  // what a correct pick earns
  PredictionTeam home;
  PredictionTeam away;
  std::optional<std::string> pickedTeamId;
  std::optional<std::int64_t> pointsEarned;  // null until scored
  static PredictionGame fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PredictionManager {
  std::optional<std::string> id;
  std::string name;
  static PredictionManager fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PredictionLine {
  std::int64_t rank = 0;
  std::int64_t points = 0;
  PredictionManager manager;
  std::optional<std::string> countryId;
  std::optional<std::int64_t> prizeMonths;
  static PredictionLine fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PredictionCountryLine {
  std::int64_t rank = 0;
  std::string countryId;
  double points = 0;
  static PredictionCountryLine fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PredictionContest {
  std::string seasonId;              // "season"."id"
  std::int64_t seasonNumber = 0;     // "season"."number"
  bool isCurrent = false;
  std::vector<PredictionRound> ladder;
  std::int64_t pickDeadlineMinutes = 0;
  std::vector<std::int64_t> prizeMonths;
  std::vector<PredictionGame> openGames;
  std::optional<PredictionLine> me;
  std::int64_t entrants = 0;
  std::optional<std::string> countryId;
  std::vector<PredictionCountryLine> countries;
  std::vector<PredictionGame> pastGames;
  std::vector<PredictionLine> winners;
  static PredictionContest fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PredictionLeaderboard {
  std::vector<PredictionLine> lines;
  static PredictionLeaderboard fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The knockout rounds of the contest model (not the bracket record's rounds).
enum class PredictionBracketRound { final64, final32, sweet16, quarterfinals, semifinals, finalGame };
// 1, 3, 5, 8, 13, 21.
std::int64_t predictionRoundPoints(PredictionBracketRound round);

enum class PickSide { home, away };

struct ContestTeam {
  std::string id;
  std::string name;
  std::string shortCode;
  std::string countryCode;
};

struct PastResult {
  std::string id;
  std::string scheduledAt;
  PredictionBracketRound round = PredictionBracketRound::final64;
  ContestTeam awayTeam;
  ContestTeam homeTeam;
  std::int64_t awayScore = 0;
  std::int64_t homeScore = 0;
  std::optional<PickSide> pick;
  std::int64_t pointsEarned = 0;
};

// Ten sample results between sixteen made-up clubs, created once.
const std::vector<PastResult>& placeholderPastResults();

}  // namespace hf
