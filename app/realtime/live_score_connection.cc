#include "app/realtime/live_score_connection.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/realtime/state_connection.h"

namespace hf {

LiveScoreConnection liveScoreConnection(StateConnection* connection) {
  // The process-wide connection is looked up at each call, so a replaced one is followed.
  auto of = [connection]() -> StateConnection& {
    return connection ? *connection : stateConnection();
  };
  LiveScoreConnection port;
  port.onUpdate = [of](const std::string& name, std::function<void(const ui::Json&)> handler) {
    auto subscription = std::make_shared<ui::Subscription>(of().listenTopic(name, std::move(handler)));
    return std::function<void()>([subscription] { subscription->reset(); });
  };
  port.onResync = [of](std::function<void()> listener) {
    auto subscription = std::make_shared<ui::Subscription>(of().onResync(std::move(listener)));
    return std::function<void()>([subscription] { subscription->reset(); });
  };
  port.watchMatch = [of](const std::string& matchId) {
    return of().subscribeTopic(StateTopic{StateTopicKind::match, matchId}).release;
  };
  return port;
}

LiveScoreAttachment::LiveScoreAttachment(LiveScoreFeedPort& feed, LiveScoreConnection connection)
    : feed_(feed), connection_(std::move(connection)) {
  const LiveScoreConnection defaults = liveScoreConnection();
  if (!connection_.onUpdate) connection_.onUpdate = defaults.onUpdate;
  if (!connection_.onResync) connection_.onResync = defaults.onResync;
  if (!connection_.watchMatch) connection_.watchMatch = defaults.watchMatch;
}

LiveScoreAttachment::~LiveScoreAttachment() {
  ticker_.cancel();
  if (auto remove = std::exchange(updateRemover_, nullptr)) remove();
  if (auto remove = std::exchange(resyncRemover_, nullptr)) remove();
  auto releases = std::move(releases_);
  for (auto& [id, release] : releases) {
    if (release) release();
  }
}

void LiveScoreAttachment::attach() {
  if (!updateRemover_) {
    updateRemover_ = connection_.onUpdate("UpdateLiveScore", [this](const ui::Json& payload) {
      if (payload.is_object()) feed_.applyLiveScore(payload);
    });
    resyncRemover_ = connection_.onResync([this] {
      for (const std::string& id : feed_.trackedMatchIds()) feed_.readAgainNow(id);
    });
  }
  if (!ticker_.isActive()) {
    ticker_ = ui::Timer::periodic(kTickInterval, [this] { feed_.tick(); });
  }
}

void LiveScoreAttachment::watchMatch(const std::string& matchId) {
  const bool watched = std::any_of(releases_.begin(), releases_.end(),
                                   [&](const auto& item) { return item.first == matchId; });
  if (watched) return;
  attach();
  releases_.emplace_back(matchId, connection_.watchMatch(matchId));
}

void LiveScoreAttachment::releaseMatch(const std::string& matchId) {
  const auto it = std::find_if(releases_.begin(), releases_.end(),
                               [&](const auto& item) { return item.first == matchId; });
  if (it == releases_.end()) return;
  std::function<void()> release = std::move(it->second);
  releases_.erase(it);
  if (release) release();
}

}  // namespace hf
