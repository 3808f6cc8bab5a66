#include "app/services/live_score/live_score_feed.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "toolkit/async/fake_event_loop.h"

namespace hf {
namespace {

using namespace std::chrono_literals;

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

class LiveScoreFeedTest : public ::testing::Test {
 protected:
  LiveScoreFeedTest()
      : feed_(
            [this](std::vector<std::string> ids) {
              requests.push_back(ids);
              return answers.emplace_back().future();
            },
            connection(), [] { return loop().wallClockMicros() / 1000; }) {}

  LiveScoreConnection connection() {
    LiveScoreConnection port;
    port.onUpdate = [this](const std::string& name, std::function<void(const ui::Json&)> handler) {
      updateHandlers[name] = std::move(handler);
      return std::function<void()>([this, name] { updateHandlers.erase(name); });
    };
    port.onResync = [this](std::function<void()> listener) {
      resync = std::move(listener);
      return std::function<void()>([this] { resync = nullptr; });
    };
    port.watchMatch = [this](const std::string& id) {
      topics.push_back(id);
      return std::function<void()>([this, id] { released.push_back(id); });
    };
    return port;
  }

  void answer(std::size_t index, const std::vector<ui::Json>& scores) {
    std::vector<MatchLiveScore> read;
    for (const ui::Json& score : scores) read.push_back(MatchLiveScore::fromJson(score));
    answers.at(index).complete(std::move(read));
    loop().flushMicrotasks();
  }

  std::vector<std::vector<std::string>> requests;
  std::deque<ui::Completer<std::vector<MatchLiveScore>>> answers;
  std::map<std::string, std::function<void(const ui::Json&)>> updateHandlers;
  std::function<void()> resync;
  std::vector<std::string> topics;
  std::vector<std::string> released;
  LiveScoreFeed feed_;
};

TEST_F(LiveScoreFeedTest, WatchersOfOneMatchShareEntryTopicAndRequest) {
  int heard = 0;
  auto first = feed_.watch("m1", [&] { ++heard; });
  auto second = feed_.watch("m1", [&] { ++heard; });
  loop().elapse(30ms);
  ASSERT_EQ(requests, (std::vector<std::vector<std::string>>{{"m1"}}));
  EXPECT_EQ(topics, (std::vector<std::string>{"m1"}));
  answer(0, {ui::Json{{"matchId", "m1"}, {"isLive", true}}});
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(feed_.snapshotOf("m1").status, LiveScoreStatus::live);
  EXPECT_EQ(feed_.snapshotOf("other").status, LiveScoreStatus::unknown);

  ASSERT_TRUE(updateHandlers.count("UpdateLiveScore"));
  const ui::Json frame{{"t", 0}, {"period", 1}, {"clock", 720}, {"home", 3}, {"away", 0}};
  updateHandlers["UpdateLiveScore"](ui::Json{
      {"matchId", "m1"},
      {"isLive", true},
      {"playbackStartsAt", "2023-12-31T23:59:50Z"},
      {"window", {{"endsAt", 60}, {"opening", frame}}}});
  EXPECT_EQ(heard, 4);
  ASSERT_TRUE(feed_.snapshotOf("m1").view);
  EXPECT_EQ(feed_.snapshotOf("m1").view->homeScore, 3);
  updateHandlers["UpdateLiveScore"](ui::Json("not a map"));
  EXPECT_EQ(heard, 4);
}

TEST_F(LiveScoreFeedTest, LingersFifteenSecondsAfterTheLastWatcher) {
  auto unwatch = feed_.watch("m1", [] {});
  loop().elapse(30ms);
  answer(0, {});
  EXPECT_EQ(feed_.snapshotOf("m1").status, LiveScoreStatus::off);  // missing: not live
  unwatch();
  unwatch();  // only once
  loop().elapse(14s);
  auto again = feed_.watch("m1", [] {});
  loop().elapse(1s);
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_TRUE(released.empty());
  again();
  loop().elapse(15s);
  EXPECT_FALSE(feed_.isWatched("m1"));
  EXPECT_EQ(released, (std::vector<std::string>{"m1"}));
  EXPECT_FALSE(feed_.realtimeRunning());
  EXPECT_TRUE(updateHandlers.empty());
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(LiveScoreFeedTest, ThrottlesRefreshesToOnePerFiveSeconds) {
  auto unwatch = feed_.watch("m1", [] {});
  loop().elapse(30ms);
  answer(0, {ui::Json{{"matchId", "m1"}, {"isLive", true}}});
  feed_.requestRefresh("m1");  // within 5 s of the first request
  loop().elapse(30ms);
  EXPECT_EQ(requests.size(), 1u);
  loop().elapse(5s);
  feed_.requestRefresh("m1");
  feed_.requestRefresh("m1");
  loop().elapse(30ms);
  ASSERT_EQ(requests.size(), 2u);
  loop().elapse(5s);
  feed_.requestRefresh("m1");  // still in flight
  loop().elapse(30ms);
  EXPECT_EQ(requests.size(), 2u);

  answers.at(1).completeError(std::make_exception_ptr(std::runtime_error("down")));
  loop().flushMicrotasks();
  feed_.requestRefresh("m1");  // a failure waits another 5 s
  loop().elapse(30ms);
  EXPECT_EQ(requests.size(), 2u);
  resync();  // a resync reads again at once
  loop().elapse(30ms);
  EXPECT_EQ(requests.size(), 3u);
}

TEST_F(LiveScoreFeedTest, BatchesFiftyIdsThirtyMillisecondsApart) {
  std::vector<std::function<void()>> unwatch;
  for (int i = 0; i < 120; ++i) unwatch.push_back(feed_.watch("m" + std::to_string(i), [] {}));
  loop().elapse(30ms);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].size(), 50u);
  EXPECT_EQ(requests[0].front(), "m0");
  loop().elapse(30ms);
  loop().elapse(30ms);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].size(), 50u);
  EXPECT_EQ(requests[2].size(), 20u);
  EXPECT_EQ(requests[2].back(), "m119");
  for (auto& stop : unwatch) stop();
}

// The fake wall clock starts at 2024-01-01T00:00:00Z; playback began 100 s before it.
constexpr const char* kStartedHundredSecondsAgo = "2023-12-31T23:58:20Z";

ui::Json frameJson(double t, int period, double clock, int home, int away) {
  return ui::Json{{"t", t}, {"period", period}, {"clock", clock}, {"home", home}, {"away", away}};
}

TEST_F(LiveScoreFeedTest, ShowsTheScoreThreeSecondsBehindThePlaybackClock) {
  int heard = 0;
  auto unwatch = feed_.watch("m1", [&] { ++heard; });
  loop().elapse(30ms);  // playback time 100.03 s
  answer(0, {ui::Json{{"matchId", "m1"},
                      {"isLive", true},
                      {"playbackStartsAt", kStartedHundredSecondsAgo},
                      {"window",
                       {{"startsAt", 90},
                        {"endsAt", 110},
                        {"opening", frameJson(90, 1, 400, 0, 0)},
                        {"frames", {frameJson(100, 1, 390, 2, 0), frameJson(105, 1, 385, 2, 0)}}}}}});
  LiveScoreSnapshot shown = feed_.snapshotOf("m1");
  EXPECT_EQ(shown.status, LiveScoreStatus::live);
  ASSERT_TRUE(shown.view);
  EXPECT_NEAR(shown.view->clockSeconds, 392.97, 1e-6);  // interpolated at 97.03 s
  EXPECT_EQ(heard, 1);

  loop().elapse(2970ms);  // ticks up to 103.0 s: shown clock 392, 391, then the basket
  EXPECT_EQ(heard, 4);
  shown = feed_.snapshotOf("m1");
  EXPECT_EQ(shown.view->homeScore, 2);
  EXPECT_EQ(shown.view->scoredBy, LiveScoreSide::home);
  loop().elapse(2s);
  EXPECT_FALSE(feed_.snapshotOf("m1").view->scoredBy);
  EXPECT_NEAR(feed_.snapshotOf("m1").view->clockSeconds, 388, 1e-6);

  // The data reaches 110 s: the match is read again once the clock is 2 s past it.
  loop().elapse(6750ms);  // 111.75 s
  EXPECT_EQ(requests.size(), 1u);
  loop().elapse(280ms);
  EXPECT_EQ(requests.size(), 2u);
}

TEST_F(LiveScoreFeedTest, TheLastWindowEndsTheMatch) {
  int heard = 0;
  auto unwatch = feed_.watch("m1", [&] { ++heard; });
  loop().elapse(30ms);
  answer(0, {ui::Json{{"matchId", "m1"},
                      {"isLive", true},
                      {"playbackStartsAt", kStartedHundredSecondsAgo},
                      {"window",
                       {{"startsAt", 90},
                        {"endsAt", 130},
                        {"isLast", true},
                        {"opening", frameJson(90, 4, 30, 0, 0)},
                        {"frames", {frameJson(110, 4, 10, 2, 0), frameJson(120, 4, 0, 2, 1)}}}}}});
  loop().elapse(22920ms);  // last tick at 122.75 s: shown at 119.75 s
  EXPECT_EQ(feed_.snapshotOf("m1").status, LiveScoreStatus::live);
  EXPECT_TRUE(feed_.snapshotOf("m1").view->clutch);
  loop().elapse(50ms);  // tick at 123 s: shown at 120 s, the last window's last sample
  LiveScoreSnapshot shown = feed_.snapshotOf("m1");
  EXPECT_EQ(shown.status, LiveScoreStatus::over);
  EXPECT_EQ(shown.view, (LiveScoreView{.homeScore = 2, .awayScore = 1, .period = 4,
                                       .clockSeconds = 0, .isFinal = true}));

  const int before = heard;
  updateHandlers["UpdateLiveScore"](ui::Json{{"matchId", "m1"}, {"isLive", false}});
  EXPECT_EQ(feed_.snapshotOf("m1"), shown);  // over, same final view: nobody is told
  EXPECT_EQ(heard, before);
}

TEST_F(LiveScoreFeedTest, KeepsThePlaybackClockInsideTheReceivedWindow) {
  struct Case {
    const char* matchId;
    const char* name;
    const char* startedAt;
    bool isLast;
    double playback;  // playback seconds after the window is applied
  };
  // Local playback time before the window: 80.03 s, 120.03 s, 120.03 s.
  const Case cases[] = {
      {"m1", "behind the start jumps 50 ms past it", "2023-12-31T23:58:40Z", false, 90.05},
      {"m2", "ahead of the end falls back 50 ms before it", "2023-12-31T23:58:00Z", false,
       109.95},
      {"m3", "the last window never pulls back", "2023-12-31T23:58:00Z", true, 120.03},
  };
  std::vector<std::function<void()>> unwatch;
  for (const Case& c : cases) unwatch.push_back(feed_.watch(c.matchId, [] {}));
  loop().elapse(30ms);
  std::vector<ui::Json> scores;
  for (const Case& c : cases) {
    scores.push_back(ui::Json{
        {"matchId", c.matchId},
        {"isLive", true},
        {"playbackStartsAt", c.startedAt},
        {"window",
         {{"startsAt", 90},
          {"endsAt", 110},
          {"isLast", c.isLast},
          // The clock falls one second per playback second: it shows the playback time.
          {"opening", frameJson(80, 1, 410, 0, 0)},
          {"frames", {frameJson(130, 1, 360, 0, 0)}}}}});
  }
  answer(0, scores);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto view = feed_.snapshotOf(c.matchId).view;
    ASSERT_TRUE(view);
    EXPECT_NEAR(view->clockSeconds, 410 - (c.playback - 3 - 80), 1e-6);
  }
}

TEST_F(LiveScoreFeedTest, NotLiveRepliesEndLiveMatchesAndSlowTheOthersToThirtySeconds) {
  auto first = feed_.watch("m1", [] {});
  auto second = feed_.watch("m2", [] {});
  loop().elapse(30ms);
  answer(0, {ui::Json{{"matchId", "m1"}, {"isLive", true}}});
  EXPECT_EQ(feed_.snapshotOf("m1").status, LiveScoreStatus::live);
  EXPECT_EQ(feed_.snapshotOf("m2").status, LiveScoreStatus::off);

  resync();  // reads both again at once
  loop().elapse(30ms);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], (std::vector<std::string>{"m1", "m2"}));
  answer(1, {});
  EXPECT_EQ(feed_.snapshotOf("m1").status, LiveScoreStatus::over);
  EXPECT_EQ(feed_.snapshotOf("m2").status, LiveScoreStatus::off);

  loop().elapse(29900ms);
  EXPECT_EQ(requests.size(), 2u);
  loop().elapse(400ms);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2], (std::vector<std::string>{"m2"}));  // an over match is not polled
}

}  // namespace
}  // namespace hf
