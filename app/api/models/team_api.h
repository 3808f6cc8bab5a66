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

#include "app/api/models/arena_api.h"
#include "app/api/models/draft_training_flag.h"
#include "app/api/models/hall_of_fame.h"
#include "app/api/models/hof_showcase.h"
#include "app/api/models/national_team_ad.h"
#include "app/api/models/rivalry_manager_history.h"
#include "app/api/models/season_bid_records.h"
#include "app/api/models/team_identity_edit.h"
#include "app/api/models/team_records.h"
#include "app/api/models/transfer_history.h"
#include "app/api/models/trophy_next_match.h"
#include "app/api/models/weekly_stats.h"
#include "app/api/transport.h"
#include "app/components/calendar/calendar_records.h"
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
  // The team's next match, none when the answer is not an object; one transient failure is
  // retried after 750 ms.
  ui::Future<std::optional<NextMatch>> getNextMatch(std::string teamId) const;
  // "/team/GetNationalTeamAdBySide" with "nationalTeamId"; none when the answer is not an
  // object.
  ui::Future<std::optional<NationalTeamAd>> getNationalTeamAd(std::string nationalTeamId) const;
  // Never served from memory: every call sends a request.
  ui::Future<TeamNameChange> getTeamNameChange(std::string teamId) const;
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
  // "/team/GetHallOfFamePlayerShowcase" with "teamId" and "playerId".
  ui::Future<HofPlayerShowcase> getHallOfFamePlayerShowcase(std::string teamId,
                                                            std::string playerId) const;
  // Elects a player; after success every hall-of-fame read is dropped.
  ui::Future<void> addHallOfFamePlayer(std::string teamId, std::string playerId) const;
  // The week with every row flattened. Fails with ModelReadError when the answer has no
  // position-minute list ("$"), when a row has no player (its path, "stats[1]"), or when the
  // box-score minutes and the position minutes of the week do not agree ("$").
  ui::Future<WeeklyStats> getWeeklyStats(std::string teamId) const;

  // The team calendar (calendar_api.cc): today through today plus six days by default (an
  // unparsable start without an end fails with InvalidCalendarDateError before any request).
  // "MissingPermission" falls back to the competition calendar source; a 400 "BadRequest"
  // "Malformed request." is asked again in the older request form. Both fallbacks keep only
  // the query's types; other failures are thrown unchanged.
  ui::Future<std::vector<TeamCalendarDay>> getTeamCalendar(
      std::string teamId, std::optional<TeamCalendarQuery> query = {}) const;

  // Identity, jersey and image writes (team_identity_edit.cc). After success each drops the
  // identity reads (kTeamIdentityReads); the jersey and logo writes then raise the team's
  // jersey revision. A failed write drops nothing and tells nobody.
  ui::Future<void> updateTeamColors(std::string teamId, TeamColors colors) const;
  // Sends every key, null values included.
  ui::Future<void> updateTeam(std::string teamId, UpdateTeamData data) const;
  // Also drops the name history and name-change reads, then invalidates the economy.
  ui::Future<void> updateTeamName(std::string teamId, std::string name) const;
  ui::Future<void> deleteCourtBackground(std::string teamId) const;
  ui::Future<void> deleteBanner(std::string teamId) const;
  ui::Future<void> deleteLogo(std::string teamId) const;
  // Multipart "TeamId" and the file as "File"; the stored image's "url" ("" when absent).
  ui::Future<std::string> updateLogo(std::string teamId, ApiMultipartFile file) const;
  // A font index outside 0..15 sends "textFont" null.
  ui::Future<void> updateJersey(std::string teamId, UpdateJerseyData data,
                                JerseySideColors colors) const;
  // Multipart "TeamId", then "PosX" and "PosY" when given (whole numbers without a decimal
  // point), and the file only when given; the "url" of the answer, or null.
  ui::Future<std::optional<std::string>> updateJerseyLogo(
      std::string teamId, std::optional<double> posX, std::optional<double> posY,
      std::optional<ApiMultipartFile> file = std::nullopt) const;
  ui::Future<void> deleteJerseyLogo(std::string teamId) const;

  // National-team writes (national_team_api.cc).
  // Drops "/team/GetNationalTeam" (and so every read whose path begins with it).
  ui::Future<void> voteManager(std::string nationalTeamId, bool isApproved) const;
  // Both drop "/player/", "/team/", "/market/", "/tactic/", then report the player "updated".
  ui::Future<void> callUpNationalTeamPlayer(std::string nationalTeamId,
                                            std::string playerId) const;
  ui::Future<void> dismissNationalTeamPlayer(std::string nationalTeamId,
                                             std::string playerId) const;
  // "nationalTeamId", then the request's "message" and "rules"; drops the advert reads and
  // tells the national-team advert listeners.
  ui::Future<void> updateNationalTeamAd(std::string nationalTeamId,
                                        UpdateNationalTeamAdRequest request) const;

  // Arena writes (arena_api.cc): "teamId" first, then the seats' or prices' entries; each
  // drops "/sportcity/GetArena" (a design purchase also "/sportcity/GetArenaDesigns");
  // expansion, renaming and design purchases then invalidate the economy.
  ui::Future<void> confirmArenaContraction(std::string teamId, ArenaSeats seats) const;
  ui::Future<void> confirmArenaExpansion(std::string teamId, ArenaSeats seats) const;
  ui::Future<void> cancelArenaContraction(std::string teamId) const;
  ui::Future<void> updateArenaPrices(std::string teamId, ArenaPrices prices) const;
  ui::Future<void> updateArenaName(std::string teamId, std::string name) const;
  ui::Future<void> purchaseArenaDesign(std::string teamId, std::int64_t design) const;
};

}  // namespace hf
