#include "app/api/models/tactic_api.h"

#include "app/api/models/endpoint_objects.h"
#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"

namespace hf {

ui::Future<std::vector<ui::Json>> TacticApi::getMatchPreparationHistory(
    std::string teamId, std::string matchId) const {
  return apiPost<std::vector<ui::Json>>(
      "/tactic/GetMatchPreparationHistory",
      ui::Json{{"teamId", std::move(teamId)}, {"matchId", std::move(matchId)}},
      {.decode = &decodeMatchPreparationHistory});
}

}  // namespace hf
