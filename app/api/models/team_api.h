// The team area's reads, the hall-of-fame election and the season listing they depend on.
// Endpoint objects are stateless: create one where needed (`TeamApi().getFlags(teamId)`).
// Every read goes through the shared cached read routine without a hold rule (shared while
// in flight only); failures of the request are the error family's, unchanged; answers of
// the wrong shape give empty results, except the weekly statistics, which refuse a week
// that does not add up. Loop thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/draft_training_flag.h"
#include "app/api/models/hall_of_fame.h"
#include "app/api/models/rivalry_manager_history.h"
#include "app/api/models/season_bid_records.h"
#include "app/api/models/team_records.h"
#include "app/api/models/transfer_history.h"
#include "app/api/models/trophy_next_match.h"
#include "app/api/models/weekly_stats.h"
#include "toolkit/async/future.h"

namespace hf {

class SeasonApi {
 public:
  // "/season/GetSeasons" with an empty parameter map.
  ui::Future<SeasonListing> getSeasons() const;
};

// The paging of a schedule read; unset values send offset 0 and size 50.
struct TeamSchedulePagination {
  std::optional<std::int64_t> offset;
  std::optional<std::int64_t> size;
};

// A URI component percent-encoded like the web's encodeURIComponent (unreserved
// characters and "!'()*" stay).
std::string encodeUriComponent(std::string_view text);

class TeamApi {
 public:
  ui::Future<std::vector<TeamNamePeriod>> getTeamNameHistory(std::string teamId) const;
  ui::Future<std::vector<ManagerHistoryEntry>> getManagerHistory(std::string teamId) const;
  ui::Future<std::vector<TeamHistoryEntry>> getTeamHistory(std::string teamId) const;
  ui::Future<std::vector<Flag>> getFlags(std::string teamId) const;
  // One number per item of "jerseyNumbers" (an unreadable item gives 0).
  ui::Future<std::vector<double>> getUsedJerseyNumbers(std::string teamId) const;
  ui::Future<std::vector<TeamScheduleMatch>> getSchedule(
      std::string teamId, std::string seasonId, TeamSchedulePagination pagination = {}) const;
  // Entries keyed by their absolute position (offset plus index in the page).
  ui::Future<std::vector<TransferHistoryEntry>> getTransferHistory(std::string teamId,
                                                                   bool marketOnly,
                                                                   std::int64_t offset,
                                                                   std::int64_t size) const;
  // "/team/GetTrophies?id=<encoded id>", read together with the season listing; a trophy
  // without its own season takes the number of its season id.
  ui::Future<std::vector<Trophy>> getTrophies(std::string teamId) const;

  // The hall of fame, each member and candidate read from its nested "player" object
  // (a member's jersey number is never taken from the answer).
  ui::Future<HallOfFameInfo> getHallOfFame(std::string teamId) const;
  // The seasons in which a member played national-team matches (an item that is not a
  // text gives "").
  ui::Future<std::vector<std::string>> getHallOfFameNationalMatchesSeasons(
      std::string teamId, std::string playerId) const;
  ui::Future<std::vector<HofNationalMatch>> getHallOfFameNationalMatches(
      std::string teamId, std::string playerId, std::string seasonId) const;
  // Elects a player; after success every hall-of-fame read is dropped.
  ui::Future<void> addHallOfFamePlayer(std::string teamId, std::string playerId) const;
  // The week with every row flattened. Fails with ModelReadError when the answer has no
  // position-minute list ("$"), when a row has no player (its path, "stats[1]"), or when the
  // box-score minutes and the position minutes of the week do not agree ("$").
  ui::Future<WeeklyStats> getWeeklyStats(std::string teamId) const;
};

}  // namespace hf
