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

  void answer(std::size_t index, std::vector<ui::Json> scores) {
    answers.at(index).complete(std::move(scores));
    loop().flushMicrotasks();
  }

  std::vector<std::vector<std::string>> requests;
  std::deque<ui::Completer<std::vector<ui::Json>>> answers;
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
  answer(0, {ui::Json{{"matchId", "m1"}, {"isLive", true}, {"score", 3}}});
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(feed_.snapshotOf("m1").status, LiveScoreStatus::live);
  EXPECT_EQ((*feed_.snapshotOf("m1").score)["score"], 3);
  EXPECT_EQ(feed_.snapshotOf("other").status, LiveScoreStatus::unknown);

  ASSERT_TRUE(updateHandlers.count("UpdateLiveScore"));
  updateHandlers["UpdateLiveScore"](ui::Json{{"matchId", "m1"}, {"isLive", true}, {"score", 5}});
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

}  // namespace
}  // namespace hf
