// The celebration a team is offered at the end of a season (a title, a promotion ...): the
// "celebration" object of "/seasoncelebration/GetSeasonCelebration". Lenient reader; the
// writer writes every key in wire order, nulls as null. Immutable value.
#pragma once

#include <optional>
#include <string>

#include "toolkit/foundation/json.h"

namespace hf {

struct SeasonCelebrationTeam {
  std::string id;
  std::string name;
  static SeasonCelebrationTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SeasonCelebrationLeague {
  std::string id;
  std::optional<std::string> name;
  std::optional<double> level;
  static SeasonCelebrationLeague fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct SeasonCelebration {
  std::string id;
  std::optional<std::string> createdAt;
  std::string triumph;
  std::string seasonId;
  double seasonNumber = 0;
  SeasonCelebrationTeam team;
  SeasonCelebrationLeague league;
  std::optional<SeasonCelebrationLeague> promotedTo;
  double prize = 0;
  double promotionBonus = 0;
  static SeasonCelebration fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
