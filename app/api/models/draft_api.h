// The draft scouting reads and writes of a team. Stateless endpoint object; loop thread
// only. Writes drop the team's draft reads ("/draft/GetTeamDraft", which covers
// "/draft/GetTeamDraftPlayers") only after they succeeded; failures are the error family's,
// unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/api/models/draft_prospect.h"
#include "toolkit/async/future.h"

namespace hf {

class DraftApi {
 public:
  // The team's prospects (a shared read), numbered from 1 in the text order of the
  // SHA-256 digests of their ids (so a number depends only on the set of ids), and
  // ordered by viewOrder with equal ones kept in the answer's order.
  ui::Future<std::vector<Prospect>> getTeamDraftPlayers(std::string teamId) const;
  // Each answers with the prospect after the step.
  ui::Future<Prospect> interviewPlayer(std::string teamId, std::string draftPlayerId) const;
  ui::Future<Prospect> scoutPlayer(std::string teamId, std::string draftPlayerId) const;
  // Runs a drill for the team: "combine", "group", "gather", "extra", "postup", "onball" or
  // "cut". Another key fails with std::invalid_argument and sends nothing.
  ui::Future<void> runDraftDrill(std::string teamId, std::string drill) const;
};

// The method name of a drill key ("combine" -> "ScoutCombine"); empty for another key.
std::string_view draftDrillMethod(std::string_view drill);

// The prospects of one answer, numbered and ordered as getTeamDraftPlayers returns them.
std::vector<Prospect> readTeamDraftPlayers(const ui::Json& answer);

}  // namespace hf
