#include "app/realtime/state_connection.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include "app/realtime/authenticated_hub_session.h"
#include "app/realtime/client_instance.h"
#include "app/realtime/state_invalidation.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/log.h"

namespace hf {
namespace {

std::exception_ptr stateError(const char* message) {
  return std::make_exception_ptr(ui::StateError(message));
}

std::optional<std::int64_t> utcMillisOf(const ui::Json& payload, const char* key) {
  const auto it = payload.find(key);
  if (it == payload.end() || !it->is_string()) return std::nullopt;
  const auto parsed = ui::DateTime::tryParse(it->get<std::string>());
  if (!parsed) return std::nullopt;
  return parsed->toUtc().millisecondsSinceEpoch();
}

ui::Json topicArguments(const StateTopic& topic) {
  ui::Json args = ui::Json::array();
  if (topic.id) args.push_back(*topic.id);
  return args;
}

}  // namespace

struct StateConnection::TopicEntry {
  StateTopic topic;
  int references = 0;
  std::optional<int> joinedGeneration;
  bool joining = false;
  ui::Future<void> pendingJoin = ui::Future<void>::value();
};

const char* toString(StateConnectionStatus status) {
  switch (status) {
    case StateConnectionStatus::idle: return "idle";
    case StateConnectionStatus::connecting: return "connecting";
    case StateConnectionStatus::connected: return "connected";
    case StateConnectionStatus::reconnecting: return "reconnecting";
    case StateConnectionStatus::disconnected: return "disconnected";
  }
  return "idle";
}

const char* topicKindName(StateTopicKind kind) {
  static const char* const names[] = {"auction", "allStar", "competition", "country",
                                      "election", "forumBoard", "forumThread", "market",
                                      "match", "team", "user", "world"};
  return names[static_cast<int>(kind)];
}

const char* topicKindSuffix(StateTopicKind kind) {
  static const char* const suffixes[] = {"Auction", "AllStar", "Competition", "Country",
                                         "Election", "ForumBoard", "ForumThread", "Market",
                                         "Match", "Team", "User", "World"};
  return suffixes[static_cast<int>(kind)];
}

std::string StateTopic::key() const {
  std::string key = topicKindName(kind);
  if (id) key += ":" + *id;
  return key;
}

std::shared_ptr<StateConnection> StateConnection::create(StateConnectionHooks hooks) {
  return std::shared_ptr<StateConnection>(new StateConnection(std::move(hooks)));
}

StateConnection::StateConnection(StateConnectionHooks hooks) : hooks_(std::move(hooks)) {
  if (!hooks_.hubFactory) {
    hooks_.hubFactory = [](StateConnection& c) { return buildStateHub(c); };
  }
  if (!hooks_.resumeFollower) hooks_.resumeFollower = followHubResumes;
  if (!hooks_.hasSession) hooks_.hasSession = hasAuthenticatedHubSession;
  hubUrl_ = hooks_.hubUrl ? *hooks_.hubUrl : stateHubUrl();
  // Built-in listeners: registered directly, they start no connection.
  updateListeners_["UpdateGameServerAvailability"].emplace(
      nextListenerId_++, [this](const ui::Json& payload) { onAvailability(payload); });
  updateListeners_["UpdateSeasonTurnedOver"].emplace(
      nextListenerId_++, [this](const ui::Json&) { onSeasonTurnedOver(); });
}

StateConnection::~StateConnection() {
  if (resumeCanceller_) resumeCanceller_();
}

bool StateConnection::signedIn() const { return hooks_.hasSession(); }

std::int64_t StateConnection::now() const {
  return hooks_.clock ? hooks_.clock() : ui::wallClockMicros() / 1000;
}

void StateConnection::logLine(const std::string& level, const std::string& message) {
  log_.push_back({now(), level, message});
  if (log_.size() > kMaxLogEntries) log_.pop_front();
  if (hooks_.logger) {
    hooks_.logger(level, message);
  } else {
    ui::debugPrint("[state] " + message);
  }
}

void StateConnection::logError(const std::string& context, std::exception_ptr error) {
  std::string text = error ? hubErrorText(error) : "Unknown error";
  if (text.empty()) text = "Unknown error";
  lastError_ = text;
  lastErrorAt_ = now();
  logLine("error", context + ": " + text);
}

void StateConnection::setStatus(StateConnectionStatus status) {
  if (status == status_) return;
  status_ = status;
  statusNotifier_.setValue(status);
  logLine("info", std::string("status: ") + toString(status));
  std::vector<std::function<void(StateConnectionStatus)>> snapshot;
  for (const auto& [id, listener] : statusListeners_) snapshot.push_back(listener);
  for (const auto& listener : snapshot) listener(status);
}

void StateConnection::failWaiters(std::exception_ptr error) {
  std::vector<ui::Completer<void>> waiters;
  waiters.swap(waiters_);
  for (auto& waiter : waiters) {
    if (!waiter.isCompleted()) waiter.completeError(error);
  }
}

ui::Future<std::shared_ptr<HubConnection>> StateConnection::ensureConnected() {
  const auto self = shared_from_this();
  if (!signedIn()) throw ui::StateError("The live session has ended.");
  active_ = true;
  if (!resumeCanceller_) {
    std::weak_ptr<StateConnection> weak = weak_from_this();
    resumeCanceller_ = hooks_.resumeFollower([weak] {
      if (auto s = weak.lock()) s->retryAfterResume();
    });
  }
  if (hub_ && hub_->state() == HubConnectionState::connected) co_return hub_;
  if (hub_ && (hub_->state() == HubConnectionState::connecting ||
               hub_->state() == HubConnectionState::reconnecting)) {
    ui::Completer<void> waiter;
    waiters_.push_back(waiter);
    co_await waiter.future();
    if (hub_ && hub_->state() == HubConnectionState::connected) co_return hub_;
    throw ui::StateError("The state connection is not available.");
  }
  if (!hub_) {
    hub_ = hooks_.hubFactory(*this);
    pendingStart_.reset();
  }
  if (!pendingStart_) {
    setStatus(StateConnectionStatus::connecting);
    pendingStart_ = startHub(hub_);
  }
  const std::shared_ptr<HubConnection> hub = hub_;
  const ui::Future<void> start = *pendingStart_;
  co_await start;
  if (hub_ == hub && signedIn()) co_return hub;
  throw ui::StateError("The live session has ended.");
}

ui::Future<void> StateConnection::startHub(std::shared_ptr<HubConnection> hub) {
  const auto self = shared_from_this();
  std::exception_ptr failure;
  try {
    co_await hub->start();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    startFailed(hub, failure);
    std::rethrow_exception(failure);
  }
  co_await connectedStep(hub);
}

void StateConnection::startFailed(const std::shared_ptr<HubConnection>& hub,
                                  std::exception_ptr error) {
  if (hub_ != hub) return;
  pendingStart_.reset();
  needsResync_ = true;
  logError("start failed", error);
  setStatus(StateConnectionStatus::disconnected);
  failWaiters(error);
  scheduleRetry();
}

ui::Future<void> StateConnection::connectedStep(std::shared_ptr<HubConnection> hub) {
  const auto self = shared_from_this();
  if (hub_ != hub || !signedIn()) co_return;
  retryAttempt_ = 0;
  ++generation_;
  connectedAt_ = now();
  lastError_.reset();
  lastErrorAt_.reset();
  setStatus(StateConnectionStatus::connected);
  std::vector<ui::Completer<void>> waiters;
  waiters.swap(waiters_);
  for (auto& waiter : waiters) {
    if (!waiter.isCompleted()) waiter.complete();
  }
  std::vector<ui::Future<void>> joins;
  const auto topics = topics_;
  for (const auto& [key, entry] : topics) {
    if (entry->joining || entry->joinedGeneration == generation_) continue;
    join(key, entry);
    joins.push_back(entry->pendingJoin.catchError([](std::exception_ptr) {}));
  }
  co_await ui::wait(std::move(joins));
  if (hub_ == hub && signedIn() && needsResync_) {
    needsResync_ = false;
    announceResync();
  }
}

void StateConnection::announceResync() {
  logLine("info", "resync announced to " + std::to_string(resyncListeners_.size()) + " listeners");
  std::vector<std::function<void()>> snapshot;
  for (const auto& [id, listener] : resyncListeners_) snapshot.push_back(listener);
  for (const auto& listener : snapshot) listener();
}

void StateConnection::scheduleRetry() {
  if (!active_ || !signedIn() || retryTimer_.isActive()) return;
  const std::int64_t seconds = std::min<std::int64_t>(std::int64_t{1} << std::min(retryAttempt_, 5), 30);
  ++retryAttempt_;
  logLine("info", "retrying in " + std::to_string(seconds * 1000) + " ms (attempt " +
                      std::to_string(retryAttempt_) + ")");
  std::weak_ptr<StateConnection> weak = weak_from_this();
  retryTimer_ = ui::Timer::run(std::chrono::seconds(seconds), [weak] {
    auto self = weak.lock();
    if (!self || !self->active_ || !self->signedIn()) return;
    self->ensureConnected().onComplete([weak](const ui::Future<std::shared_ptr<HubConnection>>& done) {
      if (!done.hasError()) return;
      if (auto s = weak.lock()) s->scheduleRetry();
    });
  });
}

void StateConnection::retryAfterResume() {
  if (!active_ || !signedIn()) return;
  if (hub_ && hub_->state() != HubConnectionState::disconnected) return;
  retryTimer_.cancel();
  retryAttempt_ = 0;
  std::weak_ptr<StateConnection> weak = weak_from_this();
  ensureConnected().onComplete([weak](const ui::Future<std::shared_ptr<HubConnection>>& done) {
    if (!done.hasError()) return;
    if (auto s = weak.lock()) s->scheduleRetry();
  });
}

ui::Future<void> StateConnection::connectIfSignedIn() {
  if (!signedIn()) co_return;
  co_await ensureConnected();
}

ui::Subscription StateConnection::listenTopic(const std::string& updateName,
                                              StateUpdateListener listener) {
  const std::uint64_t id = nextListenerId_++;
  updateListeners_[updateName].emplace(id, std::move(listener));
  if (signedIn()) ensureConnected().ignore();
  std::weak_ptr<StateConnection> weak = weak_from_this();
  return ui::Subscription([weak, updateName, id] {
    if (auto self = weak.lock()) self->updateListeners_[updateName].erase(id);
  });
}

#define HF_ADD_LISTENER(member, listener)                              \
  const std::uint64_t id = nextListenerId_++;                          \
  member.emplace(id, std::move(listener));                             \
  std::weak_ptr<StateConnection> weak = weak_from_this();              \
  return ui::Subscription([weak, id] {                                 \
    if (auto self = weak.lock()) self->member.erase(id);               \
  })

ui::Subscription StateConnection::onResync(std::function<void()> listener) {
  HF_ADD_LISTENER(resyncListeners_, listener);
}
ui::Subscription StateConnection::onSeasonTurnover(std::function<void()> listener) {
  HF_ADD_LISTENER(turnoverListeners_, listener);
}
ui::Subscription StateConnection::onAvailabilityChanged(std::function<void(bool)> listener) {
  HF_ADD_LISTENER(availabilityListeners_, listener);
}
ui::Subscription StateConnection::onStatus(std::function<void(StateConnectionStatus)> listener) {
  HF_ADD_LISTENER(statusListeners_, listener);
}
#undef HF_ADD_LISTENER

std::shared_ptr<StateConnection::TopicEntry> StateConnection::entryFor(const std::string& key) const {
  for (const auto& [k, entry] : topics_) {
    if (k == key) return entry;
  }
  return nullptr;
}

StateTopicSubscription StateConnection::subscribeTopic(StateTopic topic) {
  const std::string key = topic.key();
  std::shared_ptr<TopicEntry> entry = entryFor(key);
  if (!entry) {
    entry = std::make_shared<TopicEntry>();
    entry->topic = topic;
    topics_.emplace_back(key, entry);
  }
  ++entry->references;
  const bool joinedNow = hub_ && hub_->state() == HubConnectionState::connected &&
                         entry->joinedGeneration == generation_;
  if (signedIn() && !entry->joining && !joinedNow) join(key, entry);
  std::weak_ptr<StateConnection> weak = weak_from_this();
  auto released = std::make_shared<bool>(false);
  return StateTopicSubscription{
      entry->pendingJoin,
      [weak, key, released] {
        if (*released) return;  // a second release would drop another owner's reference
        *released = true;
        if (auto self = weak.lock()) self->release(key);
      }};
}

void StateConnection::join(const std::string& key, const std::shared_ptr<TopicEntry>& entry) {
  entry->joining = true;
  entry->pendingJoin = runJoin(key, entry);
  entry->pendingJoin.onComplete([](const ui::Future<void>&) {});  // observed: never unhandled
}

ui::Future<void> StateConnection::runJoin(std::string key, std::shared_ptr<TopicEntry> entry) {
  const auto self = shared_from_this();
  std::exception_ptr failure;
  try {
    std::shared_ptr<HubConnection> hub = co_await ensureConnected();
    if (entryFor(key) == entry && hub_ == hub && signedIn()) {
      const int generation = generation_;
      const std::string suffix = topicKindSuffix(entry->topic.kind);
      const ui::Json args = topicArguments(entry->topic);
      co_await hub->invoke("Subscribe" + suffix, args);
      if (entryFor(key) == entry) {
        entry->joinedGeneration = generation;
        logLine("info", "joined " + key);
      } else {
        co_await hub->invoke("Unsubscribe" + suffix, args);
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  entry->joining = false;
  if (failure) {
    if (entryFor(key) == entry) logError("could not join " + key, failure);
    std::rethrow_exception(failure);
  }
}

void StateConnection::release(const std::string& key) {
  const auto it = std::find_if(topics_.begin(), topics_.end(),
                               [&](const auto& item) { return item.first == key; });
  if (it == topics_.end()) return;
  const std::shared_ptr<TopicEntry> entry = it->second;
  if (entry->references >= 2) {
    --entry->references;
    return;
  }
  topics_.erase(it);
  if (hub_ && hub_->state() == HubConnectionState::connected &&
      entry->joinedGeneration == generation_) {
    hub_->invoke(std::string("Unsubscribe") + topicKindSuffix(entry->topic.kind),
                 topicArguments(entry->topic))
        .ignore();
  }
}

void StateConnection::handleUpdate(const std::string& name, const ui::Json& arguments) {
  const ui::Json payload = arguments.is_array() && !arguments.empty() && arguments[0].is_object()
                               ? arguments[0]
                               : ui::Json::object();
  const auto origin = payload.find("origin");
  if (origin != payload.end() && isOwnRequestOrigin(*origin)) return;
  const auto found = updateListeners_.find(name);
  if (found == updateListeners_.end()) return;
  std::vector<StateUpdateListener> snapshot;
  for (const auto& [id, listener] : found->second) snapshot.push_back(listener);
  // A listener that throws ends this delivery; the hub logs the error.
  for (const auto& listener : snapshot) listener(payload);
}

void StateConnection::onAvailability(const ui::Json& payload) {
  const auto available = payload.find("isAvailable");
  if (available == payload.end() || !available->is_boolean()) return;
  isAvailable_ = available->get<bool>();
  catchingUpAt_ = utcMillisOf(payload, "catchingUpAt");
  aheadAt_ = utcMillisOf(payload, "aheadAt");
  std::vector<std::function<void(bool)>> snapshot;
  for (const auto& [id, listener] : availabilityListeners_) snapshot.push_back(listener);
  for (const auto& listener : snapshot) listener(*isAvailable_);
}

void StateConnection::onSeasonTurnedOver() {
  int delay = 0;
  if (hooks_.seasonTurnoverDelayMs) {
    delay = hooks_.seasonTurnoverDelayMs();
  } else {
    std::random_device device;
    std::mt19937 generator(device());
    delay = std::uniform_int_distribution<int>(0, 29999)(generator);
  }
  std::erase_if(turnoverTimers_, [](const ui::Timer& t) { return !t.isActive(); });
  std::weak_ptr<StateConnection> weak = weak_from_this();
  turnoverTimers_.push_back(ui::Timer::run(std::chrono::milliseconds(delay), [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->logLine("info", "season turned over: reading everything again");
    std::vector<std::function<void()>> snapshot;
    for (const auto& [id, listener] : self->turnoverListeners_) snapshot.push_back(listener);
    for (const auto& listener : snapshot) listener();
    self->announceResync();
  }));
}

void StateConnection::hubReconnecting(const HubConnection* hub, std::exception_ptr error) {
  if (hub_.get() != hub) return;
  needsResync_ = true;
  if (error) logError("dropped", error);
  setStatus(StateConnectionStatus::reconnecting);
}

void StateConnection::hubReconnected(const HubConnection* hub) {
  if (hub_.get() != hub) return;
  connectedStep(hub_).ignore();
}

void StateConnection::hubClosed(const HubConnection* hub, std::exception_ptr error) {
  if (hub_.get() != hub) return;
  needsResync_ = true;
  if (error) {
    logError("closed", error);
  } else {
    logLine("info", "closed");
  }
  const auto keep = hub_;  // the hub is still running this callback
  hub_.reset();
  pendingStart_.reset();
  setStatus(active_ ? StateConnectionStatus::disconnected : StateConnectionStatus::idle);
  failWaiters(error ? error : stateError("The state connection closed."));
  scheduleRetry();
}

void StateConnection::stop() {
  active_ = false;
  if (auto canceller = std::exchange(resumeCanceller_, nullptr)) canceller();
  needsResync_ = true;
  isAvailable_.reset();
  catchingUpAt_.reset();
  aheadAt_.reset();
  retryTimer_.cancel();
  std::shared_ptr<HubConnection> hub = std::move(hub_);
  hub_.reset();
  pendingStart_.reset();
  for (auto& [key, entry] : topics_) {
    auto fresh = std::make_shared<TopicEntry>();
    fresh->topic = entry->topic;
    fresh->references = entry->references;
    entry = fresh;
  }
  logLine("info", "stopped with the session");
  setStatus(StateConnectionStatus::idle);
  failWaiters(stateError("The state connection was stopped."));
  if (hub) hub->stop().ignore();
}

void StateConnection::addSubscriptionGate(ui::Future<void> gate) {
  gates_.push_back(gate);
  std::weak_ptr<StateConnection> weak = weak_from_this();
  gate.onComplete([weak, gate](const ui::Future<void>&) {
    if (auto self = weak.lock()) std::erase(self->gates_, gate);
  });
}

ui::Future<void> StateConnection::whenSubscriptionsSettled() {
  if (gates_.empty()) return ui::Future<void>::value();
  return ui::wait(std::vector<ui::Future<void>>(gates_));
}

StateConnectionDiagnostics StateConnection::diagnostics() const {
  StateConnectionDiagnostics d;
  d.status = status_;
  d.endpoint = hubUrl_;
  d.retries = retryAttempt_;
  d.lastError = lastError_;
  d.lastErrorAt = lastErrorAt_;
  d.lastConnectedAt = connectedAt_;
  for (const auto& [key, entry] : topics_) d.topics.push_back(key);
  d.log.assign(log_.begin(), log_.end());
  return d;
}

std::shared_ptr<HubConnection> buildStateHub(StateConnection& connection, HubConnectionHooks hooks) {
  if (!hooks.clientHeaders) hooks.clientHeaders = hubClientHeaders;
  auto hub = HubConnection::create(connection.hubUrl(), bearerHubHeaders, exponentialRetryDelay,
                                   std::move(hooks));
  std::weak_ptr<StateConnection> weak = connection.weak_from_this();
  for (const std::string& name : stateUpdateNames()) {
    hub->on(name, [weak, name](const ui::Json& arguments) {
      if (auto c = weak.lock()) c->handleUpdate(name, arguments);
    });
  }
  const HubConnection* raw = hub.get();
  hub->onReconnecting([weak, raw](std::exception_ptr error) {
    if (auto c = weak.lock()) c->hubReconnecting(raw, error);
  });
  hub->onReconnected([weak, raw] {
    if (auto c = weak.lock()) c->hubReconnected(raw);
  });
  hub->onClose([weak, raw](std::exception_ptr error) {
    if (auto c = weak.lock()) c->hubClosed(raw, error);
  });
  return hub;
}

namespace {
std::shared_ptr<StateConnection>& processConnection() {
  static std::shared_ptr<StateConnection> connection;
  return connection;
}
}  // namespace

std::shared_ptr<StateConnection> sharedStateConnection() {
  auto& connection = processConnection();
  if (!connection) connection = StateConnection::create();
  return connection;
}

StateConnection& stateConnection() { return *sharedStateConnection(); }

std::shared_ptr<StateConnection> installStateConnection(std::shared_ptr<StateConnection> connection) {
  return std::exchange(processConnection(), std::move(connection));
}

}  // namespace hf
