// The manager's bookmarks of teams, players, staff and matches ("/bookmark/GetMyBookmarks"),
// each with an optional note; a player or staff bookmark may carry the auction running for
// that person. Lenient readers; writers write exactly the keys read, in wire order, nulls as
// null. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct ApiBookmarkAuction {
  std::string auctionId;
  double currentPrice = 0;
  std::string endsOn;
  bool hasBids = false;
  static ApiBookmarkAuction fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const ApiBookmarkAuction&) const = default;
};

struct ApiBookmarkTeam {
  std::string id;
  std::optional<std::string> note;
  std::string teamId;
  std::string teamName;
  std::optional<std::string> teamCountryId;
  std::optional<std::string> teamType;
  static ApiBookmarkTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// `auction` is null only when absent or null; any other value reads as an auction of
// defaults.
struct ApiBookmarkPlayer {
  std::string id;
  std::optional<std::string> note;
  std::string playerId;
  std::string firstName;
  std::string lastName;
  std::optional<ApiBookmarkAuction> auction;
  static ApiBookmarkPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ApiBookmarkStaff {
  std::string id;
  std::optional<std::string> note;
  std::string staffId;
  std::string firstName;
  std::string lastName;
  std::optional<ApiBookmarkAuction> auction;
  std::optional<std::string> myTeamId;
  static ApiBookmarkStaff fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ApiBookmarkMatchTeam {
  std::string teamName;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  bool isHome = false;
  static ApiBookmarkMatchTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ApiBookmarkMatch {
  std::string id;
  std::optional<std::string> note;
  std::string matchId;
  std::vector<ApiBookmarkMatchTeam> matchTeams;
  static ApiBookmarkMatch fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ApiBookmarks {
  std::vector<ApiBookmarkTeam> teams;
  std::vector<ApiBookmarkPlayer> players;
  std::vector<ApiBookmarkStaff> staff;
  std::vector<ApiBookmarkMatch> matches;
  static ApiBookmarks fromJson(const ui::Json& value);
  ui::Json toJson() const;
  // The first staff bookmark of that staff member, or none.
  const ApiBookmarkStaff* staffBookmarkFor(const std::string& staffId) const;
  // The first match bookmark of that match, or none.
  const ApiBookmarkMatch* matchBookmarkFor(const std::string& matchId) const;
};

// The shown name of one side of a bookmarked match: the first entry whose isHome equals
// `home`, a national team by its country's name (juniors with the under-21 suffix), another
// team by its trimmed name; nullopt when no entry is on that side.
std::optional<std::string> bookmarkMatchSideName(const ApiBookmarkMatch& match, bool home);

// "<away> @ <home>", a missing side giving "".
std::string bookmarkMatchTitle(const ApiBookmarkMatch& match);

// The home and away team names of a bookmarked match ("" when a side is missing).
struct BookmarkMatchTeams {
  std::string home;
  std::string away;
  static BookmarkMatchTeams of(const ApiBookmarkMatch& match);
};

}  // namespace hf
