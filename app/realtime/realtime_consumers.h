// App-wide state that follows the state hub: the authentication state's live side (the hub
// session flag, the presence heartbeat, the user's team topics and reloads), the season list
// and the season calendar providers (refreshed on season turnover, resync and their own
// timers), the player auction panel's live updates, and the manager directory's listener set.
// Loop thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/realtime/state_updates.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/json.h"
#include "toolkit/foundation/subscription.h"
#include "toolkit/state/provider.h"

namespace hf {

class StateConnection;

// Yields the process-wide stateConnection() to the provider container.
extern const ui::Provider<StateConnection*> stateConnectionProvider;
// Whether a user is signed in, as the providers below watch it; the app overrides it with a
// selection of the authentication state (default: hasAuthenticatedHubSession() when built).
extern const ui::Provider<bool> hubSignedInProvider;

// ---- Authentication state ------------------------------------------------------------------

// What the live side reads of an applied authentication state.
struct AuthLiveState {
  std::optional<std::string> userId;  // none when signed out
  std::vector<std::string> teamIds;   // the managed teams, in order
};

struct AuthLiveSideDependencies {
  std::function<void(bool signedIn)> setHubSession;  // null: setHasAuthenticatedHubSession
  std::function<std::function<void()>()> startHeartbeat;  // null: AuthServices::startPresenceHeartbeat
  // Tells the event tracker the user (none when signed out); null: nobody is told.
  std::function<void(const std::optional<std::string>& userId)> syncUser;
  // Reloads the user and the managed teams (the authentication notifier's reload).
  std::function<ui::Future<void>()> reload;
  // Notes a failed read; null: noteReadFailure.
  std::function<void(const std::string& label, std::exception_ptr error)> logReadFailure;
};

// The live side of the authentication notifier, owned by it. Each applied state sets the hub
// session flag, restarts the heartbeat when the user id changed (stopping the old one
// first), and follows "UpdateMyTeams", "UpdateUserSettings" and "UpdateTeamIdentity" (for a
// managed team) and resyncs with a reload while signed in, on one team topic per managed team.
class AuthLiveSide {
 public:
  explicit AuthLiveSide(AuthLiveSideDependencies deps, StateConnection* connection = nullptr);
  ~AuthLiveSide();
  AuthLiveSide(const AuthLiveSide&) = delete;
  AuthLiveSide& operator=(const AuthLiveSide&) = delete;

  // Runs after the notifier stored the new state.
  void apply(const AuthLiveState& state);
  const std::optional<std::string>& heartbeatUserId() const { return heartbeatUserId_; }

 private:
  void reload();

  AuthLiveSideDependencies deps_;
  StateUpdatesHandle handle_;
  std::optional<std::string> heartbeatUserId_;
  std::function<void()> stopHeartbeat_;
};

// ---- Seasons ------------------------------------------------------------------------------

// One season of the listing, as the season list keeps it.
struct ListedSeason {
  std::string id;
  double number = 0;
  std::shared_ptr<const ui::Json> raw;  // the season as answered
  static ListedSeason fromJson(const ui::Json& value);
  bool operator==(const ListedSeason& other) const;
};

// The season calendar ("/season/GetCalendar").
struct SeasonCalendar {
  std::optional<std::int64_t> offseasonAtMs;  // "offseasonAt", UTC epoch ms
  std::shared_ptr<const ui::Json> raw;  // the calendar as answered
  static SeasonCalendar fromJson(const ui::Json& value);
  bool operator==(const SeasonCalendar& other) const;
};

using SeasonListingReader = std::function<ui::Future<std::vector<ListedSeason>>()>;
using SeasonCalendarReader = std::function<ui::Future<std::optional<SeasonCalendar>>()>;
// The readers (defaults: "/season/GetSeasons" and "/season/GetCalendar" through readPost).
extern const ui::Provider<SeasonListingReader> seasonListingReaderProvider;
extern const ui::Provider<SeasonCalendarReader> seasonCalendarReaderProvider;

inline constexpr std::int64_t kSeasonsRefreshMs = 600000;

// The season list sorted by number: rebuilt 10 minutes after each build, on season turnover,
// and on a language change while it holds an error. A failed read opens the error modal
// (fallback "other.seasonsCouldNotBeLoaded") and fails the build.
class SeasonsNotifier : public ui::AsyncNotifier<std::vector<ListedSeason>> {
 public:
  ui::Future<std::vector<ListedSeason>> build() override;

 private:
  ui::Timer refreshTimer_;
};

extern const ui::AsyncNotifierProvider<SeasonsNotifier> seasonsProvider;

// The season calendar, or nothing: rebuilt on season turnover, resync, "UpdateOffseasonEstimate"
// (while signed in) and 1 s after the offseason starts (60 s later when it already started).
extern const ui::FutureProvider<std::optional<SeasonCalendar>> seasonCalendarProvider;

// ---- Player auction panel -----------------------------------------------------------------

// Follows "UpdateAuction" on the auction's topic; an update of this auction and a resync
// call `notice` (the panel's route focus gate). Without an auction it follows nothing and is
// ready at once. Owned by the panel.
class AuctionPanelLiveUpdates {
 public:
  explicit AuctionPanelLiveUpdates(std::function<void()> notice, StateConnection* connection = nullptr);
  void setAuction(std::optional<std::string> auctionId);
  ui::ValueNotifier<bool>& ready() { return handle_.ready(); }

 private:
  std::function<void()> notice_;
  StateUpdatesHandle handle_;
  std::optional<std::string> auctionId_;
};

// ---- Manager directory --------------------------------------------------------------------

// Process-wide listeners called each time the chat's manager directory caches a profile.
[[nodiscard]] ui::Subscription addManagerDirectoryListener(std::function<void()> listener);
void notifyManagerDirectoryListeners();

}  // namespace hf
