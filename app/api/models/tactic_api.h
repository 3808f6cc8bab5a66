// The tactic area's endpoint object. Stateless: create one where needed. Loop thread only.
#pragma once

#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

class TacticApi {
 public:
  // Direct post of "/tactic/GetMatchPreparationHistory" with "teamId" and "matchId": the
  // changes of the match's preparation, each an object as sent (every call posts anew).
  // Fails with ModelReadError when the answer is not in that shape
  // (decodeMatchPreparationHistory).
  ui::Future<std::vector<ui::Json>> getMatchPreparationHistory(std::string teamId,
                                                               std::string matchId) const;
};

}  // namespace hf
