#include "app/state/market_searches.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>
#include <set>

#include "app/api/record_json.h"
#include "app/config/storage.h"
#include "app/state/auth.h"
#include "app/utils/text_normalization.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {

using ui::Json;

namespace {
std::optional<NumberRange> range(const Json& v, const char* key) {
  const Json& value = jsonField(v, key);
  if (!value.is_object()) return std::nullopt;
  return NumberRange::fromJson(value);
}
std::optional<std::string> text(const Json& v, const char* key) {
  return jsonStringOrNull(jsonField(v, key));
}
}  // namespace

MarketPlayerFilter marketPlayerFilterFromJson(const Json& v) {
  MarketPlayerFilter f;
  f.teamId = text(v, "teamId");
  f.sellerTeamIds = model_json::stringListOrNull(jsonField(v, "sellerTeamIds"));
  f.currentBid = range(v, "currentBid");
  f.age = range(v, "age");
  f.overall = range(v, "overall");
  f.height = range(v, "height");
  f.experience = range(v, "experience");
  f.gameShape = range(v, "gameShape");
  f.salary = range(v, "salary");
  f.potential = range(v, "potential");
  f.outsideSkillPoints = range(v, "outsideSkillPoints");
  f.insideSkillPoints = range(v, "insideSkillPoints");
  f.totalSkillPoints = range(v, "totalSkillPoints");
  f.injuryStatus = text(v, "injuryStatus");
  const Json& national = jsonField(v, "isOnNationalTeam");
  if (national.is_boolean()) f.isOnNationalTeam = national.get<bool>();
  f.country = text(v, "country");
  f.firstBestPosition = text(v, "firstBestPosition");
  f.firstBestPositions = model_json::stringListOrNull(jsonField(v, "firstBestPositions"));
  f.secondBestPosition = text(v, "secondBestPosition");
  f.skills = jsonListOrNull(jsonField(v, "skills"),
                            [](const Json& item) { return MarketSearchSkillFilter::fromJson(item); });
  f.sortType = text(v, "sortType");
  f.orderBy = text(v, "orderBy");
  f.offset = tryJsonInt(jsonField(v, "offset"));
  f.size = tryJsonInt(jsonField(v, "size"));
  return f;
}

MarketPlayerFilter canonicalMarketFilter(const MarketPlayerFilter& filter) {
  Json json = filter.toJson();
  json.erase("teamId");
  json.erase("offset");
  json.erase("size");
  Json& positions = json["firstBestPositions"];
  if (positions.is_array() && std::all_of(positions.begin(), positions.end(),
                                          [](const Json& p) { return p.is_string(); })) {
    std::set<std::string> distinct;
    for (const Json& p : positions) distinct.insert(p.get<std::string>());
    positions = Json(std::vector<std::string>(distinct.begin(), distinct.end()));
  }
  Json& skills = json["skills"];
  if (skills.is_array()) {
    std::vector<Json> items(skills.begin(), skills.end());
    std::stable_sort(items.begin(), items.end(), [](const Json& a, const Json& b) {
      return ui::jsonEncode(a) < ui::jsonEncode(b);
    });
    skills = Json(items);
  }
  return marketPlayerFilterFromJson(json);
}

std::string marketFilterSignature(const MarketPlayerFilter& filter) {
  return ui::jsonEncode(canonicalMarketFilter(filter).toJson());
}

std::vector<MarketSearch> sortSavedSearches(std::vector<MarketSearch> searches) {
  std::vector<std::size_t> order(searches.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::string> keys;
  keys.reserve(searches.size());
  for (const MarketSearch& s : searches) keys.push_back(foldForNameSearch(s.name));
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<MarketSearch> out;
  out.reserve(searches.size());
  for (std::size_t i : order) out.push_back(std::move(searches[i]));
  return out;
}

const ui::Provider<RecentSearchesStore> recentSearchesStoreProvider(
    [](ui::Ref&) {
      SharedPreferencesStore* store = &sharedPreferencesStore();
      return RecentSearchesStore{store, [store](const std::string& key) {
                                   return store->getCachedString(key);
                                 }};
    },
    {.name = "recentSearchesStore"});

namespace {
std::vector<MarketPlayerFilter> decodeStored(const std::optional<std::string>& text) {
  std::vector<MarketPlayerFilter> out;
  if (!text) return out;
  try {
    const Json list = ui::jsonDecode(*text);
    if (!list.is_array()) return out;
    std::set<std::string> seen;
    for (const Json& item : list) {
      if (!item.is_object()) continue;
      MarketPlayerFilter canonical = canonicalMarketFilter(marketPlayerFilterFromJson(item));
      if (!seen.insert(ui::jsonEncode(canonical.toJson())).second) continue;
      out.push_back(std::move(canonical));
      if (out.size() == kMaxRecentMarketSearches) break;
    }
  } catch (...) {
    out.clear();
  }
  return out;
}

ui::Future<void> chainedWrite(ui::Future<void> previous, KeyValueStore* store, std::string key,
                              std::string text) {
  try {
    co_await previous;
  } catch (...) {
  }
  try {
    co_await store->setString(std::move(key), std::move(text));
  } catch (...) {
  }
}
}  // namespace

std::vector<MarketPlayerFilter> RecentMarketSearches::build() {
  const std::optional<std::string> user = ref.watch(authProvider.select(
      [](const AuthState& a) -> std::optional<std::string> {
        return a.user ? std::optional<std::string>(a.user->id) : std::nullopt;
      }));
  store_ = ref.watch(recentSearchesStoreProvider);
  storageKey_ = user ? std::optional<std::string>(kRecentMarketSearchesPrefix + *user) : std::nullopt;
  if (!storageKey_) return {};
  return decodeStored(store_.cached(*storageKey_));
}

void RecentMarketSearches::remember(const MarketPlayerFilter& filter) {
  if (!storageKey_) return;
  MarketPlayerFilter canonical = canonicalMarketFilter(filter);
  const std::string signature = ui::jsonEncode(canonical.toJson());
  std::vector<MarketPlayerFilter> next{std::move(canonical)};
  for (const MarketPlayerFilter& entry : state()) {
    if (next.size() == kMaxRecentMarketSearches) break;
    if (marketFilterSignature(entry) != signature) next.push_back(entry);
  }
  Json list = Json::array();
  for (const MarketPlayerFilter& entry : next) list.push_back(entry.toJson());
  setState(std::move(next));
  writes_ = chainedWrite(writes_, store_.store, *storageKey_, ui::jsonEncode(list));
  writes_.ignore();
}

const ui::NotifierProvider<RecentMarketSearches> recentMarketSearchesProvider(
    {.name = "recentMarketSearches"});

}  // namespace hf
