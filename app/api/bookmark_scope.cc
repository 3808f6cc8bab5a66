#include "app/api/bookmark_scope.h"

#include <map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/api/client.h"
#include "app/api/listener_list.h"
#include "app/api/read_post.h"

namespace hf {

namespace {

constexpr const char* kMyBookmarksPath = "/bookmark/GetMyBookmarks";

ListenerList<const BookmarkChange&>& bookmarkListeners() {
  static ListenerList<const BookmarkChange&> list;
  return list;
}

// Emptied when the bookmark scope changes and when the shared client drops all cached reads.
struct BookmarkPlayers {
  std::map<std::string, std::string> byBookmarkId;
  ui::Subscription scopeChanges;
  ui::Subscription invalidateAll;
  std::weak_ptr<ApiClient> followed;
};

std::map<std::string, std::string>& bookmarkPlayers() {
  static BookmarkPlayers* table = new BookmarkPlayers();  // lives for the process
  if (!table->scopeChanges) {
    table->scopeChanges = bookmarkScope().addListener([] { bookmarkPlayers().clear(); });
  }
  ApiClient& client = apiClient();
  if (table->followed.lock().get() != &client) {
    table->followed = client.weak_from_this();
    table->invalidateAll = client.addInvalidateAllListener([] { bookmarkPlayers().clear(); });
  }
  return table->byBookmarkId;
}

std::optional<std::string> noneWhenEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

BookmarkScope BookmarkScope::of(const BookmarkScopeController& controller,
                                std::optional<std::string> ownerTeamId) {
  BookmarkScope scope = controller.value();
  if (ownerTeamId) scope.ownerTeamId = std::move(ownerTeamId);
  return scope;
}

bool BookmarkScope::isCurrent() const { return bookmarkScope().value() == *this; }

BookmarkScopeController::BookmarkScopeController() : ui::ValueNotifier<BookmarkScope>({}) {}

void BookmarkScopeController::select(std::optional<std::string> userId,
                                     std::optional<std::string> ownerTeamId) {
  invalidateReads({kMyBookmarksPath});
  setValue(BookmarkScope{.userId = std::move(userId),
                         .ownerTeamId = std::move(ownerTeamId),
                         .generation = value().generation + 1});
}

void BookmarkScopeController::followSharedClient() {
  ApiClient& client = apiClient();
  if (followed_.lock().get() == &client) return;
  followed_ = client.weak_from_this();
  invalidateAll_ = client.addInvalidateAllListener([this] {
    const BookmarkScope current = value();
    select(current.userId, current.ownerTeamId);
  });
}

BookmarkScopeController& bookmarkScope() {
  static BookmarkScopeController* controller = new BookmarkScopeController();
  controller->followSharedClient();
  return *controller;
}

void syncBookmarkOwner(const std::string& userId, const std::string& selectedTeamId) {
  const std::optional<std::string> user = noneWhenEmpty(userId);
  const std::optional<std::string> team = user ? noneWhenEmpty(selectedTeamId) : std::nullopt;
  BookmarkScopeController& controller = bookmarkScope();
  if (controller.value().userId == user && controller.value().ownerTeamId == team) return;
  controller.select(user, team);
}

void invalidateMyBookmarks(const BookmarkScope& scope) {
  if (scope.userId != bookmarkScope().value().userId) return;
  const ui::Json params =
      scope.ownerTeamId ? ui::Json{{"ownerTeamId", *scope.ownerTeamId}} : ui::Json();
  invalidateReads({readCacheKey(kMyBookmarksPath, params)});
}

std::string PlayerBookmarkCreated::toString() const {
  return "PlayerBookmarkCreated(playerId: " + playerId + ", bookmarkId: " + bookmarkId + ")";
}

std::string BookmarkDeleted::toString() const {
  return "BookmarkDeleted(bookmarkId: " + bookmarkId +
         ", playerId: " + playerId.value_or("null") + ")";
}

const BookmarkScope& scopeOf(const BookmarkChange& change) {
  return std::visit([](const auto& event) -> const BookmarkScope& { return event.scope; },
                    change);
}

ui::Subscription addBookmarkListener(std::function<void(const BookmarkChange&)> listener) {
  return bookmarkListeners().add([listener = std::move(listener)](const BookmarkChange& change) {
    try {
      listener(change);
    } catch (...) {
    }
  });
}

void notifyBookmarkChange(const BookmarkChange& change) {
  if (!scopeOf(change).isCurrent()) return;
  bookmarkListeners().emit(change);
}

void rememberBookmarkPlayer(const std::string& bookmarkId, const std::string& playerId) {
  bookmarkPlayers()[bookmarkId] = playerId;
}

std::optional<std::string> takeBookmarkPlayer(const std::string& bookmarkId) {
  auto& players = bookmarkPlayers();
  const auto it = players.find(bookmarkId);
  if (it == players.end()) return std::nullopt;
  std::string playerId = std::move(it->second);
  players.erase(it);
  return playerId;
}

}  // namespace hf
