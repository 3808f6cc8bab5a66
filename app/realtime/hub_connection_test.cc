#include "app/realtime/hub_connection.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/realtime/hub_test_support.h"
#include "toolkit/foundation/errors.h"

namespace hf {
namespace {

using namespace std::chrono_literals;
using testing::FakeHubServer;
using testing::fakeLoop;

std::string errorText(const ui::Future<void>& f) {
  f.ignore();
  return hubErrorText(f.errorOrNull());
}

struct HubFixture {
  HubFixture() {
    HubConnectionHooks hooks;
    hooks.connector = server.connector();
    hooks.logger = [this](HubLogLevel level, std::string_view message) {
      logs.emplace_back(level, std::string(message));
    };
    hooks.clientHeaders = [] { return ui::HttpHeaders{{"X-HF-Client-Type", "modern"}}; };
    hooks.maxRecordBytes = 64;
    hub = HubConnection::create(
        "http://game.test/hubs/state",
        [] { return ui::HttpHeaders{{"Authorization", "Bearer tok"}}; }, exponentialRetryDelay,
        std::move(hooks));
    hub->onClose([this](std::exception_ptr e) { closes.push_back(hubErrorText(e)); });
    hub->onReconnecting([this](std::exception_ptr e) { reconnecting.push_back(hubErrorText(e)); });
    hub->onReconnected([this] { ++reconnected; });
  }

  // Ends whatever is pending (a reconnect wait holds the connection until it settles).
  ~HubFixture() {
    hub->stop().ignore();
    fakeLoop().flushMicrotasks();
  }

  void connect() {
    auto started = hub->start();
    fakeLoop().flushMicrotasks();
    ASSERT_TRUE(started.isCompleted());
    started.peek();
    ASSERT_EQ(hub->state(), HubConnectionState::connected);
  }

  bool logged(const std::string& text) const {
    for (const auto& [level, message] : logs) {
      if (message.find(text) != std::string::npos) return true;
    }
    return false;
  }

  FakeHubServer server;
  std::shared_ptr<HubConnection> hub;
  std::vector<std::pair<HubLogLevel, std::string>> logs;
  std::vector<std::string> closes;
  std::vector<std::string> reconnecting;
  int reconnected = 0;
};

TEST(HubRecordBuffer, SplitsAtSeparatorsAndKeepsTheTail) {
  struct Case {
    const char* name;
    std::vector<std::string> frames;
    std::vector<std::string> records;
    std::size_t tail;
  };
  const Case cases[] = {
      {"one record", {"{\"type\":6}\x1e"}, {"{\"type\":6}"}, 0},
      {"record and start of next", {"{\"a\":1}\x1e{\"b\"", ":2}\x1e"}, {"{\"a\":1}", "{\"b\":2}"}, 0},
      {"no separator yet", {"{\"a\"", ":1}"}, {}, 7},
      {"two separators make no empty record", {"{}\x1e\x1e{}\x1e"}, {"{}", "{}"}, 0},
      {"tail kept after last separator", {"{}\x1e{"}, {"{}"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HubRecordBuffer buffer;
    std::vector<std::string> records;
    for (const auto& frame : c.frames) {
      for (auto& r : buffer.append(frame)) records.push_back(r);
    }
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(buffer.size(), c.tail);
  }
}

TEST(ExponentialRetryDelay, DoublesUpToThirtySecondsAndNeverGivesUp) {
  const std::pair<int, ui::Duration> cases[] = {
      {-1, 1s}, {0, 1s}, {1, 2s}, {4, 16s}, {5, 30s}, {30, 30s}, {1000, 30s}};
  for (const auto& [attempt, expected] : cases) {
    SCOPED_TRACE(attempt);
    EXPECT_EQ(exponentialRetryDelay(attempt), std::optional<ui::Duration>(expected));
  }
}

TEST(HubConnection, HandshakesInvokesAndDispatches) {
  HubFixture f;
  std::vector<ui::Json> received;
  f.hub->on("ChatMessage", [&](const ui::Json& args) { received.push_back(args); });
  f.server.autoHandshake = false;
  auto started = f.hub->start();
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(f.server.addresses, std::vector<std::string>{"ws://game.test/hubs/state"});
  EXPECT_EQ(f.server.headers[0].get("Authorization"), "Bearer tok");
  EXPECT_EQ(f.server.headers[0].get("X-HF-Client-Type"), "modern");
  ASSERT_EQ(f.server.last().sent, std::vector<std::string>{"{\"protocol\":\"json\",\"version\":1}\x1e"});
  EXPECT_FALSE(started.isCompleted());

  // The reply and an invocation in one frame; target matched ignoring case.
  f.server.last().receive("{}\x1e{\"type\":1,\"target\":\"chatmessage\",\"arguments\":[7]}\x1e");
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(started.isCompleted());
  started.peek();
  EXPECT_EQ(f.hub->state(), HubConnectionState::connected);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], ui::Json::parse("[7]"));

  auto answer = f.hub->invoke("SubscribeTeam", ui::Json::array({"t1"}));
  auto failing = f.hub->invoke("Broken");
  failing.ignore();
  ASSERT_EQ(f.server.last().sent.size(), 3u);
  EXPECT_EQ(f.server.last().sent[1],
            "{\"type\":1,\"invocationId\":\"0\",\"target\":\"SubscribeTeam\",\"arguments\":[\"t1\"]}\x1e");
  f.server.last().receive(
      "{\"type\":3,\"invocationId\":\"9\",\"result\":1}\x1e"   // no such invocation
      "not json\x1e"                                          // logged and dropped
      "{\"type\":3,\"invocationId\":\"1\",\"error\":\"nope\"}\x1e"
      "{\"type\":3,\"invocationId\":\"0\",\"result\":{\"ok\":true}}\x1e"
      "{\"type\":1,\"target\":\"Unknown\",\"arguments\":[]}\x1e");
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(answer.isCompleted());
  EXPECT_EQ(answer.peek(), ui::Json::parse("{\"ok\":true}"));
  ASSERT_TRUE(failing.hasError());
  try {
    failing.peek();
  } catch (const HubException& e) {
    EXPECT_STREQ(e.what(), "nope");
  }
  EXPECT_TRUE(f.logged("Invalid hub message: "));
  EXPECT_TRUE(f.logged("No client method with the name 'Unknown' found."));
}

TEST(HubConnection, RefusesStartTwiceAndInvokeWhileNotConnected) {
  HubFixture f;
  auto early = f.hub->invoke("X");
  early.ignore();
  EXPECT_EQ(hubErrorText(early.errorOrNull()),
            "Cannot send data if the connection is not in the 'Connected' State.");
  f.connect();
  auto again = f.hub->start();
  EXPECT_EQ(errorText(again), "Cannot start a HubConnection that is not in the 'Disconnected' state.");
}

TEST(HubConnection, PingsAfterFifteenSilentSecondsAndTimesOutAfterThirty) {
  HubFixture f;
  f.connect();
  auto& socket = f.server.last();
  fakeLoop().elapse(10s);
  f.hub->invoke("Touch").ignore();  // a record sent restarts the keep-alive wait
  fakeLoop().elapse(14s);
  EXPECT_EQ(socket.sent.size(), 2u);
  fakeLoop().elapse(1s);
  ASSERT_EQ(socket.sent.size(), 3u);
  EXPECT_EQ(socket.sent[2], "{\"type\":6}\x1e");

  auto pending = f.hub->invoke("Slow");
  pending.ignore();
  fakeLoop().elapse(5s);  // 30 s since the last frame received (the handshake reply)
  EXPECT_EQ(f.hub->state(), HubConnectionState::reconnecting);
  EXPECT_TRUE(socket.closed);
  ASSERT_EQ(f.reconnecting.size(), 1u);
  EXPECT_EQ(f.reconnecting[0], "Server timeout elapsed without receiving a message from the server.");
  pending.ignore();
  EXPECT_EQ(hubErrorText(pending.errorOrNull()),
            "Server timeout elapsed without receiving a message from the server.");
}

TEST(HubConnection, ReconnectsWithTheDelayScheduleUntilStopped) {
  HubFixture f;
  f.connect();
  f.hub->invoke("A").ignore();  // id 0
  f.server.failWith = "refused";
  f.server.last().drop();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.hub->state(), HubConnectionState::reconnecting);

  std::vector<ui::Duration> waits;
  for (int i = 0; i < 7; ++i) {
    waits.push_back(fakeLoop().pendingTimers().front());
    fakeLoop().elapse(waits.back());
  }
  EXPECT_EQ(waits, (std::vector<ui::Duration>{1s, 2s, 4s, 8s, 16s, 30s, 30s}));
  EXPECT_EQ(f.server.addresses.size(), 8u);

  f.server.failWith.clear();
  fakeLoop().elapse(30s);
  EXPECT_EQ(f.hub->state(), HubConnectionState::connected);
  EXPECT_EQ(f.reconnected, 1);
  f.hub->invoke("B").ignore();  // ids keep counting across reconnects
  EXPECT_NE(f.server.last().sent.back().find("\"invocationId\":\"1\""), std::string::npos);

  auto stopped = f.hub->stop();
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(stopped.isCompleted());
  EXPECT_EQ(f.hub->state(), HubConnectionState::disconnected);
  EXPECT_EQ(f.closes, std::vector<std::string>{"null"});
}

TEST(HubConnection, FailedOpeningsAndHandshakesFailStart) {
  struct Case {
    const char* name;
    bool open;
    const char* reply;  // null: none
    bool drop;
    const char* error;
  };
  const Case cases[] = {
      {"socket never opens", false, nullptr, false, "WebSocket opening timed out."},
      {"no handshake reply", true, nullptr, false, "Server timeout elapsed during the handshake."},
      {"closed before the reply", true, nullptr, true, "WebSocket closed during handshake."},
      {"error reply", true, "{\"error\":\"bad protocol\"}\x1e", false,
       "Server returned handshake error: bad protocol"},
      {"reply not an object", true, "[1]\x1e", false,
       "Server returned handshake error: Invalid handshake response"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HubFixture f;
    f.server.autoOpen = c.open;
    f.server.autoHandshake = false;
    auto started = f.hub->start();
    started.ignore();
    fakeLoop().flushMicrotasks();
    if (c.reply) f.server.last().receive(c.reply);
    if (c.drop) f.server.last().drop();
    fakeLoop().elapse(15s);
    ASSERT_TRUE(started.isCompleted());
    EXPECT_EQ(errorText(started), c.error);
    EXPECT_EQ(f.hub->state(), HubConnectionState::disconnected);
    EXPECT_TRUE(f.logged(std::string("Failed to start the connection: ") + c.error));
    EXPECT_TRUE(f.closes.empty());
    if (c.open) {
      EXPECT_TRUE(f.server.last().closed);
    }
  }
}

TEST(HubConnection, StopWhileConnectingFailsStartWithoutOnClose) {
  HubFixture f;
  f.server.autoHandshake = false;
  auto started = f.hub->start();
  started.ignore();
  fakeLoop().flushMicrotasks();
  auto stopped = f.hub->stop();
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(stopped.isCompleted());
  EXPECT_EQ(errorText(started), "The connection was stopped during negotiation.");
  EXPECT_EQ(f.hub->state(), HubConnectionState::disconnected);
  EXPECT_TRUE(f.closes.empty());
  // A connection can start again after it reached disconnected.
  f.server.autoHandshake = true;
  f.connect();
}

TEST(HubConnection, CloseRecordsStopOrReconnect) {
  {
    HubFixture f;
    f.connect();
    f.server.last().receive("{\"type\":7,\"error\":\"bye\"}\x1e");
    fakeLoop().flushMicrotasks();
    EXPECT_EQ(f.hub->state(), HubConnectionState::disconnected);
    EXPECT_EQ(f.closes, std::vector<std::string>{"Server returned an error on close: bye"});
  }
  {
    HubFixture f;
    f.connect();
    f.server.last().receive("{\"type\":7,\"error\":\"restart\",\"allowReconnect\":true}\x1e");
    fakeLoop().flushMicrotasks();
    EXPECT_EQ(f.hub->state(), HubConnectionState::reconnecting);
    fakeLoop().elapse(1s);
    EXPECT_EQ(f.hub->state(), HubConnectionState::connected);
    EXPECT_TRUE(f.closes.empty());
  }
}

TEST(HubConnection, OversizedRecordClosesTheConnectionWithALoggedReason) {
  HubFixture f;  // records up to 64 bytes
  f.connect();
  f.server.last().receive(std::string(65, 'x'));
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(f.server.sockets[0]->closed);
  EXPECT_TRUE(f.logged("Hub record exceeds 64 bytes"));
  EXPECT_EQ(f.hub->state(), HubConnectionState::reconnecting);
}

TEST(HubConnection, HandlerFailuresAreLoggedAndOthersStillRun) {
  HubFixture f;
  int calls = 0;
  f.hub->on("Ping2", [](const ui::Json&) { throw std::runtime_error("boom"); });
  f.hub->on("PING2", [&](const ui::Json&) { ++calls; });
  f.connect();
  f.server.last().receive("{\"type\":1,\"target\":\"Ping2\",\"arguments\":{}}\x1e");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(f.logged("A callback for the method 'ping2' threw error 'boom'."));
  f.hub->off("ping2");
  f.server.last().receive("{\"type\":1,\"target\":\"Ping2\",\"arguments\":[]}\x1e");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hf
