#include "app/services/live_score/live_score_feed.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/api/json_fields.h"
#include "app/api/read_post.h"
#include "toolkit/async/event_loop.h"

namespace hf {
namespace {

ui::Future<std::vector<ui::Json>> getLiveScores(std::vector<std::string> ids) {
  return apiPost<std::vector<ui::Json>>(
      "/matchviewer/GetLiveScores", ui::Json{{"matchIds", std::move(ids)}},
      {.decode = [](const ui::Json& answer) {
        return jsonList(jsonField(answer, "matches"), [](const ui::Json& item) { return item; });
      }});
}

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
  std::vector<ui::Json> scores;
  bool failed = false;
  try {
    scores = co_await fetch_(ids);
  } catch (...) {
    failed = true;  // the watchers keep their snapshots; asked again in 5 s at the soonest
  }
  const auto feed = alive.lock();
  if (!feed || !*feed) co_return;
  for (const std::string& id : ids) inFlight_.erase(id);
  if (failed) {
    const std::int64_t retryAt = clock_() + kRequestSpacingMs;
    for (const std::string& id : ids) {
      if (auto it = entries_.find(id); it != entries_.end()) it->second->nextRequestAt = retryAt;
    }
    co_return;
  }
  std::set<std::string> answered;
  for (const ui::Json& score : scores) {
    const std::string id = jsonString(jsonField(score, "matchId"));
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
    answered.insert(id);
    applyScore(id, score);
  }
  for (const std::string& id : ids) {
    if (answered.count(id) == 0) applyScore(id, ui::Json{{"matchId", id}, {"isLive", false}});
  }
}

void LiveScoreFeed::applyScore(const std::string& matchId, const ui::Json& score) {
  auto found = entries_.find(matchId);
  if (found == entries_.end()) return;
  Entry& entry = *found->second;
  const bool live = jsonBool(jsonField(score, "isLive"));
  const LiveScoreStatus status = live ? LiveScoreStatus::live : LiveScoreStatus::off;
  if (status == LiveScoreStatus::off && entry.snapshot.status != LiveScoreStatus::off) {
    entry.nextRequestAt = clock_() + kOffPollMs;
  }
  entry.snapshot = {status, std::make_shared<const ui::Json>(score)};
  std::vector<std::function<void()>> listeners;
  for (const auto& [id, listener] : entry.listeners) listeners.push_back(listener);
  for (const auto& listener : listeners) listener();
}

LiveScoreSnapshot LiveScoreFeed::snapshotOf(const std::string& matchId) const {
  auto found = entries_.find(matchId);
  return found == entries_.end() ? LiveScoreSnapshot{} : found->second->snapshot;
}

void LiveScoreFeed::applyLiveScore(const ui::Json& score) {
  applyScore(jsonString(jsonField(score, "matchId")), score);
}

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
    if (it != entries_.end() && it->second->snapshot.status == LiveScoreStatus::off) {
      requestRefresh(id);
    }
  }
}

LiveScoreFeed& liveScoreFeed() {
  static LiveScoreFeed* feed = new LiveScoreFeed();
  return *feed;
}

}  // namespace hf
