#include "app/realtime/client_instance.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <list>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

struct Remembered {
  // Insertion order with expiry; the index finds an id's place.
  std::list<std::pair<std::string, std::int64_t>> order;
  std::unordered_map<std::string, std::list<std::pair<std::string, std::int64_t>>::iterator> index;
  std::function<std::int64_t()> clock;
};

Remembered& remembered() {
  static Remembered state;
  return state;
}

std::int64_t nowMs() {
  auto& state = remembered();
  return state.clock ? state.clock() : ui::wallClockMicros() / 1000;
}

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

const std::map<std::string, std::string, std::less<>>& mirrorTable() {
  static const auto* table = [] {
    auto* map = new std::map<std::string, std::string, std::less<>>();
    const std::pair<const char*, std::vector<const char*>> rows[] = {
        {"bookmarkId", {"/bookmark/DeleteBookmark"}},
        {"countryId",
         {"/country/GetActivity", "/country/GetBestPerformance", "/country/GetLeaders",
          "/country/GetNationalTeam", "/country/GetParticipationHistory",
          "/country/GetTeamRankSeasonStarted", "/country/GetTeamRanking",
          "/country/GetTeamWinStats", "/country/GetTopLeagues", "/country/GetTopWinners",
          "/country/GetTopWinsSeason"}},
        {"matchId",
         {"/bookmark/CreateMatchBookmark", "/match/GetBoxScore", "/match/GetMatch",
          "/match/GetPlayersStats", "/scoreboard/DeleteScoreboardMatch"}},
        {"playerId",
         {"/bookmark/CreatePlayerBookmark", "/player/FirePlayer", "/player/GetInjuryHistory",
          "/player/GetPlayerHistory", "/player/GetPlayerTrophies", "/player/GetSalaryHistory",
          "/player/GetTrainingHistory"}},
        {"searchId", {"/market/DeleteMarketSearch", "/market/GetMarketSearch"}},
        {"staffId", {"/bookmark/CreateStaffBookmark"}},
        {"tacticId", {"/tactic/DeleteTactic", "/tactic/GetTactic", "/tactic/GetTacticPlayers"}},
        {"teamId",
         {"/bookmark/CreateTeamBookmark", "/draft/CutInside", "/draft/ExtraPass",
          "/draft/GatherAndShoot", "/draft/GetTeamDraft", "/draft/GetTeamDraftPlayers",
          "/draft/GroupDemonstration", "/draft/OnBallDefense", "/draft/PostUpDribble",
          "/draft/ScoutCombine", "/economy/GetLeagueWeeklyAverage", "/economy/GetTeamSalaries",
          "/economy/GetTeamSales", "/scrimmage/GetAds", "/scrimmage/GetAvailability",
          "/scrimmage/GetOffers", "/scrimmage/GetOverview", "/sportcity/GetArena",
          "/staff/GetInternalHirePlayers", "/team/GetBidsOverview", "/team/GetCompetitionTotals",
          "/team/GetFlags", "/team/GetHallOfFame", "/team/GetNationalTeam", "/team/GetNextMatch",
          "/team/GetStats", "/team/GetTeamHistory", "/team/GetTeamIdentity",
          "/team/GetTeamPlayerInfo", "/team/GetTeamPlayerNumbers", "/team/GetTraining",
          "/team/GetTrainingOverview", "/team/GetTransferHistoryBalance",
          "/team/GetUsedJerseyNumbers", "/team/GetWeeklyStats"}},
    };
    for (const auto& [key, paths] : rows) {
      for (const char* path : paths) map->emplace(path, key);
    }
    return map;
  }();
  return *table;
}

}  // namespace

void secureRandomBytes(unsigned char* out, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n = getrandom(out + filled, size - filled, 0);
    if (n > 0) {
      filled += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  if (filled == size) return;
  // The kernel refused (very old kernels): an ordinary generator, seeded afresh each call
  // from the platform's entropy and the clocks.
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device(),
                     static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
                     static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count())};
  std::mt19937_64 generator(seed);
  for (; filled < size; ++filled) out[filled] = static_cast<unsigned char>(generator());
}

std::string secureRandomUuidV4() {
  unsigned char bytes[16];
  secureRandomBytes(bytes, sizeof bytes);
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0F]);
  }
  return text;
}

std::string newRequestOnceId() {
  std::string id = secureRandomUuidV4();
  rememberRequestOnceId(id);
  return id;
}

void rememberRequestOnceId(const std::string& id) {
  auto& state = remembered();
  const std::int64_t now = nowMs();
  for (auto it = state.order.begin(); it != state.order.end();) {
    if (it->second <= now) {
      state.index.erase(it->first);
      it = state.order.erase(it);
    } else {
      ++it;
    }
  }
  const std::string key = asciiLower(id);
  const auto found = state.index.find(key);
  if (found != state.index.end()) {
    found->second->second = now + kRequestOnceIdLifetimeMs;
  } else {
    state.order.emplace_back(key, now + kRequestOnceIdLifetimeMs);
    state.index.emplace(key, std::prev(state.order.end()));
  }
  while (state.order.size() > kMaxRememberedOnceIds) {
    state.index.erase(state.order.front().first);
    state.order.pop_front();
  }
}

bool isOwnRequestOrigin(const ui::Json& origin) {
  if (!origin.is_string()) return false;
  auto& state = remembered();
  const auto found = state.index.find(asciiLower(origin.get<std::string>()));
  if (found == state.index.end()) return false;
  const std::int64_t expiry = found->second->second;
  state.order.erase(found->second);
  state.index.erase(found);
  return nowMs() < expiry;
}

ui::Json mirrorBodyId(const std::string& path, const ui::Json& body) {
  const auto& table = mirrorTable();
  const auto row = table.find(path);
  if (row == table.end() || !body.is_object()) return body;
  const std::string& key = row->second;
  const bool hasKey = body.contains(key);
  const bool hasId = body.contains("id");
  if (hasKey == hasId) return body;
  ui::Json copy = body;
  if (hasKey) {
    copy["id"] = body[key];
  } else {
    copy[key] = body["id"];
  }
  return copy;
}

void setClientInstanceClockForTesting(std::function<std::int64_t()> clock) {
  remembered().clock = std::move(clock);
}

void resetClientInstanceForTesting() {
  auto& state = remembered();
  state.order.clear();
  state.index.clear();
  state.clock = nullptr;
}

}  // namespace hf
