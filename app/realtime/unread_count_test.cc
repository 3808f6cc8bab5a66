#include "app/realtime/unread_count.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/api/api_test_support.h"
#include "app/realtime/live_score_connection.h"
#include "app/realtime/state_connection.h"

namespace hf {
namespace {

using namespace std::chrono_literals;
using testing::fakeLoop;

// A signed-out connection: updates are delivered by hand and a season turnover (after 0 ms)
// announces a resync, so no hub is needed.
std::shared_ptr<StateConnection> offlineConnection() {
  StateConnectionHooks hooks;
  hooks.hasSession = [] { return false; };
  hooks.hubUrl = "http://game.test/hubs/state";
  hooks.logger = [](const std::string&, const std::string&) {};
  hooks.seasonTurnoverDelayMs = [] { return 0; };
  return StateConnection::create(std::move(hooks));
}

void resync(StateConnection& connection) {
  connection.handleUpdate("UpdateSeasonTurnedOver", ui::Json::array());
  fakeLoop().elapse(0ms);
}

struct MenuFixture {
  MenuFixture() {
    unreadCount().setValue(0);
    menu = std::make_unique<UnreadNotifications>(
        connection.get(), [this](std::optional<std::string> teamId) {
          reads.push_back(teamId.value_or("-"));
          answers.emplace_back();
          return answers.back().future();
        });
  }
  std::shared_ptr<StateConnection> connection = offlineConnection();
  std::vector<std::string> reads;
  std::vector<ui::Completer<std::int64_t>> answers;
  std::unique_ptr<UnreadNotifications> menu;
};

TEST(UnreadNotifications, ReadsOncePerTeamAndAgainOnUpdatesAndResyncs) {
  MenuFixture f;
  f.menu->setTeam("t1");
  f.menu->setTeam("t1");  // a rebuild with the same team costs nothing
  EXPECT_EQ(f.reads, std::vector<std::string>{"t1"});
  f.connection->handleUpdate("UpdateNotifications", ui::Json::array({{{"x", 1}}}));
  EXPECT_EQ(f.reads, (std::vector<std::string>{"t1", "t1"}));
  resync(*f.connection);
  EXPECT_EQ(f.reads, (std::vector<std::string>{"t1", "t1", "t1"}));

  f.menu->setTeam("t2");  // the old handler goes; one read per update afterwards
  f.connection->handleUpdate("UpdateNotifications", ui::Json::array());
  resync(*f.connection);
  EXPECT_EQ(f.reads, (std::vector<std::string>{"t1", "t1", "t1", "t2", "t2", "t2"}));
  f.menu->setTeam(std::nullopt);
  EXPECT_EQ(f.reads.back(), "-");
}

TEST(UnreadNotifications, StoresAnswersInTheSharedCountUntilDisposed) {
  MenuFixture f;
  MenuFixture other;  // a second menu follows the shared count
  f.menu->setTeam("t1");
  f.answers[0].complete(7);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(unreadCount().value(), 7);
  EXPECT_EQ(f.menu->value(), 7);
  EXPECT_EQ(other.menu->value(), 7);

  f.connection->handleUpdate("UpdateNotifications", ui::Json::array());
  f.answers[1].completeError(std::runtime_error("offline"));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(unreadCount().value(), 7);  // a failed read keeps the count

  f.connection->handleUpdate("UpdateNotifications", ui::Json::array());
  f.menu->dispose();
  f.answers[2].complete(1);  // arrives after dispose: dropped
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(unreadCount().value(), 7);
  f.connection->handleUpdate("UpdateNotifications", ui::Json::array());
  EXPECT_EQ(f.reads.size(), 3u);
}

TEST(UnreadCount, AdjustsWithoutGoingBelowZero) {
  struct Case {
    const char* name;
    std::int64_t start;
    std::int64_t change;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"marking 3 read with 2 unread leaves 0", 2, -3, 0},
      {"a change of 0 does nothing", 5, 0, 5},
      {"one deleted", 4, -1, 3},
      {"raised", 1, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unreadCount().setValue(c.start);
    std::vector<std::int64_t> heard;
    auto listener = unreadCount().listen([&](std::int64_t v) { heard.push_back(v); });
    unreadCount().adjust(c.change);
    EXPECT_EQ(unreadCount().value(), c.expected);
    EXPECT_EQ(heard.size(), c.start == c.expected ? 0u : 1u);
  }
}

TEST(UnreadCount, ReadsTheCountForATeamWithTheKnownTypes) {
  auto http = std::make_shared<testing::FakeHttpTransport>();
  auto previous = installApiClient(testing::makeTestClient(http));
  auto count = getUnreadCount("t9");
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http->requests.size(), 1u);
  EXPECT_NE(http->requests[0]->request.url.find("/notification/GetUnreadCount"), std::string::npos);
  const auto body = http->lastBody();
  EXPECT_EQ(body["teamId"], "t9");
  EXPECT_EQ(body["types"].front(), "TeamBalanceChanged");
  EXPECT_EQ(body["types"].back(), "UsernameChangedByStaff");
  EXPECT_EQ(body["types"].size(), knownNotificationTypes().size());
  http->answer(200, R"({"response":4.9})");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(count.peek(), 4);
  installApiClient(std::move(previous));
}

// A feed that records what the attach step asks of it.
struct FakeFeed : LiveScoreFeedPort {
  void applyLiveScore(const ui::Json& score) override { applied.push_back(score); }
  std::vector<std::string> trackedMatchIds() const override { return tracked; }
  void readAgainNow(const std::string& id) override { readsNow.push_back(id); }
  void tick() override { ++ticks; }
  std::vector<ui::Json> applied;
  std::vector<std::string> tracked;
  std::vector<std::string> readsNow;
  int ticks = 0;
};

TEST(LiveScoreAttachment, AttachesOnceAndJoinsOneTopicPerMatch) {
  FakeFeed feed;
  int handlers = 0, resyncListeners = 0;
  std::function<void(const ui::Json&)> handler;
  std::function<void()> resyncListener;
  std::vector<std::string> watched, released;
  LiveScoreConnection port;
  port.onUpdate = [&](const std::string& name, std::function<void(const ui::Json&)> h) {
    EXPECT_EQ(name, "UpdateLiveScore");
    ++handlers;
    handler = std::move(h);
    return std::function<void()>([&] { --handlers; });
  };
  port.onResync = [&](std::function<void()> l) {
    ++resyncListeners;
    resyncListener = std::move(l);
    return std::function<void()>([&] { --resyncListeners; });
  };
  port.watchMatch = [&](const std::string& id) {
    watched.push_back(id);
    return std::function<void()>([&released, id] { released.push_back(id); });
  };
  {
    LiveScoreAttachment attachment(feed, port);
    attachment.watchMatch("m1");
    attachment.watchMatch("m2");
    attachment.watchMatch("m1");
    EXPECT_EQ(handlers, 1);
    EXPECT_EQ(resyncListeners, 1);
    EXPECT_EQ(watched, (std::vector<std::string>{"m1", "m2"}));

    handler(ui::Json{{"matchId", "m1"}});
    handler(ui::Json(7));  // not a map: ignored
    EXPECT_EQ(feed.applied.size(), 1u);

    feed.tracked = {"m1", "m2"};
    resyncListener();
    EXPECT_EQ(feed.readsNow, (std::vector<std::string>{"m1", "m2"}));

    fakeLoop().elapse(1s);
    EXPECT_EQ(feed.ticks, 4);
    attachment.releaseMatch("m2");
    EXPECT_EQ(released, std::vector<std::string>{"m2"});
  }
  EXPECT_EQ(released, (std::vector<std::string>{"m2", "m1"}));
  EXPECT_EQ(handlers, 0);
  EXPECT_EQ(resyncListeners, 0);
  EXPECT_EQ(fakeLoop().pendingTimerCount(), 0);
}

}  // namespace
}  // namespace hf
