// The app-wide authentication state: who is signed in, with which managed teams, and whether
// the app can be used. AuthNotifier restores the session from the stored token at start,
// reloads the user and teams (keeping unchanged objects so identity comparisons hold), signs
// in, registers and signs out through the identity client, and ends the session only when
// the identity server confirms that a token the game API refused is no longer valid. It owns
// the state's live side (presence heartbeat, the user's state-hub topics and reloads).
//
// Every collaborator comes through AuthServicesBundle (authServicesProvider), so tests and
// the app wiring replace them as a whole. Loop thread only; asynchronous results are
// applied only while their session generation or load number is still current.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/auth/auth_records.h"
#include "app/auth/kratos_records.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/subscription.h"
#include "toolkit/state/provider.h"

namespace hf {

class ApiClient;
class AuthLiveSide;
class AuthSession;
class KratosClient;
class StateConnection;
struct ApiUnauthorizedEvent;

// The sign-in collaborators, replaced as a whole.
struct AuthServicesBundle {
  std::shared_ptr<KratosClient> kratos;
  std::shared_ptr<AuthSession> session;
  std::shared_ptr<ApiClient> apiClient;
  StateConnection* stateConnection = nullptr;
  // Cached reads of "/team/GetMyTeams" and "/user/GetMe".
  std::function<ui::Future<std::vector<ManagedTeam>>()> getMyTeams;
  std::function<ui::Future<User>()> getMe;
  // "/user/TakeRegistrationInviteIssue".
  std::function<ui::Future<std::optional<RegistrationInviteIssue>>()> takeRegistrationInviteIssue;
  // Loads the server-side preferences once the user's id is known (none: the read failed).
  std::function<ui::Future<void>(ui::Future<std::optional<std::string>> userId)>
      hydrateUserPreferences;
  // Accepts the beta terms of a version (installed by the beta-terms owner; null: none).
  std::function<ui::Future<void>(double version)> acceptBetaTerms;
  // Starts the presence heartbeat; returns its stop action.
  std::function<std::function<void()>()> startPresenceHeartbeat;
  // Resets the account-bound preferences (device-only settings survive).
  std::function<void()> resetSessionPreferences;
  // Tells the update client who is signed in (none: nobody).
  std::function<void(const std::optional<std::string>& userId)> syncUser;
};

// The default reads of the bundle.
ui::Future<User> fetchMe();
ui::Future<std::vector<ManagedTeam>> fetchMyTeams();
ui::Future<std::optional<RegistrationInviteIssue>> takeRegistrationInviteIssue();

// The process-wide identity client, session, API client and state connection with the
// default reads.
extern const ui::Provider<std::shared_ptr<const AuthServicesBundle>> authServicesProvider;

class AuthNotifier : public ui::Notifier<AuthState> {
 public:
  AuthNotifier();
  ~AuthNotifier() override;

  // Wires the listeners, schedules retrySession in a microtask, returns the loading state.
  AuthState build() override;

  // Restores the session from the stored token (also the session-error screen's retry).
  ui::Future<void> retrySession();
  // Reads the user, the teams and the server preferences together and applies them (a
  // result older than one already applied is dropped). A failing read fails the reload.
  ui::Future<void> reload();

  // Identity-client operations: a refusal is thrown before anything else changes; on
  // success every cached read is invalidated and completeSignIn runs.
  ui::Future<void> signIn(std::string identifier, std::string password);
  // Does nothing more when the user cancelled in the browser.
  ui::Future<void> completeSocialSignIn(SocialAuthFlow flow, std::string provider,
                                        std::string inviteCode);
  ui::Future<void> updatePassword(std::string password);
  // Submits the registration, signs in, and tracks the e-mail verification flow the
  // registration announced (while the same session and a user are present).
  ui::Future<void> completeRegistration(RegistrationChallenge challenge, std::string password,
                                        std::string inviteCode);

  // After a sign-in: resets the account-bound preferences, reloads, clears the session error
  // and delivers the invite notice. A 401 ends the session and is thrown on; any other
  // failure sets hasSessionError and is swallowed.
  ui::Future<void> completeSignIn();
  // Ends the session at the identity server and locally; always ends signed out, then
  // rethrows the identity server's failure.
  ui::Future<void> signOut();
  // Forgets the session locally (no identity-server call). isLoading is kept.
  ui::Future<void> clearSession();

  // Puts `team` in place of the entry with its id, or appends it.
  void replaceTeam(ManagedTeam team);
  // The one path that publishes a state: session identity, state, live side.
  void applyState(AuthState next);
  // Drops every reload in flight.
  void cancelPendingLoads();
  // Tells the signed-in user about a registration invite code the server did not honour.
  ui::Future<void> deliverInviteNotice();

  // Introspection for tests.
  std::int64_t sessionGeneration() const { return sessionGeneration_; }
  bool sessionCheckInFlight() const { return pendingSessionCheck_.has_value(); }

 private:
  void onUnauthorized(const ApiUnauthorizedEvent& event);
  void onAccountRestricted();
  void onManagerNameRequired();
  void applyChanges(AuthState::Changes changes);
  ui::Future<void> checkRejectedSession(std::int64_t eventGeneration);
  void dispose() noexcept;

  std::shared_ptr<const AuthServicesBundle> services_;
  std::int64_t sessionGeneration_ = 0;
  std::int64_t loadCounter_ = 0;
  std::int64_t appliedLoad_ = 0;
  std::optional<ui::Future<bool>> pendingSessionCheck_;
  std::unique_ptr<AuthLiveSide> liveSide_;
  std::vector<ui::Subscription> listeners_;
};

extern const ui::NotifierProvider<AuthNotifier> authProvider;

// Whether `error` is the game API's 401 (an ApiError or ApiHttpError with status 401).
bool isUnauthorizedFailure(const std::exception_ptr& error);

}  // namespace hf
