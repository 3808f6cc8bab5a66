// The player area's reads and writes. Endpoint objects are stateless: create one where
// needed (`PlayerApi().getRecords(id, kinds)`). Reads go through the shared cached read
// routine without a hold rule (shared while in flight only), except the transfer estimate,
// which always asks anew, and the shirt numbers, whose cached reads are dropped first.
// Writes go through the write routine; only after they succeed they drop the player's
// stale reads and tell the player-change listeners. Failures are the error family's,
// unchanged. Loop thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/api_player.h"
#include "app/api/models/national_team_ad.h"
#include "app/api/models/player_face_parts.h"
#include "app/api/models/player_history_records.h"
#include "app/api/models/player_outlook.h"
#include "app/api/models/player_stat_records.h"
#include "toolkit/async/future.h"

namespace hf {

// Dropped, in this order, after a change to a player's own data.
inline constexpr const char* kPlayerRefreshPrefixes[] = {
    "/player/GetPlayer", "/player/GetNumberOptions", "/team/", "/market/", "/auction/"};

class PlayerApi {
 public:
  // One page of a squad: "teamId" always (null included), "sort" and "offset" only when the
  // filter sets them, "size" 30; the players of the answer's "players" list in answer order.
  ui::Future<std::vector<ApiPlayer>> getPlayers(PlayerFilter filter) const;
  ui::Future<PlayerRankings> getPlayerRankings(std::string playerId, std::string seasonId) const;
  // The national-team adverts a player may answer ("ads"; empty when not a list).
  ui::Future<std::vector<NationalTeamAd>> getPlayerNationalTeamAd(std::string playerId) const;
  ui::Future<PlayerBestPerformances> getBestPerformances(std::string playerId) const;
  ui::Future<SalaryProjection> getSalaryProjection(std::string playerId) const;
  // Always sent anew (the cached read is forced).
  ui::Future<TransferEstimate> getTransferEstimate(std::string playerId) const;
  // `categories`: competition kinds ("League", "LeaguePlayoff", "LeagueRelegation", "Cup",
  // "HoopforgeBest", "Madness", "NationalTeam").
  ui::Future<PlayerRecords> getRecords(std::string playerId,
                                       std::vector<std::string> categories) const;
  // Drops the cached shirt-number reads, then reads; the answer is the list itself.
  ui::Future<std::vector<PlayerNumberOption>> getNumberOptions(std::string playerId) const;

  ui::Future<std::vector<PlayerHistoryEntry>> getPlayerHistory(std::string playerId) const;
  ui::Future<std::vector<PlayerSeasonSalary>> getSalaryHistory(std::string playerId) const;
  ui::Future<std::vector<PlayerInjuryHistoryEntry>> getInjuryHistory(std::string playerId) const;
  ui::Future<std::vector<PlayerInjuryRecoveryDay>> getInjuryRecovery(std::string injuryId) const;
  // Pages of 30 transfers.
  ui::Future<std::vector<PlayerTransferHistoryEntry>> getTransferHistory(
      std::string playerId, std::int64_t offset = 0) const;

  // Each write then drops the player refresh prefixes and reports (playerId, "updated").
  ui::Future<void> updatePlayerAvatar(std::string playerId, PlayerFaceParts faceParts) const;
  // A null quote or nickname is sent as null.
  ui::Future<void> updatePlayerQuote(std::string playerId, std::optional<std::string> quote) const;
  ui::Future<void> updatePlayerNickname(std::string playerId,
                                        std::optional<std::string> nickname) const;
  // The change reported carries the new number.
  ui::Future<void> updatePlayerNumber(std::string playerId, std::int64_t number) const;
  // Then drops the player refresh prefixes and "/player/", "/tactic/", "/training/",
  // "/staff/" in one invalidation, invalidates the economy and reports (playerId, "fired").
  ui::Future<void> firePlayer(std::string playerId) const;
};

}  // namespace hf
