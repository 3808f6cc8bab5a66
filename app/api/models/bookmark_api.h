// The bookmark area's endpoint object. Every call takes the bookmark scope of the moment it
// starts (the current scope, its owner team replaced when a call is given one). After a
// write succeeded it drops that scope's bookmarks read (while the scope's user is still the
// signed-in one); the change events, the player read drop and the player-change notices
// follow only while the scope is still current, so an answer that arrives after the user or
// team changed disturbs nothing of the new scope. Failed writes drop and tell nothing.
// Stateless; loop thread only.
#pragma once

#include <optional>
#include <string>

#include "app/api/models/bookmark_records.h"
#include "toolkit/async/future.h"

namespace hf {

class BookmarkApi {
 public:
  // Shared read of "/bookmark/GetMyBookmarks" with the scope's "ownerTeamId" (no parameters
  // without one). While the scope is current afterwards, every player bookmark of the
  // answer is remembered with its player.
  ui::Future<ApiBookmarks> getMyBookmarks(std::optional<std::string> ownerTeamId = {}) const;

  ui::Future<ApiBookmarkTeam> createTeamBookmark(std::string teamId,
                                                 std::optional<std::string> ownerTeamId = {}) const;
  // Announces MatchBookmarkCreated.
  ui::Future<ApiBookmarkMatch> createMatchBookmark(std::string matchId) const;
  // Drops "/player/GetPlayer", remembers the new bookmark's player, announces
  // PlayerBookmarkCreated and tells the player listeners (player, "updated").
  ui::Future<ApiBookmarkPlayer> createPlayerBookmark(
      std::string playerId, std::optional<std::string> ownerTeamId = {}) const;
  // Announces StaffBookmarkCreated.
  ui::Future<ApiBookmarkStaff> createStaffBookmark(std::string staffId) const;
  ui::Future<void> updateBookmark(std::string id, std::string note) const;
  // Drops "/player/GetPlayer", takes the remembered player of the bookmark, announces
  // BookmarkDeleted with it (or none) and, for a known player, tells the player listeners.
  ui::Future<void> deleteBookmark(std::string bookmarkId) const;
};

}  // namespace hf
