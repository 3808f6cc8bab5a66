#include "app/state/live_bids.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "app/api/api_notifications.h"
#include "app/api/read_failures.h"
#include "app/api/read_post.h"
#include "app/api/record_json.h"
#include "app/api/models/market_api.h"
#include "app/realtime/realtime_consumers.h"
#include "app/realtime/state_updates.h"
#include "app/state/current_team.h"
#include "app/state/preferences_store.h"
#include "app/utils/patterns.h"
#include "app/utils/team_kind.h"
#include "toolkit/async/event_loop.h"

namespace hf {

using ui::Json;

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n\r\f\v");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\n\r\f\v");
  return text.substr(first, last - first + 1);
}

std::string bidHistoryKey(const std::string& teamId) {
  return readCacheKey("/team/GetBidHistory", Json{{"teamId", teamId}});
}

}  // namespace

std::vector<LiveBid> buildLiveBids(const BidHistory& history, std::int64_t nowMs) {
  struct Row {
    LiveBid bid;
    std::int64_t endsAt;
  };
  std::vector<Row> rows;
  std::set<std::string> seen;
  const auto take = [&](const std::vector<BidHistoryAuction>& source, bool leading,
                        bool bookmarkOnly) {
    for (const BidHistoryAuction& a : source) {
      const std::optional<std::int64_t> endsAt = parseJsDate(a.endsOn);
      if (!endsAt || *endsAt <= nowMs) continue;
      if (!seen.insert(a.auctionId).second) continue;
      rows.push_back({LiveBid{a.auctionId, trimmed(a.firstName + " " + a.lastName), a.playerId,
                              a.staffId, a.staffType, a.endsOn, a.amount, leading, bookmarkOnly},
                      *endsAt});
    }
  };
  take(history.previousBids, false, false);
  take(history.currentBids, true, false);
  take(history.bookmarkedAuctions, false, true);
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.endsAt != b.endsAt) return a.endsAt < b.endsAt;
    return a.bid.auctionId < b.bid.auctionId;
  });
  std::vector<LiveBid> out;
  out.reserve(rows.size());
  for (Row& row : rows) out.push_back(std::move(row.bid));
  return out;
}

ui::Future<BidHistory> getBidHistory(std::string teamId) {
  return readPost<BidHistory>("/team/GetBidHistory", Json{{"teamId", teamId}}, &BidHistory::fromJson);
}

const ui::Provider<BidHistoryReader> liveBidsReaderProvider(
    [](ui::Ref&) -> BidHistoryReader { return &getBidHistory; }, {.name = "liveBidsReader"});

const ui::Provider<EpochClock> liveBidsClockProvider(
    [](ui::Ref&) -> EpochClock {
      return [] { return ui::EventLoop::current().wallClockMicros() / 1000; };
    },
    {.name = "liveBidsClock"});

const ui::Provider<BookmarkScope> liveBidsOwnerProvider(
    [](ui::Ref& ref) {
      auto subscription = std::make_shared<ui::Subscription>(bookmarkScope().addListener([ref]() mutable {
        if (ref.mounted()) ref.invalidateSelf();
      }));
      ref.onDispose([subscription] { subscription->reset(); });
      return bookmarkScope().value();
    },
    {.name = "liveBidsOwner"});

// ---- Notifier --------------------------------------------------------------------------------

LiveBidsNotifier::LiveBidsNotifier() : updates_(std::make_unique<StateUpdatesHandle>(nullptr)) {}

LiveBidsNotifier::~LiveBidsNotifier() {
  expiryTimer_.cancel();
  if (updates_) updates_->dispose();
}

bool LiveBidsNotifier::updateShouldNotify(const std::vector<LiveBid>& previous,
                                          const std::vector<LiveBid>& next) const {
  return forcePublish_ || previous != next;
}

void LiveBidsNotifier::publish(std::vector<LiveBid> bids, bool force) {
  forcePublish_ = force;
  setState(std::move(bids));
  forcePublish_ = false;
}

void LiveBidsNotifier::useConnection(StateConnection* connection) {
  if (connection == connection_) return;
  if (updates_) updates_->dispose();
  connection_ = connection;
  updates_ = std::make_unique<StateUpdatesHandle>(connection);
}

std::vector<LiveBid> LiveBidsNotifier::build() {
  failure_.reset();
  const BookmarkScope scope = ref.watch(liveBidsOwnerProvider);
  read_ = ref.watch(liveBidsReaderProvider);
  clock_ = ref.watch(liveBidsClockProvider);
  useConnection(ref.watch(stateConnectionProvider));
  const auto team = ref.watch(currentTeamProvider.select([](const CurrentTeamState& s) {
    return std::pair<std::string, std::optional<std::string>>(s.team ? s.team->id : "",
                                                              s.team ? s.team->teamType : std::nullopt);
  }));
  const bool show =
      ref.watch(preferencesProvider.select([](const SitePreferences& p) { return p.showActiveBids; }));
  teamId_ = team.first;
  active_ = show && scope.userId && !teamId_.empty() && !isNationalTeamKind(team.second);

  const ui::Ref alive = ref;
  economy_ = addEconomyListener([this, alive] {
    if (alive.mounted()) refresh();
  });
  bookmarks_ = addBookmarkListener([this, alive](const BookmarkChange&) {
    if (alive.mounted()) reload();
  });
  ref.onDispose([this] {
    economy_.reset();
    bookmarks_.reset();
    stop();
  });

  if (!active_) {
    key_.reset();
    stop();
    bids_.clear();
    return bids_;
  }
  auto key = std::make_tuple(teamId_, scope.userId.value_or(""), scope.generation);
  if (key != key_) {
    key_ = std::move(key);
    bids_.clear();
    invalidateReads({bidHistoryKey(teamId_)});
  }
  ui::EventLoop::current().scheduleMicrotask([this, alive] {
    if (alive.mounted()) refresh();
  });
  subscribe();
  return bids_;
}

void LiveBidsNotifier::refresh() {
  if (!ref.mounted() || !active_) return;
  const std::uint64_t generation = ++generation_;
  const BookmarkScope scope = BookmarkScope::of(bookmarkScope());
  ui::Future<BidHistory> read;
  try {
    read = read_(teamId_);
  } catch (...) {
    read = ui::Future<BidHistory>::error(std::current_exception());
  }
  const ui::Ref alive = ref;
  read.onComplete([this, alive, generation, scope](const ui::Future<BidHistory>& done) {
    if (!alive.mounted() || generation != generation_ || !scope.isCurrent()) return;
    if (std::exception_ptr error = done.errorOrNull()) {
      noteReadFailure("team/GetBidHistory (live bids)", error);
      failure_ = describeFailure(error);
      publish(bids_, true);
      return;
    }
    const bool hadFailure = failure_.has_value();
    failure_.reset();
    std::vector<LiveBid> next = buildLiveBids(done.peek(), clock_());
    scheduleExpiry(next);
    if (hadFailure || next != bids_) {
      bids_ = std::move(next);
      publish(bids_, hadFailure);
    }
    subscribe();
  });
}

void LiveBidsNotifier::reload() {
  if (!ref.mounted() || !active_) return;
  invalidateReads({bidHistoryKey(teamId_)});
  refresh();
}

void LiveBidsNotifier::stop() {
  ++generation_;
  expiryTimer_.cancel();
  if (updates_) updates_->dispose();
}

void LiveBidsNotifier::scheduleExpiry(const std::vector<LiveBid>& bids) {
  expiryTimer_.cancel();
  if (bids.empty()) return;
  std::optional<std::int64_t> earliest;
  for (const LiveBid& bid : bids) {
    const auto at = parseJsDate(bid.endsOn);
    if (at && (!earliest || *at < *earliest)) earliest = at;
  }
  if (!earliest) return;
  const std::int64_t remaining = *earliest - clock_();
  const std::int64_t delay = remaining > 0 ? remaining + 250 : 250;
  const ui::Ref alive = ref;
  expiryTimer_ = ui::Timer::run(std::chrono::milliseconds(delay), [this, alive] {
    if (alive.mounted()) refresh();
  });
}

void LiveBidsNotifier::subscribe() {
  std::set<std::string> ids;
  for (const LiveBid& bid : bids_) ids.insert(bid.auctionId);
  std::vector<StateTopic> topics;
  for (const std::string& id : ids) topics.push_back(StateTopic{StateTopicKind::auction, id});
  const ui::Ref alive = ref;
  const std::string teamId = teamId_;
  const BookmarkScope scope = BookmarkScope::of(bookmarkScope());
  std::function<void()> onReady;
  if (!ids.empty()) {
    onReady = [this, alive, scope, teamId] {
      if (alive.mounted() && scope.isCurrent() && teamId == teamId_) reload();
    };
  }
  updates_->listen(
      {"UpdateTeamBids", "UpdateAuction", "UpdateBookmarks"},
      [this, alive] {
        if (alive.mounted()) refresh();
      },
      [this, alive, teamId, ids](const std::string& name, const Json& payload) {
        if (!alive.mounted()) return;
        if (name == "UpdateBookmarks") return reload();
        const auto payloadTeam = jsonStringOrNull(jsonField(payload, "teamId"));
        const auto auction = jsonStringOrNull(jsonField(payload, "auctionId"));
        if ((payloadTeam && *payloadTeam == teamId) || (auction && ids.count(*auction))) refresh();
      },
      std::move(topics), std::move(onReady));
}

const ui::NotifierProvider<LiveBidsNotifier> liveBidsProvider({.name = "liveBids"});

const ui::Provider<std::optional<std::string>> liveBidsFailureProvider(
    [](ui::Ref& ref) {
      ref.watch(liveBidsProvider);
      return ref.read(liveBidsProvider.notifier()).failure();
    },
    {.name = "liveBidsFailure"});

// ---- Portraits ----------------------------------------------------------------------------

std::size_t LiveBidPortraitKey::hash() const {
  std::size_t seed = std::hash<std::string>{}(auctionId);
  seed = ui::detail::hashCombine(seed, playerId ? std::hash<std::string>{}(*playerId) : 0);
  return ui::detail::hashCombine(seed, staffType ? std::hash<std::string>{}(*staffType) : 1);
}

namespace {
std::shared_ptr<const Json> rawPlayer(const Json& value) { return std::make_shared<const Json>(value); }

ui::Future<std::shared_ptr<const Json>> readPlayer(std::string playerId) {
  return readPost<std::shared_ptr<const Json>>("/player/GetPlayer", Json{{"playerId", playerId}},
                                               &rawPlayer);
}

ui::Future<std::optional<LiveBidPortrait>> loadPortrait(LiveBidPortraitReaders readers,
                                                        LiveBidPortraitKey key) {
  if (key.playerId && !key.playerId->empty()) {
    try {
      LiveBidPortrait portrait;
      portrait.player = co_await readers.player(*key.playerId);
      co_return portrait;
    } catch (...) {
      noteReadFailure("liveBid.playerPortrait", std::current_exception());
      co_return std::nullopt;
    }
  }
  try {
    LiveBidPortrait portrait;
    portrait.staff = (co_await readers.staffAuction(key.auctionId, key.staffType)).staff;
    co_return portrait;
  } catch (...) {
    noteReadFailure("liveBid.staffPortrait", std::current_exception());
    co_return std::nullopt;
  }
}
}  // namespace

const ui::Provider<LiveBidPortraitReaders> liveBidPortraitReadersProvider(
    [](ui::Ref&) {
      return LiveBidPortraitReaders{
          &readPlayer, [](std::string auctionId, std::optional<std::string> staffType) {
            return MarketApi().getStaffAuction(std::move(auctionId), std::move(staffType));
          }};
    },
    {.name = "liveBidPortraitReaders"});

const ui::FutureProviderFamily<std::optional<LiveBidPortrait>, LiveBidPortraitKey>
    liveBidPortraitProvider(
        [](ui::Ref& ref, const LiveBidPortraitKey& key) {
          return loadPortrait(ref.watch(liveBidPortraitReadersProvider), key);
        },
        {.name = "liveBidPortrait", .autoDispose = true});

}  // namespace hf
