// The open transfer-market auctions of the manager's current club: those it leads, those it
// was outbid in and those it bookmarked, sorted by end time. LiveBidsNotifier reads the bid
// history, follows the state hub's bid, auction and bookmark updates on one topic per listed
// auction, the app's economy and bookmark events and an expiry timer, and carries the
// one-line text of the last failed read (liveBidsFailureProvider). Inactive (empty, no read,
// no subscription) without a user or club, for a national team and with "showActiveBids"
// off. Loop thread only; overtaken reads are dropped by a generation counter and the
// bookmark scope they started in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/api/bookmark_scope.h"
#include "app/api/models/season_bid_records.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/subscription.h"
#include "toolkit/state/provider.h"

namespace hf {

class StateConnection;
class StateUpdatesHandle;

// The rows of a bid history at `nowMs`: previous bids (not leading), current bids (leading),
// bookmarked auctions (bookmark only), each auction once (first source wins) and only while
// its end time lies after now; sorted by end time, then auction id.
std::vector<LiveBid> buildLiveBids(const BidHistory& history, std::int64_t nowMs);

using BidHistoryReader = std::function<ui::Future<BidHistory>(std::string teamId)>;
using EpochClock = std::function<std::int64_t()>;

// "/team/GetBidHistory" {"teamId"}, the cached read.
ui::Future<BidHistory> getBidHistory(std::string teamId);

extern const ui::Provider<BidHistoryReader> liveBidsReaderProvider;
// The wall clock in epoch milliseconds.
extern const ui::Provider<EpochClock> liveBidsClockProvider;
// The current bookmark scope; rebuilt on every change of it.
extern const ui::Provider<BookmarkScope> liveBidsOwnerProvider;

class LiveBidsNotifier : public ui::Notifier<std::vector<LiveBid>> {
 public:
  LiveBidsNotifier();
  ~LiveBidsNotifier() override;

  std::vector<LiveBid> build() override;
  bool updateShouldNotify(const std::vector<LiveBid>& previous,
                          const std::vector<LiveBid>& next) const override;

  // Reads the bid history now (the screens' retry).
  void refresh();
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  void reload();
  void stop();
  void subscribe();
  void scheduleExpiry(const std::vector<LiveBid>& bids);
  void publish(std::vector<LiveBid> bids, bool force);
  void useConnection(StateConnection* connection);

  std::unique_ptr<StateUpdatesHandle> updates_;
  StateConnection* connection_ = nullptr;
  BidHistoryReader read_;
  EpochClock clock_;
  std::optional<std::string> failure_;
  std::string teamId_;
  bool active_ = false;
  std::optional<std::tuple<std::string, std::string, std::int64_t>> key_;
  std::uint64_t generation_ = 0;
  ui::Timer expiryTimer_;
  std::vector<LiveBid> bids_;
  bool forcePublish_ = false;
  ui::Subscription economy_;
  ui::Subscription bookmarks_;
};

extern const ui::NotifierProvider<LiveBidsNotifier> liveBidsProvider;
// The last read failure's one-line text, re-evaluated whenever the list is published.
extern const ui::Provider<std::optional<std::string>> liveBidsFailureProvider;

// ---- Portraits ----------------------------------------------------------------------------

struct LiveBidPortraitKey {
  std::string auctionId;
  std::optional<std::string> playerId;
  std::optional<std::string> staffType;
  bool operator==(const LiveBidPortraitKey&) const = default;
  std::size_t hash() const;
};

// The player record (raw, as answered) or the staff record of an auction.
struct LiveBidPortrait {
  std::shared_ptr<const ui::Json> player;
  std::optional<MarketStaffData> staff;
};

struct LiveBidPortraitReaders {
  // "/player/GetPlayer" {"playerId"}, cached.
  std::function<ui::Future<std::shared_ptr<const ui::Json>>(std::string playerId)> player;
  // MarketApi::getStaffAuction.
  std::function<ui::Future<MarketStaff>(std::string auctionId, std::optional<std::string> staffType)>
      staffAuction;
};
extern const ui::Provider<LiveBidPortraitReaders> liveBidPortraitReadersProvider;

// None when the read failed (logged under "liveBid.playerPortrait" / "liveBid.staffPortrait").
extern const ui::FutureProviderFamily<std::optional<LiveBidPortrait>, LiveBidPortraitKey>
    liveBidPortraitProvider;

}  // namespace hf
