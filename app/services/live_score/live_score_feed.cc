#include "app/services/live_score/live_score_feed.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/api/models/endpoint_objects.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/date_time.h"

namespace hf {
namespace {

ui::Future<std::vector<MatchLiveScore>> getLiveScores(std::vector<std::string> ids) {
  return MatchViewerApi().getLiveScores(std::move(ids));
}

constexpr double kClockNudgeSeconds = 0.05;

std::int64_t wallClockMs() { return ui::EventLoop::current().wallClockMicros() / 1000; }

}  // namespace

LiveScoreFeed::LiveScoreFeed(Fetch fetch, LiveScoreConnection connection, Clock clock)
    : fetch_(fetch ? std::move(fetch) : Fetch(&getLiveScores)),
      connection_(std::move(connection)),
      clock_(clock ? std::move(clock) : Clock(&wallClockMs)) {}

LiveScoreFeed::~LiveScoreFeed() {
  *alive_ = false;
  flushTimer_.cancel();
  attachment_.reset();  // removes the handlers and releases every topic
}

std::function<void()> LiveScoreFeed::watch(const std::string& matchId,
                                           std::function<void()> listener) {
  auto found = entries_.find(matchId);
  if (found == entries_.end()) {
    auto entry = std::make_unique<Entry>();
    entry->matchId = matchId;
    found = entries_.emplace(matchId, std::move(entry)).first;
    if (!attachment_) attachment_ = std::make_unique<LiveScoreAttachment>(*this, connection_);
    attachment_->watchMatch(matchId);  // starts the handlers and the tick with the first entry
    requestRefresh(matchId);
  }
  Entry& entry = *found->second;
  entry.linger.cancel();
  const std::uint64_t id = ++nextListenerId_;
  entry.listeners.emplace(id, std::move(listener));
  std::weak_ptr<bool> alive = alive_;
  auto done = std::make_shared<bool>(false);
  return [this, alive, done, matchId, id] {
    const auto feed = alive.lock();
    if (!feed || !*feed || *done) return;
    *done = true;
    unwatch(matchId, id);
  };
}

void LiveScoreFeed::unwatch(const std::string& matchId, std::uint64_t listenerId) {
  auto found = entries_.find(matchId);
  if (found == entries_.end()) return;
  Entry& entry = *found->second;
  entry.listeners.erase(listenerId);
  if (!entry.listeners.empty() || entry.linger.isActive()) return;
  entry.linger = ui::Timer::run(kLinger, [this, matchId] {
    auto it = entries_.find(matchId);
    if (it != entries_.end() && it->second->listeners.empty()) forget(matchId);
  });
}

void LiveScoreFeed::forget(const std::string& matchId) {
  // The entry owns the linger timer whose callback may be running: destroy it last.
  auto node = entries_.extract(matchId);
  pending_.erase(std::remove(pending_.begin(), pending_.end(), matchId), pending_.end());
  if (attachment_) attachment_->releaseMatch(matchId);
  if (entries_.empty()) attachment_.reset();
}

void LiveScoreFeed::requestRefresh(const std::string& matchId) {
  auto found = entries_.find(matchId);
  if (found == entries_.end() || inFlight_.count(matchId) != 0) return;
  Entry& entry = *found->second;
  const std::int64_t now = clock_();
  if (now < entry.nextRequestAt) return;
  entry.nextRequestAt = now + kRequestSpacingMs;
  if (std::find(pending_.begin(), pending_.end(), matchId) == pending_.end()) {
    pending_.push_back(matchId);
  }
  scheduleFlush();
}

void LiveScoreFeed::scheduleFlush() {
  if (flushTimer_.isActive()) return;
  flushTimer_ = ui::Timer::run(kFlushDelay, [this] { flush().ignore(); });
}

ui::Future<void> LiveScoreFeed::flush() {
  std::vector<std::string> ids;
  while (!pending_.empty() && ids.size() < kBatchSize) {
    ids.push_back(pending_.front());
    pending_.pop_front();
  }
  for (const std::string& id : ids) inFlight_.insert(id);
  if (!pending_.empty()) scheduleFlush();
  if (ids.empty()) co_return;

  const std::weak_ptr<bool> alive = alive_;
  std::vector<MatchLiveScore> scores;
  bool failed = false;
  try {
    scores = co_await fetch_(ids);
  } catch (...) {
    failed = true;  // the watchers keep their snapshots; asked again in 5 s at the soonest
  }
  const auto feed = alive.lock();
  if (!feed || !*feed) co_return;
  if (!failed) {
    try {
      std::set<std::string> answered;
      for (const MatchLiveScore& score : scores) {
        answered.insert(score.matchId);
        apply(score);
      }
      for (const std::string& id : ids) {
        if (answered.count(id) == 0) apply(MatchLiveScore{.matchId = id, .isLive = false});
      }
    } catch (...) {
      failed = true;  // a watcher threw: treated like a failed read
    }
  }
  if (failed) {
    const std::int64_t retryAt = clock_() + kRequestSpacingMs;
    for (const std::string& id : ids) {
      if (auto it = entries_.find(id); it != entries_.end()) it->second->nextRequestAt = retryAt;
    }
  }
  for (const std::string& id : ids) inFlight_.erase(id);
}

double LiveScoreFeed::playbackTime(const Entry& entry) const {
  if (!entry.playbackStart) return 0;
  return double(clock_()) / 1000.0 - *entry.playbackStart + entry.clockOffset;
}

void LiveScoreFeed::apply(const MatchLiveScore& score) {
  auto found = entries_.find(score.matchId);
  if (found == entries_.end()) return;
  Entry& entry = *found->second;
  if (score.isLive) {
    entry.status = LiveScoreStatus::live;
    if (score.playbackStartsAt && !score.playbackStartsAt->empty()) {
      if (const auto start = ui::DateTime::tryParse(*score.playbackStartsAt)) {
        entry.playbackStart = double(start->millisecondsSinceEpoch()) / 1000.0;
      }
    }
    if (score.window) {
      applyWindow(entry, *score.window);
    } else {
      // No data: assume the match runs at least to the end of the current playback minute.
      const double minuteEnd = (std::floor(playbackTime(entry) / 60) + 1) * 60;
      entry.horizon = std::max(entry.horizon, minuteEnd);
    }
  } else if (entry.status == LiveScoreStatus::live || entry.status == LiveScoreStatus::over) {
    entry.status = LiveScoreStatus::over;
  } else {
    entry.status = LiveScoreStatus::off;
    entry.nextRequestAt = clock_() + kOffPollMs;
  }
  publish(entry);
}

void LiveScoreFeed::applyWindow(Entry& entry, const MatchLiveScoreWindow& window) {
  if (window.opening || !window.frames.empty()) {
    std::map<double, MatchScoreFrame> byTime;
    for (const MatchScoreFrame& frame : entry.frames) byTime[frame.t] = frame;
    if (window.opening) byTime[window.opening->t] = *window.opening;
    for (const MatchScoreFrame& frame : window.frames) byTime[frame.t] = frame;
    entry.frames.clear();
    entry.frames.reserve(byTime.size());
    for (auto& [t, frame] : byTime) entry.frames.push_back(frame);
  }
  entry.horizon = std::max(entry.horizon, window.endsAt);
  if (window.isLast) entry.lastWindow = window;
  if (!entry.playbackStart) return;
  // Keep the local clock inside the released window: jump just past its start, or fall back
  // just before the end of a window that more data will follow.
  const double t = playbackTime(entry);
  if (t < window.startsAt) {
    entry.clockOffset += window.startsAt - t + kClockNudgeSeconds;
  } else if (!window.isLast && t >= window.endsAt) {
    entry.clockOffset -= t - window.endsAt + kClockNudgeSeconds;
  }
}

void LiveScoreFeed::publish(Entry& entry) {
  LiveScoreSnapshot next{entry.status, std::nullopt};
  if (entry.status == LiveScoreStatus::over) {
    if (entry.lastWindow) {
      next.view = liveScoreViewAt(entry.frames, std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity());
    }
  } else if (entry.status == LiveScoreStatus::live) {
    std::optional<double> end;
    if (entry.lastWindow) {
      if (!entry.lastWindow->frames.empty()) {
        end = entry.lastWindow->frames.back().t;
      } else if (!entry.frames.empty()) {
        end = entry.frames.back().t;
      }
    }
    next.view = liveScoreViewAt(entry.frames, playbackTime(entry) - kDisplayDelaySeconds, end);
    if (next.view && next.view->isFinal) next.status = LiveScoreStatus::over;
  }
  if (next == entry.snapshot) return;
  entry.snapshot = std::move(next);
  std::vector<std::function<void()>> listeners;
  for (const auto& [id, listener] : entry.listeners) listeners.push_back(listener);
  for (const auto& listener : listeners) listener();
}

LiveScoreSnapshot LiveScoreFeed::snapshotOf(const std::string& matchId) const {
  auto found = entries_.find(matchId);
  return found == entries_.end() ? LiveScoreSnapshot{} : found->second->snapshot;
}

void LiveScoreFeed::applyLiveScore(const ui::Json& score) { apply(MatchLiveScore::fromJson(score)); }

std::vector<std::string> LiveScoreFeed::trackedMatchIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, entry] : entries_) ids.push_back(id);
  return ids;
}

void LiveScoreFeed::readAgainNow(const std::string& matchId) {
  if (auto it = entries_.find(matchId); it != entries_.end()) it->second->nextRequestAt = 0;
  requestRefresh(matchId);
}

void LiveScoreFeed::tick() {
  for (const std::string& id : trackedMatchIds()) {
    auto it = entries_.find(id);
    if (it == entries_.end()) continue;  // a listener stopped watching during this tick
    Entry& entry = *it->second;
    if (entry.status == LiveScoreStatus::off) {
      requestRefresh(id);
    } else if (entry.status == LiveScoreStatus::live) {
      const double reach = entry.lastWindow ? entry.lastWindow->endsAt : entry.horizon;
      if (playbackTime(entry) >= reach + kStaleAfterSeconds) requestRefresh(id);
      publish(entry);
    }
  }
}

LiveScoreFeed& liveScoreFeed() {
  static LiveScoreFeed* feed = new LiveScoreFeed();
  return *feed;
}

}  // namespace hf
