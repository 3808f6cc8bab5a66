// A club's hall of fame ("/team/GetHallOfFame"): its members, the players who may be
// elected and whether the manager may elect now; and the national-team matches a member
// played in a season ("/team/GetHallOfFameNationalMatches"). Lenient readers; writers write
// the record form, nulls as null. Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/player_face_parts.h"
#include "toolkit/foundation/json.h"

namespace hf {

// Read from the flat record keys (see HallOfFameInfo::fromJson for the response form).
struct HallOfFamePlayer {
  std::string playerId;
  std::string firstName;
  std::string lastName;
  std::optional<double> number;  // jersey number
  PlayerFaceParts face;
  std::string careerStartDate;
  std::optional<std::string> careerEndDate;
  std::optional<bool> onRoster;  // only a real boolean counts
  std::optional<std::string> bestPosition;
  static HallOfFamePlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HallOfFameEligiblePlayer {
  std::string playerId;
  std::string firstName;
  std::string lastName;
  std::string bestPosition;
  PlayerFaceParts face;
  std::optional<std::int64_t> gamesPlayed;
  bool onRoster = true;  // true unless a real false
  static HallOfFameEligiblePlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HallOfFameInfo {
  bool canElect = false;
  std::vector<HallOfFamePlayer> players;
  std::vector<HallOfFameEligiblePlayer> eligiblePlayers;
  std::optional<std::int64_t> gamesRequired;

  // Reads the response form: each item of "hallOfFamers" and "eligiblePlayers" has its
  // "player" object lifted into the item, "id" renamed "playerId", "joinedTeamDate"
  // "careerStartDate" and "leftTeamDate" "careerEndDate"; a hall-of-famer read this way has
  // no number.
  static HallOfFameInfo fromJson(const ui::Json& value);
  // The record form: "canElect", "players", "eligiblePlayers", "gamesRequired".
  ui::Json toJson() const;
};

struct HofNationalMatchOpponentTeam {
  std::optional<std::string> id;
  std::string name;
  std::optional<std::string> logo;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  static HofNationalMatchOpponentTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HofNationalMatchStats {
  double minutes = 0;
  double fieldGoals = 0;
  double fieldGoalsAttempts = 0;
  double threePointFieldGoals = 0;
  double threePointFieldGoalsAttempts = 0;
  double freeThrows = 0;
  double freeThrowsAttempts = 0;
  double offensiveRebounds = 0;
  double totalRebounds = 0;
  double steals = 0;
  double assists = 0;
  double turnovers = 0;
  double blocks = 0;
  double fouls = 0;
  double points = 0;
  std::optional<double> starRating;
  static HofNationalMatchStats fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HofNationalMatch {
  std::string id;
  std::string scheduledAt;
  HofNationalMatchOpponentTeam opponentTeam;
  HofNationalMatchStats playerStats;
  static HofNationalMatch fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
