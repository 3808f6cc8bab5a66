#include "app/realtime/chat_hub.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/realtime/authenticated_hub_session.h"
#include "app/realtime/state_connection.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/log.h"

namespace hf {

const char* toString(ChatConnectionStatus status) {
  switch (status) {
    case ChatConnectionStatus::idle: return "idle";
    case ChatConnectionStatus::connecting: return "connecting";
    case ChatConnectionStatus::connected: return "connected";
    case ChatConnectionStatus::reconnecting: return "reconnecting";
    case ChatConnectionStatus::disconnected: return "disconnected";
  }
  return "idle";
}

std::shared_ptr<ChatConnection> ChatConnection::create(ChatConnectionHooks hooks,
                                                       ChatHubHandlers handlers) {
  return std::shared_ptr<ChatConnection>(new ChatConnection(std::move(hooks), std::move(handlers)));
}

ChatConnection::ChatConnection(ChatConnectionHooks hooks, ChatHubHandlers handlers)
    : hooks_(std::move(hooks)), handlers_(std::move(handlers)) {
  if (!hooks_.hubFactory) hooks_.hubFactory = [](ChatConnection& c) { return buildChatHub(c); };
  if (!hooks_.hasSession) hooks_.hasSession = hasAuthenticatedHubSession;
  if (!hooks_.resumeFollower) hooks_.resumeFollower = followHubResumes;
  hubUrl_ = hooks_.hubUrl ? *hooks_.hubUrl : chatHubUrl();
}

ChatConnection::~ChatConnection() {
  if (resumeCanceller_) resumeCanceller_();
}

bool ChatConnection::signedIn() const { return hooks_.hasSession(); }

void ChatConnection::setStatus(ChatConnectionStatus status) {
  status_ = status;
  statusNotifier_.setValue(status);
}

ui::Future<std::shared_ptr<HubConnection>> ChatConnection::ensureConnected() {
  const auto self = shared_from_this();
  if (!signedIn()) throw ui::StateError("The live session has ended.");
  active_ = true;
  if (!resumeCanceller_) {
    std::weak_ptr<ChatConnection> weak = weak_from_this();
    resumeCanceller_ = hooks_.resumeFollower([weak] {
      if (auto s = weak.lock()) s->retryAfterResume();
    });
  }
  if (hub_ && hub_->state() == HubConnectionState::connected) co_return hub_;
  if (!hub_) {
    hub_ = hooks_.hubFactory(*this);
    pendingStart_.reset();
  }
  if (!pendingStart_) {
    setStatus(ChatConnectionStatus::connecting);
    pendingStart_ = startHub(hub_);
  }
  const std::shared_ptr<HubConnection> hub = hub_;
  const ui::Future<void> start = *pendingStart_;
  co_await start;
  if (hub_ == hub && signedIn()) co_return hub;
  throw ui::StateError("The live session has ended.");
}

ui::Future<void> ChatConnection::startHub(std::shared_ptr<HubConnection> hub) {
  const auto self = shared_from_this();
  std::exception_ptr failure;
  try {
    co_await hub->start();
  } catch (...) {
    failure = std::current_exception();
  }
  if (hub_ != hub) {
    if (failure) std::rethrow_exception(failure);
    co_return;
  }
  if (failure) {
    ui::debugPrint("[chat] start failed: " + hubErrorText(failure));
    hub_.reset();
    pendingStart_.reset();
    setStatus(active_ ? ChatConnectionStatus::disconnected : ChatConnectionStatus::idle);
    scheduleRetry();
    std::rethrow_exception(failure);
  }
  retryAttempt_ = 0;
  setStatus(ChatConnectionStatus::connected);
}

void ChatConnection::scheduleRetry() {
  if (!active_ || !signedIn() || retryTimer_.isActive()) return;
  const std::int64_t seconds = std::min<std::int64_t>(std::int64_t{1} << std::min(retryAttempt_, 5), 30);
  ++retryAttempt_;
  std::weak_ptr<ChatConnection> weak = weak_from_this();
  retryTimer_ = ui::Timer::run(std::chrono::seconds(seconds), [weak] {
    auto self = weak.lock();
    if (!self || !self->active_ || !self->signedIn()) return;
    self->ensureConnected().onComplete([](const ui::Future<std::shared_ptr<HubConnection>>&) {
      // A failed start schedules the next retry itself.
    });
  });
}

void ChatConnection::retryAfterResume() {
  if (!active_ || !signedIn()) return;
  if (hub_ && hub_->state() != HubConnectionState::disconnected) return;
  retryTimer_.cancel();
  retryTimer_ = ui::Timer();
  retryAttempt_ = 0;
  std::weak_ptr<ChatConnection> weak = weak_from_this();
  ensureConnected().onComplete([weak](const ui::Future<std::shared_ptr<HubConnection>>& done) {
    if (!done.hasError()) return;
    if (auto s = weak.lock()) s->scheduleRetry();
  });
}

void ChatConnection::stop() {
  active_ = false;
  if (auto canceller = std::exchange(resumeCanceller_, nullptr)) canceller();
  retryTimer_.cancel();
  std::shared_ptr<HubConnection> hub = std::move(hub_);
  hub_.reset();
  pendingStart_.reset();
  for (ChatRoom& room : rooms_) room.joined = false;
  setStatus(ChatConnectionStatus::idle);
  if (hub) hub->stop().ignore();
}

void ChatConnection::leaveRoom(const ChatRoom& room) {
  if (room.chatType == "Direct") return;
  if (!hub_ || hub_->state() != HubConnectionState::connected) return;
  const ui::Json args = ui::Json::array(
      {ui::Json{{"chatType", room.chatType}, {"conversationId", room.conversationId}}});
  hub_->invoke("LeaveRoom", args).ignore();
}

void ChatConnection::deliver(const HubConnection* hub, const std::string& method,
                             const ui::Json& arguments) {
  if (hub_.get() != hub || !signedIn()) return;
  const HubHandler* handler = nullptr;
  if (method == "ChatMessage") handler = &handlers_.chatMessage;
  if (method == "UpdateMessageId") handler = &handlers_.updateMessageId;
  if (method == "ChatDirect") handler = &handlers_.chatDirect;
  if (method == "ChatDirectRemoved") handler = &handlers_.chatDirectRemoved;
  if (handler && *handler) {
    const HubHandler copy = *handler;  // the handler may replace the handlers
    copy(arguments);
  }
}

void ChatConnection::hubReconnecting(const HubConnection* hub) {
  if (hub_.get() != hub) return;
  setStatus(ChatConnectionStatus::reconnecting);
}

void ChatConnection::hubReconnected(const HubConnection* hub) {
  if (hub_.get() != hub) return;
  retryAttempt_ = 0;
  setStatus(ChatConnectionStatus::connected);
  if (handlers_.rejoinRooms) {
    const auto rejoin = handlers_.rejoinRooms;
    rejoin();
  }
}

void ChatConnection::hubClosed(const HubConnection* hub, std::exception_ptr error) {
  if (hub_.get() != hub) return;
  if (error) ui::debugPrint("[chat] closed: " + hubErrorText(error));
  const auto keep = hub_;  // the hub is still running this callback
  hub_.reset();
  pendingStart_.reset();
  for (ChatRoom& room : rooms_) room.joined = false;
  setStatus(active_ ? ChatConnectionStatus::disconnected : ChatConnectionStatus::idle);
  scheduleRetry();
}

std::shared_ptr<HubConnection> buildChatHub(ChatConnection& connection, HubConnectionHooks hooks) {
  if (!hooks.clientHeaders) hooks.clientHeaders = hubClientHeaders;
  auto hub = HubConnection::create(connection.hubUrl(), bearerHubHeaders, exponentialRetryDelay,
                                   std::move(hooks));
  std::weak_ptr<ChatConnection> weak = connection.weak_from_this();
  const HubConnection* raw = hub.get();
  for (const char* method : {"ChatMessage", "UpdateMessageId", "ChatDirect", "ChatDirectRemoved"}) {
    const std::string name = method;
    hub->on(name, [weak, raw, name](const ui::Json& arguments) {
      if (auto c = weak.lock()) c->deliver(raw, name, arguments);
    });
  }
  hub->onReconnecting([weak, raw](std::exception_ptr) {
    if (auto c = weak.lock()) c->hubReconnecting(raw);
  });
  hub->onReconnected([weak, raw] {
    if (auto c = weak.lock()) c->hubReconnected(raw);
  });
  hub->onClose([weak, raw](std::exception_ptr error) {
    if (auto c = weak.lock()) c->hubClosed(raw, error);
  });
  return hub;
}

ManagerLookupEffect::ManagerLookupEffect(std::string ids, ManagerDirectoryPort directory,
                                         ui::ValueNotifier<Managers>& managers,
                                         std::function<bool()> viewAlive,
                                         StateConnection* connection,
                                         HubResumeFollower resumeFollower)
    : directory_(std::move(directory)), managers_(managers), viewAlive_(std::move(viewAlive)) {
  std::size_t start = 0;
  while (!ids.empty()) {
    const std::size_t comma = ids.find(',', start);
    ids_.push_back(ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  collect();
  directoryListener_ = directory_.addListener([this] { collect(); });
  ask(/*onlyMissing=*/false);
  StateConnection& conn = connection ? *connection : stateConnection();
  resyncListener_ = conn.onResync([this] { ask(/*onlyMissing=*/true); });
  std::weak_ptr<bool> alive = alive_;
  resumeCanceller_ = (resumeFollower ? resumeFollower : followHubResumes)([this, alive] {
    if (alive.lock()) ask(/*onlyMissing=*/true);
  });
}

ManagerLookupEffect::~ManagerLookupEffect() {
  *alive_ = false;
  directoryListener_.reset();
  resyncListener_.reset();
  if (auto cancel = std::exchange(resumeCanceller_, nullptr)) cancel();
}

void ManagerLookupEffect::collect() {
  if (!*alive_ || (viewAlive_ && !viewAlive_())) return;
  Managers found;
  for (const std::string& id : ids_) {
    if (auto profile = directory_.cached(id)) found.emplace(id, *profile);
  }
  if (found != managers_.value()) managers_.setValue(std::move(found));
}

void ManagerLookupEffect::ask(bool onlyMissing) {
  if (!*alive_ || (viewAlive_ && !viewAlive_())) return;
  std::weak_ptr<bool> alive = alive_;
  for (const std::string& id : ids_) {
    if (onlyMissing && directory_.cached(id)) continue;
    ui::Future<void> answer;
    try {
      answer = directory_.lookup(id);
    } catch (...) {
      continue;  // the directory keeps its own retries
    }
    answer.onComplete([this, alive](const ui::Future<void>&) {
      const auto live = alive.lock();
      if (live && *live) collect();
    });
  }
}

}  // namespace hf
