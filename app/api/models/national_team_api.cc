// TeamApi's national-team writes: the manager vote, call-ups and dismissals, and the advert.
#include "app/api/change_events.h"
#include "app/api/models/model_json_private.h"
#include "app/api/models/team_api.h"
#include "app/api/read_post.h"

namespace hf {

using namespace model_json;

namespace {

ui::Future<void> squadChange(std::string path, std::string nationalTeamId, std::string playerId) {
  ui::Future<void> post = apiPost<void>(
      std::move(path), ui::Json{{"nationalTeamId", nationalTeamId}, {"playerId", playerId}});
  co_await post;
  invalidateReads({"/player/", "/team/", "/market/", "/tactic/"});
  notifyPlayerChange(playerId, "updated");
}

}  // namespace

ui::Future<void> TeamApi::voteManager(std::string nationalTeamId, bool isApproved) const {
  ui::Future<void> post =
      apiPost<void>(std::string("/team/VoteManager"),
                    ui::Json{{"nationalTeamId", nationalTeamId}, {"isApproved", isApproved}});
  co_await post;
  invalidateReads({"/team/GetNationalTeam"});
}

ui::Future<void> TeamApi::callUpNationalTeamPlayer(std::string nationalTeamId,
                                                   std::string playerId) const {
  return squadChange("/team/CallUpPlayer", std::move(nationalTeamId), std::move(playerId));
}

ui::Future<void> TeamApi::dismissNationalTeamPlayer(std::string nationalTeamId,
                                                    std::string playerId) const {
  return squadChange("/team/DismissPlayer", std::move(nationalTeamId), std::move(playerId));
}

ui::Future<void> TeamApi::updateNationalTeamAd(std::string nationalTeamId,
                                               UpdateNationalTeamAdRequest request) const {
  ui::Json body{{"nationalTeamId", nationalTeamId}};
  const ui::Json entries = request.toJson();
  for (const auto& [key, value] : entries.items()) body[key] = value;
  ui::Future<void> post = apiPost<void>(std::string("/team/UpdateNationalTeamAd"), std::move(body));
  co_await post;
  invalidateReads(
      {"/team/GetNationalTeamAdBySide", "/team/GetNationalTeamAd", "/player/GetNationalTeamAd"});
  notifyNationalTeamAdChanged();
}

}  // namespace hf
