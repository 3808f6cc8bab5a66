#include "app/api/models/world_api.h"

#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"

namespace hf {

ui::Future<std::vector<NationalTeamRanking>> WorldApi::getNationalTeamRankings(
    NationalTeamRankingFilter filter) const {
  ui::Future<ui::Json> read =
      readPost<ui::Json>("/world/GetNationalTeamRankings", filter.requestParams(), nullptr);
  const ui::Json raw = co_await read;
  co_return jsonList(jsonField(jsonMap(raw), "rankings"), &NationalTeamRanking::fromJson);
}

ui::Future<BestTeams> WorldApi::getBestTeams() const {
  ui::Future<BestTeams> read =
      readPost<BestTeams>("/world/GetBestTeams", ui::Json::object(), &BestTeams::fromJson);
  co_return co_await read;
}

}  // namespace hf
