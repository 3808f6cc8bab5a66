#include "app/api/models/championship_belt.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

ChampionshipBeltTeam ChampionshipBeltTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}

ui::Json ChampionshipBeltTeam::toJson() const { return {{"id", id}, {"name", name}}; }

ChampionshipBeltManager ChampionshipBeltManager::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = strOrNull(m, "id"), .name = str(m, "name")};
}

ui::Json ChampionshipBeltManager::toJson() const { return {{"id", orNull(id)}, {"name", name}}; }

ChampionshipBeltReign ChampionshipBeltReign::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.team = ChampionshipBeltTeam::fromJson(jsonField(m, "team")),
          .takenFrom = recordField<ChampionshipBeltTeam>(m, "takenFrom"),
          .seasonNumber = jsonInt(jsonField(m, "seasonNumber")),
          .wonAt = str(m, "wonAt"),
          .lostAt = strOrNull(m, "lostAt"),
          .manager = recordField<ChampionshipBeltManager>(m, "manager")};
}

ui::Json ChampionshipBeltReign::toJson() const {
  return {{"team", team.toJson()},
          {"takenFrom", recordOrNull(takenFrom)},
          {"seasonNumber", seasonNumber},
          {"wonAt", wonAt},
          {"lostAt", orNull(lostAt)},
          {"manager", recordOrNull(manager)}};
}

ChampionshipBelt ChampionshipBelt::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.holder = recordField<ChampionshipBeltReign>(m, "holder"),
          .reigns = listOf<ChampionshipBeltReign>(m, "reigns")};
}

ui::Json ChampionshipBelt::toJson() const {
  return {{"holder", recordOrNull(holder)}, {"reigns", listJson(reigns)}};
}

TeamChampionshipBelt TeamChampionshipBelt::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.isHolder = boolean(m, "isHolder"),
          .reigns = listOf<ChampionshipBeltReign>(m, "reigns")};
}

ui::Json TeamChampionshipBelt::toJson() const {
  return {{"isHolder", isHolder}, {"reigns", listJson(reigns)}};
}

}  // namespace hf
