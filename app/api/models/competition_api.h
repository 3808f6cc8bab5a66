// The competition area's reads: one competition, a listing, a stage's matches and the
// league panels' injuries and salaries. Endpoint objects are stateless
// (`CompetitionApi().getMatches(filter)`); every read goes through the shared cached read
// routine without a hold rule (shared while in flight only); failures are the error
// family's, unchanged. Competition objects are branding-normalised before they are read.
// Loop thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/api/models/competition_listing.h"
#include "app/api/models/competition_matches.h"
#include "app/api/models/league_records.h"
#include "app/screens/competition/model/competition_records.h"
#include "toolkit/async/future.h"

namespace hf {

inline constexpr std::int64_t kCompetitionMatchesMaxPageSize = 30;

struct GetMatchesFilter {
  std::string competitionStageId;
  std::optional<std::string> phase;
  std::optional<std::int64_t> roundNumber;
  std::optional<std::string> sortType;  // "Asc" when unset
  std::optional<std::int64_t> offset;   // 0 when unset
  std::int64_t size = kCompetitionMatchesMaxPageSize;  // capped at 30
};

// The parameters of a stage page: competitionStageId, teamId (only a non-empty one), phase
// and roundNumber (null when unset), sortType, offset and the capped size.
ui::Json competitionMatchesParams(const GetMatchesFilter& filter,
                                  const std::optional<std::string>& teamId);

// One match of a stage page as the schedule reads it: a copy whose match teams carry
// "score" (the sum of their "periodsScore", an unreadable period counting 0; null without a
// list), with the stage id, no edition id, and a "status" of "Finished" (a finish time),
// "InProgress" (live) or "Scheduled".
ui::Json normalisedStageMatch(const ui::Json& match, const std::string& competitionStageId);

class CompetitionApi {
 public:
  ui::Future<Competition> getCompetition(std::string competitionId) const;
  // Sends the filter's request body (competitionFilterBody), not its toJson.
  ui::Future<CompetitionListing> getCompetitions(CompetitionFilter filter) const;
  ui::Future<CompetitionMatches> getMatches(GetMatchesFilter filter,
                                            std::optional<std::string> teamId = {}) const;
  ui::Future<LeagueInjuries> getLeagueInjuries(std::string competitionStageId) const;
  ui::Future<SalaryStats> getSalaryStats(std::string competitionStageId) const;
};

}  // namespace hf
