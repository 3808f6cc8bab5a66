// The smaller records around the transfer market's auctions: the bid eligibility of
// "/auction/CanMakeBid", the trade deadlines and adverts of the market, the bids screen's
// rows built from bid history entries and the bid dialog's target built from a staff
// listing. Lenient readers that never fail; immutable values. Loop thread (the row labels
// format dates in the current language).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/api/models/market_player.h"
#include "app/api/models/season_bid_records.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct BidEligibility {
  bool canBid = false;
  std::optional<double> availableFunds;
  std::optional<std::string> reason;  // why no bid is possible
  double minimumBid = 0;
  double currentTeamRank = 0;
  std::optional<double> neededTeamRank;
  double highestSalaryAcquirable = 0;
  std::optional<TransferProtection> transferProtection;
  static BidEligibility fromJson(const ui::Json& value);
  ui::Json toJson() const;  // the eight keys in this order, nulls included
};

struct MarketTradeDeadline {
  std::string type;
  std::string deadline;  // a date-time text
  static MarketTradeDeadline fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MarketAdPlayer {
  std::string id;
  std::string firstName;
  std::string lastName;
  double salary = 0;
  double age = 0;
  static MarketAdPlayer fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct MarketAdAuction {
  double currentPrice = 0;
  std::string endsOn;
  static MarketAdAuction fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// An advert a manager placed on the market for one of his players; player and auction are
// always present (all defaults when the answer has none).
struct MarketAd {
  std::string message;
  MarketAdPlayer player;
  MarketAdAuction auction;
  static MarketAd fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One row of the bids screen's history.
struct BidRow {
  std::string auctionId;
  std::optional<std::string> playerId;
  std::optional<std::string> staffId;
  std::optional<std::string> staffType;
  std::string name;      // first and last name, trimmed
  std::string endLabel;  // "<date> – <time>", or the end text itself when it is no date
  std::string endText;
  double amount = 0;
  std::optional<std::string> winnerTeamId;
  std::optional<std::string> winnerTeamName;
  // Null without a winner or for a bookmark-only entry; else whether `teamId` won.
  std::optional<bool> won;
  bool bookmarked = false;
  bool bookmarkOnly = false;

  static BidRow fromHistory(const BidHistoryAuction& entry, std::string_view teamId);
};

enum class AuctionBidKind { player, staff };

// The target of the bid dialog.
struct AuctionBidTarget {
  std::string auctionId;
  std::string name;
  AuctionBidKind kind = AuctionBidKind::player;
  std::optional<MarketPlayerData> player;
  std::optional<MarketStaffData> staff;

  // Auction id, trimmed full name, kind staff and the listing's staff member.
  static AuctionBidTarget fromStaffListing(const MarketStaff& listing);
};

// A player put on the market ("/auction/ListPlayer").
struct PlayerAuction {
  std::string id;
  std::string playerId;
  double startingPrice = 0;
  std::string startedAt;
  std::string endsOn;
  double salesTaxBasisPoints = 0;
  static PlayerAuction fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// First name, a blank and last name, trimmed at both ends.
std::string joinedName(std::string_view firstName, std::string_view lastName);

}  // namespace hf
