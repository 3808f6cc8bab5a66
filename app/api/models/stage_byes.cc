#include "app/api/models/stage_byes.h"

#include <algorithm>

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

StageByeTeam StageByeTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .name = str(m, "name"),
          .logo = strOrNull(m, "logo"),
          .countryId = strOrNull(m, "countryId"),
          .teamType = strOrNull(m, "teamType"),
          .seed = num(m, "seed")};
}

ui::Json StageByeTeam::toJson() const {
  return {{"id", id},
          {"name", name},
          {"logo", orNull(logo)},
          {"countryId", orNull(countryId)},
          {"teamType", orNull(teamType)},
          {"seed", seed}};
}

StageByes StageByes::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.total = num(m, "total"), .teams = listOf<StageByeTeam>(m, "teams")};
}

ui::Json StageByes::toJson() const { return {{"total", total}, {"teams", listJson(teams)}}; }

ui::Json GetStageByesFilter::toJson() const {
  return {{"competitionStageId", competitionStageId},
          {"tier", tier},
          {"search", orNull(search)},
          {"offset", offset},
          {"size", size}};
}

ui::Json stageByesParams(const GetStageByesFilter& filter) {
  ui::Json params = filter.toJson();
  if (filter.search && filter.search->empty()) params["search"] = nullptr;
  params["size"] = std::min(filter.size, kStageByesMaxPageSize);
  return params;
}

}  // namespace hf
