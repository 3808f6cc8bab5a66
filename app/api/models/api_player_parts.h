// Sub-records of the API's player record that the squad list and the market listings carry:
// the injury with the injuries it carries, the national team, a playing style and the skill
// levels. Lenient readers and writers. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct ApiCarriedInjury {
  std::string id;
  std::string type;
  std::string injuredAt;
  std::optional<std::string> matchId;
  static ApiCarriedInjury fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ApiPlayerInjury {
  std::optional<std::string> type;
  double minDays = 0;
  double maxDays = 0;
  std::vector<ApiCarriedInjury> injuries;
  static ApiPlayerInjury fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ApiPlayerNationalTeam {
  std::string id;
  std::string name;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;  // "SeniorNationalTeam", "JuniorNationalTeam"
  static ApiPlayerNationalTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ApiPlayerStyle {
  std::string style;
  bool elite = false;
  static ApiPlayerStyle fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// Skill levels as numbers (0 when absent or unreadable).
struct ApiPlayerSkills {
  double driving = 0;
  double experience = 0;
  double freeThrow = 0;
  double gameShape = 0;
  double handling = 0;
  double insideDefense = 0;
  double insideShot = 0;
  double jumpRange = 0;
  double jumpShot = 0;
  double outsideDefense = 0;
  double passing = 0;
  double potential = 0;
  double rebound = 0;
  double shotBlock = 0;
  double stamina = 0;
  static ApiPlayerSkills fromJson(const ui::Json& value);
  ui::Json toJson() const;  // the fifteen keys in reader order
  bool operator==(const ApiPlayerSkills&) const = default;
};

}  // namespace hf
