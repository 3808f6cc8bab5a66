// The recap of a club's season ("/seasonrecap/GetSeasonRecap"): league finish, play-off
// result and movement, trophies, biggest win and comeback, MVP and career highs. Lenient
// readers; writers write every key, nulls as null. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/api/models/player_face_parts.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct SeasonRecapSeason {
  std::string id;
  double number = 0;
  bool isFinished = false;
  static SeasonRecapSeason fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SeasonRecapTeam {
  std::string id;
  std::string name;
  static SeasonRecapTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SeasonRecapLeague {
  std::string competitionId;
  std::string name;
  double division = 0;
  double rank = 0;
  double wins = 0;
  double losses = 0;
  double pointsScored = 0;
  double pointsAllowed = 0;
  static SeasonRecapLeague fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SeasonRecapTrophy {
  std::string trophyType;
  std::optional<double> place;
  std::optional<std::string> competitionId;
  std::optional<std::string> competitionName;
  static SeasonRecapTrophy fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SeasonRecapOpponent {
  std::optional<std::string> id;
  std::string name;
  static SeasonRecapOpponent fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SeasonRecapWin {
  std::string matchId;
  SeasonRecapOpponent opponent;
  double teamScore = 0;
  double opponentScore = 0;
  std::string scheduledAt;
  std::string matchType;
  static SeasonRecapWin fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SeasonRecapComeback {
  std::string matchId;
  SeasonRecapOpponent opponent;
  double deficit = 0;
  double teamScore = 0;
  double opponentScore = 0;
  static SeasonRecapComeback fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// Writes the eight face numbers first, then "id", "firstName", "lastName".
struct SeasonRecapPlayer {
  PlayerFaceParts face;
  std::string id;
  std::string firstName;
  std::string lastName;
  static SeasonRecapPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SeasonRecapMvp {
  SeasonRecapPlayer player;
  double games = 0;
  double pointsPerGame = 0;
  double reboundsPerGame = 0;
  double assistsPerGame = 0;
  static SeasonRecapMvp fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SeasonRecapCareerHigh {
  SeasonRecapPlayer player;
  std::string stat;
  double value = 0;
  std::string matchId;
  static SeasonRecapCareerHigh fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SeasonRecap {
  SeasonRecapSeason season;
  SeasonRecapTeam team;
  std::optional<SeasonRecapLeague> league;
  std::optional<std::string> playoffResult;
  std::optional<std::string> movement;
  std::vector<SeasonRecapTrophy> trophies;
  std::optional<SeasonRecapWin> biggestWin;
  std::optional<SeasonRecapComeback> biggestComeback;
  std::optional<SeasonRecapMvp> mvp;
  std::vector<SeasonRecapCareerHigh> careerHighs;
  static SeasonRecap fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
