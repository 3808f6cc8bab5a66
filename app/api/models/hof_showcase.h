// The showcase of one hall-of-famer ("/team/GetHallOfFamePlayerShowcase"): portrait data,
// time at the club, quote and jersey number, best skill set, career statistics and career
// highlights. Lenient readers; writers write every key, nulls as null. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/api/models/player_face_parts.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct HofPlayerShowcasePlayerSkills {
  double potential = 0;
  static HofPlayerShowcasePlayerSkills fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HofPlayerShowcasePlayer {
  std::string firstName;
  std::string lastName;
  double age = 0;
  double height = 0;
  HofPlayerShowcasePlayerSkills skills;
  PlayerFaceParts face;
  static HofPlayerShowcasePlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HofBestSkills {
  double driving = 0;
  double freeThrow = 0;
  double handling = 0;
  double insideDefense = 0;
  double insideShot = 0;
  double jumpRange = 0;
  double jumpShot = 0;
  double outsideDefense = 0;
  double passing = 0;
  double rebound = 0;
  double shotBlock = 0;
  double stamina = 0;
  static HofBestSkills fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HofStatLine {
  double total = 0;
  double average = 0;
  double high = 0;
  static HofStatLine fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HofCareer {
  double games = 0;
  HofStatLine minutes;
  HofStatLine fieldGoalsAttempts;
  HofStatLine fieldGoals;
  HofStatLine threePointFieldGoalsAttempts;
  HofStatLine threePointFieldGoals;
  HofStatLine freeThrowsAttempts;
  HofStatLine freeThrows;
  HofStatLine totalRebounds;
  HofStatLine plusMinus;
  HofStatLine offensiveRebounds;
  HofStatLine assists;
  HofStatLine turnovers;
  HofStatLine steals;
  HofStatLine blocks;
  HofStatLine fouls;
  HofStatLine points;
  HofStatLine starRating;
  static HofCareer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HofHighlightOpponentTeam {
  std::optional<std::string> id;
  std::string name;
  static HofHighlightOpponentTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HofHighlight {
  HofHighlightOpponentTeam opponentTeam;
  std::string playerId;
  std::string matchId;
  std::string scheduledAt;
  double matchTimeSeconds = 0;
  std::string description;
  static HofHighlight fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct HofPlayerShowcase {
  HofPlayerShowcasePlayer player;
  std::string joinedTeamDate;
  std::optional<std::string> leftTeamDate;
  std::optional<std::string> quote;
  std::optional<double> jerseyNumber;
  std::optional<HofBestSkills> bestSkillSet;
  std::optional<HofCareer> careerStats;
  std::vector<HofHighlight> careerHighlights;
  static HofPlayerShowcase fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
