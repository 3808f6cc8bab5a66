// One-line previews of chat conversations for list views that do not open them.
// GlobalRoomPreviewController follows the newest message of the global room live (with its
// author's shown name and picture) while enabled; ConversationPreviewsController fills in the
// previews of direct conversations that the chat state cannot describe by reading the newest
// message of each, five at a time after a short pause. Both are owned by their view and
// notify only until disposed; loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/components/chat/data/chat_records.h"
#include "app/state/chat_client.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

struct GlobalRoomPreview {
  std::optional<chat::ChatMessage> message;
  std::optional<std::string> authorName;
  std::optional<std::string> authorPicture;
  std::optional<std::string> text;
  bool operator==(const GlobalRoomPreview&) const = default;
};

// Who wrote a message, as the chat's manager directory knows it.
struct ChatAuthor {
  std::string name;
  std::optional<std::string> picture;
};

struct GlobalRoomPreviewServices {
  // The process-wide chat client; null: chatClient().
  std::function<std::shared_ptr<ChatClient>()> connection;
  // Null: getNewestChatMessages / getChatMessage.
  std::function<ui::Future<std::vector<chat::ChatMessage>>(chat::ChatRoom)> readNewest;
  std::function<ui::Future<chat::ChatMessage>(chat::ChatRoom, std::string messageId)> readMessage;
  // The author of a user id; null or no answer: the user id is shown.
  std::function<std::optional<ChatAuthor>(const std::string& userId)> authorOf;
};

class GlobalRoomPreviewController : public ui::ChangeNotifier {
 public:
  explicit GlobalRoomPreviewController(GlobalRoomPreviewServices services = {});
  ~GlobalRoomPreviewController() override;

  // The view calls it on every build, true exactly while a user is signed in. A change of
  // value ends the current watch; true starts a fresh one (joins the global room, reads the
  // newest message), false clears the preview.
  void setEnabled(bool enabled);
  GlobalRoomPreview preview() const;
  // Asks the view to rebuild (the author directory changed).
  void authorsChanged();
  void dispose() noexcept override;

 private:
  struct Watch;
  void detach();
  void setMessage(std::optional<chat::ChatMessage> message);
  void offer(const std::shared_ptr<Watch>& watch, const chat::ChatMessage& message);
  void readNewest(const std::shared_ptr<Watch>& watch);
  void onMessageIdUpdated(const std::shared_ptr<Watch>& watch, const std::string& messageId);

  GlobalRoomPreviewServices services_;
  std::optional<chat::ChatMessage> message_;
  std::optional<bool> enabled_;
  std::optional<ChatSubscription> subscription_;
  std::shared_ptr<Watch> watch_;
  bool disposed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class ConversationPreviewsController : public ui::ChangeNotifier {
 public:
  using Reader = std::function<ui::Future<std::vector<chat::ChatMessage>>(chat::ChatRoom)>;
  static constexpr std::size_t kBatchSize = 5;
  static constexpr ui::Duration kStartDelay = std::chrono::milliseconds(250);

  // Null reader: getNewestChatMessages.
  explicit ConversationPreviewsController(Reader reader = nullptr);
  ~ConversationPreviewsController() override;

  // The view calls it on every build with the directs it shows and the chat state's live
  // previews. Notifies when either object changed; schedules reads for the last message ids
  // not covered by a live preview and not read before.
  void setDirects(std::shared_ptr<const std::vector<chat::ChatDirect>> directs,
                  std::shared_ptr<const std::map<std::string, std::string>> livePreviews);
  // Conversation id to preview text for the directs last given (live previews first).
  std::map<std::string, std::string> previews() const;
  void dispose() noexcept override;

 private:
  void schedule(const std::map<std::string, std::string>& conversationOf,
                std::vector<std::string> missing);
  ui::Future<void> runBatches(std::map<std::string, std::string> conversationOf,
                              std::vector<std::string> missing, std::shared_ptr<bool> cancelled);
  void cancelRun();

  Reader reader_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> published_;
  std::shared_ptr<const std::vector<chat::ChatDirect>> directs_;
  std::shared_ptr<const std::map<std::string, std::string>> livePreviews_;
  std::optional<std::string> requestKey_;
  ui::Timer timer_;
  std::shared_ptr<bool> cancelled_;
  bool disposed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hf
