#include "app/state/current_team.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "app/api/api_test_support.h"
#include "app/api/errors.h"
#include "app/config/storage.h"
#include "app/state/auth.h"
#include "app/state/viewed_team.h"

namespace hf {
namespace {

using testing::fakeLoop;

// The authentication state in the test's hands.
class FakeAuthNotifier final : public AuthNotifier {
 public:
  AuthState build() override { return AuthState{}; }
  void set(AuthState next) { setState(std::move(next)); }
};

ManagedTeam team(std::string id) {
  ManagedTeam t;
  t.id = std::move(id);
  t.name = "Team " + t.id;
  return t;
}

std::string stored(const std::string& userId, const std::string& teamId, bool confirmed) {
  return ui::Json{{"userId", userId}, {"teamId", teamId}, {"confirmed", confirmed}}.dump();
}

const std::string kKey(TeamSelectionPersistence::kKey);

class CurrentTeamTest : public ::testing::Test {
 protected:
  ~CurrentTeamTest() override {
    container.reset();
    fakeLoop().flushMicrotasks();  // writes in flight land while the store exists
  }
  void start(std::optional<std::string> cached = std::nullopt) {
    auto persistence = std::make_shared<TeamSelectionPersistence>(
        &store, [cached](std::string_view) { return cached; });
    container = std::make_unique<ui::ProviderContainer>(std::vector<ui::Override>{
        authProvider.overrideWith([] { return std::make_unique<FakeAuthNotifier>(); }),
        teamSelectionPersistenceProvider.overrideWithValue(persistence)});
    state();  // the first build starts the device read
  }
  void signIn(const std::string& userId, std::vector<ManagedTeam> list) {
    AuthState next;
    auto u = std::make_shared<User>();
    u->id = userId;
    next.user = u;
    next.teams = std::make_shared<const std::vector<ManagedTeam>>(std::move(list));
    next.isLoading = false;
    auth().set(std::move(next));
  }
  void signOut() {
    AuthState next;
    next.isLoading = false;
    auth().set(std::move(next));
  }
  FakeAuthNotifier& auth() {
    return static_cast<FakeAuthNotifier&>(container->read(authProvider.notifier()));
  }
  const CurrentTeamState& state() { return container->read(currentTeamProvider); }
  CurrentTeamNotifier& notifier() { return container->read(currentTeamProvider.notifier()); }
  std::string teamId() { return state().team ? state().team->id : "<none>"; }
  std::optional<std::string> storedText() {
    fakeLoop().flushMicrotasks();  // lets the write chain land
    auto read = store.getString(kKey);
    fakeLoop().flushMicrotasks();
    return read.peek();
  }
  void flush() { fakeLoop().flushMicrotasks(); }

  MemoryKeyValueStore store;
  std::unique_ptr<ui::ProviderContainer> container;
};

TEST_F(CurrentTeamTest, FreshInstallShowsTheFirstTeamUnconfirmedAndWritesNothing) {
  start();
  signIn("u1", {team("t1"), team("t2")});
  EXPECT_FALSE(state().selectionLoaded);
  flush();
  EXPECT_TRUE(state().selectionLoaded);
  EXPECT_EQ(teamId(), "t1");
  EXPECT_FALSE(state().confirmed);
  EXPECT_EQ(state().teams, container->read(authProvider).teams);  // the very list object
  EXPECT_EQ(storedText(), std::nullopt);
}

TEST_F(CurrentTeamTest, StoredSelectionCountsOnlyForItsOwnUserAndWellTypedFields) {
  struct Case {
    const char* name;
    std::string text;
    std::string team;
    bool confirmed;
    std::optional<std::string> storedAfter;
  };
  const Case cases[] = {
      {"own confirmed choice", stored("u1", "t2", true), "t2", true, stored("u1", "t2", true)},
      {"another user's choice is removed", stored("u9", "t2", true), "t1", false, std::nullopt},
      {"confirmed given as text", R"({"userId":"u1","teamId":"t2","confirmed":"true"})", "t1",
       false, std::nullopt},
      {"not JSON", "{userId", "t1", false, std::nullopt},
      {"vanished team keeps the confirmation", stored("u1", "gone", true), "t1", true,
       stored("u1", "gone", true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.setString(kKey, c.text).ignore();
    flush();
    start();
    signIn("u1", {team("t1"), team("t2")});
    flush();
    EXPECT_EQ(teamId(), c.team);
    EXPECT_EQ(state().confirmed, c.confirmed);
    EXPECT_EQ(storedText(), c.storedAfter);
    container.reset();
    store.remove(kKey).ignore();
    flush();
  }
}

TEST_F(CurrentTeamTest, CachedChoiceAppliesAtOnceAndTheDeviceReadWins) {
  store.setString(kKey, stored("u1", "t1", false)).ignore();
  flush();
  start(stored("u1", "t2", true));
  signIn("u1", {team("t1"), team("t2")});
  EXPECT_EQ(teamId(), "t2");  // before the device read completed
  EXPECT_TRUE(state().confirmed);
  flush();
  EXPECT_EQ(teamId(), "t1");
  EXPECT_FALSE(state().confirmed);
}

TEST_F(CurrentTeamTest, SelectConfirmAndReopenAreStoredInOrder) {
  start();
  notifier().confirm("t2");  // nobody signed in: nothing
  signIn("u1", {team("t1"), team("t2"), team("t3")});
  flush();
  EXPECT_EQ(teamId(), "t1");

  notifier().select("t2");
  EXPECT_EQ(teamId(), "t2");
  EXPECT_FALSE(state().confirmed);
  notifier().confirm("t2");
  notifier().select("t3");  // keeps the confirmation
  EXPECT_EQ(teamId(), "t3");
  EXPECT_TRUE(state().confirmed);
  EXPECT_EQ(storedText(), stored("u1", "t3", true));

  notifier().reopenTeamSelection();
  EXPECT_EQ(teamId(), "t3");
  EXPECT_FALSE(state().confirmed);
  EXPECT_EQ(storedText(), stored("u1", "t3", false));

  signOut();
  flush();
  EXPECT_FALSE(state().team);
  EXPECT_EQ(storedText(), std::nullopt);  // signing out forgets the choice
}

TEST_F(CurrentTeamTest, DerivedProvidersFollowTheChoice) {
  start();
  signIn("u1", {team("t1"), team("t2")});
  flush();
  notifier().select("t2");
  const ManagedTeamPtr selected = container->read(selectedTeamProvider);
  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->id, "t2");
  EXPECT_EQ(container->read(selectedThemeTeamIdProvider), std::optional<std::string>("t2"));
  EXPECT_EQ(container->read(currentTeamScopeProvider), state());  // outside any viewed-team scope

  struct Case {
    const char* name;
    std::optional<std::string> home;
    std::optional<std::string> away;
    std::string team;
  };
  const Case cases[] = {
      {"both managed: the selected away side", "t1", "t2", "t2"},
      {"only the home side managed", "t1", "x", "t1"},
      {"neither managed", "x", std::nullopt, "<none>"},
      {"empty ids never match", "", "", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ManagedTeamPtr found = container->read(managedMatchTeamProvider({c.home, c.away}));
    EXPECT_EQ(found ? found->id : "<none>", c.team);
  }
}

TEST_F(CurrentTeamTest, ThemeTeamFallsBackToTheRememberedChoiceBeforeTeamsArrive) {
  start(stored("u1", "t2", true));
  EXPECT_FALSE(state().team);
  EXPECT_EQ(container->read(selectedThemeTeamIdProvider), std::optional<std::string>("t2"));
}

// Every operation fails, as a broken platform store would.
class FailingStore final : public KeyValueStore {
 public:
  ui::Future<std::vector<std::string>> keys() override { return fail<std::vector<std::string>>(); }
  ui::Future<std::optional<std::string>> getString(std::string) override {
    return fail<std::optional<std::string>>();
  }
  ui::Future<void> setString(std::string, std::string) override { return fail<void>(); }
  ui::Future<void> remove(std::string) override { return fail<void>(); }

 private:
  template <class T>
  static ui::Future<T> fail() {
    return ui::Future<T>::error(std::make_exception_ptr(std::runtime_error("disk gone")));
  }
};

TEST(TeamSelectionPersistence, StoreFailuresNeverFailTheChainOrTheRead) {
  FailingStore store;
  auto persistence = std::make_shared<TeamSelectionPersistence>(&store, nullptr);
  ui::Future<void> write = persistence->save(StoredTeamSelection{"u1", "t1", true});
  ui::Future<void> removal = persistence->save(std::nullopt);
  ui::Future<std::optional<StoredTeamSelection>> read = persistence->load();
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(write.isCompleted() && removal.isCompleted() && read.isCompleted());
  EXPECT_FALSE(write.errorOrNull());
  EXPECT_FALSE(removal.errorOrNull());
  EXPECT_EQ(read.peek(), std::nullopt);
  EXPECT_EQ(persistence->readCached(), std::nullopt);
}

TEST(ViewedTeam, UnavailableErrorsAreTheIdCodesOfTheApi) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    bool unavailable;
  };
  const Case cases[] = {
      {"unknown team", std::make_exception_ptr(ApiError("TeamIdInvalid", "")), true},
      {"forbidden", std::make_exception_ptr(ApiError("MissingPermission", "")), true},
      {"busy server", std::make_exception_ptr(ApiError("Retry", "")), false},
      {"network", std::make_exception_ptr(ApiNetworkError()), false},
      {"none", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isUnavailableError(c.error), c.unavailable);
  }
  ui::ProviderContainer container;
  EXPECT_EQ(container.read(viewedTeamProvider), std::nullopt);
}

}  // namespace
}  // namespace hf
