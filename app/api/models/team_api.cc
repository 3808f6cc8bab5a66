#include "app/api/models/team_api.h"

#include <map>
#include <set>

#include "app/api/models/model_read_error.h"

#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"

namespace hf {

using namespace model_json;

namespace {

ui::Json teamParams(const std::string& teamId) { return ui::Json{{"teamId", teamId}}; }

// A read of `path` for one team whose answer holds the list under `key`.
template <class T>
ui::Future<std::vector<T>> teamList(std::string path, std::string teamId, const char* key,
                                    T (*read)(const ui::Json&)) {
  ui::Future<ui::Json> request = readPost<ui::Json>(std::move(path), teamParams(teamId), nullptr);
  const ui::Json raw = co_await request;
  co_return jsonList(jsonField(jsonMap(raw), key), read);
}

constexpr const char* kFaceKeys[] = {"skinColor", "faceType",  "eyebrowType", "eyeType",
                                     "mouthType", "noseType", "hairColor",   "hairType"};

// A hall-of-fame member in the flat record form: the player's identity and face, the
// club dates and the roster flag of the item itself; no jersey number.
ui::Json hallOfFamerRecord(const ui::Json& item) {
  const ui::Json& m = jsonMap(item);
  const ui::Json& player = jsonMap(jsonField(m, "player"));
  ui::Json flat{{"playerId", jsonField(player, "id")},
                {"firstName", jsonField(player, "firstName")},
                {"lastName", jsonField(player, "lastName")},
                {"number", nullptr}};
  for (const char* key : kFaceKeys) flat[key] = jsonField(player, key);
  flat["careerStartDate"] = jsonField(m, "joinedTeamDate");
  flat["careerEndDate"] = jsonField(m, "leftTeamDate");
  flat["onRoster"] = jsonField(m, "onRoster");
  flat["bestPosition"] = jsonField(player, "bestPosition");
  return flat;
}

ui::Json eligiblePlayerRecord(const ui::Json& item) {
  const ui::Json& m = jsonMap(item);
  const ui::Json& player = jsonMap(jsonField(m, "player"));
  ui::Json flat{{"playerId", jsonField(player, "id")},
                {"firstName", jsonField(player, "firstName")},
                {"lastName", jsonField(player, "lastName")},
                {"bestPosition", jsonField(player, "bestPosition")}};
  for (const char* key : kFaceKeys) flat[key] = jsonField(player, key);
  flat["gamesPlayed"] = jsonField(m, "gamesPlayed");
  flat["onRoster"] = jsonField(m, "onRoster");
  return flat;
}

HallOfFameInfo readHallOfFame(const ui::Json& raw) {
  const ui::Json& m = jsonMap(raw);
  return {
      .canElect = boolean(m, "canElect"),
      .players = jsonList(jsonField(m, "hallOfFamers"),
                          [](const ui::Json& item) {
                            return HallOfFamePlayer::fromJson(hallOfFamerRecord(item));
                          }),
      .eligiblePlayers = jsonList(jsonField(m, "eligiblePlayers"),
                                  [](const ui::Json& item) {
                                    return HallOfFameEligiblePlayer::fromJson(
                                        eligiblePlayerRecord(item));
                                  }),
      .gamesRequired = tryJsonInt(jsonField(m, "gamesRequired")),
  };
}

constexpr const char* kWeeklyMinutesDiffer = "Weekly box score and position minutes differ";

// The rows of one weekly list with the nested player, and the player's avatar, laid over
// the row (a later layer wins on equal keys).
ui::Json flattenWeeklyRows(const ui::Json& rows, const char* listKey) {
  ui::Json out = ui::Json::array();
  std::size_t index = 0;
  for (const ui::Json& row : jsonList(rows, [](const ui::Json& item) { return item; })) {
    const ui::Json& own = jsonMap(row);
    const ui::Json& playerValue = jsonField(own, "player");
    if (playerValue.is_null()) {
      throw ModelReadError("GetWeeklyStats: a row without its player",
                           std::string(listKey) + "[" + std::to_string(index) + "]");
    }
    const ui::Json& player = jsonMap(playerValue);
    ui::Json flat = ui::Json::object();
    for (const auto& [key, value] : own.items()) {
      if (key != "player") flat[key] = value;
    }
    for (const auto& [key, value] : player.items()) {
      if (key != "avatar") flat[key] = value;
    }
    for (const auto& [key, value] : jsonMap(jsonField(player, "avatar")).items()) {
      flat[key] = value;
    }
    out.push_back(std::move(flat));
    ++index;
  }
  return out;
}

// Every player of the box score has exactly one position breakdown of the same total, and
// every breakdown's five positions add up to its total.
bool weeklyMinutesAgree(const WeeklyStats& week) {
  std::map<std::string, double> totals;
  for (const WeeklyMinuteBreakdown& entry : week.matchBreakdown) {
    if (!totals.emplace(entry.id, entry.totalMinutes).second) return false;
    const double positions = entry.pointGuardStats.minutes + entry.shootingGuardStats.minutes +
                             entry.smallForwardStats.minutes + entry.powerForwardStats.minutes +
                             entry.centerStats.minutes;
    if (positions != entry.totalMinutes) return false;
  }
  std::set<std::string> seen;
  for (const WeeklyPlayerStat& stat : week.stats) {
    if (!seen.insert(stat.id).second) return false;
    const auto found = totals.find(stat.id);
    if (found == totals.end() || found->second != stat.minutes) return false;
  }
  return seen.size() == totals.size();
}

WeeklyStats readWeeklyStats(const ui::Json& raw) {
  const ui::Json& m = jsonMap(raw);
  const ui::Json& matchBreakdown = jsonField(m, "matchBreakdown");
  if (!matchBreakdown.is_array()) {
    throw ModelReadError("Weekly match position data is missing", "$");
  }
  const ui::Json flat{{"weekStart", jsonField(m, "weekStart")},
                      {"weekEnd", jsonField(m, "weekEnd")},
                      {"isMatchInProgress", jsonField(m, "isMatchInProgress")},
                      {"stats", flattenWeeklyRows(jsonField(m, "stats"), "stats")},
                      {"matchBreakdown", flattenWeeklyRows(matchBreakdown, "matchBreakdown")},
                      {"breakdown", flattenWeeklyRows(jsonField(m, "breakdown"), "breakdown")}};
  WeeklyStats week = WeeklyStats::fromJson(flat);
  if (!weeklyMinutesAgree(week)) throw ModelReadError(kWeeklyMinutesDiffer, "$");
  return week;
}

std::vector<std::string> readSeasonTexts(const ui::Json& raw) {
  return stringList(jsonField(jsonMap(raw), "seasons"));
}

std::vector<HofNationalMatch> readNationalMatches(const ui::Json& raw) {
  return jsonList(jsonField(jsonMap(raw), "matches"), HofNationalMatch::fromJson);
}

}  // namespace

std::string encodeUriComponent(std::string_view text) {
  static const char* const hex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == '~' || c == '!' || c == '\'' ||
                      c == '(' || c == ')' || c == '*';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

ui::Future<SeasonListing> SeasonApi::getSeasons() const {
  return readPost<SeasonListing>("/season/GetSeasons", ui::Json::object(), &SeasonListing::fromJson);
}

ui::Future<std::vector<TeamNamePeriod>> TeamApi::getTeamNameHistory(std::string teamId) const {
  return teamList("/team/GetTeamNameHistory", std::move(teamId), "periods",
                  &TeamNamePeriod::fromJson);
}

ui::Future<std::vector<ManagerHistoryEntry>> TeamApi::getManagerHistory(
    std::string teamId) const {
  return teamList("/team/GetManagerHistory", std::move(teamId), "managers",
                  &ManagerHistoryEntry::fromJson);
}

ui::Future<std::vector<TeamHistoryEntry>> TeamApi::getTeamHistory(std::string teamId) const {
  return teamList("/team/GetTeamHistory", std::move(teamId), "seasons",
                  &TeamHistoryEntry::fromJson);
}

ui::Future<std::vector<Flag>> TeamApi::getFlags(std::string teamId) const {
  return teamList("/team/GetFlags", std::move(teamId), "flags", &Flag::fromJson);
}

namespace {

std::optional<NextMatch> readNextMatch(const ui::Json& value) {
  return jsonObjectOrNull(value, &NextMatch::fromJson);
}

std::optional<NationalTeamAd> readNationalTeamAd(const ui::Json& value) {
  return jsonObjectOrNull(value, &NationalTeamAd::fromJson);
}

}  // namespace

ui::Future<std::optional<NextMatch>> TeamApi::getNextMatch(std::string teamId) const {
  ReadOptions<std::optional<NextMatch>> options;
  options.retryTransient = true;
  return readPost<std::optional<NextMatch>>("/team/GetNextMatch",
                                            ui::Json{{"teamId", std::move(teamId)}},
                                            &readNextMatch, std::move(options));
}

ui::Future<std::optional<NationalTeamAd>> TeamApi::getNationalTeamAd(
    std::string nationalTeamId) const {
  return readPost<std::optional<NationalTeamAd>>(
      "/team/GetNationalTeamAdBySide", ui::Json{{"nationalTeamId", std::move(nationalTeamId)}},
      &readNationalTeamAd);
}

ui::Future<TeamNameChange> TeamApi::getTeamNameChange(std::string teamId) const {
  ReadOptions<TeamNameChange> options;
  options.force = true;
  return readPost<TeamNameChange>("/team/GetTeamNameChange",
                                  ui::Json{{"teamId", std::move(teamId)}},
                                  &TeamNameChange::fromJson, std::move(options));
}

ui::Future<HofPlayerShowcase> TeamApi::getHallOfFamePlayerShowcase(std::string teamId,
                                                                   std::string playerId) const {
  return readPost<HofPlayerShowcase>(
      "/team/GetHallOfFamePlayerShowcase",
      ui::Json{{"teamId", std::move(teamId)}, {"playerId", std::move(playerId)}},
      &HofPlayerShowcase::fromJson);
}

ui::Future<std::vector<double>> TeamApi::getUsedJerseyNumbers(std::string teamId) const {
  ui::Future<ui::Json> request =
      readPost<ui::Json>(std::string("/team/GetUsedJerseyNumbers"), teamParams(teamId), nullptr);
  const ui::Json raw = co_await request;
  co_return numList(jsonField(jsonMap(raw), "jerseyNumbers"));
}

ui::Future<std::vector<TeamScheduleMatch>> TeamApi::getSchedule(
    std::string teamId, std::string seasonId, TeamSchedulePagination pagination) const {
  const ui::Json params{{"teamId", teamId},
                        {"seasonId", seasonId},
                        {"offset", pagination.offset.value_or(0)},
                        {"size", pagination.size.value_or(50)}};
  ui::Future<ui::Json> request = readPost<ui::Json>(std::string("/team/GetSchedule"), params, nullptr);
  const ui::Json raw = co_await request;
  co_return jsonListField(raw, "matches", TeamScheduleMatch::fromJson);
}

ui::Future<std::vector<TransferHistoryEntry>> TeamApi::getTransferHistory(
    std::string teamId, bool marketOnly, std::int64_t offset, std::int64_t size) const {
  const ui::Json params{
      {"teamId", teamId}, {"offset", offset}, {"size", size}, {"marketOnly", marketOnly}};
  ui::Future<ui::Json> request =
      readPost<ui::Json>(std::string("/team/GetTransferHistory"), params, nullptr);
  const ui::Json raw = co_await request;
  const ui::Json& entries = jsonField(jsonMap(raw), "entries");
  std::vector<TransferHistoryEntry> out;
  std::size_t index = 0;
  for (const ui::Json& entry : jsonList(entries, [](const ui::Json& item) { return item; })) {
    out.push_back(transferEntryFromWire(jsonMap(entry), teamId,
                                        static_cast<std::size_t>(offset) + index++));
  }
  co_return out;
}

ui::Future<std::vector<Trophy>> TeamApi::getTrophies(std::string teamId) const {
  ui::Future<ui::Json> trophies =
      readPost<ui::Json>("/team/GetTrophies?id=" + encodeUriComponent(teamId), nullptr, nullptr);
  ui::Future<SeasonListing> seasons = SeasonApi().getSeasons();
  ui::Json raw;
  try {
    raw = co_await trophies;
  } catch (...) {
    seasons.ignore();
    throw;
  }
  const SeasonListing listing = co_await seasons;
  std::map<std::string, double> numbers;
  for (const Season& season : listing.seasons) numbers[season.id] = season.number;

  std::vector<Trophy> out;
  for (const ui::Json& item : jsonListField(raw, "trophies", [](const ui::Json& v) { return v; })) {
    ui::Json copy = jsonMap(item);
    const ui::Json& own = jsonField(copy, "season");
    if (own.is_null()) {
      const ui::Json& seasonId = jsonField(copy, "seasonId");
      ui::Json season = nullptr;
      if (seasonId.is_string() && !seasonId.get<std::string>().empty()) {
        const auto found = numbers.find(seasonId.get<std::string>());
        if (found != numbers.end()) season = found->second;
      }
      copy["season"] = season;
    }
    out.push_back(Trophy::fromJson(copy));
  }
  co_return out;
}

ui::Future<HallOfFameInfo> TeamApi::getHallOfFame(std::string teamId) const {
  return readPost<HallOfFameInfo>("/team/GetHallOfFame", teamParams(teamId), &readHallOfFame);
}

ui::Future<std::vector<std::string>> TeamApi::getHallOfFameNationalMatchesSeasons(
    std::string teamId, std::string playerId) const {
  return readPost<std::vector<std::string>>("/team/GetHallOfFameNationalMatchesSeasons",
                                            ui::Json{{"teamId", teamId}, {"playerId", playerId}},
                                            &readSeasonTexts);
}

ui::Future<std::vector<HofNationalMatch>> TeamApi::getHallOfFameNationalMatches(
    std::string teamId, std::string playerId, std::string seasonId) const {
  return readPost<std::vector<HofNationalMatch>>(
      "/team/GetHallOfFameNationalMatches",
      ui::Json{{"teamId", teamId}, {"playerId", playerId}, {"seasonId", seasonId}},
      &readNationalMatches);
}

ui::Future<void> TeamApi::addHallOfFamePlayer(std::string teamId, std::string playerId) const {
  ui::Future<void> post = apiPost<void>(std::string("/team/AddHallOfFamePlayer"),
                                        ui::Json{{"teamId", teamId}, {"playerId", playerId}});
  co_await post;
  invalidateReads({"/team/GetHallOfFame"});
}

ui::Future<WeeklyStats> TeamApi::getWeeklyStats(std::string teamId) const {
  return readPost<WeeklyStats>("/team/GetWeeklyStats", teamParams(teamId), &readWeeklyStats);
}

}  // namespace hf
