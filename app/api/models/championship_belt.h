// The championship belt, a title that passes to the team that beats its holder: the holder
// and the history ("/championshipbelt/GetChampionshipBelt") and one team's reigns
// ("/championshipbelt/GetTeamChampionshipBelt"). Lenient readers; writers in the readers'
// shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct ChampionshipBeltTeam {
  std::string id;
  std::string name;
  static ChampionshipBeltTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ChampionshipBeltManager {
  std::optional<std::string> id;
  std::string name;
  static ChampionshipBeltManager fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ChampionshipBeltReign {
  ChampionshipBeltTeam team;  // always present
  std::optional<ChampionshipBeltTeam> takenFrom;  // none for the first holder
  std::int64_t seasonNumber = 0;
  std::string wonAt;
  std::optional<std::string> lostAt;  // none while the reign lasts
  std::optional<ChampionshipBeltManager> manager;
  static ChampionshipBeltReign fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ChampionshipBelt {
  std::optional<ChampionshipBeltReign> holder;
  std::vector<ChampionshipBeltReign> reigns;
  static ChampionshipBelt fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TeamChampionshipBelt {
  bool isHolder = false;
  std::vector<ChampionshipBeltReign> reigns;
  static TeamChampionshipBelt fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
