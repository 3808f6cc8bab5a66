#include "app/state/chat_state.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "app/api/errors.h"
#include "app/api/read_failures.h"
#include "app/auth/auth_records.h"
#include "app/components/chat/data/chat_api.h"
#include "app/components/chat/data/service_message_text.h"
#include "app/components/chat/logic/message_segments.h"
#include "app/i18n/i18n.h"
#include "app/realtime/realtime_consumers.h"
#include "app/realtime/state_connection.h"
#include "app/state/auth.h"
#include "app/state/chat_client.h"
#include "app/utils/patterns.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/errors.h"

namespace hf {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Runs `read`, turning a synchronous throw into a failed future.
template <class T, class F>
ui::Future<T> guarded(F&& read) {
  try {
    return read();
  } catch (...) {
    return ui::Future<T>::error(std::current_exception());
  }
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string collapseWhitespace(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (char c : text) {
    if (isSpace(c)) {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out.push_back(' ');
    pendingSpace = false;
    out.push_back(c);
  }
  return out;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The block markers a line starts with: quote markers, a heading's hashes, a list bullet or
// number. Returns the line's inline text; nullopt for fences and thematic breaks.
std::optional<std::string> lineText(std::string line) {
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < line.size() && line[i] == '>') {
      ++i;
      continue;
    }
    break;
  }
  std::string rest = line.substr(i);
  if (rest.rfind("```", 0) == 0 || rest.rfind("~~~", 0) == 0) return std::nullopt;
  if (rest.size() >= 3 && std::all_of(rest.begin(), rest.end(), [&](char c) {
        return c == rest[0] || c == ' ';
      }) && (rest[0] == '-' || rest[0] == '*' || rest[0] == '_')) {
    return std::nullopt;
  }
  std::size_t hashes = 0;
  while (hashes < rest.size() && rest[hashes] == '#') ++hashes;
  if (hashes >= 1 && hashes <= 6 && (hashes == rest.size() || rest[hashes] == ' ')) {
    return rest.substr(hashes);
  }
  if (rest.size() >= 2 && (rest[0] == '-' || rest[0] == '*' || rest[0] == '+') && rest[1] == ' ') {
    return rest.substr(2);
  }
  std::size_t digits = 0;
  while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
  if (digits > 0 && digits + 1 < rest.size() && (rest[digits] == '.' || rest[digits] == ')') &&
      rest[digits + 1] == ' ') {
    return rest.substr(digits + 2);
  }
  return rest;
}

// Inline markup: images dropped, links give their text, emphasis, strike and code markers
// dropped, escapes resolved.
std::string inlineText(const std::string& text) {
  std::string out;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < n && std::ispunct(static_cast<unsigned char>(text[i + 1]))) {
      out.push_back(text[++i]);
      continue;
    }
    const bool image = c == '!' && i + 1 < n && text[i + 1] == '[';
    if (c == '[' || image) {
      const std::size_t open = image ? i + 1 : i;
      const std::size_t close = text.find(']', open);
      if (close != std::string::npos && close + 1 < n && text[close + 1] == '(') {
        const std::size_t end = text.find(')', close + 2);
        if (end != std::string::npos) {
          if (!image) out += inlineText(text.substr(open + 1, close - open - 1));
          i = end;
          continue;
        }
      }
    }
    if (c == '`') continue;
    if ((c == '*' || c == '~') ) continue;
    if (c == '_') {
      const bool wordBefore = i > 0 && isWordChar(text[i - 1]);
      const bool wordAfter = i + 1 < n && isWordChar(text[i + 1]);
      if (!(wordBefore && wordAfter)) continue;
    }
    out.push_back(c);
  }
  return out;
}

const std::set<std::string>& previewServiceKinds() {
  static const std::set<std::string> kinds = {"Tombstone",    "GroupCreated",  "GroupRenamed",
                                              "MembersAdded", "MemberRemoved", "MemberLeft",
                                              "OwnerChanged"};
  return kinds;
}

// Sorted by activity, newest first, with a stable top-down merge sort whose comparison is the
// difference of the two times; an unknown time makes the difference NaN, which counts as
// equal (the left run is taken).
void mergeSortByActivity(std::vector<std::pair<double, chat::ChatDirect>>& items, std::size_t begin,
                         std::size_t end, std::vector<std::pair<double, chat::ChatDirect>>& scratch) {
  if (end - begin < 2) return;
  const std::size_t mid = begin + (end - begin) / 2;
  mergeSortByActivity(items, begin, mid, scratch);
  mergeSortByActivity(items, mid, end, scratch);
  scratch.clear();
  std::size_t left = begin;
  std::size_t right = mid;
  while (left < mid && right < end) {
    const double diff = items[right].first - items[left].first;
    if (std::isnan(diff) || diff <= 0) {
      scratch.push_back(std::move(items[left++]));
    } else {
      scratch.push_back(std::move(items[right++]));
    }
  }
  while (left < mid) scratch.push_back(std::move(items[left++]));
  while (right < end) scratch.push_back(std::move(items[right++]));
  std::move(scratch.begin(), scratch.end(), items.begin() + static_cast<std::ptrdiff_t>(begin));
}

std::vector<chat::ChatDirect> sortedByActivity(const std::vector<chat::ChatDirect>& directs,
                                               const std::map<std::string, double>& activity) {
  std::vector<std::pair<double, chat::ChatDirect>> items;
  items.reserve(directs.size());
  for (const chat::ChatDirect& d : directs) {
    const auto it = activity.find(d.conversationId);
    items.emplace_back(it == activity.end() ? kNaN : it->second, d);
  }
  std::vector<std::pair<double, chat::ChatDirect>> scratch;
  mergeSortByActivity(items, 0, items.size(), scratch);
  std::vector<chat::ChatDirect> sorted;
  sorted.reserve(items.size());
  for (auto& item : items) sorted.push_back(std::move(item.second));
  return sorted;
}

std::optional<std::string> apiErrorCode(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiError& e) {
    return e.code;
  } catch (...) {
  }
  return std::nullopt;
}

std::vector<chat::ChatDirect> mergeDirects(const std::vector<chat::ChatDirect>& base,
                                           const std::vector<chat::ChatDirect>& incoming) {
  std::set<std::string> incomingIds;
  for (const auto& d : incoming) incomingIds.insert(d.conversationId);
  std::vector<chat::ChatDirect> out;
  for (const auto& d : base) {
    if (!incomingIds.count(d.conversationId)) out.push_back(d);
  }
  for (chat::ChatDirect d : incoming) {
    if (!d.hasUnread) {
      const auto it = std::find_if(base.begin(), base.end(), [&](const chat::ChatDirect& b) {
        return b.conversationId == d.conversationId;
      });
      if (it != base.end() && it->hasUnread) d.hasUnread = it->hasUnread;
    }
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace

// ---- Pure rules ----------------------------------------------------------------------------

double chatMessageIdTime(const std::string& messageId) {
  std::string digits;
  for (char c : messageId) {
    if (c == '-') continue;
    if (digits.size() == 12) break;
    digits.push_back(c);
  }
  std::size_t run = 0;
  while (run < digits.size() && std::isxdigit(static_cast<unsigned char>(digits[run]))) ++run;
  if (run == 0) return kNaN;
  return static_cast<double>(std::stoull(digits.substr(0, run), nullptr, 16));
}

std::string chatMarkdownPlainText(const std::string& content) {
  std::string joined;
  std::size_t start = 0;
  while (start <= content.size()) {
    const std::size_t end = content.find('\n', start);
    const std::string line =
        content.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const auto text = lineText(line)) {
      joined += inlineText(*text);
      joined.push_back(' ');
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return collapseWhitespace(joined);
}

std::optional<std::string> chatPreviewText(const chat::ChatMessage& message,
                                           std::function<std::string(const std::string&)> memberLabelOf) {
  if (message.messageType == "ServiceMessage") {
    const std::optional<std::string> kind = chat::serviceKind(message);
    if (!kind || !previewServiceKinds().count(*kind)) return std::nullopt;
    chat::ServiceMessageTextOptions options;
    options.maxNamedMembers = 3;
    options.memberLabelOf = std::move(memberLabelOf);
    return chat::serviceMessageText(message, options);
  }
  std::string text = chatMarkdownPlainText(message.content);
  if (!text.empty()) return text;
  for (const auto& entry : message.metadata) {
    if (entry.type == "Sticker") return translate("other.aSticker");
  }
  for (const auto& entry : message.metadata) {
    if (entry.type == "Attachment") return translate("other.anAttachment");
  }
  return std::nullopt;
}

std::shared_ptr<const ConversationStates> mergeConversationStates(
    const std::shared_ptr<const ConversationStates>& states,
    const std::vector<chat::ChatDirect>& directs) {
  std::shared_ptr<ConversationStates> copy;
  const auto current = [&]() -> const ConversationStates& { return copy ? *copy : *states; };
  for (const chat::ChatDirect& direct : directs) {
    if (!direct.lastMessageId) continue;
    const auto it = current().find(direct.conversationId);
    const ConversationState* existing = it == current().end() ? nullptr : &it->second;
    if (existing && existing->lastMessageId &&
        chat::compareChatIds(*existing->lastMessageId, *direct.lastMessageId) > 0) {
      continue;
    }
    ConversationState next;
    next.lastMessageId = direct.lastMessageId;
    next.hasUnread = direct.hasUnread ? *direct.hasUnread : (existing ? existing->hasUnread : false);
    if (existing && existing->lastMessageId == direct.lastMessageId) next.preview = existing->preview;
    if (existing && existing->lastMessageId == next.lastMessageId && existing->hasUnread == next.hasUnread) {
      continue;
    }
    if (!copy) copy = std::make_shared<ConversationStates>(*states);
    (*copy)[direct.conversationId] = std::move(next);
  }
  if (!copy) return states;
  return copy;
}

// ---- Providers -----------------------------------------------------------------------------

const ui::Provider<std::shared_ptr<const ChatServices>> chatServicesProvider(
    [](ui::Ref&) {
      auto services = std::make_shared<ChatServices>();
      services->connection = [] { return chatClient(); };
      services->getDirects = [](std::optional<chat::ChatDirectsCursor> before, std::optional<int> size,
                                bool unreadOnly) {
        return chat::ChatApi().getDirects(std::move(before), size, unreadOnly);
      };
      services->getDirect = [](std::string id) { return chat::ChatApi().getDirect(std::move(id)); };
      services->markRead = [](chat::ChatRoom room, std::string messageId) {
        return markChatRead(std::move(room), std::move(messageId));
      };
      services->now = [] { return ui::EventLoop::current().wallClockMicros() / 1000; };
      return std::shared_ptr<const ChatServices>(std::move(services));
    },
    {.name = "chatServices"});

const ui::NotifierProvider<ChatNotifier> chatProvider({.name = "chat"});

// ---- Notifier ------------------------------------------------------------------------------

ChatNotifier::ChatNotifier() : conversations_(std::make_shared<const ConversationStates>()) {}

ChatNotifier::~ChatNotifier() {
  if (auto cancel = std::exchange(cancelUnreadWatch_, nullptr)) cancel();
  hubListeners_.clear();
}

std::shared_ptr<ChatClient> ChatNotifier::connection() const {
  return connection_ ? connection_ : services_->connection();
}

ChatState ChatNotifier::build() {
  services_ = ref.watch(chatServicesProvider);
  StateConnection* stateConnection = ref.watch(stateConnectionProvider);
  const UserPtr user = ref.watch(authProvider.select([](const AuthState& s) { return s.user; }));

  std::shared_ptr<ChatClient> client = services_->connection();
  if (client != connection_) {
    connection_ = client;
    status_ = client->status();
  }
  const ui::Ref alive = ref;
  hubListeners_.clear();
  hubListeners_.push_back(client->addStatusListener([this, alive](ChatConnectionStatus s) {
    if (alive.mounted()) onStatus(s);
  }));
  hubListeners_.push_back(client->addDirectListener([this, alive](const chat::ChatDirect& d) {
    if (alive.mounted()) onDirect(d);
  }));
  hubListeners_.push_back(client->addDirectRemovedListener([this, alive](const std::string& id) {
    if (alive.mounted()) onDirectRemoved(id);
  }));
  hubListeners_.push_back(client->addMessageListener([this, alive](const chat::ChatMessage& m) {
    if (alive.mounted()) onMessage(m);
  }));
  ref.onDispose([this] { hubListeners_.clear(); });

  const std::optional<std::string> userId = user ? std::optional<std::string>(user->id) : std::nullopt;
  const bool connectionChanged = stateConnection != stateConnection_;
  stateConnection_ = stateConnection;
  if (!userKnown_ || userId != userId_) {
    userKnown_ = true;
    userId_ = userId;
    ++userGeneration_;
    ++refreshGeneration_;
    resetForUser();
    ui::EventLoop::current().scheduleMicrotask([this, alive, userId] {
      if (!alive.mounted() || userId_ != userId) return;
      refreshFor(userId);
      watchUnreadUpdates(userId);
    });
  } else if (connectionChanged) {
    ui::EventLoop::current().scheduleMicrotask([this, alive, userId] {
      if (!alive.mounted() || userId_ != userId) return;
      watchUnreadUpdates(userId);
    });
  }
  return buildState();
}

void ChatNotifier::resetForUser() {
  if (auto cancel = std::exchange(cancelUnreadWatch_, nullptr)) cancel();
  directs_.clear();
  conversations_ = std::make_shared<const ConversationStates>();
  removedIds_.clear();
  heldUnread_.clear();
  pendingUnreadMarks_.clear();
  changeStamps_.clear();
  pendingDirects_.clear();
  nextCursor_.reset();
  loaded_ = false;
  loadingMore_ = false;
  error_.reset();
  loadMoreError_.reset();
}

ChatState ChatNotifier::buildState() const {
  ChatState s;
  for (const auto& [id, state] : *conversations_) {
    if (state.preview) s.previews.emplace(id, *state.preview);
    if (state.hasUnread) s.unreadIds.insert(id);
  }
  for (const chat::ChatDirect& direct : directs_) {
    const auto it = conversations_->find(direct.conversationId);
    std::optional<std::string> last =
        it != conversations_->end() && it->second.lastMessageId ? it->second.lastMessageId
                                                                : direct.lastMessageId;
    double at = kNaN;
    if (last && !last->empty()) {
      at = chatMessageIdTime(*last);
    } else if (const auto created = parseJsDate(direct.createdAt)) {
      at = static_cast<double>(*created);
    }
    s.activityAt[direct.conversationId] = at;
  }
  s.directs = sortedByActivity(directs_, s.activityAt);
  s.hasMore = nextCursor_.has_value();
  s.loading = loading_;
  s.error = error_;
  s.loadingMore = loadingMore_;
  s.loadMoreError = loadMoreError_;
  s.removedIds = removedIds_;
  return s;
}

void ChatNotifier::emitState() {
  if (!ref.mounted()) return;
  setState(buildState());
}

bool ChatNotifier::changedSince(const std::string& id, std::uint64_t startStamp) const {
  const auto it = changeStamps_.find(id);
  return it != changeStamps_.end() && it->second > startStamp;
}

std::vector<chat::ChatDirect> ChatNotifier::acceptFetched(const std::vector<chat::ChatDirect>& fetched,
                                                          std::uint64_t startStamp) {
  std::vector<chat::ChatDirect> kept;
  for (const chat::ChatDirect& d : fetched) {
    if (removedIds_.count(d.conversationId) || changedSince(d.conversationId, startStamp)) continue;
    kept.push_back(d);
  }
  for (const chat::ChatDirect& d : kept) {
    if (d.hasUnread == false && !pendingUnreadMarks_.count(d.conversationId)) {
      heldUnread_.erase(d.conversationId);
    }
  }
  return kept;
}

void ChatNotifier::refreshDirects() { refreshFor(userId_); }

void ChatNotifier::refreshFor(std::optional<std::string> userId) {
  const std::uint64_t generation = ++refreshGeneration_;
  const std::uint64_t startStamp = stamp_;
  loadingMore_ = false;
  const std::shared_ptr<ChatClient> client = connection();
  if (!userId || userId->empty()) {
    directs_.clear();
    nextCursor_.reset();
    loaded_ = false;
    error_.reset();
    loadMoreError_.reset();
    emitState();
    client->stop();
    return;
  }
  loading_ = true;
  error_.reset();
  loadMoreError_.reset();
  emitState();
  guarded<void>([&] { return client->start(); }).ignore();
  const auto services = services_;
  const ui::Future<chat::ChatDirectsPage> read = guarded<chat::ChatDirectsPage>(
      [&] { return services->getDirects(std::nullopt, std::nullopt, false); });
  const ui::Ref alive = ref;
  read.onComplete([this, alive, generation, startStamp](const ui::Future<chat::ChatDirectsPage>& done) {
    if (!alive.mounted() || generation != refreshGeneration_) return;
    if (const std::exception_ptr error = done.errorOrNull()) {
      noteReadFailure("getDirects", error);
      if (!loaded_) error_ = describeFailure(error);
    } else {
      const chat::ChatDirectsPage& page = done.peek();
      std::vector<chat::ChatDirect> accepted = acceptFetched(page.directs, startStamp);
      std::vector<chat::ChatDirect> changedLocally;
      for (const chat::ChatDirect& d : directs_) {
        if (changedSince(d.conversationId, startStamp)) changedLocally.push_back(d);
      }
      directs_ = mergeDirects(accepted, changedLocally);
      nextCursor_ = page.next;
      loaded_ = true;
      error_.reset();
      conversations_ = mergeConversationStates(conversations_, accepted);
    }
    loading_ = false;
    emitState();
  });
}

void ChatNotifier::loadMoreDirects() {
  if (!nextCursor_ || loading_ || loadingMore_) return;
  const std::uint64_t generation = refreshGeneration_;
  const std::uint64_t startStamp = stamp_;
  loadingMore_ = true;
  loadMoreError_.reset();
  emitState();
  const auto services = services_;
  const chat::ChatDirectsCursor cursor = *nextCursor_;
  const ui::Future<chat::ChatDirectsPage> read =
      guarded<chat::ChatDirectsPage>([&] { return services->getDirects(cursor, std::nullopt, false); });
  const ui::Ref alive = ref;
  read.onComplete([this, alive, generation, startStamp](const ui::Future<chat::ChatDirectsPage>& done) {
    if (!alive.mounted() || generation != refreshGeneration_) return;
    if (const std::exception_ptr error = done.errorOrNull()) {
      noteReadFailure("getDirects (next page)", error);
      loadMoreError_ = describeFailure(error);
    } else {
      const chat::ChatDirectsPage& page = done.peek();
      std::vector<chat::ChatDirect> accepted = acceptFetched(page.directs, startStamp);
      directs_ = mergeDirects(directs_, accepted);
      nextCursor_ = page.next;
      conversations_ = mergeConversationStates(conversations_, accepted);
    }
    loadingMore_ = false;
    emitState();
  });
}

void ChatNotifier::markDirectRead(const std::string& conversationId, bool userInitiated) {
  if (removedIds_.count(conversationId)) return;
  if (userInitiated) heldUnread_.erase(conversationId);
  if (heldUnread_.count(conversationId)) return;
  const auto it = conversations_->find(conversationId);
  if (it == conversations_->end()) return;
  const ConversationState state = it->second;
  if (state.hasUnread) {
    auto copy = std::make_shared<ConversationStates>(*conversations_);
    (*copy)[conversationId].hasUnread = false;
    conversations_ = std::move(copy);
    emitState();
  }
  if (state.lastMessageId && services_->markRead) {
    guarded<void>([&] {
      return services_->markRead(chat::ChatRoom::direct(conversationId), *state.lastMessageId);
    }).ignore();
  }
}

void ChatNotifier::markDirectUnread(const std::string& conversationId) {
  if (!signedIn() || removedIds_.count(conversationId)) return;
  changeStamps_[conversationId] = ++stamp_;
  heldUnread_.insert(conversationId);
  const auto it = conversations_->find(conversationId);
  ConversationState next = it == conversations_->end() ? ConversationState{} : it->second;
  if (it == conversations_->end()) {
    const auto listed = std::find_if(directs_.begin(), directs_.end(), [&](const chat::ChatDirect& d) {
      return d.conversationId == conversationId;
    });
    if (listed != directs_.end()) next.lastMessageId = listed->lastMessageId;
  }
  if (it != conversations_->end() && it->second.hasUnread) return;
  next.hasUnread = true;
  auto copy = std::make_shared<ConversationStates>(*conversations_);
  (*copy)[conversationId] = std::move(next);
  conversations_ = std::move(copy);
  emitState();
}

ui::Future<bool> ChatNotifier::readDirect(std::string conversationId, bool restoreMembership) {
  if (!signedIn()) co_return false;
  const std::uint64_t generation = refreshGeneration_;
  const std::uint64_t startStamp = stamp_;
  const ui::Ref alive = ref;
  const auto services = services_;
  ui::Future<chat::ChatDirect> read =
      guarded<chat::ChatDirect>([&] { return services->getDirect(conversationId); });
  std::optional<chat::ChatDirect> direct;
  std::exception_ptr failure;
  try {
    direct = co_await std::move(read);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    noteReadFailure("getDirect", failure);
    if (!alive.mounted() || generation != refreshGeneration_ ||
        changedSince(conversationId, startStamp)) {
      co_return false;
    }
    const auto code = apiErrorCode(failure);
    if ((restoreMembership || hasDirect(conversationId)) &&
        (code == "ChatRoomInvalid" || code == "MissingPermission")) {
      removeDirect(conversationId);
    }
    co_return false;
  }
  if (!alive.mounted()) co_return false;
  const bool current = generation == refreshGeneration_;
  if (restoreMembership && current && !changedSince(conversationId, startStamp)) {
    removedIds_.erase(conversationId);
    connection()->unforgetDirect(conversationId);
  }
  if (current) {
    const std::vector<chat::ChatDirect> accepted = acceptFetched({*direct}, startStamp);
    if (!accepted.empty()) {
      conversations_ = mergeConversationStates(conversations_, accepted);
      upsertDirect(accepted.front());
      co_return true;
    }
  }
  co_return hasDirect(conversationId);
}

ui::Future<bool> ChatNotifier::ensureDirect(const std::string& conversationId) {
  if (removedIds_.count(conversationId)) return ui::Future<bool>::value(false);
  if (hasDirect(conversationId)) return ui::Future<bool>::value(true);
  if (const auto it = pendingDirects_.find(conversationId); it != pendingDirects_.end()) {
    return it->second.result;
  }
  ui::Future<bool> result = readDirect(conversationId);
  if (result.isCompleted()) return result;
  const std::uint64_t token = ++pendingToken_;
  pendingDirects_[conversationId] = {token, result};
  const ui::Ref alive = ref;
  result.onComplete([this, alive, conversationId, token](const ui::Future<bool>&) {
    if (!alive.mounted()) return;
    const auto it = pendingDirects_.find(conversationId);
    if (it != pendingDirects_.end() && it->second.token == token) pendingDirects_.erase(it);
  });
  return result;
}

bool ChatNotifier::hasDirect(const std::string& conversationId) const {
  return std::any_of(directs_.begin(), directs_.end(),
                     [&](const chat::ChatDirect& d) { return d.conversationId == conversationId; });
}

void ChatNotifier::upsertDirect(const chat::ChatDirect& direct, bool overwrite) {
  const std::string& id = direct.conversationId;
  if (removedIds_.count(id)) return;
  const auto listed = std::find_if(directs_.begin(), directs_.end(),
                                   [&](const chat::ChatDirect& d) { return d.conversationId == id; });
  chat::ChatDirect stored = direct;
  if (listed == directs_.end()) {
    directs_.push_back(stored);
  } else {
    if (!overwrite) return;
    if (!stored.hasUnread) {
      const auto state = conversations_->find(id);
      stored.hasUnread = state != conversations_->end() ? std::optional<bool>(state->second.hasUnread)
                                                        : listed->hasUnread;
    }
    directs_.erase(listed);
    directs_.push_back(stored);
  }
  if (overwrite) conversations_ = mergeConversationStates(conversations_, {stored});
  emitState();
}

void ChatNotifier::removeDirect(const std::string& conversationId) {
  connection()->forgetDirect(conversationId);
  onDirectRemoved(conversationId);
}

ui::Future<void> ChatNotifier::startDirect(std::string partnerId, std::string text,
                                           std::vector<chat::ChatMetadataEntry> metadata) {
  if (!services_->startDirect) throw ui::StateError("Starting a conversation is not available.");
  const ui::Ref alive = ref;
  const auto services = services_;
  ui::Future<chat::ChatDirect> started =
      services->startDirect(std::move(partnerId), std::move(text), std::move(metadata));
  const chat::ChatDirect direct = co_await std::move(started);
  if (!alive.mounted()) co_return;
  removedIds_.erase(direct.conversationId);
  upsertDirect(direct);
}

// ---- Hub pushes ----------------------------------------------------------------------------

void ChatNotifier::onMessage(const chat::ChatMessage& message) {
  if (!signedIn() || message.chatType != "Direct" || !message.conversationId ||
      message.conversationId->empty() || removedIds_.count(*message.conversationId)) {
    return;
  }
  const std::string id = *message.conversationId;
  const auto it = conversations_->find(id);
  const ConversationState* state = it == conversations_->end() ? nullptr : &it->second;
  std::optional<std::string> last = message.id;
  if (state && state->lastMessageId && chat::compareChatIds(*state->lastMessageId, message.id) >= 0) {
    last = state->lastMessageId;
  }
  const bool unread = (state && state->hasUnread) || message.userId != userId_;
  std::optional<std::string> preview;
  if (last == message.id) {
    preview = chatPreviewText(chat::withMentionsAsText(message));
  } else if (state) {
    preview = state->preview;
  }
  if (!(state && state->lastMessageId == last && state->hasUnread == unread && state->preview == preview)) {
    auto copy = std::make_shared<ConversationStates>(*conversations_);
    (*copy)[id] = ConversationState{last, unread, preview};
    conversations_ = std::move(copy);
    emitState();
  }
  if (loaded_) ensureDirect(id).ignore();
}

void ChatNotifier::onDirect(const chat::ChatDirect& direct) {
  if (!signedIn()) return;
  const std::string& id = direct.conversationId;
  changeStamps_[id] = ++stamp_;
  removedIds_.erase(id);
  if (direct.hasUnread == true) {
    heldUnread_.insert(id);
    const auto it = conversations_->find(id);
    if (it != conversations_->end() && !it->second.hasUnread) {
      auto copy = std::make_shared<ConversationStates>(*conversations_);
      (*copy)[id].hasUnread = true;
      conversations_ = std::move(copy);
    }
  } else if (direct.hasUnread == false) {
    heldUnread_.erase(id);
  }
  upsertDirect(direct, true);
}

void ChatNotifier::onDirectRemoved(const std::string& conversationId) {
  if (!signedIn() || conversationId.empty()) return;
  changeStamps_[conversationId] = ++stamp_;
  removedIds_.insert(conversationId);
  heldUnread_.erase(conversationId);
  pendingUnreadMarks_.erase(conversationId);
  std::erase_if(directs_, [&](const chat::ChatDirect& d) { return d.conversationId == conversationId; });
  if (conversations_->count(conversationId)) {
    auto copy = std::make_shared<ConversationStates>(*conversations_);
    copy->erase(conversationId);
    conversations_ = std::move(copy);
  }
  emitState();
}

void ChatNotifier::onStatus(ChatConnectionStatus status) {
  status_ = status;
  emitState();
}

// ---- Unread updates of the state hub ------------------------------------------------------

void ChatNotifier::watchUnreadUpdates(const std::optional<std::string>& userId) {
  if (auto cancel = std::exchange(cancelUnreadWatch_, nullptr)) cancel();
  if (!userId || userId->empty() || !stateConnection_) return;
  auto cancelled = std::make_shared<bool>(false);
  const ui::Ref alive = ref;
  auto sync = [this, alive, cancelled] {
    if (*cancelled || !alive.mounted()) return;
    const std::uint64_t startStamp = stamp_;
    const auto services = services_;
    const ui::Future<chat::ChatDirectsPage> read = guarded<chat::ChatDirectsPage>(
        [&] { return services->getDirects(std::nullopt, std::nullopt, false); });
    read.onComplete([this, alive, cancelled, startStamp](const ui::Future<chat::ChatDirectsPage>& done) {
      if (*cancelled || !alive.mounted() || done.hasError()) return;
      const chat::ChatDirectsPage& page = done.peek();
      const std::vector<chat::ChatDirect> accepted = acceptFetched(page.directs, startStamp);
      directs_ = mergeDirects(directs_, accepted);
      conversations_ = mergeConversationStates(conversations_, accepted);
      if (!loaded_) {
        loaded_ = true;
        nextCursor_ = page.next;
        error_.reset();
      }
      emitState();
    });
  };
  auto subscriptions = std::make_shared<std::vector<ui::Subscription>>();
  subscriptions->push_back(
      stateConnection_->listenTopic("UpdateUnreadMessages", [sync](const ui::Json&) { sync(); }));
  subscriptions->push_back(stateConnection_->onResync(sync));
  cancelUnreadWatch_ = [cancelled, subscriptions] {
    *cancelled = true;
    subscriptions->clear();
  };
}

}  // namespace hf
