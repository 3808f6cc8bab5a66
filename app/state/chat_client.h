// The chat module's side of the chat hub: what a pushed message, direct, removal or message id
// update means, the conversations the manager left (whose pushes are dropped), and the room
// registrations of the views that show a room. Several views may watch one room: the room is
// joined once ("JoinRoom"), shared by every watcher, left when its last registration ends,
// and joined again when a new hub starts or the hub reconnects. Sits on the process-wide
// ChatConnection (chat_hub.h), whose handlers it installs. Created through create() and
// shared; loop thread only.
//
// Also: the chat reads that go with a room (messages, one message, marking read).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/components/chat/data/chat_records.h"
#include "app/realtime/chat_hub.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/subscription.h"

namespace hf {

// What a view hears about its room; every callback may be empty.
struct ChatRoomListener {
  std::function<void(const chat::ChatMessage&)> onMessage;
  std::function<void(const std::string& messageId)> onMessageIdUpdated;
  // The room was joined again after the hub came back: reload what may have been missed.
  std::function<void()> onRejoined;
};

class ChatClient;

// One registration of a room listener. `ready` completes when the room is joined (at once
// while nobody is signed in) and fails with the join's error. cancel() (or destruction)
// ends the registration once; the last one of a room leaves it.
class [[nodiscard]] ChatSubscription {
 public:
  ChatSubscription() = default;
  ChatSubscription(ChatSubscription&& other) noexcept;
  ChatSubscription& operator=(ChatSubscription&& other) noexcept;
  ChatSubscription(const ChatSubscription&) = delete;
  ChatSubscription& operator=(const ChatSubscription&) = delete;
  ~ChatSubscription();

  const ui::Future<void>& ready() const { return ready_; }
  void cancel() noexcept;

 private:
  friend class ChatClient;
  ChatSubscription(std::weak_ptr<ChatClient> client, std::string key, std::uint64_t registration,
                   ui::Future<void> ready);

  std::weak_ptr<ChatClient> client_;
  std::string key_;
  std::uint64_t registration_ = 0;
  ui::Future<void> ready_;
};

struct ChatClientHooks {
  // The hub connection; null: a new ChatConnection with the default hooks.
  std::shared_ptr<ChatConnection> connection;
  // Whether a user is signed in; null: hasAuthenticatedHubSession.
  std::function<bool()> hasSession;
  // Joins one room; null: joinRoom on the hub (see ChatClient::joinRoom).
  std::function<ui::Future<void>(chat::ChatRoom)> joinRoom;
};

class ChatClient : public std::enable_shared_from_this<ChatClient> {
 public:
  static std::shared_ptr<ChatClient> create(ChatClientHooks hooks = {});
  ~ChatClient();
  ChatClient(const ChatClient&) = delete;
  ChatClient& operator=(const ChatClient&) = delete;

  // Listener sets; each listener is removed when its Subscription goes. Listeners added or
  // removed during a call take effect from the next push.
  ui::Subscription addStatusListener(std::function<void(ChatConnectionStatus)> listener);
  ui::Subscription addDirectListener(std::function<void(const chat::ChatDirect&)> listener);
  ui::Subscription addDirectRemovedListener(std::function<void(const std::string&)> listener);
  ui::Subscription addMessageListener(std::function<void(const chat::ChatMessage&)> listener);

  ChatConnectionStatus status() const;
  // Connects while a user is signed in; fails with "The live session has ended." otherwise,
  // or with the start's error.
  ui::Future<void> start();
  // Stops the hub (status idle); registrations stay and are joined at the next start.
  void stop();

  // Drops every later push of a message of this direct conversation and the registrations
  // of its room (a direct room is never left on the hub).
  void forgetDirect(const std::string& conversationId);
  void unforgetDirect(const std::string& conversationId);
  bool isForgotten(const std::string& conversationId) const;

  ChatSubscription watchRoom(chat::ChatRoom room, ChatRoomListener listener);
  // Joins every watched room that has no join yet (a new hub started); on success the
  // room's listeners hear onRejoined. Failures leave the room without a join.
  void joinWatchedRooms();
  // The hub reconnected: every join is void; joins every watched room again.
  void rejoinRooms();
  // Waits for the hub and invokes "JoinRoom" {"chatType", "conversationId"}; nothing for a
  // "Direct" room. A hub failure becomes an ApiError ("JoinRoomFailed").
  ui::Future<void> joinRoom(chat::ChatRoom room);

  // The hub's pushes (the arguments of the invocation); installed as the connection's handlers.
  void handleChatMessage(const ui::Json& arguments);
  void handleChatDirect(const ui::Json& arguments);
  void handleChatDirectRemoved(const ui::Json& arguments);
  void handleUpdateMessageId(const ui::Json& arguments);

  // Introspection: how many rooms are watched and whether one has a join.
  std::size_t watchedRoomCount() const { return rooms_.size(); }
  bool hasJoin(const chat::ChatRoom& room) const;
  const std::shared_ptr<ChatConnection>& connection() const { return connection_; }

 private:
  friend class ChatSubscription;
  struct Registration {
    std::uint64_t id;
    std::shared_ptr<const ChatRoomListener> listener;
  };
  struct RoomEntry {
    chat::ChatRoom room;
    std::vector<Registration> registrations;
    std::optional<ui::Future<void>> join;
    std::uint64_t joinToken = 0;
  };
  template <class Fn>
  struct ListenerSet {
    std::map<std::uint64_t, Fn> listeners;
    std::uint64_t next = 0;
  };

  explicit ChatClient(ChatClientHooks hooks);
  void install();
  void onStatus(ChatConnectionStatus status);
  ui::Future<void> ensureJoined(const std::shared_ptr<RoomEntry>& entry);
  ui::Future<void> startJoin(const std::shared_ptr<RoomEntry>& entry);
  ui::Future<void> runJoin(std::shared_ptr<RoomEntry> entry, std::uint64_t token);
  void forgetJoins();
  void cancelRegistration(const std::string& key, std::uint64_t registration) noexcept;
  std::vector<std::shared_ptr<const ChatRoomListener>> listenersOf(const std::string& key) const;
  template <class Fn>
  ui::Subscription addTo(ListenerSet<Fn>& set, Fn listener);

  ChatClientHooks hooks_;
  std::shared_ptr<ChatConnection> connection_;
  ui::Subscription statusSubscription_;
  ChatConnectionStatus lastStatus_ = ChatConnectionStatus::idle;
  std::map<std::string, std::shared_ptr<RoomEntry>> rooms_;
  std::uint64_t nextRegistration_ = 0;
  std::set<std::string> forgotten_;
  ListenerSet<std::function<void(ChatConnectionStatus)>> statusListeners_;
  ListenerSet<std::function<void(const chat::ChatDirect&)>> directListeners_;
  ListenerSet<std::function<void(const std::string&)>> removedListeners_;
  ListenerSet<std::function<void(const chat::ChatMessage&)>> messageListeners_;
};

// The app's one chat client, over a connection with the default hooks; created on first use.
std::shared_ptr<ChatClient> chatClient();

// ---- Room reads ---------------------------------------------------------------------------
// Each is retried while the server says it is busy (chat::serverBusyRetryDelay).

// "/chat/GetMessages" {"chatType", "conversationId", "before": null, "limit": 1}: the newest
// message of a room (zero or one).
ui::Future<std::vector<chat::ChatMessage>> getNewestChatMessages(chat::ChatRoom room);
// "/chat/GetMessage" {"chatType", "conversationId", "messageId"}; the server answers
// "MessageIdInvalid" for a message that no longer exists.
ui::Future<chat::ChatMessage> getChatMessage(chat::ChatRoom room, std::string messageId);
// "/chat/MarkRead" {"chatType", "conversationId", "messageId"}.
ui::Future<void> markChatRead(chat::ChatRoom room, std::string messageId);

}  // namespace hf
