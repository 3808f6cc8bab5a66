// The chat module's connection to the chat hub: built lazily while a user is signed in,
// reporting its status, retrying failed starts and closes with back-off (1 s doubling to
// 30 s), retrying at once when the app resumes, and stopping with the session. The hub layer
// fixes the chat hub's address and handlers, the hooks that report the hub's life, and the
// room-leave invocation; what a pushed message means and how rooms are joined and messages
// sent is the chat module's (ChatHubHandlers). Events of a replaced hub are ignored.
// Created through create() and shared; loop thread only.
//
// Also: the manager lookups of chat views (ManagerLookupEffect).
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/realtime/hub_connection.h"
#include "app/realtime/realtime_records.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/json.h"
#include "toolkit/foundation/subscription.h"

namespace hf {

class StateConnection;

enum class ChatConnectionStatus { idle, connecting, connected, reconnecting, disconnected };
const char* toString(ChatConnectionStatus status);

struct ChatRoom {
  std::string chatType;  // "Direct" rooms are never left through the hub
  std::string conversationId;
  bool joined = false;
};

// The chat module's reactions; each handler gets the invocation's argument list.
struct ChatHubHandlers {
  HubHandler chatMessage;
  HubHandler updateMessageId;
  HubHandler chatDirect;
  HubHandler chatDirectRemoved;
  // Joins the rooms again after a reconnection.
  std::function<void()> rejoinRooms;
};

class ChatConnection;

struct ChatConnectionHooks {
  // Builds the hub; null: buildChatHub.
  std::function<std::shared_ptr<HubConnection>(ChatConnection&)> hubFactory;
  std::function<bool()> hasSession;   // null: hasAuthenticatedHubSession
  HubResumeFollower resumeFollower;   // null: followHubResumes
  std::optional<std::string> hubUrl;  // null: chatHubUrl()
};

class ChatConnection : public std::enable_shared_from_this<ChatConnection> {
 public:
  static std::shared_ptr<ChatConnection> create(ChatConnectionHooks hooks = {},
                                                ChatHubHandlers handlers = {});
  ~ChatConnection();
  ChatConnection(const ChatConnection&) = delete;
  ChatConnection& operator=(const ChatConnection&) = delete;

  // The started hub, built when there is none; fails with a StateError "The live session has
  // ended." when no user is signed in (or the user signed out meanwhile), and with the
  // start's error when it could not connect (a retry is then scheduled).
  ui::Future<std::shared_ptr<HubConnection>> ensureConnected();
  // Stops with the session: no retries, rooms unjoined, status idle.
  void stop();

  // Invokes "LeaveRoom" with {"chatType", "conversationId"} without waiting, only while the
  // hub is connected and never for a "Direct" room; its result and failure are ignored.
  void leaveRoom(const ChatRoom& room);

  // The app came back: when active and signed in and no hub is running, retries at once with
  // the attempt counter reset.
  void retryAfterResume();

  // Hub events (installed by buildChatHub); those of a hub that is not current do nothing.
  void deliver(const HubConnection* hub, const std::string& method, const ui::Json& arguments);
  void hubReconnecting(const HubConnection* hub);
  void hubReconnected(const HubConnection* hub);
  void hubClosed(const HubConnection* hub, std::exception_ptr error);

  void setHandlers(ChatHubHandlers handlers) { handlers_ = std::move(handlers); }
  std::vector<ChatRoom>& rooms() { return rooms_; }
  ChatConnectionStatus status() const { return status_; }
  ui::ValueNotifier<ChatConnectionStatus>& statusNotifier() { return statusNotifier_; }
  std::shared_ptr<HubConnection> hub() const { return hub_; }
  bool active() const { return active_; }
  int retryAttempt() const { return retryAttempt_; }
  const std::string& hubUrl() const { return hubUrl_; }

 private:
  ChatConnection(ChatConnectionHooks hooks, ChatHubHandlers handlers);

  bool signedIn() const;
  void setStatus(ChatConnectionStatus status);
  void scheduleRetry();
  ui::Future<void> startHub(std::shared_ptr<HubConnection> hub);

  ChatConnectionHooks hooks_;
  ChatHubHandlers handlers_;
  std::string hubUrl_;
  std::function<void()> resumeCanceller_;
  std::shared_ptr<HubConnection> hub_;
  std::optional<ui::Future<void>> pendingStart_;
  bool active_ = false;
  ui::Timer retryTimer_;
  int retryAttempt_ = 0;
  std::vector<ChatRoom> rooms_;
  ChatConnectionStatus status_ = ChatConnectionStatus::idle;
  ui::ValueNotifier<ChatConnectionStatus> statusNotifier_{ChatConnectionStatus::idle};
};

// A hub on the connection's address (chatHubUrl) with the bearer headers, the client headers
// and exponentialRetryDelay, handlers of "ChatMessage", "UpdateMessageId", "ChatDirect" and
// "ChatDirectRemoved", and the reconnecting, reconnected and close hooks.
std::shared_ptr<HubConnection> buildChatHub(ChatConnection& connection, HubConnectionHooks hooks = {});

// What a chat view's manager lookups need of the chat's manager directory.
struct ManagerDirectoryPort {
  // The cached profile, or null when the cache lacks it or holds an empty entry.
  std::function<std::shared_ptr<const UserProfile>(const std::string& id)> cached;
  // Called each time the directory caches a profile; returns the remover.
  std::function<ui::Subscription(std::function<void()> listener)> addListener;
  // Fetches (or refreshes) one manager; the future settles when the directory has answered.
  std::function<ui::Future<void>(const std::string& id)> lookup;
};

// The managers of a text of ids separated by ",", published to `managers` whenever the
// collected map differs. Collects at once and after every directory change and answer; asks
// again for missing managers after a resync of `connection` and when the app resumes.
// Does nothing once `viewAlive` says the view is gone. Owned by the view; destroying it
// removes every listener.
class ManagerLookupEffect {
 public:
  using Managers = std::map<std::string, UserProfile>;

  ManagerLookupEffect(std::string ids, ManagerDirectoryPort directory,
                      ui::ValueNotifier<Managers>& managers, std::function<bool()> viewAlive,
                      StateConnection* connection = nullptr,
                      HubResumeFollower resumeFollower = nullptr);
  ~ManagerLookupEffect();
  ManagerLookupEffect(const ManagerLookupEffect&) = delete;
  ManagerLookupEffect& operator=(const ManagerLookupEffect&) = delete;

 private:
  void collect();
  void ask(bool onlyMissing);

  std::vector<std::string> ids_;
  ManagerDirectoryPort directory_;
  ui::ValueNotifier<Managers>& managers_;
  std::function<bool()> viewAlive_;
  ui::Subscription directoryListener_;
  ui::Subscription resyncListener_;
  std::function<void()> resumeCanceller_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hf
