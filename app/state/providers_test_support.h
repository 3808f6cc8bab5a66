// Test support for the app-state provider tests: an authentication state in the test's
// hands, site preferences fixed by the test, and an offline state connection whose updates
// the test delivers by hand. Not part of the library.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/api/api_test_support.h"
#include "app/realtime/realtime_consumers.h"
#include "app/realtime/state_connection.h"
#include "app/config/storage.h"
#include "app/state/auth.h"
#include "app/state/current_team.h"
#include "app/state/preferences_store.h"

namespace hf::testing {

class FakeAuthNotifier final : public AuthNotifier {
 public:
  AuthState build() override {
    AuthState s;
    s.isLoading = false;
    return s;
  }
  void set(AuthState next) { setState(std::move(next)); }
};

inline ManagedTeam managedTeam(std::string id, std::optional<std::string> teamType = std::nullopt) {
  ManagedTeam t;
  t.id = std::move(id);
  t.name = "Team " + t.id;
  t.teamType = std::move(teamType);
  return t;
}

inline AuthState signedIn(const std::string& userId, std::vector<ManagedTeam> teams,
                          std::optional<std::string> role = std::nullopt) {
  AuthState next;
  auto user = std::make_shared<User>();
  user->id = userId;
  user->role = std::move(role);
  next.user = user;
  next.teams = std::make_shared<const std::vector<ManagedTeam>>(std::move(teams));
  next.isLoading = false;
  return next;
}

// Site preferences the test sets with `preferences(container).set(...)`.
class FixedPreferencesNotifier final : public PreferencesNotifier {
 public:
  explicit FixedPreferencesNotifier(SitePreferences initial) : initial_(std::move(initial)) {}
  SitePreferences build() override { return initial_; }
  void set(SitePreferences next) { setState(std::move(next)); }

 private:
  SitePreferences initial_;
};

// A signed-out connection: updates are delivered by hand with `deliver`.
inline std::shared_ptr<StateConnection> offlineStateConnection() {
  StateConnectionHooks hooks;
  hooks.hasSession = [] { return false; };
  hooks.hubUrl = "http://game.test/hubs/state";
  hooks.logger = [](const std::string&, const std::string&) {};
  hooks.seasonTurnoverDelayMs = [] { return 0; };
  return StateConnection::create(std::move(hooks));
}

inline void deliver(StateConnection& connection, const std::string& name, ui::Json payload) {
  connection.handleUpdate(name, ui::Json::array({std::move(payload)}));
  fakeLoop().flushMicrotasks();
}

// The device store of the team selection (process-wide; each test is its own process).
inline MemoryKeyValueStore* selectionStore() {
  static MemoryKeyValueStore store;
  return &store;
}

// The base overrides of a provider test: the fake authentication state, fixed preferences
// and the offline connection.
inline std::vector<ui::Override> baseOverrides(StateConnection* connection,
                                               SitePreferences preferences = {}) {
  return {authProvider.overrideWith([] { return std::make_unique<FakeAuthNotifier>(); }),
          preferencesProvider.overrideWith([preferences] {
            return std::make_unique<FixedPreferencesNotifier>(preferences);
          }),
          stateConnectionProvider.overrideWithValue(connection),
          teamSelectionPersistenceProvider.overrideWithValue(
              std::make_shared<TeamSelectionPersistence>(
                  selectionStore(), [](std::string_view) { return std::nullopt; }))};
}

inline FakeAuthNotifier& auth(ui::ProviderContainer& container) {
  return static_cast<FakeAuthNotifier&>(container.read(authProvider.notifier()));
}
inline FixedPreferencesNotifier& preferences(ui::ProviderContainer& container) {
  return static_cast<FixedPreferencesNotifier&>(container.read(preferencesProvider.notifier()));
}

}  // namespace hf::testing
