// StateConnection: the app's one connection to the state hub. It connects lazily while a
// user is signed in, joins server topics on behalf of screens (reference counted), fans the
// hub's update invocations out to listeners by exact update name (skipping the echo of this
// client's own writes), rejoins topics and announces a resync after a reconnection, retries
// a failed start with back-off (1 s doubling to 30 s), follows the game server's
// availability and the season turnover, keeps a bounded log, and stops with the session.
// stateConnection() is the process-wide instance. Loop thread only; stale hub events are
// recognised by the identity of the hub that raised them.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/realtime/hub_connection.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/json.h"
#include "toolkit/foundation/subscription.h"

namespace hf {

enum class StateConnectionStatus { idle, connecting, connected, reconnecting, disconnected };
const char* toString(StateConnectionStatus status);

enum class StateTopicKind {
  auction, allStar, competition, country, election, forumBoard, forumThread, market, match,
  team, user, world
};
const char* topicKindName(StateTopicKind kind);    // "auction", "allStar" ...
const char* topicKindSuffix(StateTopicKind kind);  // "Auction", "AllStar" ...

struct StateTopic {
  StateTopicKind kind;
  std::optional<std::string> id;
  // The kind's name, or name ":" id.
  std::string key() const;
};

struct StateTopicSubscription {
  ui::Future<void> ready;          // settles when joined; fails when joining failed
  std::function<void()> release;   // gives up this reference (once)
};

struct StateConnectionLogEntry {
  std::int64_t time = 0;  // epoch ms
  std::string level;      // "info" or "error"
  std::string message;
};

struct StateConnectionDiagnostics {
  StateConnectionStatus status = StateConnectionStatus::idle;
  std::string endpoint;
  std::string transport = "WebSockets";
  int retries = 0;
  std::optional<std::string> lastError;
  std::optional<std::int64_t> lastErrorAt;
  std::optional<std::int64_t> lastConnectedAt;
  std::vector<std::string> topics;
  std::vector<StateConnectionLogEntry> log;
};

class StateConnection;

struct StateConnectionHooks {
  // Builds the hub; null: buildStateHub.
  std::function<std::shared_ptr<HubConnection>(StateConnection&)> hubFactory;
  std::function<std::int64_t()> clock;  // epoch ms; null: the loop's wall clock
  std::function<void(const std::string& level, const std::string& message)> logger;  // null: "[state] "
  HubResumeFollower resumeFollower;     // null: followHubResumes
  std::optional<std::string> hubUrl;    // null: stateHubUrl()
  std::function<bool()> hasSession;     // null: hasAuthenticatedHubSession
  std::function<int()> seasonTurnoverDelayMs;  // null: uniform 0..29999 from a fresh generator
};

using StateUpdateListener = std::function<void(const ui::Json& payload)>;

class StateConnection : public std::enable_shared_from_this<StateConnection> {
 public:
  static constexpr std::size_t kMaxLogEntries = 100;

  static std::shared_ptr<StateConnection> create(StateConnectionHooks hooks = {});
  ~StateConnection();
  StateConnection(const StateConnection&) = delete;
  StateConnection& operator=(const StateConnection&) = delete;

  // The connected hub; fails with a StateError when no user is signed in or the connection
  // could not be made.
  ui::Future<std::shared_ptr<HubConnection>> ensureConnected();
  // ensureConnected when signed in; otherwise completes at once.
  ui::Future<void> connectIfSignedIn();

  // Adds a listener for one exact update name (connecting when signed in).
  [[nodiscard]] ui::Subscription listenTopic(const std::string& updateName, StateUpdateListener listener);
  StateTopicSubscription subscribeTopic(StateTopic topic);
  [[nodiscard]] ui::Subscription onResync(std::function<void()> listener);
  [[nodiscard]] ui::Subscription onSeasonTurnover(std::function<void()> listener);
  [[nodiscard]] ui::Subscription onAvailabilityChanged(std::function<void(bool)> listener);
  [[nodiscard]] ui::Subscription onStatus(std::function<void(StateConnectionStatus)> listener);

  // Stops with the session: topics survive and are joined again on the next connection.
  void stop();

  // Delivers one update invocation of the hub (installed by buildStateHub).
  void handleUpdate(const std::string& name, const ui::Json& arguments);
  // Hub hooks (installed by buildStateHub); events of a replaced hub are ignored.
  void hubReconnecting(const HubConnection* hub, std::exception_ptr error);
  void hubReconnected(const HubConnection* hub);
  void hubClosed(const HubConnection* hub, std::exception_ptr error);

  // Pending-subscription gates that requests wait for (state_updates.h).
  void addSubscriptionGate(ui::Future<void> gate);
  ui::Future<void> whenSubscriptionsSettled();

  StateConnectionStatus status() const { return status_; }
  ui::ValueNotifier<StateConnectionStatus>& statusNotifier() { return statusNotifier_; }
  std::optional<bool> isAvailable() const { return isAvailable_; }
  std::optional<std::int64_t> catchingUpAt() const { return catchingUpAt_; }  // UTC epoch ms
  std::optional<std::int64_t> aheadAt() const { return aheadAt_; }
  int generation() const { return generation_; }
  const std::string& hubUrl() const { return hubUrl_; }
  StateConnectionDiagnostics diagnostics() const;
  const std::deque<StateConnectionLogEntry>& log() const { return log_; }
  std::shared_ptr<HubConnection> hub() const { return hub_; }

 private:
  struct TopicEntry;

  explicit StateConnection(StateConnectionHooks hooks);

  bool signedIn() const;
  std::int64_t now() const;
  void logLine(const std::string& level, const std::string& message);
  void logError(const std::string& context, std::exception_ptr error);
  void setStatus(StateConnectionStatus status);
  void failWaiters(std::exception_ptr error);
  void scheduleRetry();
  void retryAfterResume();
  void announceResync();
  ui::Future<void> startHub(std::shared_ptr<HubConnection> hub);
  ui::Future<void> connectedStep(std::shared_ptr<HubConnection> hub);
  void startFailed(const std::shared_ptr<HubConnection>& hub, std::exception_ptr error);
  std::shared_ptr<TopicEntry> entryFor(const std::string& key) const;
  void join(const std::string& key, const std::shared_ptr<TopicEntry>& entry);
  ui::Future<void> runJoin(std::string key, std::shared_ptr<TopicEntry> entry);
  void release(const std::string& key);
  void onAvailability(const ui::Json& payload);
  void onSeasonTurnedOver();

  StateConnectionHooks hooks_;
  std::string hubUrl_;
  std::function<void()> resumeCanceller_;
  std::shared_ptr<HubConnection> hub_;
  std::optional<ui::Future<void>> pendingStart_;
  bool active_ = false;
  ui::Timer retryTimer_;
  int retryAttempt_ = 0;
  std::map<std::string, std::map<std::uint64_t, StateUpdateListener>> updateListeners_;
  std::uint64_t nextListenerId_ = 1;
  std::vector<std::pair<std::string, std::shared_ptr<TopicEntry>>> topics_;
  std::vector<ui::Future<void>> gates_;
  std::map<std::uint64_t, std::function<void()>> resyncListeners_;
  std::map<std::uint64_t, std::function<void()>> turnoverListeners_;
  std::map<std::uint64_t, std::function<void(bool)>> availabilityListeners_;
  std::map<std::uint64_t, std::function<void(StateConnectionStatus)>> statusListeners_;
  std::optional<bool> isAvailable_;
  std::optional<std::int64_t> catchingUpAt_;
  std::optional<std::int64_t> aheadAt_;
  std::vector<ui::Completer<void>> waiters_;
  StateConnectionStatus status_ = StateConnectionStatus::idle;
  int generation_ = 0;
  bool needsResync_ = false;
  std::optional<std::string> lastError_;
  std::optional<std::int64_t> lastErrorAt_;
  std::optional<std::int64_t> connectedAt_;
  std::deque<StateConnectionLogEntry> log_;
  ui::ValueNotifier<StateConnectionStatus> statusNotifier_{StateConnectionStatus::idle};
  std::vector<ui::Timer> turnoverTimers_;
  std::vector<ui::Subscription> builtIns_;
};

// A hub on stateHubUrl (or the connection's address) with the bearer headers, the client
// headers and exponentialRetryDelay, a handler for each of the 61 update names and the
// three hooks.
std::shared_ptr<HubConnection> buildStateHub(StateConnection& connection,
                                             HubConnectionHooks hooks = {});

// The process-wide connection, created at first use with the default hooks.
StateConnection& stateConnection();
std::shared_ptr<StateConnection> sharedStateConnection();
// Replaces the process-wide connection (tests, app wiring); returns the previous one.
std::shared_ptr<StateConnection> installStateConnection(std::shared_ptr<StateConnection> connection);

}  // namespace hf
