// The signed-in manager's direct and group conversations (its directs): the list with its
// paging cursor, the read state of each conversation (last message id, unread flag, preview
// of the last message), the conversations removed while the app runs, and the order of the
// list by last activity. ChatNotifier is fed by the "/chat/GetDirects" reads, the chat hub's
// pushes (message, direct, removal, status), the state hub's "UpdateUnreadMessages" update
// and resync, and the operations the chat screens call.
//
// The state belongs to one signed-in user at a time: a user change empties it and reads
// again. Every asynchronous result is applied only while the notifier is alive and its read
// is still current (generation counters), and never over a local change made after the read
// began (change stamps). Loop thread only.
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
#include "toolkit/state/provider.h"

namespace hf {

class ChatClient;
class StateConnection;

// The collaborators of the chat state, replaced as a whole in tests.
struct ChatServices {
  // The process-wide chat client (chatClient()).
  std::function<std::shared_ptr<ChatClient>()> connection;
  // "/chat/GetDirects": the page after the cursor (the first page without one).
  std::function<ui::Future<chat::ChatDirectsPage>(std::optional<chat::ChatDirectsCursor> before,
                                                  std::optional<int> size, bool unreadOnly)>
      getDirects;
  // "/chat/GetDirect".
  std::function<ui::Future<chat::ChatDirect>(std::string conversationId)> getDirect;
  // "/chat/MarkRead" for a room up to a message.
  std::function<ui::Future<void>(chat::ChatRoom room, std::string messageId)> markRead;
  // Creates a direct with a partner and sends its first message; the new direct. Null: not
  // offered (the call fails with a StateError).
  std::function<ui::Future<chat::ChatDirect>(std::string partnerId, std::string text,
                                             std::vector<chat::ChatMetadataEntry> metadata)>
      startDirect;
  // The wall clock in epoch milliseconds.
  std::function<std::int64_t()> now;
};

extern const ui::Provider<std::shared_ptr<const ChatServices>> chatServicesProvider;

struct ConversationState {
  std::optional<std::string> lastMessageId;
  bool hasUnread = false;
  std::optional<std::string> preview;  // of the message lastMessageId, when known
  bool operator==(const ConversationState&) const = default;
};

using ConversationStates = std::map<std::string, ConversationState>;

struct ChatState {
  std::vector<chat::ChatDirect> directs;  // newest activity first
  bool loading = false;
  std::optional<std::string> error;  // first-page failure, only while no page was applied
  bool hasMore = false;
  bool loadingMore = false;
  std::optional<std::string> loadMoreError;
  std::set<std::string> unreadIds;
  std::map<std::string, std::string> previews;
  std::map<std::string, double> activityAt;  // epoch ms, NaN when unknown; one per direct
  std::set<std::string> removedIds;
};

// The send time a message id carries: "-" removed, its first 12 characters, the leading run
// of hexadecimal digits read as a base-16 number of epoch milliseconds; NaN without one.
double chatMessageIdTime(const std::string& messageId);

// The one-line preview of a message (mention markers already replaced by labels): nothing for
// a hidden service message; a service message's line (at most 3 named members); else the
// plain text of its markdown with white space collapsed, or "a sticker" / "an attachment"
// (translated) for a message without text, else nothing.
std::optional<std::string> chatPreviewText(
    const chat::ChatMessage& message,
    std::function<std::string(const std::string& userId)> memberLabelOf = nullptr);

// The plain text of a message in the chat's markdown: text of every node except images, a
// blank after each block, white-space runs collapsed, trimmed.
std::string chatMarkdownPlainText(const std::string& content);

class ChatNotifier : public ui::Notifier<ChatState> {
 public:
  ChatNotifier();
  ~ChatNotifier() override;

  ChatState build() override;
  // Every emitted state is published (the connection status is not part of the state).
  bool updateShouldNotify(const ChatState&, const ChatState&) const override { return true; }

  // Reads the first page again for the signed-in user (signed out: empties and stops).
  void refreshDirects();
  // Reads the page after the known cursor; nothing without one or while a read runs.
  void loadMoreDirects();
  // Marks the conversation read locally and on the server. Without `userInitiated` a
  // conversation held unread (marked unread, or reported unread by the hub) stays unread.
  void markDirectRead(const std::string& conversationId, bool userInitiated = false);
  // Marks the conversation unread and holds it so until the user opens it.
  void markDirectUnread(const std::string& conversationId);
  // Reads one direct; true when it is (now) listed. With `restoreMembership` a removed
  // conversation comes back when the server still has it; "ChatRoomInvalid" or
  // "MissingPermission" removes it.
  ui::Future<bool> readDirect(std::string conversationId, bool restoreMembership = false);
  // Whether the conversation is (or, after one shared read, becomes) part of the list.
  ui::Future<bool> ensureDirect(const std::string& conversationId);
  bool hasDirect(const std::string& conversationId) const;
  // Inserts or replaces one direct; with `overwrite` false a listed direct is kept.
  void upsertDirect(const chat::ChatDirect& direct, bool overwrite = true);
  // Forgets the conversation on the chat client and removes it locally.
  void removeDirect(const std::string& conversationId);
  // Creates a direct with the partner with its first message and lists it.
  ui::Future<void> startDirect(std::string partnerId, std::string text,
                               std::vector<chat::ChatMetadataEntry> metadata);

  ChatConnectionStatus status() const { return status_; }

 private:
  struct PendingDirect {
    std::uint64_t token;
    ui::Future<bool> result;
  };

  void emitState();
  ChatState buildState() const;
  void resetForUser();
  void refreshFor(std::optional<std::string> userId);
  void watchUnreadUpdates(const std::optional<std::string>& userId);
  std::vector<chat::ChatDirect> acceptFetched(const std::vector<chat::ChatDirect>& fetched,
                                              std::uint64_t startStamp);
  bool changedSince(const std::string& id, std::uint64_t startStamp) const;
  void onMessage(const chat::ChatMessage& message);
  void onDirect(const chat::ChatDirect& direct);
  void onDirectRemoved(const std::string& conversationId);
  void onStatus(ChatConnectionStatus status);
  bool signedIn() const { return userId_ && !userId_->empty(); }
  std::shared_ptr<ChatClient> connection() const;

  std::shared_ptr<const ChatServices> services_;
  StateConnection* stateConnection_ = nullptr;
  std::shared_ptr<ChatClient> connection_;
  std::vector<ui::Subscription> hubListeners_;

  std::vector<chat::ChatDirect> directs_;
  std::optional<chat::ChatDirectsCursor> nextCursor_;
  bool loaded_ = false;
  bool loading_ = false;
  bool loadingMore_ = false;
  std::optional<std::string> error_;
  std::optional<std::string> loadMoreError_;
  std::shared_ptr<const ConversationStates> conversations_;
  std::set<std::string> removedIds_;
  std::set<std::string> heldUnread_;
  std::map<std::string, std::uint64_t> pendingUnreadMarks_;
  std::map<std::string, std::uint64_t> changeStamps_;
  std::uint64_t stamp_ = 0;
  std::map<std::string, PendingDirect> pendingDirects_;
  std::uint64_t pendingToken_ = 0;
  ChatConnectionStatus status_ = ChatConnectionStatus::idle;
  std::optional<std::string> userId_;
  bool userKnown_ = false;
  std::uint64_t userGeneration_ = 0;
  std::uint64_t refreshGeneration_ = 0;
  std::function<void()> cancelUnreadWatch_;
};

// Kept for the app's lifetime.
extern const ui::NotifierProvider<ChatNotifier> chatProvider;

// Conversation states merged with fetched directs: a direct with a last message id updates
// the state unless the stored id is newer; the same object when nothing changed.
std::shared_ptr<const ConversationStates> mergeConversationStates(
    const std::shared_ptr<const ConversationStates>& states,
    const std::vector<chat::ChatDirect>& directs);

}  // namespace hf
