// Whose bookmarks the cached reads and change events belong to: the signed-in user and the
// team the manager acts for, with a generation that grows on every change of the scope and
// on every drop of all cached reads. Bookmark reads and writes take a scope when they start
// and apply or announce their result only while it is still current, so a late answer for
// a previous user or team is ignored. The bookmark change events live here too. Process
// wide; loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/subscription.h"

namespace hf {

class ApiClient;
class BookmarkScopeController;

struct BookmarkScope {
  std::optional<std::string> userId;
  std::optional<std::string> ownerTeamId;
  std::int64_t generation = 0;

  // The controller's current scope, with its owner team replaced when one is given.
  static BookmarkScope of(const BookmarkScopeController& controller,
                          std::optional<std::string> ownerTeamId = std::nullopt);
  // The controller's generation, user and owner team all equal this scope's.
  bool isCurrent() const;
  bool operator==(const BookmarkScope&) const = default;
};

// The observable current scope; one instance, bookmarkScope(), created on first use with
// (none, none, 0). It follows the shared ApiClient's invalidate-all event.
class BookmarkScopeController : public ui::ValueNotifier<BookmarkScope> {
 public:
  BookmarkScopeController();
  // Drops the reads of "/bookmark/GetMyBookmarks", then publishes a scope with these ids and
  // the generation raised by one.
  void select(std::optional<std::string> userId, std::optional<std::string> ownerTeamId);

  // Listens to the invalidate-all event of the shared client (again when it was replaced).
  void followSharedClient();

 private:
  ui::Subscription invalidateAll_;
  std::weak_ptr<ApiClient> followed_;
};

BookmarkScopeController& bookmarkScope();

// The app root's sync of the signed-in user and the selected team: empty ids count as none,
// no user means no team; nothing happens when both equal the current ones.
void syncBookmarkOwner(const std::string& userId, const std::string& selectedTeamId);

// Drops the scope's cached read of its own bookmarks when the scope's user is the current
// one: the read of the scope's owner team, or every read of the path without one.
void invalidateMyBookmarks(const BookmarkScope& scope);

struct MatchBookmarkCreated {
  BookmarkScope scope;
  std::string bookmarkId;
  std::string matchId;
};
struct PlayerBookmarkCreated {
  BookmarkScope scope;
  std::string bookmarkId;
  std::string playerId;
  // Value equality without the scope.
  bool operator==(const PlayerBookmarkCreated& o) const {
    return playerId == o.playerId && bookmarkId == o.bookmarkId;
  }
  // "PlayerBookmarkCreated(playerId: p, bookmarkId: b)".
  std::string toString() const;
};
struct StaffBookmarkCreated {
  BookmarkScope scope;
  std::string bookmarkId;
  std::string staffId;
};
struct BookmarkDeleted {
  BookmarkScope scope;
  std::string bookmarkId;
  std::optional<std::string> playerId;  // the player the bookmark named, when known
  bool operator==(const BookmarkDeleted& o) const {
    return bookmarkId == o.bookmarkId && playerId == o.playerId;
  }
  // "BookmarkDeleted(bookmarkId: b, playerId: p)" ("null" without a player).
  std::string toString() const;
};
using BookmarkChange =
    std::variant<MatchBookmarkCreated, PlayerBookmarkCreated, StaffBookmarkCreated, BookmarkDeleted>;
const BookmarkScope& scopeOf(const BookmarkChange& change);

[[nodiscard]] ui::Subscription addBookmarkListener(
    std::function<void(const BookmarkChange&)> listener);
// Announces the change only while its scope is current; a throwing listener is skipped.
void notifyBookmarkChange(const BookmarkChange& change);

// Which player each player bookmark names, remembered for the process from bookmark reads and
// player bookmark creations (a later entry for the same bookmark replaces the earlier). The
// table is emptied whenever the shared client drops all cached reads and whenever the
// bookmark scope changes, so a deletion never names a player of a previous scope.
void rememberBookmarkPlayer(const std::string& bookmarkId, const std::string& playerId);
// Takes the remembered player out of the map; nullopt when none.
std::optional<std::string> takeBookmarkPlayer(const std::string& bookmarkId);

}  // namespace hf
