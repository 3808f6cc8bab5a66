#include "app/state/auth.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <utility>

#include "app/api/account_restriction_events.h"
#include "app/api/client.h"
#include "app/api/errors.h"
#include "app/api/manager_name_events.h"
#include "app/api/read_failures.h"
#include "app/api/read_post.h"
#include "app/auth/auth_session.h"
#include "app/auth/kratos_client.h"
#include "app/i18n/i18n.h"
#include "app/realtime/error_modal_port.h"
#include "app/realtime/presence_heartbeat.h"
#include "app/realtime/realtime_consumers.h"
#include "app/realtime/state_connection.h"
#include "app/state/email_verification.h"
#include "app/state/preferences_store.h"
#include "beacon_updates/client.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/log.h"

namespace hf {

namespace {

User decodeUser(const ui::Json& json) { return User::fromJson(json); }
std::vector<ManagedTeam> decodeTeams(const ui::Json& json) { return managedTeamsFromJson(json); }

// The user's id once `me` answered; none when it failed.
ui::Future<std::optional<std::string>> userIdOf(ui::Future<User> me) {
  try {
    const User user = co_await me;
    co_return std::optional<std::string>(user.id);
  } catch (...) {
    co_return std::nullopt;
  }
}

std::shared_ptr<const AuthServicesBundle> defaultServices() {
  auto services = std::make_shared<AuthServicesBundle>();
  services->kratos = sharedKratosClient();
  services->session = sharedAuthSession();
  services->apiClient = sharedApiClient();
  services->stateConnection = &stateConnection();
  services->getMyTeams = fetchMyTeams;
  services->getMe = fetchMe;
  services->takeRegistrationInviteIssue = takeRegistrationInviteIssue;
  services->hydrateUserPreferences = hydrateUserPreferences;
  services->startPresenceHeartbeat = AuthServices::startPresenceHeartbeat;
  services->resetSessionPreferences = resetSessionPreferences;
  services->syncUser = [](const std::optional<std::string>& userId) {
    beacon::BeaconClient::syncUser(userId);
  };
  return services;
}

}  // namespace

ui::Future<User> fetchMe() {
  return readPost<User>("/user/GetMe", nullptr, &decodeUser);
}

ui::Future<std::vector<ManagedTeam>> fetchMyTeams() {
  return readPost<std::vector<ManagedTeam>>("/team/GetMyTeams", nullptr, &decodeTeams);
}

ui::Future<std::optional<RegistrationInviteIssue>> takeRegistrationInviteIssue() {
  ui::Future<ui::Json> taken = apiPost<ui::Json>("/user/TakeRegistrationInviteIssue");
  const ui::Json answer = co_await taken;
  co_return RegistrationInviteIssue::fromJson(answer);
}

const ui::Provider<std::shared_ptr<const AuthServicesBundle>> authServicesProvider(
    [](ui::Ref&) { return defaultServices(); }, {.name = "authServices"});

const ui::NotifierProvider<AuthNotifier> authProvider({.name = "auth"});

bool isUnauthorizedFailure(const std::exception_ptr& error) {
  if (const auto* api = errorAs<ApiError>(error)) return api->status == 401;
  if (const auto* http = errorAs<ApiHttpError>(error)) return http->status == 401;
  return false;
}

AuthNotifier::AuthNotifier() = default;

AuthNotifier::~AuthNotifier() { dispose(); }

void AuthNotifier::dispose() noexcept {
  listeners_.clear();
  ++sessionGeneration_;
  liveSide_.reset();  // cancels the updates handle and stops the heartbeat
}

AuthState AuthNotifier::build() {
  services_ = ref.read(authServicesProvider);
  dispose();
  AuthLiveSideDependencies live;
  live.startHeartbeat = services_->startPresenceHeartbeat;
  live.syncUser = services_->syncUser;
  live.reload = [this] { return reload(); };
  liveSide_ = std::make_unique<AuthLiveSide>(std::move(live), services_->stateConnection);

  listeners_.push_back(services_->apiClient->addUnauthorizedListener(
      [this](const ApiUnauthorizedEvent& event) { onUnauthorized(event); }));
  listeners_.push_back(addAccountRestrictionListener([this] { onAccountRestricted(); }));
  listeners_.push_back(addManagerNameListener([this] { onManagerNameRequired(); }));
  ref.onDispose([this] { dispose(); });

  ui::Ref alive = ref;
  ui::EventLoop::current().scheduleMicrotask([this, alive] {
    if (!alive.mounted()) return;
    retrySession().ignore();
  });
  return AuthState{};
}

void AuthNotifier::applyState(AuthState next) {
  if (!ref.mounted()) return;
  std::optional<std::string> userId;
  std::optional<std::string> country;
  if (next.user) {
    userId = next.user->id;
    country = next.user->country;
  }
  services_->session->setIdentity(userId, country);
  AuthLiveState live{.userId = userId, .teamIds = {}};
  for (const ManagedTeam& team : *next.teams) live.teamIds.push_back(team.id);
  setState(std::move(next));
  if (liveSide_) liveSide_->apply(live);
}

void AuthNotifier::applyChanges(AuthState::Changes changes) {
  if (!ref.mounted()) return;
  applyState(state().copyWith(std::move(changes)));
}

void AuthNotifier::cancelPendingLoads() {
  ++loadCounter_;
  appliedLoad_ = loadCounter_;
}

ui::Future<void> AuthNotifier::retrySession() {
  const ui::Ref alive = ref;
  const auto services = services_;
  const std::int64_t g = ++sessionGeneration_;
  auto current = [this, alive, g] { return alive.mounted() && sessionGeneration_ == g; };
  applyChanges({.isLoading = true});
  std::exception_ptr failure;
  try {
    co_await services->session->loadStoredToken();
    if (!services->kratos->hasSessionToken()) {
      if (current()) co_await clearSession();
      if (current()) applyChanges({.isLoading = false});
      co_return;
    }
    co_await reload();
    if (current()) {
      applyChanges({.hasSessionError = false});
      co_await deliverInviteNotice();
    }
    if (current()) applyChanges({.isLoading = false});
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!current()) co_return;
  try {
    if (isUnauthorizedFailure(failure)) {
      co_await clearSession();
    } else {
      noteReadFailure("restoreSession", failure);
      applyChanges({.hasSessionError = true});
    }
  } catch (...) {
    if (current()) applyChanges({.isLoading = false});
    throw;
  }
  if (current()) applyChanges({.isLoading = false});
}

ui::Future<void> AuthNotifier::reload() {
  const ui::Ref alive = ref;
  const auto services = services_;
  const std::int64_t n = ++loadCounter_;
  ui::Future<std::vector<ManagedTeam>> teamsRead = services->getMyTeams();
  ui::Future<User> meRead = services->getMe();
  ui::Future<void> hydrated = services->hydrateUserPreferences(userIdOf(services->getMe()));
  teamsRead.ignore();
  meRead.ignore();
  hydrated.ignore();
  std::vector<ManagedTeam> teams = co_await teamsRead;
  User user = co_await meRead;
  co_await hydrated;
  if (!alive.mounted() || n < appliedLoad_) co_return;
  appliedLoad_ = n;
  const AuthState& now = state();
  ManagedTeamList nextTeams =
      keepIfUnchanged(now.teams, std::make_shared<const std::vector<ManagedTeam>>(std::move(teams)));
  UserPtr nextUser = std::make_shared<const User>(std::move(user));
  if (now.user) nextUser = keepIfUnchanged(now.user, nextUser);
  applyChanges({.user = nextUser, .teams = nextTeams, .isAccountRestricted = false});
}

ui::Future<void> AuthNotifier::completeSignIn() {
  const ui::Ref alive = ref;
  const auto services = services_;
  std::exception_ptr failure;
  try {
    services->resetSessionPreferences();
    co_await reload();
    applyChanges({.hasSessionError = false});
    co_await deliverInviteNotice();
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive.mounted()) co_return;
  if (isUnauthorizedFailure(failure)) {
    co_await clearSession();
    std::rethrow_exception(failure);
  }
  applyChanges({.hasSessionError = true});
}

ui::Future<void> AuthNotifier::signIn(std::string identifier, std::string password) {
  const ui::Ref alive = ref;
  const auto services = services_;
  co_await services->kratos->signInWithPassword(std::move(identifier), std::move(password));
  if (!alive.mounted()) co_return;
  services->apiClient->invalidate();
  co_await completeSignIn();
}

ui::Future<void> AuthNotifier::completeSocialSignIn(SocialAuthFlow flow, std::string provider,
                                                    std::string inviteCode) {
  const ui::Ref alive = ref;
  const auto services = services_;
  const bool signedIn = co_await services->kratos->completeSocialAuth(
      std::move(flow), std::move(provider), std::move(inviteCode));
  if (!signedIn || !alive.mounted()) co_return;
  services->apiClient->invalidate();
  co_await completeSignIn();
}

ui::Future<void> AuthNotifier::updatePassword(std::string password) {
  const ui::Ref alive = ref;
  const auto services = services_;
  co_await services->kratos->changePassword(std::move(password));
  if (!alive.mounted()) co_return;
  services->apiClient->invalidate();
  co_await completeSignIn();
}

ui::Future<void> AuthNotifier::completeRegistration(RegistrationChallenge challenge,
                                                    std::string password,
                                                    std::string inviteCode) {
  const ui::Ref alive = ref;
  const auto services = services_;
  co_await services->kratos->submitRegistration(std::move(challenge), std::move(password),
                                                std::move(inviteCode));
  if (!alive.mounted()) co_return;
  const std::optional<VerificationFlowReference> flow =
      services->kratos->takePendingVerificationFlow();
  const std::int64_t generation = services->session->generation();
  services->apiClient->invalidate();
  co_await completeSignIn();
  if (!flow || !alive.mounted()) co_return;
  const UserPtr user = state().user;
  if (!user || services->session->generation() != generation) co_return;
  ref.read(emailVerificationFlowProvider.notifier()).track(*flow, user->id);
}

ui::Future<void> AuthNotifier::signOut() {
  const ui::Ref alive = ref;
  const auto services = services_;
  services->resetSessionPreferences();
  std::exception_ptr failure;
  try {
    co_await services->kratos->logoutKratos();
  } catch (...) {
    failure = std::current_exception();
  }
  services->apiClient->invalidate();
  if (services->stateConnection) services->stateConnection->stop();
  if (alive.mounted()) {
    cancelPendingLoads();
    applyChanges({.teams = std::make_shared<const std::vector<ManagedTeam>>(),
                  .hasSessionError = false,
                  .isAccountRestricted = false,
                  .clearUser = true});
  }
  if (failure) std::rethrow_exception(failure);
}

ui::Future<void> AuthNotifier::clearSession() {
  const ui::Ref alive = ref;
  const auto services = services_;
  services->resetSessionPreferences();
  co_await services->session->clearToken();
  services->apiClient->invalidate();
  if (services->stateConnection) services->stateConnection->stop();
  if (!alive.mounted()) co_return;
  cancelPendingLoads();
  applyChanges({.teams = std::make_shared<const std::vector<ManagedTeam>>(),
                .hasSessionError = false,
                .isAccountRestricted = false,
                .clearUser = true});
}

void AuthNotifier::replaceTeam(ManagedTeam team) {
  cancelPendingLoads();
  auto teams = std::make_shared<std::vector<ManagedTeam>>(*state().teams);
  bool replaced = false;
  for (ManagedTeam& entry : *teams) {
    if (entry.id == team.id) {
      entry = team;
      replaced = true;
    }
  }
  if (!replaced) teams->push_back(std::move(team));
  applyChanges({.teams = ManagedTeamList(std::move(teams))});
}

ui::Future<void> AuthNotifier::deliverInviteNotice() {
  if (!ref.mounted() || !state().user) co_return;
  const auto services = services_;
  try {
    const std::optional<RegistrationInviteIssue> issue =
        co_await services->takeRegistrationInviteIssue();
    if (!issue) co_return;
    ErrorModalMessage message;
    message.title = translate("auth.inviteCode");
    message.message = translate("auth.inviteCodeNotAccepted",
                                ui::Json{{"code", issue->code}, {"reason", translate(issue->reasonKey())}});
    showErrorModal(message);
  } catch (...) {
    ui::debugPrint("Registration invite notice could not be delivered: " +
                   ui::describeException(std::current_exception()));
  }
}

void AuthNotifier::onUnauthorized(const ApiUnauthorizedEvent& event) {
  if (!ref.mounted() || !state().user) return;
  if (event.sessionGeneration != services_->session->generation()) return;
  checkRejectedSession(event.sessionGeneration).ignore();
}

ui::Future<void> AuthNotifier::checkRejectedSession(std::int64_t eventGeneration) {
  const ui::Ref alive = ref;
  const auto services = services_;
  if (!pendingSessionCheck_) {
    ui::Future<bool> check = services->kratos->isSessionRejected();
    check.ignore();
    pendingSessionCheck_ = check;
    check.onComplete([this, alive, check](const ui::Future<bool>&) {
      if (alive.mounted() && pendingSessionCheck_ && *pendingSessionCheck_ == check) {
        pendingSessionCheck_.reset();
      }
    });
  }
  const ui::Future<bool> check = *pendingSessionCheck_;
  bool rejected = false;
  try {
    rejected = co_await check;
  } catch (...) {
    rejected = false;
  }
  if (!rejected || !alive.mounted() || !state().user) co_return;
  if (services->session->generation() != eventGeneration) co_return;
  co_await clearSession();
}

void AuthNotifier::onAccountRestricted() {
  if (!ref.mounted()) return;
  services_->resetSessionPreferences();
  cancelPendingLoads();
  applyChanges({.teams = std::make_shared<const std::vector<ManagedTeam>>(),
                .isAccountRestricted = true,
                .clearUser = true});
  if (services_->stateConnection) services_->stateConnection->stop();
}

void AuthNotifier::onManagerNameRequired() {
  if (!ref.mounted()) return;
  const UserPtr& user = state().user;
  if (!user || user->managerNamePending) return;
  auto marked = std::make_shared<User>(*user);
  marked->managerNamePending = true;
  applyChanges({.user = UserPtr(std::move(marked))});
}

}  // namespace hf
