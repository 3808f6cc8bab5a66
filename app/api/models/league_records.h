// Records of the league hub's side panels and rankings: a stage's injured players and team
// salaries, a team's world and country rank, its league record split into all games and
// play-offs, and an edition's promotion race. Lenient readers; writers in key order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

inline constexpr const char* kLeagueInjuryFaceKeys[] = {
    "skinColor", "faceType", "eyebrowType", "eyeType",
    "mouthType", "noseType", "hairColor",   "hairType"};

struct LeagueInjuredPlayer {
  std::string id;
  std::string firstName;
  std::string lastName;
  std::string teamId;    // from "team"."id"
  std::string teamName;  // from "team"."name"
  // An object of the eight face keys in order, each value as the answer gave it (null when
  // absent).
  std::shared_ptr<const ui::Json> face;
  double salary = 0;
  std::int64_t minDays = 0;
  std::int64_t maxDays = 0;
  static LeagueInjuredPlayer fromJson(const ui::Json& value);
  // The answer's shape: the team as an object, the face keys at the top level.
  ui::Json toJson() const;
};

struct LeagueInjuries {
  std::vector<LeagueInjuredPlayer> players;
  static LeagueInjuries fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SalaryTeam {
  std::string id;
  std::string name;
  std::int64_t players = 0;
  std::int64_t total = 0;
  double average = 0;
  std::int64_t topFive = 0;
  std::int64_t topEight = 0;
  std::int64_t topTen = 0;
  std::int64_t bench = 0;  // players six to ten
  double topTenDeviation = 0;
  static SalaryTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SalaryStats {
  std::vector<SalaryTeam> teams;
  static SalaryStats fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TeamRanking {
  std::string teamId;
  std::string teamName;
  double worldRank = 0;
  double countryRank = 0;
  static TeamRanking fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct CompetitionStats {
  double wins = 0;
  double losses = 0;
  static CompetitionStats fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct LeagueCompetitionStats {
  CompetitionStats totals;
  CompetitionStats playoffs;
  static LeagueCompetitionStats fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// Declaration order is the table order of the race.
enum class PromotionRaceStatus { promoted, wildCard, eligible, candidate, playoffOnly, out };
enum class PromotionRaceFinish {
  champion, runnerUp, semiFinal, quarterFinal, playoutWon, sixth, playoutLost, last
};
// Exact wire texts ("Promoted", "PlayoutLost"); anything else is `out` / `last`.
PromotionRaceStatus promotionRaceStatusFromWire(const ui::Json& value);
PromotionRaceFinish promotionRaceFinishFromWire(const ui::Json& value);
// "Promoted", ..., and "Out" / "Last" for the fallback members.
std::string wireText(PromotionRaceStatus status);
std::string wireText(PromotionRaceFinish finish);
// "PromotionRaceStatus.wildCard", "PromotionRaceFinish.playoutLost".
std::string toString(PromotionRaceStatus status);
std::string toString(PromotionRaceFinish finish);

struct PromotionRaceClub {
  double place = 0;
  std::string teamId;
  std::string name;
  std::optional<std::string> logo;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  std::optional<double> leagueLevel;
  double rank = 0;
  double wins = 0;
  double losses = 0;
  double pointsScored = 0;
  double pointsAllowed = 0;
  PromotionRaceFinish finish = PromotionRaceFinish::last;
  bool isPlaying = false;
  PromotionRaceStatus status = PromotionRaceStatus::out;
  static PromotionRaceClub fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct PromotionRace {
  std::int64_t minPlaces = 0;
  std::int64_t maxPlaces = 0;
  bool isProjection = false;
  std::vector<PromotionRaceClub> clubs;
  static PromotionRace fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
