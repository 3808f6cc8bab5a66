// The transfer market's reads (MarketApi) and the auction writes (AuctionApi), with the bid
// dialog's exchangeable access to the bid write. Endpoint objects are stateless; create one
// where needed. Most market reads are direct posts, sent anew on every call; the trade
// deadlines are held until the next deadline passes. Writes drop the reads they made stale
// only after they succeeded. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/market_adverts.h"
#include "app/api/models/market_filters.h"
#include "app/api/models/market_player.h"
#include "app/api/models/season_bid_records.h"
#include "toolkit/async/future.h"

namespace hf {

struct MakeBidRequest {
  double amount = 0;
  std::string auctionId;
  bool isAutoBid = false;
  std::string teamId;
  bool revenueRiskReviewed = false;
  std::optional<double> quotedAmount;
  std::optional<std::string> quoteFingerprint;
};

struct ListPlayerRequest {
  std::string playerId;
  double startingPrice = 0;
  std::int64_t durationDays = 0;
};

class MarketApi {
 public:
  // Defaults offset 0, size 10, injuryStatus "Nothing", isOnNationalTeam false, sortType
  // "Asc", orderBy "AuctionTime", overlaid by the filter's non-null entries.
  ui::Future<MarketPlayerPage> getMarketPlayers(MarketPlayerFilter filter) const;
  // Defaults offset 0, size 10, overlaid by the filter's non-null entries.
  ui::Future<std::vector<MarketStaff>> getMarketStaff(MarketStaffFilter filter) const;
  // One staff auction. When the server answers 404 and a staff type is given, the staff
  // market of that type is searched page by page (10 a page) for the auction id; otherwise,
  // or when no page holds it, the first failure is rethrown.
  ui::Future<MarketStaff> getStaffAuction(std::string auctionId,
                                          std::optional<std::string> staffType = {}) const;
  ui::Future<std::vector<MarketSearch>> getMarketSearches() const;
  ui::Future<std::vector<MarketAd>> getMarketAds() const;
  // The player the market suggests to the team; none when the answer is not an object.
  ui::Future<std::optional<MarketPlayer>> getSuggestedPlayer(std::string teamId) const;
  // Held until the earliest deadline after now; not held when none lies ahead.
  ui::Future<std::vector<MarketTradeDeadline>> getMarketTradeDeadlines() const;
};

class AuctionApi {
 public:
  // Returns the server's text. Then drops "/auction/" and "/market/GetSuggestedPlayer" and
  // invalidates the economy.
  ui::Future<std::string> makeBid(MakeBidRequest request) const;
  // Then drops "/auction/", "/player/GetPlayer", "/market/", invalidates the economy and
  // tells the player-change listeners (player id, "updated").
  ui::Future<PlayerAuction> listPlayer(ListPlayerRequest request) const;
  // Returns the server's whole number (0 when absent). Then drops "/auction/", "/market/".
  ui::Future<std::int64_t> completeMarketQualification(std::string teamId, std::int64_t tier,
                                                       std::string answer) const;
};

// The bid dialog's access to the bid write; tests and previews replace `makeBid`.
struct AuctionBidReads {
  std::function<ui::Future<std::string>(MakeBidRequest)> makeBid =
      [](MakeBidRequest request) { return AuctionApi().makeBid(std::move(request)); };
};

// The epoch ms until which a deadline list may be held: the earliest readable deadline
// after `nowMs`; nullopt when none is.
std::optional<std::int64_t> tradeDeadlinesHoldUntil(
    const std::vector<MarketTradeDeadline>& deadlines, std::int64_t nowMs);

}  // namespace hf
