// Small records shared by several features: the season list, a team's bid history with the
// live bids derived from it, staff on the transfer market, and the plain player references
// of several answers. Lenient readers; writers keep the wire keys. Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/api/models/player_face_parts.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct Season {
  std::string id;
  double number = 0;
  std::string startDate;
  std::optional<std::string> endDate;  // null also when empty
  double lengthDays = 0;
  static Season fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// "/season/GetSeasons".
struct SeasonListing {
  std::vector<Season> seasons;
  static SeasonListing fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct BidHistoryAuction {
  std::string auctionId;
  std::optional<std::string> playerId;
  std::optional<std::string> staffId;
  std::optional<std::string> staffType;
  std::string firstName;
  std::string lastName;
  std::string endsOn;
  double amount = 0;
  std::optional<std::string> winnerTeamId;
  std::optional<std::string> winnerTeamName;
  bool bookmarked = false;
  bool bookmarkOnly = false;
  static BidHistoryAuction fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// A team's bids.
struct BidHistory {
  std::vector<BidHistoryAuction> currentBids;
  std::vector<BidHistoryAuction> previousBids;
  std::vector<BidHistoryAuction> bookmarkedAuctions;
  std::vector<BidHistoryAuction> recentlyFinishedAuctions;
  static BidHistory fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One running auction the manager takes part in.
struct LiveBid {
  std::string auctionId;
  std::string name;  // first and last name joined by a blank, trimmed
  std::optional<std::string> playerId;
  std::optional<std::string> staffId;
  std::optional<std::string> staffType;
  std::string endsOn;
  double amount = 0;
  bool leading = false;  // the team holds the highest bid
  bool bookmarkOnly = false;
  bool operator==(const LiveBid&) const = default;
};

// The live bids of a bid history for team `teamId` at `nowMs` (epoch ms): one per auction
// id, taken from the current bids, previous bids, bookmarked and recently finished auctions
// in that order, each only while its end time (an API date text) lies after now.
std::vector<LiveBid> liveBidsFrom(const BidHistory& history, std::string_view teamId,
                                  std::int64_t nowMs);

struct MarketStaffData {
  std::string id;
  std::string firstName;
  std::string lastName;
  std::string countryId;
  std::string type;
  std::string skill;
  std::optional<std::string> specialty;
  double salary = 0;
  std::optional<double> nextSalary;
  PlayerFaceParts face;
  static MarketStaffData fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MarketStaffBidder {
  std::string teamId;
  std::string teamName;
  static MarketStaffBidder fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One staff-market listing.
struct MarketStaff {
  std::string id;  // auction id
  double currentPrice = 0;
  std::string endsOn;
  std::optional<MarketStaffBidder> lastBidder;
  MarketStaffData staff;
  static MarketStaff fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The plain player reference of several answers: "id", "firstName", "lastName".
struct PlayerNameRef {
  std::string id;
  std::string firstName;
  std::string lastName;
  static PlayerNameRef fromJson(const ui::Json& value);
  ui::Json toJson() const;
};
using MvpRaceEntryPlayer = PlayerNameRef;
using MvpBallotCandidatePlayer = PlayerNameRef;
using MatchMomentPlayer = PlayerNameRef;

}  // namespace hf
