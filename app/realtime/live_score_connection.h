// The live-score feed's port to the state hub. The feed (one entry per watched match, with
// estimated running scores) attaches itself once: it listens to "UpdateLiveScore", re-reads
// every tracked match after a resync regardless of its read throttle, joins each watched
// match's topic, and drives its estimates with a 250 ms ticker. Loop thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/async/timer.h"
#include "toolkit/foundation/duration.h"
#include "toolkit/foundation/json.h"

namespace hf {

class StateConnection;

struct LiveScoreConnection {
  // Listens to one update name; returns the remover.
  std::function<std::function<void()>(const std::string& updateName,
                                      std::function<void(const ui::Json& payload)> handler)>
      onUpdate;
  // Adds a resync listener; returns the remover.
  std::function<std::function<void()>(std::function<void()> listener)> onResync;
  // Joins the match's topic; returns the release action.
  std::function<std::function<void()>(const std::string& matchId)> watchMatch;
};

// The port on `connection` (null: the process-wide stateConnection()): listenTopic, onResync
// and a match topic per watched match.
LiveScoreConnection liveScoreConnection(StateConnection* connection = nullptr);

// What the attach step needs of the feed.
class LiveScoreFeedPort {
 public:
  virtual ~LiveScoreFeedPort() = default;
  // Applies one "UpdateLiveScore" payload (a JSON object: a live score or a match's end).
  virtual void applyLiveScore(const ui::Json& score) = 0;
  // The ids of every match the feed tracks.
  virtual std::vector<std::string> trackedMatchIds() const = 0;
  // Clears the match's earliest next read time and asks for a read of it.
  virtual void readAgainNow(const std::string& matchId) = 0;
  // Re-reads stale matches and recomputes each match's shown score.
  virtual void tick() = 0;
};

// The feed's hook-up to the hub, owned by the feed and destroyed with it (removing the
// handler and the resync listener, stopping the ticker and releasing every match topic).
class LiveScoreAttachment {
 public:
  static constexpr ui::Duration kTickInterval = std::chrono::milliseconds(250);

  // `connection`'s members null: the defaults of liveScoreConnection().
  LiveScoreAttachment(LiveScoreFeedPort& feed, LiveScoreConnection connection = {});
  ~LiveScoreAttachment();
  LiveScoreAttachment(const LiveScoreAttachment&) = delete;
  LiveScoreAttachment& operator=(const LiveScoreAttachment&) = delete;

  // The attach step: registers the "UpdateLiveScore" handler and the resync listener and
  // starts the ticker, each only when not yet in place.
  void attach();
  // A match watched for the first time: attaches, then joins its topic (kept until
  // releaseMatch). Watching a match already watched does nothing.
  void watchMatch(const std::string& matchId);
  // Releases the match's topic when it is held.
  void releaseMatch(const std::string& matchId);

 private:
  LiveScoreFeedPort& feed_;
  LiveScoreConnection connection_;
  std::function<void()> updateRemover_;
  std::function<void()> resyncRemover_;
  ui::Timer ticker_;
  std::vector<std::pair<std::string, std::function<void()>>> releases_;
};

}  // namespace hf
