#include "app/api/models/bookmark_api.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "app/api/api_notifications.h"
#include "app/api/bookmark_scope.h"
#include "app/api/read_post.h"

namespace hf {

namespace {

// The body of a create: the target's id, then the scope's owner team when it has one.
ui::Json createBody(const char* key, std::string id, const BookmarkScope& scope) {
  ui::Json body{{key, std::move(id)}};
  if (scope.ownerTeamId) body["ownerTeamId"] = *scope.ownerTeamId;
  return body;
}

// Posts a create and, once the server has it, drops the scope's bookmark lists.
template <class T>
ui::Future<T> postCreate(const char* path, const char* key, std::string id, BookmarkScope scope) {
  ui::Future<T> post =
      apiPost<T>(path, createBody(key, std::move(id), scope), {.decode = &T::fromJson});
  T created = co_await post;
  invalidateMyBookmarks(scope);
  co_return created;
}

}  // namespace

ui::Future<ApiBookmarks> BookmarkApi::getMyBookmarks(std::optional<std::string> ownerTeamId) const {
  const BookmarkScope scope = BookmarkScope::of(bookmarkScope(), std::move(ownerTeamId));
  const ui::Json params =
      scope.ownerTeamId ? ui::Json{{"ownerTeamId", *scope.ownerTeamId}} : ui::Json();
  ui::Future<ApiBookmarks> read =
      readPost<ApiBookmarks>("/bookmark/GetMyBookmarks", params, &ApiBookmarks::fromJson);
  ApiBookmarks bookmarks = co_await read;
  if (scope.isCurrent()) {
    for (const ApiBookmarkPlayer& player : bookmarks.players) {
      rememberBookmarkPlayer(player.id, player.playerId);
    }
  }
  co_return bookmarks;
}

ui::Future<ApiBookmarkTeam> BookmarkApi::createTeamBookmark(
    std::string teamId, std::optional<std::string> ownerTeamId) const {
  const BookmarkScope scope = BookmarkScope::of(bookmarkScope(), std::move(ownerTeamId));
  return postCreate<ApiBookmarkTeam>("/bookmark/CreateTeamBookmark", "teamId", std::move(teamId),
                                     scope);
}

ui::Future<ApiBookmarkMatch> BookmarkApi::createMatchBookmark(std::string matchId) const {
  const BookmarkScope scope = BookmarkScope::of(bookmarkScope());
  ui::Future<ApiBookmarkMatch> post =
      postCreate<ApiBookmarkMatch>("/bookmark/CreateMatchBookmark", "matchId", matchId, scope);
  ApiBookmarkMatch created = co_await post;
  notifyBookmarkChange(MatchBookmarkCreated{
      .scope = scope, .bookmarkId = created.id, .matchId = std::move(matchId)});
  co_return created;
}

ui::Future<ApiBookmarkPlayer> BookmarkApi::createPlayerBookmark(
    std::string playerId, std::optional<std::string> ownerTeamId) const {
  const BookmarkScope scope = BookmarkScope::of(bookmarkScope(), std::move(ownerTeamId));
  ui::Future<ApiBookmarkPlayer> post =
      postCreate<ApiBookmarkPlayer>("/bookmark/CreatePlayerBookmark", "playerId", playerId, scope);
  ApiBookmarkPlayer created = co_await post;
  if (scope.isCurrent()) {
    invalidateReads({"/player/GetPlayer"});
    rememberBookmarkPlayer(created.id, playerId);
    notifyBookmarkChange(
        PlayerBookmarkCreated{.scope = scope, .bookmarkId = created.id, .playerId = playerId});
    notifyPlayerChange(playerId, "updated");
  }
  co_return created;
}

ui::Future<ApiBookmarkStaff> BookmarkApi::createStaffBookmark(std::string staffId) const {
  const BookmarkScope scope = BookmarkScope::of(bookmarkScope());
  ui::Future<ApiBookmarkStaff> post =
      postCreate<ApiBookmarkStaff>("/bookmark/CreateStaffBookmark", "staffId", staffId, scope);
  ApiBookmarkStaff created = co_await post;
  notifyBookmarkChange(StaffBookmarkCreated{
      .scope = scope, .bookmarkId = created.id, .staffId = std::move(staffId)});
  co_return created;
}

ui::Future<void> BookmarkApi::updateBookmark(std::string id, std::string note) const {
  const BookmarkScope scope = BookmarkScope::of(bookmarkScope());
  ui::Future<void> post = apiPost<void>("/bookmark/UpdateBookmark",
                                        ui::Json{{"id", std::move(id)}, {"note", std::move(note)}});
  co_await post;
  invalidateMyBookmarks(scope);
}

ui::Future<void> BookmarkApi::deleteBookmark(std::string bookmarkId) const {
  const BookmarkScope scope = BookmarkScope::of(bookmarkScope());
  ui::Future<void> post =
      apiPost<void>("/bookmark/DeleteBookmark", ui::Json{{"bookmarkId", bookmarkId}});
  co_await post;
  invalidateMyBookmarks(scope);
  if (!scope.isCurrent()) co_return;
  invalidateReads({"/player/GetPlayer"});
  const std::optional<std::string> playerId = takeBookmarkPlayer(bookmarkId);
  notifyBookmarkChange(
      BookmarkDeleted{.scope = scope, .bookmarkId = bookmarkId, .playerId = playerId});
  if (playerId && !playerId->empty()) notifyPlayerChange(*playerId, "updated");
}

}  // namespace hf
