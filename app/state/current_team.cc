#include "app/state/current_team.h"

#include <nlohmann/json.hpp>

#include <exception>

#include "app/config/storage.h"
#include "app/state/auth.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {

namespace {

ui::Future<void> writeAfter(ui::Future<void> previous, KeyValueStore* store,
                            std::optional<StoredTeamSelection> selection) {
  try {
    co_await previous;
  } catch (...) {
  }
  try {
    const std::string key(TeamSelectionPersistence::kKey);
    if (selection) {
      co_await store->setString(key, ui::jsonEncode(selection->toJson()));
    } else {
      co_await store->remove(key);
    }
  } catch (...) {
    // The in-memory choice stays in force; the next write tries again.
  }
}

ui::Future<std::optional<StoredTeamSelection>> readAfter(ui::Future<void> previous,
                                                         KeyValueStore* store) {
  try {
    co_await previous;
  } catch (...) {
  }
  std::optional<std::string> text;
  try {
    text = co_await store->getString(std::string(TeamSelectionPersistence::kKey));
  } catch (...) {
    co_return std::nullopt;
  }
  co_return StoredTeamSelection::parse(text);
}

}  // namespace

ui::Json StoredTeamSelection::toJson() const {
  ui::Json json = ui::Json::object();
  json["userId"] = userId;
  json["teamId"] = teamId;
  json["confirmed"] = confirmed;
  return json;
}

std::optional<StoredTeamSelection> StoredTeamSelection::parse(
    const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  ui::Json json;
  try {
    json = ui::jsonDecode(*text);
  } catch (...) {
    return std::nullopt;
  }
  if (!json.is_object()) return std::nullopt;
  const auto userId = json.find("userId");
  const auto teamId = json.find("teamId");
  const auto confirmed = json.find("confirmed");
  if (userId == json.end() || !userId->is_string() || teamId == json.end() ||
      !teamId->is_string() || confirmed == json.end() || !confirmed->is_boolean()) {
    return std::nullopt;
  }
  return StoredTeamSelection{userId->get<std::string>(), teamId->get<std::string>(),
                             confirmed->get<bool>()};
}

TeamSelectionPersistence::TeamSelectionPersistence(KeyValueStore* store, CachedRead cachedRead)
    : store_(store), cachedRead_(std::move(cachedRead)), pending_(ui::Future<void>::value()) {}

std::optional<StoredTeamSelection> TeamSelectionPersistence::readCached() const {
  if (!cachedRead_) return std::nullopt;
  return StoredTeamSelection::parse(cachedRead_(kKey));
}

ui::Future<std::optional<StoredTeamSelection>> TeamSelectionPersistence::load() {
  return readAfter(pending_, store_);
}

ui::Future<void> TeamSelectionPersistence::save(std::optional<StoredTeamSelection> selection) {
  pending_ = writeAfter(pending_, store_, std::move(selection));
  return pending_;
}

const ui::NotifierProvider<CurrentTeamNotifier> currentTeamProvider({.name = "currentTeam"});

const ui::Provider<std::shared_ptr<TeamSelectionPersistence>> teamSelectionPersistenceProvider(
    [](ui::Ref&) {
      SharedPreferencesStore* store = &sharedPreferencesStore();
      return std::make_shared<TeamSelectionPersistence>(
          store, [store](std::string_view key) { return store->getCachedString(key); });
    },
    {.name = "teamSelectionPersistence"});

const ui::Provider<CurrentTeamState> currentTeamScopeProvider(
    [](ui::Ref& ref) { return ref.watch(currentTeamProvider); },
    {.name = "currentTeamScope", .dependencies = {}});

const ui::Provider<ManagedTeamPtr> selectedTeamProvider(
    [](ui::Ref& ref) {
      return ref.watch(currentTeamProvider.select([](const CurrentTeamState& s) { return s.team; }));
    },
    {.name = "selectedTeam"});

const ui::ProviderFamily<ManagedTeamPtr,
                         std::pair<std::optional<std::string>, std::optional<std::string>>>
    managedMatchTeamProvider(
        [](ui::Ref& ref,
           const std::pair<std::optional<std::string>, std::optional<std::string>>& ids)
            -> ManagedTeamPtr {
          const auto isSide = [&ids](const std::string& id) {
            return !id.empty() && (id == ids.first || id == ids.second);
          };
          ManagedTeamPtr selected = ref.watch(selectedTeamProvider);
          const ManagedTeamList teams = ref.watch(
              currentTeamProvider.select([](const CurrentTeamState& s) { return s.teams; }));
          if (selected && isSide(selected->id)) return selected;
          for (const ManagedTeam& team : *teams) {
            if (isSide(team.id)) return ManagedTeamPtr(teams, &team);
          }
          return nullptr;
        },
        {.name = "managedMatchTeam"});

const ui::Provider<std::optional<std::string>> selectedThemeTeamIdProvider(
    [](ui::Ref& ref) -> std::optional<std::string> {
      const CurrentTeamState& state = ref.watch(currentTeamProvider);
      if (state.team) return state.team->id;
      const auto& selection = ref.read(currentTeamProvider.notifier()).selection();
      if (selection) return selection->teamId;
      return std::nullopt;
    },
    {.name = "selectedThemeTeamId"});

const std::string currentTeamMarker = std::string("\0current-team", 13);

CurrentTeamState CurrentTeamNotifier::build() {
  persistence_ = ref.watch(teamSelectionPersistenceProvider);
  const bool first = !loadStarted_;
  if (first) selection_ = persistence_->readCached();
  auth_ = ref.watch(authProvider);
  if (first) {
    loadStarted_ = true;
    const ui::Ref alive = ref;
    ui::Future<std::optional<StoredTeamSelection>> load = persistence_->load();
    load.onComplete([this, alive](const ui::Future<std::optional<StoredTeamSelection>>& done) {
      if (!alive.mounted()) return;
      selection_ = done.peek();
      selectionLoaded_ = true;
      dropForeignSelection();
      persist();
      setState(computeState());
    });
  }
  if (dropForeignSelection()) {
    const ui::Ref alive = ref;
    ui::EventLoop::current().scheduleMicrotask([this, alive] {
      if (alive.mounted()) persist();
    });
  }
  return computeState();
}

void CurrentTeamNotifier::select(const std::string& teamId) {
  const UserPtr& user = auth_.user;
  if (!user) return;
  const bool confirmed = selection_ && selection_->userId == user->id && selection_->confirmed;
  applySelection({user->id, teamId, confirmed});
}

void CurrentTeamNotifier::confirm(const std::string& teamId) {
  if (!auth_.user) return;
  applySelection({auth_.user->id, teamId, true});
}

void CurrentTeamNotifier::reopenTeamSelection() {
  if (!auth_.user) return;
  const ManagedTeamPtr& team = state().team;
  if (!team) return;
  applySelection({auth_.user->id, team->id, false});
}

void CurrentTeamNotifier::applySelection(StoredTeamSelection selection) {
  selection_ = std::move(selection);
  persist();
  setState(computeState());
}

void CurrentTeamNotifier::persist() {
  if (!selectionLoaded_) return;
  persistence_->save(selection_).ignore();
}

bool CurrentTeamNotifier::dropForeignSelection() {
  if (!selectionLoaded_ || auth_.isLoading || !selection_) return false;
  if (auth_.user && selection_->userId == auth_.user->id) return false;
  selection_.reset();
  return true;
}

CurrentTeamState CurrentTeamNotifier::computeState() const {
  const bool counts = auth_.user && selection_ && selection_->userId == auth_.user->id;
  CurrentTeamState state;
  state.teams = auth_.teams;
  state.selectionLoaded = selectionLoaded_;
  state.confirmed = counts && selection_->confirmed;
  const std::vector<ManagedTeam>& teams = *auth_.teams;
  const ManagedTeam* chosen = nullptr;
  if (counts) {
    for (const ManagedTeam& team : teams) {
      if (team.id == selection_->teamId) {
        chosen = &team;
        break;
      }
    }
  }
  if (!chosen && !teams.empty()) chosen = &teams.front();
  if (chosen) state.team = ManagedTeamPtr(auth_.teams, chosen);
  return state;
}

}  // namespace hf
