#include "app/api/models/season_celebration.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

SeasonCelebrationTeam SeasonCelebrationTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}
ui::Json SeasonCelebrationTeam::toJson() const { return {{"id", id}, {"name", name}}; }

SeasonCelebrationLeague SeasonCelebrationLeague::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = strOrNull(m, "name"), .level = numOrNull(m, "level")};
}
ui::Json SeasonCelebrationLeague::toJson() const {
  return {{"id", id}, {"name", orNull(name)}, {"level", orNull(level)}};
}

SeasonCelebration SeasonCelebration::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .createdAt = strOrNull(m, "createdAt"),
      .triumph = str(m, "triumph"),
      .seasonId = str(m, "seasonId"),
      .seasonNumber = num(m, "seasonNumber"),
      .team = SeasonCelebrationTeam::fromJson(jsonField(m, "team")),
      .league = SeasonCelebrationLeague::fromJson(jsonField(m, "league")),
      .promotedTo =
          jsonObjectOrNull(jsonField(m, "promotedTo"), SeasonCelebrationLeague::fromJson),
      .prize = num(m, "prize"),
      .promotionBonus = num(m, "promotionBonus"),
  };
}
ui::Json SeasonCelebration::toJson() const {
  return {{"id", id},
          {"createdAt", orNull(createdAt)},
          {"triumph", triumph},
          {"seasonId", seasonId},
          {"seasonNumber", seasonNumber},
          {"team", team.toJson()},
          {"league", league.toJson()},
          {"promotedTo", recordOrNull(promotedTo)},
          {"prize", prize},
          {"promotionBonus", promotionBonus}};
}

}  // namespace hf
