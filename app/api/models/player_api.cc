#include "app/api/models/player_api.h"

#include <iterator>

#include "app/api/api_notifications.h"
#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"

namespace hf {

using namespace model_json;

namespace {

ui::Json playerParams(const std::string& playerId) { return ui::Json{{"playerId", playerId}}; }

std::vector<std::string> refreshPrefixes() {
  return {std::begin(kPlayerRefreshPrefixes), std::end(kPlayerRefreshPrefixes)};
}

// A read whose answer holds the list under `key`.
template <class T>
ui::Future<std::vector<T>> listRead(std::string path, ui::Json params, const char* key,
                                    T (*read)(const ui::Json&)) {
  ui::Future<ui::Json> request = readPost<ui::Json>(std::move(path), params, nullptr);
  const ui::Json raw = co_await request;
  co_return jsonList(jsonField(jsonMap(raw), key), read);
}

// A write of the player's own data: posts, then drops the refresh prefixes and reports.
ui::Future<void> playerWrite(std::string path, ui::Json body, std::string playerId,
                             std::optional<double> number = std::nullopt) {
  ui::Future<void> post = apiPost<void>(std::move(path), std::move(body));
  co_await post;
  invalidateReads(refreshPrefixes());
  notifyPlayerChange(std::move(playerId), "updated", number);
}

std::vector<PlayerNumberOption> readNumberOptions(const ui::Json& raw) {
  return jsonList(raw, PlayerNumberOption::fromJson);
}

}  // namespace

ui::Future<std::vector<ApiPlayer>> PlayerApi::getPlayers(PlayerFilter filter) const {
  ui::Json body{{"teamId", orNull(filter.teamId)}};
  if (filter.sort) body["sort"] = *filter.sort;
  if (filter.offset) body["offset"] = *filter.offset;
  body["size"] = 30;
  return listRead("/player/GetPlayers", std::move(body), "players", &mapPlayerJson);
}

ui::Future<PlayerRankings> PlayerApi::getPlayerRankings(std::string playerId,
                                                        std::string seasonId) const {
  return readPost<PlayerRankings>("/player/GetPlayerRankings",
                                  ui::Json{{"playerId", playerId}, {"seasonId", seasonId}},
                                  &PlayerRankings::fromJson);
}

ui::Future<PlayerBestPerformances> PlayerApi::getBestPerformances(std::string playerId) const {
  return readPost<PlayerBestPerformances>("/player/GetBestPerformances", playerParams(playerId),
                                          &PlayerBestPerformances::fromJson);
}

ui::Future<SalaryProjection> PlayerApi::getSalaryProjection(std::string playerId) const {
  return readPost<SalaryProjection>("/player/GetSalaryProjection", playerParams(playerId),
                                    &SalaryProjection::fromJson);
}

ui::Future<TransferEstimate> PlayerApi::getTransferEstimate(std::string playerId) const {
  return readPost<TransferEstimate>("/player/GetTransferEstimate", playerParams(playerId),
                                    &TransferEstimate::fromJson, {.force = true});
}

ui::Future<PlayerRecords> PlayerApi::getRecords(std::string playerId,
                                                std::vector<std::string> categories) const {
  return readPost<PlayerRecords>("/player/GetRecords",
                                 ui::Json{{"playerId", playerId}, {"categories", categories}},
                                 &PlayerRecords::fromJson);
}

namespace {

std::vector<NationalTeamAd> readNationalTeamAds(const ui::Json& value) {
  return model_json::listOf<NationalTeamAd>(jsonMap(value), "ads");
}

}  // namespace

ui::Future<std::vector<NationalTeamAd>> PlayerApi::getPlayerNationalTeamAd(
    std::string playerId) const {
  return readPost<std::vector<NationalTeamAd>>(
      "/player/GetNationalTeamAd", ui::Json{{"playerId", std::move(playerId)}},
      &readNationalTeamAds);
}

ui::Future<std::vector<PlayerNumberOption>> PlayerApi::getNumberOptions(
    std::string playerId) const {
  invalidateReads({"/player/GetNumberOptions"});
  return readPost<std::vector<PlayerNumberOption>>("/player/GetNumberOptions",
                                                   playerParams(playerId), &readNumberOptions);
}

ui::Future<std::vector<PlayerHistoryEntry>> PlayerApi::getPlayerHistory(
    std::string playerId) const {
  return listRead("/player/GetPlayerHistory", playerParams(playerId), "entries",
                  &PlayerHistoryEntry::fromJson);
}

ui::Future<std::vector<PlayerSeasonSalary>> PlayerApi::getSalaryHistory(
    std::string playerId) const {
  return listRead("/player/GetSalaryHistory", playerParams(playerId), "seasons",
                  &PlayerSeasonSalary::fromJson);
}

ui::Future<std::vector<PlayerInjuryHistoryEntry>> PlayerApi::getInjuryHistory(
    std::string playerId) const {
  return listRead("/player/GetInjuryHistory", playerParams(playerId), "injuries",
                  &PlayerInjuryHistoryEntry::fromJson);
}

ui::Future<std::vector<PlayerInjuryRecoveryDay>> PlayerApi::getInjuryRecovery(
    std::string injuryId) const {
  return listRead("/player/GetInjuryRecovery", ui::Json{{"injuryId", injuryId}}, "days",
                  &PlayerInjuryRecoveryDay::fromJson);
}

ui::Future<std::vector<PlayerTransferHistoryEntry>> PlayerApi::getTransferHistory(
    std::string playerId, std::int64_t offset) const {
  return listRead("/player/GetTransferHistory",
                  ui::Json{{"playerId", playerId}, {"offset", offset}, {"size", 30}}, "transfers",
                  &PlayerTransferHistoryEntry::fromJson);
}

ui::Future<void> PlayerApi::updatePlayerAvatar(std::string playerId,
                                               PlayerFaceParts faceParts) const {
  ui::Json body{{"playerId", playerId}};
  faceParts.writeInto(body);
  return playerWrite("/player/UpdateAvatar", std::move(body), playerId);
}

ui::Future<void> PlayerApi::updatePlayerQuote(std::string playerId,
                                              std::optional<std::string> quote) const {
  return playerWrite("/player/UpdateQuote", ui::Json{{"playerId", playerId}, {"quote", orNull(quote)}},
                     playerId);
}

ui::Future<void> PlayerApi::updatePlayerNickname(std::string playerId,
                                                 std::optional<std::string> nickname) const {
  return playerWrite("/player/UpdateNickname",
                     ui::Json{{"playerId", playerId}, {"nickname", orNull(nickname)}}, playerId);
}

ui::Future<void> PlayerApi::updatePlayerNumber(std::string playerId, std::int64_t number) const {
  return playerWrite("/player/UpdateNumber", ui::Json{{"playerId", playerId}, {"number", number}},
                     playerId, static_cast<double>(number));
}

ui::Future<void> PlayerApi::firePlayer(std::string playerId) const {
  ui::Future<void> post =
      apiPost<void>(std::string("/player/FirePlayer"), ui::Json{{"playerId", playerId}});
  co_await post;
  std::vector<std::string> prefixes = refreshPrefixes();
  for (const char* extra : {"/player/", "/tactic/", "/training/", "/staff/"}) {
    prefixes.emplace_back(extra);
  }
  invalidateReads(prefixes);
  invalidateEconomy();
  notifyPlayerChange(std::move(playerId), "fired");
}

}  // namespace hf
