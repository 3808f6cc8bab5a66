// Hidden game scores: whether the manager hides the results of the own teams' matches, which
// matches the signed-in user has revealed (remembered on the device per user and
// synchronised with the server's reveal state), the instant before which nothing is hidden,
// and the two questions cards ask: is this match one of mine, and is its result hidden.
// Everything follows the signed-in user. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"
#include "toolkit/state/provider.h"

namespace hf {

class KeyValueStore;

// A key-value store with a synchronous view of its loaded values.
struct MatchResultsStore {
  KeyValueStore* store = nullptr;
  // The loaded text under a key; none when absent or not loaded.
  std::function<std::optional<std::string>(const std::string& key)> cached;
  bool operator==(const MatchResultsStore& other) const { return store == other.store; }
};
// Over `store`; its cached view is a read that has already completed.
MatchResultsStore matchResultsStoreOver(KeyValueStore* store);

inline constexpr const char kPendingRevealsPrefix[] = "hf.match-results.";
inline constexpr const char kStoredRevealsPrefix[] = "hf.account-reveals.";
inline constexpr const char kStoredSincePrefix[] = "hf.match-results-since.";

// The server's reveal state of an account.
struct AccountReveals {
  std::set<std::string> entries;     // "match:<id>" and other keys
  std::optional<std::int64_t> since;  // epoch ms; results before it are never hidden

  // Keeps the entries whose value is true; any number as "since" (fraction dropped).
  static AccountReveals fromJson(const ui::Json& value);
  ui::Json toJson() const;  // {"entries": {key: true}, "since"}
  // The entries beginning with "match:", without that prefix.
  std::set<std::string> revealedMatchIds() const;
  bool operator==(const AccountReveals&) const = default;
};

// "/userpreferences/SyncReveals" in chunks of 500 match ids; the last chunk's answer.
ui::Future<AccountReveals> syncReveals(std::vector<std::string> matches,
                                       std::optional<std::int64_t> since);
using RevealSync = std::function<ui::Future<AccountReveals>(std::vector<std::string> matches,
                                                            std::optional<std::int64_t> since)>;

extern const ui::Provider<std::optional<std::string>> matchResultUserProvider;
extern const ui::Provider<MatchResultsStore> matchResultsStoreProvider;
extern const ui::Provider<RevealSync> revealStateApiProvider;

// True without a user; else the "hideGameScores" preference.
class HideGameScores : public ui::Notifier<bool> {
 public:
  bool build() override;
  void setEnabled(bool enabled);
};
extern const ui::NotifierProvider<HideGameScores> hideGameScoresProvider;

// Sends the device's pending reveals and known "since", stores the merged answer and drops
// the confirmed ids from the pending list. The empty value without a user.
extern const ui::FutureProvider<AccountReveals> accountRevealsProvider;

class MatchResults : public ui::Notifier<std::set<std::string>> {
 public:
  std::set<std::string> build() override;
  // Adds a match: counts at once, is stored in the pending list and then synchronised.
  void reveal(const std::string& matchId);

 private:
  ui::Future<void> persist(MatchResultsStore store, std::string userId, std::set<std::string> ids);

  std::optional<ui::Future<void>> persisting_;
  std::map<std::pair<KeyValueStore*, std::string>, std::set<std::string>> pending_;
};
extern const ui::NotifierProvider<MatchResults> matchResultsProvider;

// The synchronised "since", else the stored reveals', else the older stored since.
extern const ui::Provider<std::optional<std::int64_t>> matchResultsSinceProvider;
extern const ui::Provider<std::set<std::string>> matchResultTeamIdsProvider;

using MatchTeamIds = std::pair<std::optional<std::string>, std::optional<std::string>>;
extern const ui::ProviderFamily<bool, MatchTeamIds> matchHasManagedTeamProvider;
// (match id, scheduled time text): the result is hidden.
using MatchResultKey = std::pair<std::optional<std::string>, std::optional<std::string>>;
extern const ui::ProviderFamily<bool, MatchResultKey> matchResultHiddenProvider;

}  // namespace hf
