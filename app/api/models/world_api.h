// The world area's reads: the national-team rankings and the best teams. Stateless endpoint
// objects over the shared cached read routine (shared while in flight only); failures are
// the error family's, unchanged. Loop thread only.
#pragma once

#include <vector>

#include "app/api/models/best_teams.h"
#include "app/api/models/world_ranking.h"
#include "toolkit/async/future.h"

namespace hf {

class WorldApi {
 public:
  // "/world/GetNationalTeamRankings" with isSenior, offset (0 when unset) and size (200 when
  // unset); the "rankings" list.
  ui::Future<std::vector<NationalTeamRanking>> getNationalTeamRankings(
      NationalTeamRankingFilter filter) const;
  // "/world/GetBestTeams" with an empty parameter map.
  ui::Future<BestTeams> getBestTeams() const;
};

}  // namespace hf
