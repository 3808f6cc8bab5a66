#include "app/api/models/best_teams.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

Hk3HistoryRecord Hk3HistoryRecord::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamId = str(m, "teamId"), .teamName = str(m, "teamName"),
          .seasonId = str(m, "seasonId")};
}

ui::Json Hk3HistoryRecord::toJson() const {
  return {{"teamId", teamId}, {"teamName", teamName}, {"seasonId", seasonId}};
}

Hk3WorldRankRecordCountry Hk3WorldRankRecordCountry::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .confederation = strOrNull(m, "confederation")};
}

ui::Json Hk3WorldRankRecordCountry::toJson() const {
  return {{"id", id}, {"confederation", orNull(confederation)}};
}

Hk3WorldRankRecord Hk3WorldRankRecord::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamId = str(m, "teamId"),
          .teamName = str(m, "teamName"),
          .rank = num(m, "rank"),
          .country = Hk3WorldRankRecordCountry::fromJson(jsonField(m, "country")),
          .manager = recordField<WorldRankingManager>(m, "manager")};
}

ui::Json Hk3WorldRankRecord::toJson() const {
  return {{"teamId", teamId},
          {"teamName", teamName},
          {"rank", rank},
          {"country", country.toJson()},
          {"manager", recordOrNull(manager)}};
}

BestTeams BestTeams::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.hk3History = listOf<Hk3HistoryRecord>(m, "hk3History"),
          .worldRankings = listOf<Hk3WorldRankRecord>(m, "worldRankings")};
}

ui::Json BestTeams::toJson() const {
  return {{"hk3History", listJson(hk3History)}, {"worldRankings", listJson(worldRankings)}};
}

}  // namespace hf
