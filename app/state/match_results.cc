#include "app/state/match_results.h"

#include <nlohmann/json.hpp>

#include "app/api/client.h"
#include "app/api/read_post.h"
#include "app/api/record_json.h"
#include "app/config/storage.h"
#include "app/state/auth.h"
#include "app/state/preferences_store.h"
#include "app/utils/patterns.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {

using ui::Json;

MatchResultsStore matchResultsStoreOver(KeyValueStore* store) {
  return {store, [store](const std::string& key) -> std::optional<std::string> {
            ui::Future<std::optional<std::string>> read = store->getString(key);
            if (!read.isCompleted() || read.errorOrNull()) {
              read.ignore();
              return std::nullopt;
            }
            return read.peek();
          }};
}

AccountReveals AccountReveals::fromJson(const Json& value) {
  AccountReveals r;
  const Json& entries = jsonField(value, "entries");
  if (entries.is_object()) {
    for (const auto& [key, flag] : entries.items()) {
      if (flag.is_boolean() && flag.get<bool>()) r.entries.insert(key);
    }
  }
  const Json& since = jsonField(value, "since");
  if (since.is_number()) r.since = tryJsonInt(since);
  return r;
}

Json AccountReveals::toJson() const {
  Json map = Json::object();
  for (const std::string& key : entries) map[key] = true;
  return Json{{"entries", std::move(map)}, {"since", since ? Json(*since) : Json()}};
}

std::set<std::string> AccountReveals::revealedMatchIds() const {
  std::set<std::string> ids;
  for (const std::string& key : entries) {
    if (key.rfind("match:", 0) == 0) ids.insert(key.substr(6));
  }
  return ids;
}

ui::Future<AccountReveals> syncReveals(std::vector<std::string> matches,
                                       std::optional<std::int64_t> since) {
  constexpr std::size_t kChunk = 500;
  AccountReveals last;
  std::size_t at = 0;
  do {
    const std::size_t end = std::min(matches.size(), at + kChunk);
    Json body{{"matches", Json(std::vector<std::string>(matches.begin() + static_cast<std::ptrdiff_t>(at),
                                                        matches.begin() + static_cast<std::ptrdiff_t>(end)))},
              {"trainings", Json::array()}};
    if (since) body["since"] = *since;
    ApiCallOptions<AccountReveals> options;
    options.decode = &AccountReveals::fromJson;
    ui::Future<AccountReveals> synced = apiPost<AccountReveals>(
        "/userpreferences/SyncReveals", std::move(body), std::move(options));
    last = co_await synced;
    at = end;
  } while (at < matches.size());
  co_return last;
}

namespace {

std::set<std::string> readPending(const MatchResultsStore& store, const std::string& user) {
  std::set<std::string> ids;
  const std::optional<std::string> text = store.cached(kPendingRevealsPrefix + user);
  if (!text) return ids;
  try {
    const Json list = ui::jsonDecode(*text);
    if (!list.is_array()) return ids;
    for (const Json& item : list) {
      if (item.is_string()) ids.insert(item.get<std::string>());
    }
  } catch (...) {
    ids.clear();
  }
  return ids;
}

AccountReveals readStoredReveals(const MatchResultsStore& store, const std::string& user) {
  const std::optional<std::string> text = store.cached(kStoredRevealsPrefix + user);
  if (!text) return {};
  try {
    return AccountReveals::fromJson(ui::jsonDecode(*text));
  } catch (...) {
    return {};
  }
}

std::optional<std::int64_t> readStoredSince(const MatchResultsStore& store, const std::string& user) {
  const std::optional<std::string> text = store.cached(kStoredSincePrefix + user);
  if (!text) return std::nullopt;
  return tryJsonInt(Json(*text));
}

Json idList(const std::set<std::string>& ids) {
  Json list = Json::array();
  for (const std::string& id : ids) list.push_back(id);
  return list;
}

ui::Future<AccountReveals> syncAccount(std::shared_ptr<bool> live, MatchResultsStore store,
                                       RevealSync sync, std::string user) {
  const std::set<std::string> pending = readPending(store, user);
  AccountReveals answer =
      co_await sync(std::vector<std::string>(pending.begin(), pending.end()), readStoredSince(store, user));
  if (!*live) co_return answer;
  AccountReveals merged = readStoredReveals(store, user);
  merged.entries.insert(answer.entries.begin(), answer.entries.end());
  merged.since = answer.since;
  co_await store.store->setString(kStoredRevealsPrefix + user, ui::jsonEncode(merged.toJson()));
  std::set<std::string> remaining = readPending(store, user);
  for (const std::string& id : answer.revealedMatchIds()) remaining.erase(id);
  co_await store.store->setString(kPendingRevealsPrefix + user, ui::jsonEncode(idList(remaining)));
  co_return answer;
}

std::optional<std::string> userIdOf(const AuthState& auth) {
  if (!auth.user) return std::nullopt;
  return auth.user->id;
}

}  // namespace

const ui::Provider<std::optional<std::string>> matchResultUserProvider(
    [](ui::Ref& ref) { return ref.watch(authProvider.select(userIdOf)); },
    {.name = "matchResultUser"});

const ui::Provider<MatchResultsStore> matchResultsStoreProvider(
    [](ui::Ref&) {
      SharedPreferencesStore* store = &sharedPreferencesStore();
      return MatchResultsStore{store, [store](const std::string& key) {
                                 return store->getCachedString(key);
                               }};
    },
    {.name = "matchResultsStore"});

const ui::Provider<RevealSync> revealStateApiProvider([](ui::Ref&) -> RevealSync { return &syncReveals; },
                                                      {.name = "revealStateApi"});

bool HideGameScores::build() {
  if (!ref.watch(matchResultUserProvider)) return true;
  return ref.watch(preferencesProvider.select([](const SitePreferences& p) { return p.hideGameScores; }));
}

void HideGameScores::setEnabled(bool enabled) { storePreferenceSection("HideGameScores", enabled); }

const ui::NotifierProvider<HideGameScores> hideGameScoresProvider({.name = "hideGameScores"});

const ui::FutureProvider<AccountReveals> accountRevealsProvider(
    [](ui::Ref& ref) -> ui::Future<AccountReveals> {
      const std::optional<std::string> user = ref.watch(matchResultUserProvider);
      if (!user) return ui::Future<AccountReveals>::value(AccountReveals{});
      MatchResultsStore store = ref.watch(matchResultsStoreProvider);
      RevealSync sync = ref.watch(revealStateApiProvider);
      auto live = std::make_shared<bool>(true);
      ref.onDispose([live] { *live = false; });
      return syncAccount(live, std::move(store), std::move(sync), *user);
    },
    {.name = "accountReveals"});

std::set<std::string> MatchResults::build() {
  const std::optional<std::string> user = ref.watch(matchResultUserProvider);
  const MatchResultsStore store = ref.watch(matchResultsStoreProvider);
  if (!user) return {};
  std::set<std::string> ids;
  const ui::AsyncValue<AccountReveals>& synced = ref.watch(accountRevealsProvider);
  if (const AccountReveals* value = synced.valueOrNull()) {
    const auto revealed = value->revealedMatchIds();
    ids.insert(revealed.begin(), revealed.end());
  }
  const auto stored = readStoredReveals(store, *user).revealedMatchIds();
  ids.insert(stored.begin(), stored.end());
  const auto pending = readPending(store, *user);
  ids.insert(pending.begin(), pending.end());
  const auto published = pending_.find({store.store, *user});
  if (published != pending_.end()) ids.insert(published->second.begin(), published->second.end());
  return ids;
}

void MatchResults::reveal(const std::string& matchId) {
  const std::optional<std::string> user = ref.read(matchResultUserProvider);
  if (!user) return;
  const MatchResultsStore store = ref.read(matchResultsStoreProvider);
  std::set<std::string> next = state();
  next.insert(matchId);
  pending_[{store.store, *user}] = next;
  setState(next);
  persisting_ = persist(store, *user, std::move(next));
  persisting_->ignore();
}

ui::Future<void> MatchResults::persist(MatchResultsStore store, std::string userId,
                                       std::set<std::string> ids) {
  if (persisting_) {
    ui::Future<void> previous = *persisting_;
    try {
      co_await previous;
    } catch (...) {
    }
  }
  ui::Ref alive = ref;
  const std::set<std::string> stored = readStoredReveals(store, userId).revealedMatchIds();
  std::set<std::string> pending = readPending(store, userId);
  for (const std::string& id : ids) {
    if (!stored.count(id)) pending.insert(id);
  }
  bool written = true;
  try {
    co_await store.store->setString(kPendingRevealsPrefix + userId, ui::jsonEncode(idList(pending)));
  } catch (...) {
    written = false;
  }
  if (!alive.mounted()) co_return;
  if (written && alive.read(matchResultUserProvider) == userId) alive.invalidate(accountRevealsProvider);
}

const ui::NotifierProvider<MatchResults> matchResultsProvider({.name = "matchResults"});

const ui::Provider<std::optional<std::int64_t>> matchResultsSinceProvider(
    [](ui::Ref& ref) -> std::optional<std::int64_t> {
      const std::optional<std::string> user = ref.watch(matchResultUserProvider);
      const MatchResultsStore store = ref.watch(matchResultsStoreProvider);
      if (!user) return std::nullopt;
      const ui::AsyncValue<AccountReveals>& synced = ref.watch(accountRevealsProvider);
      if (const AccountReveals* value = synced.valueOrNull(); value && value->since) return value->since;
      if (const auto since = readStoredReveals(store, *user).since) return since;
      return readStoredSince(store, *user);
    },
    {.name = "matchResultsSince"});

const ui::Provider<std::set<std::string>> matchResultTeamIdsProvider(
    [](ui::Ref& ref) {
      const ManagedTeamList teams = ref.watch(authProvider.select([](const AuthState& a) { return a.teams; }));
      std::set<std::string> ids;
      if (teams) {
        for (const ManagedTeam& team : *teams) ids.insert(team.id);
      }
      return ids;
    },
    {.name = "matchResultTeamIds"});

const ui::ProviderFamily<bool, MatchTeamIds> matchHasManagedTeamProvider(
    [](ui::Ref& ref, const MatchTeamIds& teams) {
      const std::set<std::string>& ids = ref.watch(matchResultTeamIdsProvider);
      if (teams.first && ids.count(*teams.first)) return true;
      return teams.second.has_value() && ids.count(*teams.second) != 0;
    },
    {.name = "matchHasManagedTeam"});

const ui::ProviderFamily<bool, MatchResultKey> matchResultHiddenProvider(
    [](ui::Ref& ref, const MatchResultKey& key) {
      const auto& [matchId, scheduledAt] = key;
      if (!matchId || matchId->empty()) return false;
      if (!ref.watch(matchResultUserProvider)) return false;
      if (!ref.watch(hideGameScoresProvider)) return false;
      if (ref.watch(matchResultsProvider).count(*matchId)) return false;
      if (!scheduledAt) return true;
      const std::optional<std::int64_t> scheduled = parseJsDate(*scheduledAt);
      if (!scheduled) return true;
      const std::optional<std::int64_t> since = ref.watch(matchResultsSinceProvider);
      return !since || *scheduled >= *since;
    },
    {.name = "matchResultHidden", .autoDispose = true});

}  // namespace hf
