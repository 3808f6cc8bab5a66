// The app's one live score feed, watching side: views watch a match and are told when its
// snapshot changes. One entry per watched match (shared by all its watchers), refresh
// requests throttled to one per match per 5 s and coalesced for 30 ms into batches of at most
// 50 ids, entries kept for 15 s after their last watcher left (so a card scrolled out and
// back does not read again), and the state hub's updates, resyncs and match topics followed
// while any entry exists. Lives for the process (liveScoreFeed()); loop thread.
//
// The snapshot is what the score reader gives today: the latest live-score object of the
// match and whether it is live. Score windows and playback estimates are for the feed's
// reading side.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/realtime/live_score_connection.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/json.h"

namespace hf {

enum class LiveScoreStatus { unknown, off, live, over };

struct LiveScoreSnapshot {
  LiveScoreStatus status = LiveScoreStatus::unknown;
  std::shared_ptr<const ui::Json> score;  // the latest live-score object; null before any
};

class LiveScoreFeed final : public LiveScoreFeedPort {
 public:
  // Reads the live scores of up to 50 matches; each item an object with "matchId".
  using Fetch = std::function<ui::Future<std::vector<ui::Json>>(std::vector<std::string> ids)>;
  using Clock = std::function<std::int64_t()>;

  static constexpr std::int64_t kRequestSpacingMs = 5000;
  static constexpr std::int64_t kOffPollMs = 30000;
  static constexpr std::size_t kBatchSize = 50;
  static constexpr ui::Duration kFlushDelay = std::chrono::milliseconds(30);
  static constexpr ui::Duration kLinger = std::chrono::seconds(15);

  // Null fetch: "/matchviewer/GetLiveScores"; empty connection members: the state hub's;
  // null clock: the loop's wall clock.
  explicit LiveScoreFeed(Fetch fetch = nullptr, LiveScoreConnection connection = {},
                         Clock clock = nullptr);
  ~LiveScoreFeed() override;
  LiveScoreFeed(const LiveScoreFeed&) = delete;
  LiveScoreFeed& operator=(const LiveScoreFeed&) = delete;

  // Watches `matchId`; the listener hears every change of its snapshot. The returned
  // function unwatches (once; later calls do nothing).
  [[nodiscard]] std::function<void()> watch(const std::string& matchId,
                                            std::function<void()> listener);
  // Queues a read of a watched match unless it is in flight or was asked for in the last 5 s.
  void requestRefresh(const std::string& matchId);
  // Arms the 30 ms coalescing timer unless armed.
  void scheduleFlush();
  // The entry's snapshot, or the empty one (unknown) for a match nobody watches.
  LiveScoreSnapshot snapshotOf(const std::string& matchId) const;

  bool isWatched(const std::string& matchId) const { return entries_.count(matchId) != 0; }
  bool realtimeRunning() const { return attachment_ != nullptr; }

  // LiveScoreFeedPort
  void applyLiveScore(const ui::Json& score) override;
  std::vector<std::string> trackedMatchIds() const override;
  void readAgainNow(const std::string& matchId) override;
  void tick() override;

 private:
  struct Entry {
    std::string matchId;
    std::map<std::uint64_t, std::function<void()>> listeners;
    std::int64_t nextRequestAt = 0;
    ui::Timer linger;
    LiveScoreSnapshot snapshot;
  };

  void unwatch(const std::string& matchId, std::uint64_t listenerId);
  void forget(const std::string& matchId);
  ui::Future<void> flush();
  void applyScore(const std::string& matchId, const ui::Json& score);

  Fetch fetch_;
  LiveScoreConnection connection_;
  Clock clock_;
  std::map<std::string, std::unique_ptr<Entry>> entries_;
  std::deque<std::string> pending_;  // insertion order, no repeats
  std::set<std::string> inFlight_;
  ui::Timer flushTimer_;
  std::unique_ptr<LiveScoreAttachment> attachment_;
  std::uint64_t nextListenerId_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The process-wide feed.
LiveScoreFeed& liveScoreFeed();

}  // namespace hf
