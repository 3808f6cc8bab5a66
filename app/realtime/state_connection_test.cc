#include "app/realtime/state_connection.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "app/realtime/client_instance.h"
#include "app/realtime/hub_test_support.h"
#include "app/realtime/state_invalidation.h"
#include "app/realtime/state_updates.h"

namespace hf {
namespace {

using namespace std::chrono_literals;
using testing::FakeHubServer;
using testing::fakeLoop;

// A state connection on fake hubs; every Subscribe/Unsubscribe is answered at once.
struct StateFixture {
  StateFixture() {
    StateConnectionHooks hooks;
    hooks.hasSession = [this] { return signedIn; };
    hooks.hubUrl = "http://game.test/hubs/state";
    hooks.logger = [](const std::string&, const std::string&) {};
    hooks.seasonTurnoverDelayMs = [] { return 1000; };
    hooks.hubFactory = [this](StateConnection& c) {
      HubConnectionHooks hubHooks;
      hubHooks.connector = server.connector();
      hubHooks.logger = [](HubLogLevel, std::string_view) {};
      return buildStateHub(c, std::move(hubHooks));
    };
    connection = StateConnection::create(std::move(hooks));
  }

  // Invocations the client sent on every socket, answering each with a null result.
  std::vector<std::string> invocations() {
    std::vector<std::string> targets;
    for (auto& socket : server.sockets) {
      for (std::size_t i = 0; i < socket->sent.size(); ++i) {
        auto text = socket->sent[i];
        text.pop_back();
        const auto record = ui::Json::parse(text);
        if (!record.contains("target")) continue;
        std::string label = record["target"].get<std::string>();
        for (const auto& a : record["arguments"]) label += " " + a.get<std::string>();
        targets.push_back(label);
      }
    }
    return targets;
  }
  void answerAll() {
    for (int round = 0; round < 5; ++round) {
      for (auto& socket : server.sockets) {
        if (socket->closed) continue;
        std::size_t& answered = answeredBySocket[socket.get()];
        for (; answered < socket->sent.size(); ++answered) {
          auto text = socket->sent[answered];
          text.pop_back();
          const auto record = ui::Json::parse(text);
          if (record.contains("invocationId")) {
            socket->receive("{\"type\":3,\"invocationId\":\"" +
                            record["invocationId"].get<std::string>() + "\",\"result\":null}\x1e");
          }
        }
      }
      fakeLoop().flushMicrotasks();
    }
  }
  void update(const std::string& name, const std::string& payload) {
    server.last().receive("{\"type\":1,\"target\":\"" + name + "\",\"arguments\":[" + payload + "]}\x1e");
    fakeLoop().flushMicrotasks();
  }

  bool signedIn = true;
  FakeHubServer server;
  std::shared_ptr<StateConnection> connection;
  std::map<const testing::FakeHubSocket*, std::size_t> answeredBySocket;
};

TEST(StateConnection, SharesTopicJoinsAndUnsubscribesWithTheLastRelease) {
  StateFixture f;
  auto a = f.connection->subscribeTopic({StateTopicKind::team, "t1"});
  auto b = f.connection->subscribeTopic({StateTopicKind::team, "t1"});
  fakeLoop().flushMicrotasks();
  f.answerAll();
  EXPECT_TRUE(a.ready.isCompleted());
  EXPECT_EQ(f.connection->status(), StateConnectionStatus::connected);
  a.release();
  a.release();  // a second release of the same subscription changes nothing
  EXPECT_EQ(f.invocations(), std::vector<std::string>{"SubscribeTeam t1"});
  b.release();
  EXPECT_EQ(f.invocations(), (std::vector<std::string>{"SubscribeTeam t1", "UnsubscribeTeam t1"}));
}

TEST(StateConnection, ReleaseBeforeTheJoinFinishedUnsubscribesAfterIt) {
  StateFixture f;
  auto a = f.connection->subscribeTopic({StateTopicKind::world, std::nullopt});
  fakeLoop().flushMicrotasks();
  a.release();
  f.answerAll();
  EXPECT_EQ(f.invocations(), (std::vector<std::string>{"SubscribeWorld", "UnsubscribeWorld"}));
}

TEST(StateConnection, ResyncsAfterAReconnectionNotAfterTheFirstConnection) {
  StateFixture f;
  int resyncs = 0;
  auto resync = f.connection->onResync([&] { ++resyncs; });
  auto topic = f.connection->subscribeTopic({StateTopicKind::match, "m1"});
  f.answerAll();
  EXPECT_EQ(resyncs, 0);
  f.server.last().drop();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.connection->status(), StateConnectionStatus::reconnecting);
  fakeLoop().elapse(1s);
  f.answerAll();
  EXPECT_EQ(f.connection->status(), StateConnectionStatus::connected);
  EXPECT_EQ(resyncs, 1);
  EXPECT_EQ(f.invocations(), (std::vector<std::string>{"SubscribeMatch m1", "SubscribeMatch m1"}));
  topic.release();
}

TEST(StateConnection, RetriesFailedStartsWithBackOff) {
  StateFixture f;
  std::vector<std::string> lines;
  f.server.failWith = "refused";
  auto failed = f.connection->ensureConnected();
  failed.ignore();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.connection->status(), StateConnectionStatus::disconnected);
  for (int i = 0; i < 9; ++i) fakeLoop().elapse(fakeLoop().pendingTimers().front());
  for (const auto& entry : f.connection->log()) {
    if (entry.message.rfind("retrying in", 0) == 0) lines.push_back(entry.message);
  }
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front(), "retrying in 1000 ms (attempt 1)");
  EXPECT_EQ(lines[5], "retrying in 30000 ms (attempt 6)");
  EXPECT_EQ(lines.back(), "retrying in 30000 ms (attempt 10)");
  f.connection->stop();
  EXPECT_EQ(f.connection->status(), StateConnectionStatus::idle);
  EXPECT_EQ(fakeLoop().pendingTimerCount(), 0);
}

TEST(StateConnection, DeliversUpdatesExceptOurOwnEcho) {
  resetClientInstanceForTesting();
  StateFixture f;
  std::vector<std::string> seen;
  std::vector<bool> availability;
  auto listener = f.connection->listenTopic("UpdateAuction", [&](const ui::Json& payload) {
    seen.push_back(payload.value("auctionId", std::string("-")));
  });
  auto available = f.connection->onAvailabilityChanged([&](bool up) { availability.push_back(up); });
  f.answerAll();
  const std::string mine = newRequestOnceId();
  f.update("UpdateAuction", "{\"auctionId\":\"a1\",\"origin\":\"" + mine + "\"}");
  f.update("UpdateAuction", "{\"auctionId\":\"a2\",\"origin\":\"" + mine + "\"}");
  f.update("updateauction", "7");  // not an object: an empty payload
  EXPECT_EQ(seen, (std::vector<std::string>{"a2", "-"}));

  f.update("UpdateGameServerAvailability", "{\"isAvailable\":\"yes\"}");
  EXPECT_TRUE(availability.empty());
  f.update("UpdateGameServerAvailability",
           "{\"isAvailable\":false,\"catchingUpAt\":\"2026-03-01T18:04:05.123+01:00\"}");
  EXPECT_EQ(availability, std::vector<bool>{false});
  EXPECT_EQ(f.connection->catchingUpAt(), std::optional<std::int64_t>(1772384645123));
  f.connection->stop();
}

TEST(StateConnection, KeepsTheLastHundredLogEntries) {
  StateFixture f;
  f.signedIn = false;
  for (int i = 0; i < 101; ++i) f.connection->stop();  // each logs one line
  EXPECT_EQ(f.connection->log().size(), 100u);
}

TEST(StateUpdates, InvalidatesBeforeCallingAndReportsReadiness) {
  StateFixture f;
  std::vector<std::string> events;
  auto previous = setCachedReadInvalidator([&](const std::vector<std::string>& prefixes) {
    events.push_back("invalidate " + prefixes.front());
  });
  auto subscription = subscribeStateUpdates(
      {"UpdateCalendar"}, [&](const std::string& name, const ui::Json&) { events.push_back(name); },
      f.connection.get(), [&] { events.push_back("ready"); }, [&] { events.push_back("resync"); },
      {StateTopic{StateTopicKind::team, "t1"}});
  EXPECT_FALSE(subscription->ready().value());
  auto settled = f.connection->whenSubscriptionsSettled();
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(settled.isCompleted());  // requests wait for the Subscribe call
  f.answerAll();
  EXPECT_TRUE(settled.isCompleted());
  EXPECT_TRUE(subscription->ready().value());
  f.update("UpdateCalendar", "{}");
  EXPECT_EQ(events, (std::vector<std::string>{"ready", "invalidate /calendar/", "UpdateCalendar"}));

  auto empty = subscribeStateUpdates({}, nullptr, f.connection.get());
  EXPECT_TRUE(empty->ready().value());
  subscription->dispose();
  setCachedReadInvalidator(previous);
  f.connection->stop();
}

TEST(StateUpdates, GateNeverHoldsRequestsLongerThanFiveSeconds) {
  StateFixture f;
  ui::Completer<void> never;
  holdUntilSubscribed(*f.connection, never.future());
  auto settled = f.connection->whenSubscriptionsSettled();
  fakeLoop().elapse(4999ms);
  EXPECT_FALSE(settled.isCompleted());
  fakeLoop().elapse(1ms);
  EXPECT_TRUE(settled.isCompleted());
}

TEST(StateUpdates, HandleResubscribesOnlyWhenItsKeyChanges) {
  StateFixture f;
  StateUpdatesHandle handle(f.connection.get());
  handle.listen({"UpdateMyTeams"}, nullptr, nullptr, {StateTopic{StateTopicKind::team, "t1"}});
  handle.listen({"UpdateMyTeams"}, nullptr, nullptr, {StateTopic{StateTopicKind::team, "t1"}});
  f.answerAll();
  EXPECT_EQ(f.invocations(), std::vector<std::string>{"SubscribeTeam t1"});
  handle.listen({"UpdateMyTeams"}, nullptr, nullptr, {StateTopic{StateTopicKind::team, "t2"}});
  f.answerAll();
  EXPECT_EQ(f.invocations(), (std::vector<std::string>{"SubscribeTeam t1", "UnsubscribeTeam t1",
                                                       "SubscribeTeam t2"}));
  handle.dispose();
  f.connection->stop();
}

}  // namespace
}  // namespace hf
