#include "app/state/chat_previews.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/api/errors.h"
#include "app/components/chat/logic/message_segments.h"
#include "app/state/chat_state.h"

namespace hf {

namespace {

const chat::ChatRoom& globalRoom() {
  static const chat::ChatRoom room{"Global", std::nullopt};
  return room;
}

template <class T, class F>
ui::Future<T> guardedRead(F&& read) {
  try {
    return read();
  } catch (...) {
    return ui::Future<T>::error(std::current_exception());
  }
}

bool isApiErrorCode(const std::exception_ptr& error, const char* code) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiError& e) {
    return e.code == code;
  } catch (...) {
  }
  return false;
}

}  // namespace

// ---- Global room -----------------------------------------------------------------------------

struct GlobalRoomPreviewController::Watch {
  bool cancelled = false;
  int readsInFlight = 0;
};

GlobalRoomPreviewController::GlobalRoomPreviewController(GlobalRoomPreviewServices services)
    : services_(std::move(services)) {
  if (!services_.connection) services_.connection = [] { return chatClient(); };
  if (!services_.readNewest) services_.readNewest = &getNewestChatMessages;
  if (!services_.readMessage) services_.readMessage = &getChatMessage;
}

GlobalRoomPreviewController::~GlobalRoomPreviewController() {
  *alive_ = false;
  detach();
}

void GlobalRoomPreviewController::detach() {
  if (watch_) watch_->cancelled = true;
  watch_.reset();
  subscription_.reset();
}

void GlobalRoomPreviewController::setEnabled(bool enabled) {
  if (disposed_ || enabled_ == enabled) return;
  enabled_ = enabled;
  detach();
  if (!enabled) {
    setMessage(std::nullopt);
    return;
  }
  auto watch = std::make_shared<Watch>();
  watch_ = watch;
  std::weak_ptr<bool> alive = alive_;
  const auto stale = [this, alive, watch] { return !alive.lock() || !*alive.lock() || watch->cancelled || disposed_; };
  ChatRoomListener listener;
  listener.onMessage = [this, stale, watch](const chat::ChatMessage& message) {
    if (!stale()) offer(watch, message);
  };
  listener.onMessageIdUpdated = [this, stale, watch](const std::string& messageId) {
    if (!stale()) onMessageIdUpdated(watch, messageId);
  };
  listener.onRejoined = [this, stale, watch] {
    if (!stale()) readNewest(watch);
  };
  subscription_.emplace(services_.connection()->watchRoom(globalRoom(), std::move(listener)));
  subscription_->ready().onComplete([this, stale, watch](const ui::Future<void>& ready) {
    if (ready.hasError() || stale()) return;  // a failed join is retried by the client
    readNewest(watch);
  });
}

void GlobalRoomPreviewController::offer(const std::shared_ptr<Watch>&, const chat::ChatMessage& message) {
  if (message_ && chat::compareChatIds(message_->id, message.id) >= 0) return;
  setMessage(message);
}

void GlobalRoomPreviewController::readNewest(const std::shared_ptr<Watch>& watch) {
  ++watch->readsInFlight;
  const ui::Future<std::vector<chat::ChatMessage>> read =
      guardedRead<std::vector<chat::ChatMessage>>([&] { return services_.readNewest(globalRoom()); });
  std::weak_ptr<bool> alive = alive_;
  read.onComplete([this, alive, watch](const ui::Future<std::vector<chat::ChatMessage>>& done) {
    --watch->readsInFlight;
    const auto token = alive.lock();
    if (!token || !*token || watch->cancelled || disposed_ || done.hasError()) return;
    for (const chat::ChatMessage& message : done.peek()) offer(watch, message);
  });
}

void GlobalRoomPreviewController::onMessageIdUpdated(const std::shared_ptr<Watch>& watch,
                                                     const std::string& messageId) {
  // A read in flight may bring the message under its old id: follow up in that case too.
  if (watch->readsInFlight == 0 && !(message_ && message_->id == messageId)) return;
  const ui::Future<chat::ChatMessage> read = guardedRead<chat::ChatMessage>(
      [&] { return services_.readMessage(globalRoom(), messageId); });
  std::weak_ptr<bool> alive = alive_;
  read.onComplete([this, alive, watch, messageId](const ui::Future<chat::ChatMessage>& done) {
    const auto token = alive.lock();
    if (!token || !*token || watch->cancelled || disposed_) return;
    if (const std::exception_ptr error = done.errorOrNull()) {
      if (isApiErrorCode(error, "MessageIdInvalid") && message_ && message_->id == messageId) {
        setMessage(std::nullopt);  // deleted
      }
      return;
    }
    const chat::ChatMessage& fetched = done.peek();
    if (message_ && message_->id == fetched.id) setMessage(fetched);
  });
}

void GlobalRoomPreviewController::setMessage(std::optional<chat::ChatMessage> message) {
  if (disposed_ || message == message_) return;
  message_ = std::move(message);
  notifyListeners();
}

void GlobalRoomPreviewController::authorsChanged() {
  if (!disposed_) notifyListeners();
}

GlobalRoomPreview GlobalRoomPreviewController::preview() const {
  GlobalRoomPreview preview;
  if (!message_) return preview;
  std::optional<ChatAuthor> author;
  if (message_->userId && !message_->userId->empty() && services_.authorOf) {
    author = services_.authorOf(*message_->userId);
  }
  preview.message = message_;
  if (author) {
    preview.authorName = author->name;
    preview.authorPicture = author->picture;
  }
  preview.text = chatPreviewText(chat::withMentionsAsText(*message_));
  return preview;
}

void GlobalRoomPreviewController::dispose() noexcept {
  detach();
  disposed_ = true;
  ChangeNotifier::dispose();
}

// ---- Conversation previews -------------------------------------------------------------------

ConversationPreviewsController::ConversationPreviewsController(Reader reader)
    : reader_(reader ? std::move(reader) : Reader(&getNewestChatMessages)) {}

ConversationPreviewsController::~ConversationPreviewsController() {
  *alive_ = false;
  cancelRun();
}

void ConversationPreviewsController::cancelRun() {
  if (cancelled_) *cancelled_ = true;
  cancelled_.reset();
  timer_.cancel();
}

void ConversationPreviewsController::setDirects(
    std::shared_ptr<const std::vector<chat::ChatDirect>> directs,
    std::shared_ptr<const std::map<std::string, std::string>> livePreviews) {
  if (disposed_) return;
  const bool changed = directs != directs_ || livePreviews != livePreviews_;
  directs_ = std::move(directs);
  livePreviews_ = std::move(livePreviews);

  std::vector<std::string> ids;
  std::map<std::string, std::string> conversationOf;
  if (directs_) {
    for (const chat::ChatDirect& d : *directs_) {
      if (!d.lastMessageId || d.lastMessageId->empty()) continue;
      conversationOf[*d.lastMessageId] = d.conversationId;
      if (livePreviews_ && livePreviews_->count(d.conversationId)) continue;
      ids.push_back(*d.lastMessageId);
    }
  }
  std::string key;
  for (const std::string& id : ids) key += (key.empty() ? "" : ",") + id;
  if (key != requestKey_) {
    requestKey_ = key;
    schedule(conversationOf, ids);
  }
  if (changed) notifyListeners();
}

void ConversationPreviewsController::schedule(const std::map<std::string, std::string>& conversationOf,
                                              std::vector<std::string> ids) {
  cancelRun();
  std::vector<std::string> missing;
  for (std::string& id : ids) {
    if (!fetched_.count(id)) missing.push_back(std::move(id));
  }
  if (missing.empty()) return;
  auto cancelled = std::make_shared<bool>(false);
  cancelled_ = cancelled;
  timer_ = ui::Timer::run(kStartDelay, [this, conversationOf, missing, cancelled] {
    runBatches(conversationOf, missing, cancelled).ignore();
  });
}

ui::Future<void> ConversationPreviewsController::runBatches(std::map<std::string, std::string> conversationOf,
                                                            std::vector<std::string> missing,
                                                            std::shared_ptr<bool> cancelled) {
  const std::weak_ptr<bool> alive = alive_;
  const auto gone = [&] {
    const auto token = alive.lock();
    return !token || !*token || *cancelled || disposed_;
  };
  for (std::size_t start = 0; start < missing.size(); start += kBatchSize) {
    if (gone()) co_return;
    const std::size_t end = std::min(missing.size(), start + kBatchSize);
    std::vector<std::string> batch(missing.begin() + static_cast<std::ptrdiff_t>(start),
                                   missing.begin() + static_cast<std::ptrdiff_t>(end));
    std::vector<ui::Future<std::vector<chat::ChatMessage>>> reads;
    std::vector<std::string> readIds;
    for (const std::string& id : batch) {
      const auto it = conversationOf.find(id);
      if (it == conversationOf.end() || it->second.empty()) continue;
      const std::string conversationId = it->second;
      ui::Future<std::vector<chat::ChatMessage>> read = guardedRead<std::vector<chat::ChatMessage>>(
          [&] { return reader_(chat::ChatRoom::direct(conversationId)); });
      // Each read settles without failing, so one failure leaves only its own id out.
      reads.push_back(read.catchError([](const std::exception_ptr&) {
        return std::vector<chat::ChatMessage>{};
      }));
      readIds.push_back(id);
    }
    ui::Future<std::vector<std::vector<chat::ChatMessage>>> all = ui::wait(std::move(reads));
    const std::vector<std::vector<chat::ChatMessage>> answers = co_await std::move(all);
    const auto token = alive.lock();
    if (!token || !*token) co_return;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (answers[i].empty()) continue;
      const std::optional<std::string> text = chatPreviewText(chat::withMentionsAsText(answers[i].front()));
      if (text && !text->empty()) fetched_[readIds[i]] = *text;
    }
    if (*cancelled || disposed_) co_return;
    published_ = fetched_;
    notifyListeners();
  }
}

std::map<std::string, std::string> ConversationPreviewsController::previews() const {
  std::map<std::string, std::string> out;
  if (!directs_) return out;
  for (const chat::ChatDirect& d : *directs_) {
    std::optional<std::string> text;
    if (livePreviews_) {
      if (const auto it = livePreviews_->find(d.conversationId); it != livePreviews_->end()) text = it->second;
    }
    if (!text && d.lastMessageId && !d.lastMessageId->empty()) {
      if (const auto it = published_.find(*d.lastMessageId); it != published_.end()) text = it->second;
    }
    if (text && !text->empty()) out[d.conversationId] = *text;
  }
  return out;
}

void ConversationPreviewsController::dispose() noexcept {
  disposed_ = true;
  cancelRun();
  ChangeNotifier::dispose();
}

}  // namespace hf
