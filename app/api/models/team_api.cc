#include "app/api/models/team_api.h"

#include <map>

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

}  // namespace hf
