// Sub-records of the API's player record that the market listings carry: the injury with
// the injuries it carries, the national team and a playing style. Lenient readers and
// writers. Immutable values.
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

}  // namespace hf
