#include "app/state/auth.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>

#include "app/api/api_test_support.h"
#include "app/api/client.h"
#include "app/api/errors.h"
#include "app/api/manager_name_events.h"
#include "app/auth/auth_session.h"
#include "app/auth/kratos_client.h"
#include "app/config/storage.h"
#include "app/realtime/state_connection.h"
#include "app/state/preferences_store.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/services/fake_platform_messenger.h"

namespace hf {
namespace {

using ui::Json;
using testing::fakeLoop;

User user(std::string id, std::string name = "coach") {
  User u;
  u.id = std::move(id);
  u.username = std::move(name);
  u.country = "IT";
  return u;
}

ManagedTeam team(std::string id, std::string name = "Hoopers") {
  ManagedTeam t;
  t.id = std::move(id);
  t.name = std::move(name);
  return t;
}

std::exception_ptr http401() { return std::make_exception_ptr(ApiHttpError(401, "Unauthorized")); }

// The notifier with every collaborator in the test's hands: the secret store and the
// identity server over fake transports, the user and team reads as completers.
class AuthNotifierTest : public ::testing::Test {
 protected:
  AuthNotifierTest() {
    messenger.setMockMethodCallHandler(
        SecureTokenStore::kChannel, [this](const std::string& method, const Json& args) -> Json {
          if (method == "write") stored = args.at("value").get<std::string>();
          if (method == "delete") stored.reset();
          if (method == "read") return stored ? Json(*stored) : Json(nullptr);
          return nullptr;
        });
    previousStore = PreferencesStore::install(std::make_unique<PreferencesStore>(&localStore));
    resetSessionPreferences();
    fakeLoop().flushMicrotasks();

    auto services = std::make_shared<AuthServicesBundle>();
    services->session = session;
    KratosClientOptions kratosOptions;
    kratosOptions.baseUrl = "http://127.0.0.1:4433";
    kratosOptions.session = session;
    kratosOptions.http = identityServer;
    services->kratos = KratosClient::create(std::move(kratosOptions));
    ApiClientOptions apiOptions;
    apiOptions.baseAddress = "http://127.0.0.1:8080";
    apiOptions.http = gameServer;
    services->apiClient = api = ApiClient::create(std::move(apiOptions));
    StateConnectionHooks hooks;
    hooks.hasSession = [] { return false; };
    hooks.hubUrl = "http://127.0.0.1:8080/hubs/state";
    hooks.logger = [](const std::string&, const std::string&) {};
    services->stateConnection = connection.get();
    services->getMyTeams = [this] {
      teamReads.emplace_back();
      return teamReads.back().future();
    };
    services->getMe = [this] {
      meReads.emplace_back();
      return meReads.back().future();
    };
    services->takeRegistrationInviteIssue = [] {
      return ui::Future<std::optional<RegistrationInviteIssue>>::value(std::nullopt);
    };
    services->hydrateUserPreferences = [](ui::Future<std::optional<std::string>> id) {
      id.ignore();
      return ui::Future<void>::value();
    };
    services->acceptBetaTerms = [](double) { return ui::Future<void>::value(); };
    services->startPresenceHeartbeat = [this] {
      ++heartbeats;
      return std::function<void()>([this] { --heartbeats; });
    };
    services->resetSessionPreferences = [this] {
      ++resets;
      resetSessionPreferences();
    };
    services->syncUser = [](const std::optional<std::string>&) {};
    container = std::make_unique<ui::ProviderContainer>(
        std::vector<ui::Override>{authServicesProvider.overrideWithValue(services)});
  }
  ~AuthNotifierTest() override {
    container.reset();
    fakeLoop().flushMicrotasks();
    PreferencesStore::install(std::move(previousStore));
  }

  const AuthState& state() { return container->read(authProvider); }
  AuthNotifier& notifier() { return container->read(authProvider.notifier()); }
  void flush() { fakeLoop().flushMicrotasks(); }

  // Answers reload number `k` (counting from 0): teams, then both user reads.
  void answerReload(std::size_t k, User me, std::vector<ManagedTeam> teams) {
    teamReads.at(k).complete(std::move(teams));
    meReads.at(2 * k).complete(me);
    meReads.at(2 * k + 1).complete(me);
    flush();
  }
  void failReload(std::size_t k, std::exception_ptr error) {
    teamReads.at(k).completeError(error);
    meReads.at(2 * k).completeError(error);
    meReads.at(2 * k + 1).completeError(error);
    flush();
  }
  // Starts the container with a stored token and answers the first reload.
  void signedInAs(User me, std::vector<ManagedTeam> teams) {
    stored = "tok-1";
    state();
    flush();
    answerReload(0, std::move(me), std::move(teams));
    ASSERT_TRUE(state().user);
  }
  std::size_t whoamiRequests() const {
    std::size_t n = 0;
    for (const auto& r : identityServer->requests) {
      n += r->request.url.find("/sessions/whoami") != std::string::npos;
    }
    return n;
  }

  ui::FakePlatformMessenger messenger;
  std::optional<std::string> stored;
  MemoryKeyValueStore localStore;
  std::unique_ptr<PreferencesStore> previousStore;
  std::shared_ptr<AuthSession> session = AuthSession::create();
  std::shared_ptr<testing::FakeHttpTransport> identityServer =
      std::make_shared<testing::FakeHttpTransport>();
  std::shared_ptr<testing::FakeHttpTransport> gameServer =
      std::make_shared<testing::FakeHttpTransport>();
  std::shared_ptr<ApiClient> api;
  std::shared_ptr<StateConnection> connection = [] {
    StateConnectionHooks hooks;
    hooks.hasSession = [] { return false; };
    hooks.hubUrl = "http://127.0.0.1:8080/hubs/state";
    hooks.logger = [](const std::string&, const std::string&) {};
    return StateConnection::create(std::move(hooks));
  }();
  std::deque<ui::Completer<std::vector<ManagedTeam>>> teamReads;
  std::deque<ui::Completer<User>> meReads;
  int heartbeats = 0;
  int resets = 0;
  std::unique_ptr<ui::ProviderContainer> container;
};

TEST_F(AuthNotifierTest, RestoresTheSignedInUserAndTeamsFromTheStoredToken) {
  stored = "tok-1";
  EXPECT_TRUE(state().isLoading);
  EXPECT_FALSE(state().user);
  flush();
  ASSERT_EQ(teamReads.size(), 1u);
  answerReload(0, user("u1"), {team("t1"), team("t2", "Dunkers")});

  EXPECT_FALSE(state().isLoading);
  EXPECT_FALSE(state().hasSessionError);
  ASSERT_TRUE(state().user);
  EXPECT_EQ(state().user->id, "u1");
  ASSERT_EQ(state().teams->size(), 2u);
  EXPECT_EQ(state().teams->at(1).name, "Dunkers");
  EXPECT_EQ(session->userId(), "u1");  // the client headers carry the user
  EXPECT_EQ(session->country(), "IT");
  EXPECT_EQ(heartbeats, 1);
  EXPECT_EQ(connection->diagnostics().topics, (std::vector<std::string>{"team:t1", "team:t2"}));
}

TEST_F(AuthNotifierTest, StartWithoutATokenEndsSignedOutWithoutReads) {
  state();
  flush();
  EXPECT_FALSE(state().isLoading);
  EXPECT_FALSE(state().user);
  EXPECT_TRUE(teamReads.empty());
  EXPECT_EQ(heartbeats, 0);
}

TEST_F(AuthNotifierTest, RestoreFailuresSplitIntoSignedOutAndSessionError) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    bool sessionError;
    bool tokenKept;
  };
  const Case cases[] = {
      {"401 of the game API ends the session", http401(), false, false},
      {"ApiError 401 too", std::make_exception_ptr(ApiError("Unauthorized", "no", {.status = 401})),
       false, false},
      {"server trouble keeps the token", std::make_exception_ptr(ApiHttpError(503, "down")), true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    teamReads.clear();
    meReads.clear();
    stored = "tok-1";
    container->invalidate(authProvider);
    state();
    flush();
    failReload(0, c.error);
    EXPECT_FALSE(state().isLoading);
    EXPECT_FALSE(state().user);
    EXPECT_EQ(state().hasSessionError, c.sessionError);
    EXPECT_EQ(stored.has_value(), c.tokenKept);
  }
}

TEST_F(AuthNotifierTest, OnlyTheIdentityServersConfirmationEndsTheSessionAfterA401) {
  signedInAs(user("u1"), {team("t1")});
  const std::int64_t generation = session->generation();

  api->reportUnauthorized(generation - 1);  // answer to an older token: ignored
  flush();
  EXPECT_EQ(whoamiRequests(), 0u);

  api->reportUnauthorized(generation);
  api->reportUnauthorized(generation);
  flush();
  EXPECT_EQ(whoamiRequests(), 1u);  // the second event joined the first check
  EXPECT_TRUE(notifier().sessionCheckInFlight());

  identityServer->answer(200, R"({"id":"s1","active":true})");  // still accepted
  flush();
  EXPECT_TRUE(state().user);
  EXPECT_FALSE(notifier().sessionCheckInFlight());

  api->reportUnauthorized(generation);
  flush();
  identityServer->answer(401, R"({"error":{"code":401}})");
  flush();
  EXPECT_FALSE(state().user);
  EXPECT_TRUE(state().teams->empty());
  EXPECT_FALSE(state().hasSessionError);
  EXPECT_FALSE(stored);
  EXPECT_EQ(heartbeats, 0);
  EXPECT_TRUE(connection->diagnostics().topics.empty());
}

TEST_F(AuthNotifierTest, A401WhileSignedOutDoesNothing) {
  state();
  flush();
  api->reportUnauthorized(session->generation());
  flush();
  EXPECT_EQ(whoamiRequests(), 0u);
}

TEST_F(AuthNotifierTest, ExpiredSessionKeepsDeviceSettingsAndEditsMadeBeforeTheLoad) {
  // The store has not loaded yet: the edit is pending and must survive the session's end.
  SitePreferences edited = currentSitePreferences();
  edited.skin = "red";
  edited.soundEffectsEnabled = false;
  edited.dismissedTips = {"economy:1"};
  saveSitePreferences(edited);
  signedInAs(user("u1"), {team("t1")});

  api->reportUnauthorized(session->generation());
  flush();
  identityServer->answer(401, "{}");
  flush();
  ASSERT_FALSE(state().user);
  EXPECT_GE(resets, 1);
  EXPECT_EQ(currentSitePreferences().skin, "red");
  EXPECT_FALSE(currentSitePreferences().soundEffectsEnabled);
  EXPECT_TRUE(currentSitePreferences().dismissedTips.empty());  // account-bound: reset
  auto written = localStore.getString(kSitePreferencesKey);
  flush();
  ASSERT_TRUE(written.peek());
  EXPECT_EQ(ui::jsonDecode(*written.peek())["skin"], "red");
}

TEST_F(AuthNotifierTest, AnUnchangedReloadKeepsTheSameObjects) {
  signedInAs(user("u1"), {team("t1")});
  const UserPtr before = state().user;
  const ManagedTeamList teamsBefore = state().teams;
  int changes = 0;
  auto listening = container->listen(authProvider, [&](const AuthState*, const AuthState&) { ++changes; });
  auto done = notifier().reload();
  answerReload(1, user("u1"), {team("t1")});
  container->flush();
  EXPECT_TRUE(done.isCompleted());
  EXPECT_EQ(state().user, before);
  EXPECT_EQ(state().teams, teamsBefore);
  EXPECT_EQ(changes, 0);
}

TEST_F(AuthNotifierTest, StaleReloadsAreDropped) {
  signedInAs(user("u1"), {team("t1")});
  auto older = notifier().reload();
  auto newer = notifier().reload();
  answerReload(2, user("u1", "newer"), {team("t1")});
  answerReload(1, user("u1", "older"), {team("t1")});
  EXPECT_EQ(state().user->username, "newer");

  auto beforeSignOut = notifier().reload();  // reload 3
  auto signOut = notifier().signOut();
  flush();
  identityServer->answer(204, "");
  flush();
  EXPECT_TRUE(signOut.isCompleted());
  answerReload(3, user("u1"), {team("t1")});
  EXPECT_FALSE(state().user);
}

TEST_F(AuthNotifierTest, SignOutWithTheIdentityServerUnreachableStillSignsOut) {
  signedInAs(user("u1"), {team("t1")});
  auto signOut = notifier().signOut();
  signOut.ignore();
  flush();
  identityServer->fail(ui::NetError::Kind::connectionRefused);
  flush();
  ASSERT_TRUE(signOut.isCompleted());
  EXPECT_TRUE(signOut.hasError());
  EXPECT_FALSE(state().user);
  EXPECT_FALSE(stored);
}

TEST_F(AuthNotifierTest, ReplaceTeamAndManagerNameEvents) {
  signedInAs(user("u1"), {team("t1"), team("t2")});
  notifier().replaceTeam(team("t2", "Renamed"));
  notifier().replaceTeam(team("t3", "New"));
  ASSERT_EQ(state().teams->size(), 3u);
  EXPECT_EQ(state().teams->at(1).name, "Renamed");
  EXPECT_EQ(state().teams->at(2).id, "t3");

  emitManagerNameRequired();
  EXPECT_TRUE(state().user->managerNamePending);
  const UserPtr marked = state().user;
  emitManagerNameRequired();  // already pending: nothing changes
  EXPECT_EQ(state().user, marked);
}

TEST_F(AuthNotifierTest, LiveUpdatesReloadOnlyForManagedTeams) {
  signedInAs(user("u1"), {team("t1")});
  connection->handleUpdate("UpdateTeamIdentity", Json::array({Json{{"teamId", "t9"}}}));
  flush();
  EXPECT_EQ(teamReads.size(), 1u);
  connection->handleUpdate("UpdateTeamIdentity", Json::array({Json{{"teamId", "t1"}}}));
  flush();
  EXPECT_EQ(teamReads.size(), 2u);
  answerReload(1, user("u1"), {team("t1"), team("t2")});
  EXPECT_EQ(state().teams->size(), 2u);
}

}  // namespace
}  // namespace hf
