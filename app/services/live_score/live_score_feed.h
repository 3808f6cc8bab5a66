// The app's one live score feed: views watch a match and are told when its shown scoreboard
// changes. One entry per watched match (shared by all its watchers), refresh requests
// throttled to one per match per 5 s (30 s once a match is reported not live) and coalesced
// for 30 ms into batches of at most 50 ids, entries kept for 15 s after their last watcher
// left (so a card scrolled out and back does not read again), and the state hub's updates,
// resyncs and match topics followed while any entry exists. Lives for the process
// (liveScoreFeed()); loop thread.
//
// Each entry folds the score windows it receives into one sorted list of scoreboard samples
// and runs a local playback clock (anchored at the match's "playbackStartsAt", corrected
// towards each window it receives). Every 250 ms the shown scoreboard is recomputed three
// seconds behind that clock; watchers hear only when it changes at whole-second granularity.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/realtime/live_score_connection.h"
#include "app/services/live_score/live_score_view.h"
#include "toolkit/async/future.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/json.h"

namespace hf {

enum class LiveScoreStatus { unknown, off, live, over };

// unknown: nothing heard yet; off: not live and never seen live; over: was live, is no more.
struct LiveScoreSnapshot {
  LiveScoreStatus status = LiveScoreStatus::unknown;
  std::optional<LiveScoreView> view;
  bool operator==(const LiveScoreSnapshot&) const = default;
};

class LiveScoreFeed final : public LiveScoreFeedPort {
 public:
  // Reads the live scores of up to 50 matches.
  using Fetch = std::function<ui::Future<std::vector<MatchLiveScore>>(std::vector<std::string> ids)>;
  using Clock = std::function<std::int64_t()>;

  static constexpr std::int64_t kRequestSpacingMs = 5000;
  static constexpr std::int64_t kOffPollMs = 30000;
  static constexpr std::size_t kBatchSize = 50;
  static constexpr ui::Duration kFlushDelay = std::chrono::milliseconds(30);
  static constexpr ui::Duration kLinger = std::chrono::seconds(15);
  // The shown scoreboard trails the playback clock by this much.
  static constexpr double kDisplayDelaySeconds = 3.0;
  // A live match is read again once its clock ran this far past the data received.
  static constexpr double kStaleAfterSeconds = 2.0;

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

  // Folds one score (a reply's or a push's) into its entry and publishes the entry; does
  // nothing for a match nobody watches.
  void apply(const MatchLiveScore& score);

  // LiveScoreFeedPort
  // Applies a push payload (read as a MatchLiveScore).
  void applyLiveScore(const ui::Json& score) override;
  std::vector<std::string> trackedMatchIds() const override;
  void readAgainNow(const std::string& matchId) override;
  // Polls off matches and live matches whose clock ran past their data, and republishes
  // every live entry at the current time.
  void tick() override;

 private:
  struct Entry {
    std::string matchId;
    std::map<std::uint64_t, std::function<void()>> listeners;
    std::int64_t nextRequestAt = 0;
    ui::Timer linger;
    LiveScoreStatus status = LiveScoreStatus::unknown;
    std::optional<double> playbackStart;  // seconds since the epoch
    double clockOffset = 0;               // seconds added to the local playback clock
    std::vector<MatchScoreFrame> frames;  // sorted by t, one per t
    double horizon = 0;                   // playback seconds the data reaches
    std::optional<MatchLiveScoreWindow> lastWindow;
    LiveScoreSnapshot snapshot;
  };

  void unwatch(const std::string& matchId, std::uint64_t listenerId);
  void forget(const std::string& matchId);
  ui::Future<void> flush();
  double playbackTime(const Entry& entry) const;
  void applyWindow(Entry& entry, const MatchLiveScoreWindow& window);
  void publish(Entry& entry);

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
