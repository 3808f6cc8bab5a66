// The team the manager is playing with right now. CurrentTeamNotifier combines the managed
// teams of the authentication state with the choice the manager made, which is kept on this
// device between runs (StoredTeamSelection under "hf.current-team-selection"). Until the
// stored choice has been read the state says `selectionLoaded` false and nothing is written;
// afterwards every applied choice is written, and a choice that belongs to nobody signed in
// (signed out, or another user) is forgotten. Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/auth/auth_records.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"
#include "toolkit/state/provider.h"

namespace hf {

class KeyValueStore;

struct StoredTeamSelection {
  std::string userId;
  std::string teamId;
  bool confirmed = false;

  // {"userId", "teamId", "confirmed"} in that order.
  ui::Json toJson() const;
  // None for an absent or empty text, undecodable JSON, or an object whose "userId" and
  // "teamId" are not texts or whose "confirmed" is not a boolean.
  static std::optional<StoredTeamSelection> parse(const std::optional<std::string>& text);

  friend bool operator==(const StoredTeamSelection&, const StoredTeamSelection&) = default;
};

using ManagedTeamPtr = std::shared_ptr<const ManagedTeam>;

struct CurrentTeamState {
  ManagedTeamList teams = std::make_shared<const std::vector<ManagedTeam>>();  // AuthState.teams
  ManagedTeamPtr team;           // none: no teams
  bool confirmed = false;        // the signed-in user confirmed this choice
  bool selectionLoaded = false;  // the stored choice has been read (or failed to read)

  // Identity of the list and the team, not their contents.
  friend bool operator==(const CurrentTeamState& a, const CurrentTeamState& b) {
    return a.teams == b.teams && a.team == b.team && a.confirmed == b.confirmed &&
           a.selectionLoaded == b.selectionLoaded;
  }
};

// The stored choice's reads and its write chain: writes land in call order, `load` waits for
// the writes already queued, and neither ever fails (failures read as no choice / are dropped).
class TeamSelectionPersistence : public std::enable_shared_from_this<TeamSelectionPersistence> {
 public:
  static constexpr std::string_view kKey = "hf.current-team-selection";
  // The text under a key from the store's in-memory copy; none before the store is loaded.
  using CachedRead = std::function<std::optional<std::string>(std::string_view key)>;

  // `store` is not owned and must outlive this object and its writes.
  TeamSelectionPersistence(KeyValueStore* store, CachedRead cachedRead);

  std::optional<StoredTeamSelection> readCached() const;
  ui::Future<std::optional<StoredTeamSelection>> load();
  // Stores `selection`, or removes the key for none; returns the chain's new future.
  ui::Future<void> save(std::optional<StoredTeamSelection> selection);

 private:
  KeyValueStore* store_;
  CachedRead cachedRead_;
  ui::Future<void> pending_;
};

class CurrentTeamNotifier : public ui::Notifier<CurrentTeamState> {
 public:
  // Follows the authentication state; the first build takes the cached choice at once and
  // starts the device read, whose answer replaces any choice made meanwhile.
  CurrentTeamState build() override;

  // Each does nothing without a signed-in user. `select` keeps the confirmation of the
  // signed-in user's choice in force; `confirm` confirms; `reopenTeamSelection` (also nothing
  // without a current team) unconfirms the current team, which brings the choice back.
  void select(const std::string& teamId);
  void confirm(const std::string& teamId);
  void reopenTeamSelection();

  // The choice in force (possibly not the signed-in user's).
  const std::optional<StoredTeamSelection>& selection() const { return selection_; }

 private:
  void applySelection(StoredTeamSelection selection);
  void persist();
  bool dropForeignSelection();
  CurrentTeamState computeState() const;

  std::optional<StoredTeamSelection> selection_;
  bool selectionLoaded_ = false;
  bool loadStarted_ = false;
  std::shared_ptr<TeamSelectionPersistence> persistence_;
  AuthState auth_;
};

extern const ui::NotifierProvider<CurrentTeamNotifier> currentTeamProvider;
// Over the process-wide preferences store.
extern const ui::Provider<std::shared_ptr<TeamSelectionPersistence>> teamSelectionPersistenceProvider;
// The current-team state; a viewed team's pages override it with that team as `team`.
extern const ui::Provider<CurrentTeamState> currentTeamScopeProvider;
// `team` of currentTeamProvider (never the overridden scope).
extern const ui::Provider<ManagedTeamPtr> selectedTeamProvider;
// The user's own team among two optional ids: the selected team when it is one of them, else
// the first managed team that is; none otherwise.
extern const ui::ProviderFamily<
    ManagedTeamPtr, std::pair<std::optional<std::string>, std::optional<std::string>>>
    managedMatchTeamProvider;
// The team whose colour theme applies: the current team, else the remembered choice's team.
extern const ui::Provider<std::optional<std::string>> selectedThemeTeamIdProvider;

// "\0current-team": a highlight value meaning "the current team"; never a real team id.
extern const std::string currentTeamMarker;

}  // namespace hf
