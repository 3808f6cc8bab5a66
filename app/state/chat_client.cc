#include "app/state/chat_client.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "app/api/client.h"
#include "app/api/errors.h"
#include "app/api/json_fields.h"
#include "app/api/read_post.h"
#include "app/components/chat/data/chat_api.h"
#include "app/realtime/authenticated_hub_session.h"
#include "app/realtime/hub_connection.h"
#include "toolkit/async/timer.h"

namespace hf {

using ui::Json;

// ---- ChatSubscription -------------------------------------------------------------------

ChatSubscription::ChatSubscription(std::weak_ptr<ChatClient> client, std::string key,
                                   std::uint64_t registration, ui::Future<void> ready)
    : client_(std::move(client)), key_(std::move(key)), registration_(registration),
      ready_(std::move(ready)) {}

ChatSubscription::ChatSubscription(ChatSubscription&& other) noexcept { *this = std::move(other); }

ChatSubscription& ChatSubscription::operator=(ChatSubscription&& other) noexcept {
  if (this != &other) {
    cancel();
    client_ = std::exchange(other.client_, {});
    key_ = std::move(other.key_);
    registration_ = std::exchange(other.registration_, 0);
    ready_ = std::move(other.ready_);
  }
  return *this;
}

ChatSubscription::~ChatSubscription() { cancel(); }

void ChatSubscription::cancel() noexcept {
  const std::uint64_t registration = std::exchange(registration_, 0);
  if (registration == 0) return;
  if (auto client = client_.lock()) client->cancelRegistration(key_, registration);
  client_.reset();
}

// ---- ChatClient -------------------------------------------------------------------------

std::shared_ptr<ChatClient> ChatClient::create(ChatClientHooks hooks) {
  auto client = std::shared_ptr<ChatClient>(new ChatClient(std::move(hooks)));
  client->install();
  return client;
}

ChatClient::ChatClient(ChatClientHooks hooks) : hooks_(std::move(hooks)) {
  if (!hooks_.hasSession) hooks_.hasSession = hasAuthenticatedHubSession;
  connection_ = hooks_.connection ? hooks_.connection : ChatConnection::create();
  lastStatus_ = connection_->status();
}

ChatClient::~ChatClient() {
  statusSubscription_.reset();
  connection_->setHandlers({});
}

void ChatClient::install() {
  std::weak_ptr<ChatClient> weak = weak_from_this();
  ChatHubHandlers handlers;
  handlers.chatMessage = [weak](const Json& args) {
    if (auto self = weak.lock()) self->handleChatMessage(args);
  };
  handlers.updateMessageId = [weak](const Json& args) {
    if (auto self = weak.lock()) self->handleUpdateMessageId(args);
  };
  handlers.chatDirect = [weak](const Json& args) {
    if (auto self = weak.lock()) self->handleChatDirect(args);
  };
  handlers.chatDirectRemoved = [weak](const Json& args) {
    if (auto self = weak.lock()) self->handleChatDirectRemoved(args);
  };
  handlers.rejoinRooms = [weak] {
    if (auto self = weak.lock()) self->rejoinRooms();
  };
  connection_->setHandlers(std::move(handlers));
  statusSubscription_ = connection_->statusNotifier().addListener([weak] {
    if (auto self = weak.lock()) self->onStatus(self->connection_->status());
  });
}

template <class Fn>
ui::Subscription ChatClient::addTo(ListenerSet<Fn>& set, Fn listener) {
  const std::uint64_t id = ++set.next;
  set.listeners.emplace(id, std::move(listener));
  std::weak_ptr<ChatClient> weak = weak_from_this();
  ListenerSet<Fn>* target = &set;
  return ui::Subscription([weak, target, id] {
    if (auto self = weak.lock()) target->listeners.erase(id);
  });
}

namespace {
// A copy of the listeners, so a listener may add or remove listeners while being called.
template <class Set>
auto snapshot(const Set& set) {
  std::vector<typename decltype(set.listeners)::mapped_type> out;
  out.reserve(set.listeners.size());
  for (const auto& [id, fn] : set.listeners) out.push_back(fn);
  return out;
}

const Json& firstArgument(const Json& arguments) {
  static const Json kNull;
  if (arguments.is_array()) return arguments.empty() ? kNull : arguments[0];
  return arguments;
}
}  // namespace

ui::Subscription ChatClient::addStatusListener(std::function<void(ChatConnectionStatus)> listener) {
  return addTo(statusListeners_, std::move(listener));
}
ui::Subscription ChatClient::addDirectListener(std::function<void(const chat::ChatDirect&)> listener) {
  return addTo(directListeners_, std::move(listener));
}
ui::Subscription ChatClient::addDirectRemovedListener(std::function<void(const std::string&)> listener) {
  return addTo(removedListeners_, std::move(listener));
}
ui::Subscription ChatClient::addMessageListener(std::function<void(const chat::ChatMessage&)> listener) {
  return addTo(messageListeners_, std::move(listener));
}

ChatConnectionStatus ChatClient::status() const { return connection_->status(); }

ui::Future<void> ChatClient::start() {
  // Awaited as a temporary: a suspended frame holds no future that could keep it alive.
  ui::Future<std::shared_ptr<HubConnection>> connected = connection_->ensureConnected();
  co_await std::move(connected);
}

void ChatClient::stop() { connection_->stop(); }

void ChatClient::onStatus(ChatConnectionStatus status) {
  const ChatConnectionStatus previous = std::exchange(lastStatus_, status);
  if (status == ChatConnectionStatus::idle || status == ChatConnectionStatus::disconnected) {
    // The hub is gone: the joins it carried are void.
    forgetJoins();
  } else if (status == ChatConnectionStatus::connected &&
             previous == ChatConnectionStatus::connecting && hooks_.hasSession()) {
    // A new hub started (a reconnection reports through rejoinRooms instead).
    joinWatchedRooms();
  }
  for (const auto& listener : snapshot(statusListeners_)) listener(status);
}

void ChatClient::forgetDirect(const std::string& conversationId) {
  forgotten_.insert(conversationId);
  rooms_.erase(chat::ChatRoom::direct(conversationId).key());
}

void ChatClient::unforgetDirect(const std::string& conversationId) { forgotten_.erase(conversationId); }

bool ChatClient::isForgotten(const std::string& conversationId) const {
  return forgotten_.count(conversationId) > 0;
}

bool ChatClient::hasJoin(const chat::ChatRoom& room) const {
  const auto it = rooms_.find(room.key());
  return it != rooms_.end() && it->second->join.has_value();
}

ChatSubscription ChatClient::watchRoom(chat::ChatRoom room, ChatRoomListener listener) {
  const std::string key = room.key();
  std::shared_ptr<RoomEntry>& slot = rooms_[key];
  if (!slot) {
    slot = std::make_shared<RoomEntry>();
    slot->room = std::move(room);
  }
  const std::shared_ptr<RoomEntry> entry = slot;
  const std::uint64_t id = ++nextRegistration_;
  entry->registrations.push_back(
      {id, std::make_shared<const ChatRoomListener>(std::move(listener))});
  ui::Future<void> ready = hooks_.hasSession() ? ensureJoined(entry) : ui::Future<void>::value();
  return ChatSubscription(weak_from_this(), key, id, std::move(ready));
}

void ChatClient::cancelRegistration(const std::string& key, std::uint64_t registration) noexcept {
  const auto it = rooms_.find(key);
  if (it == rooms_.end()) return;
  const std::shared_ptr<RoomEntry> entry = it->second;
  auto& regs = entry->registrations;
  const auto before = regs.size();
  std::erase_if(regs, [registration](const Registration& r) { return r.id == registration; });
  if (regs.size() == before || !regs.empty()) return;
  rooms_.erase(it);
  ChatRoom hubRoom;
  hubRoom.chatType = entry->room.chatType;
  hubRoom.conversationId = entry->room.conversationId.value_or("");
  connection_->leaveRoom(hubRoom);
}

ui::Future<void> ChatClient::ensureJoined(const std::shared_ptr<RoomEntry>& entry) {
  if (entry->join) return *entry->join;
  return startJoin(entry);
}

ui::Future<void> ChatClient::startJoin(const std::shared_ptr<RoomEntry>& entry) {
  const std::uint64_t token = ++entry->joinToken;
  ui::Future<void> join = runJoin(entry, token);
  entry->join = join;
  // A join that failed before it could be stored must not stay as the entry's join.
  if (join.hasError() && entry->joinToken == token) entry->join.reset();
  return join;
}

ui::Future<void> ChatClient::runJoin(std::shared_ptr<RoomEntry> entry, std::uint64_t token) {
  // A pending join keeps neither the client nor the awaited future alive.
  const std::weak_ptr<ChatClient> weak = weak_from_this();
  std::exception_ptr failure;
  try {
    ui::Future<void> joined =
        hooks_.joinRoom ? hooks_.joinRoom(entry->room) : joinRoom(entry->room);
    co_await std::move(joined);
  } catch (...) {
    failure = std::current_exception();
  }
  const auto self = weak.lock();
  if (failure && self) {
    const auto it = rooms_.find(entry->room.key());
    if (it != rooms_.end() && it->second == entry && entry->joinToken == token) entry->join.reset();
  }
  if (failure) std::rethrow_exception(failure);
}

void ChatClient::forgetJoins() {
  for (auto& [key, entry] : rooms_) {
    entry->join.reset();
    ++entry->joinToken;
  }
}

void ChatClient::joinWatchedRooms() {
  std::vector<std::shared_ptr<RoomEntry>> entries;
  for (const auto& [key, entry] : rooms_) entries.push_back(entry);
  std::weak_ptr<ChatClient> weak = weak_from_this();
  for (const std::shared_ptr<RoomEntry>& entry : entries) {
    if (entry->join) continue;
    const ui::Future<void> join = startJoin(entry);
    std::weak_ptr<RoomEntry> weakEntry = entry;
    join.onComplete([weak, weakEntry](const ui::Future<void>& done) {
      if (done.hasError()) return;  // the room keeps no join; its views stay registered
      auto self = weak.lock();
      auto entry = weakEntry.lock();
      if (!self || !entry) return;
      std::vector<std::shared_ptr<const ChatRoomListener>> listeners;
      for (const Registration& r : entry->registrations) listeners.push_back(r.listener);
      for (const auto& listener : listeners) {
        if (listener->onRejoined) listener->onRejoined();
      }
    });
  }
}

void ChatClient::rejoinRooms() {
  forgetJoins();
  joinWatchedRooms();
}

ui::Future<void> ChatClient::joinRoom(chat::ChatRoom room) {
  ui::Future<std::shared_ptr<HubConnection>> connected = connection_->ensureConnected();
  const std::shared_ptr<HubConnection> hub = co_await std::move(connected);
  if (room.chatType == "Direct") co_return;
  const Json args = Json::array({room.toJson()});
  std::string failure;
  try {
    ui::Future<Json> invoked = hub->invoke("JoinRoom", args);
    co_await std::move(invoked);
  } catch (const ApiError&) {
    throw;
  } catch (...) {
    failure = hubErrorText(std::current_exception());
  }
  if (!failure.empty()) throw ApiError("JoinRoomFailed", failure);
}

std::vector<std::shared_ptr<const ChatRoomListener>> ChatClient::listenersOf(
    const std::string& key) const {
  std::vector<std::shared_ptr<const ChatRoomListener>> out;
  const auto it = rooms_.find(key);
  if (it == rooms_.end()) return out;
  for (const Registration& r : it->second->registrations) out.push_back(r.listener);
  return out;
}

void ChatClient::handleChatMessage(const Json& arguments) {
  const chat::ChatMessage message = chat::ChatMessage::fromJson(firstArgument(arguments));
  if (message.chatType == "Direct" && message.conversationId &&
      forgotten_.count(*message.conversationId)) {
    return;
  }
  for (const auto& listener : listenersOf(message.room().key())) {
    if (listener->onMessage) listener->onMessage(message);
  }
  for (const auto& listener : snapshot(messageListeners_)) listener(message);
}

void ChatClient::handleChatDirect(const Json& arguments) {
  const chat::ChatDirect direct = chat::ChatDirect::fromJson(firstArgument(arguments));
  forgotten_.erase(direct.conversationId);
  for (const auto& listener : snapshot(directListeners_)) listener(direct);
}

void ChatClient::handleChatDirectRemoved(const Json& arguments) {
  const Json& payload = firstArgument(arguments);
  const std::string id = payload.is_string() ? payload.get<std::string>()
                                             : chat::ChatDirectRemoved::fromJson(payload).conversationId;
  if (id.empty()) return;
  forgetDirect(id);
  for (const auto& listener : snapshot(removedListeners_)) listener(id);
}

void ChatClient::handleUpdateMessageId(const Json& arguments) {
  // {"chatType", "conversationId", "messageId"}: the server settled a message's id.
  const Json& payload = firstArgument(arguments);
  if (!payload.is_object()) return;
  const chat::ChatRoom room = chat::ChatRoom::fromJson(payload);
  std::optional<std::string> id = jsonStringOrNull(jsonField(payload, "messageId"));
  if (!id) id = jsonStringOrNull(jsonField(payload, "id"));
  if (!id || id->empty()) return;
  for (const auto& listener : listenersOf(room.key())) {
    if (listener->onMessageIdUpdated) listener->onMessageIdUpdated(*id);
  }
}

std::shared_ptr<ChatClient> chatClient() {
  static const std::shared_ptr<ChatClient> client = ChatClient::create();
  return client;
}

// ---- Room reads ---------------------------------------------------------------------------

namespace {

constexpr int kMaxBusyRetries = 5;

template <class T>
ui::Future<T> retryWhileBusy(std::function<ui::Future<T>()> request) {
  for (int attempt = 0;; ++attempt) {
    std::exception_ptr failure;
    try {
      if constexpr (std::is_void_v<T>) {
        ui::Future<T> sent = request();
        co_await std::move(sent);
        co_return;
      } else {
        ui::Future<T> sent = request();
        co_return co_await std::move(sent);
      }
    } catch (...) {
      failure = std::current_exception();
    }
    const std::optional<ui::Duration> delay = chat::serverBusyRetryDelay(failure);
    if (!delay || attempt >= kMaxBusyRetries) std::rethrow_exception(failure);
    ui::Future<void> wait = ui::delayed(*delay);
    co_await std::move(wait);
  }
}

Json roomBody(const chat::ChatRoom& room) {
  return Json{{"chatType", room.chatType},
              {"conversationId", room.conversationId ? Json(*room.conversationId) : Json(nullptr)}};
}

std::vector<chat::ChatMessage> readMessages(const Json& answer) {
  return jsonList(jsonField(answer, "messages"),
                  [](const Json& item) { return chat::ChatMessage::fromJson(item); });
}

}  // namespace

ui::Future<std::vector<chat::ChatMessage>> getNewestChatMessages(chat::ChatRoom room) {
  Json body = roomBody(room);
  body["before"] = nullptr;
  body["limit"] = 1;
  std::function<ui::Future<std::vector<chat::ChatMessage>>()> request = [body] {
    return apiPost<std::vector<chat::ChatMessage>>("/chat/GetMessages", body,
                                                   {.decode = &readMessages});
  };
  return retryWhileBusy<std::vector<chat::ChatMessage>>(std::move(request));
}

ui::Future<chat::ChatMessage> getChatMessage(chat::ChatRoom room, std::string messageId) {
  Json body = roomBody(room);
  body["messageId"] = std::move(messageId);
  std::function<ui::Future<chat::ChatMessage>()> request = [body] {
    return apiPost<chat::ChatMessage>("/chat/GetMessage", body,
                                      {.decode = [](const Json& v) { return chat::ChatMessage::fromJson(v); }});
  };
  return retryWhileBusy<chat::ChatMessage>(std::move(request));
}

ui::Future<void> markChatRead(chat::ChatRoom room, std::string messageId) {
  Json body = roomBody(room);
  body["messageId"] = std::move(messageId);
  std::function<ui::Future<void>()> request = [body] { return apiPost<void>("/chat/MarkRead", body); };
  return retryWhileBusy<void>(std::move(request));
}

}  // namespace hf
