#include "app/state/chat_client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/errors.h"
#include "app/realtime/authenticated_hub_session.h"
#include "app/realtime/hub_test_support.h"

namespace hf {
namespace {

using namespace std::chrono_literals;
using testing::FakeHubServer;
using testing::fakeLoop;

// A chat client over a chat connection on fake hubs. With `scriptedJoins`, joins are the
// test's completers instead of hub invocations.
struct ClientFixture {
  explicit ClientFixture(bool scriptedJoins = true) {
    setHubSessionTokenSource([] { return std::optional<std::string>("tok"); });
    ChatConnectionHooks hooks;
    hooks.hasSession = [this] { return signedIn; };
    hooks.hubUrl = "http://game.test/hubs/chat";
    hooks.resumeFollower = [](std::function<void()>) { return std::function<void()>([] {}); };
    hooks.hubFactory = [this](ChatConnection& c) {
      HubConnectionHooks hubHooks;
      hubHooks.connector = server.connector();
      hubHooks.logger = [](HubLogLevel, std::string_view) {};
      return buildChatHub(c, std::move(hubHooks));
    };
    ChatClientHooks clientHooks;
    clientHooks.connection = ChatConnection::create(std::move(hooks));
    clientHooks.hasSession = [this] { return signedIn; };
    if (scriptedJoins) {
      clientHooks.joinRoom = [this](chat::ChatRoom room) {
        joins.push_back(room.key());
        pendingJoins.emplace_back();
        return pendingJoins.back().future();
      };
    }
    client = ChatClient::create(std::move(clientHooks));
  }
  ~ClientFixture() {
    client->stop();
    fakeLoop().flushMicrotasks();
    setHubSessionTokenSource(nullptr);
  }

  void connect() {
    auto started = client->start();
    fakeLoop().flushMicrotasks();
    ASSERT_TRUE(started.isCompleted());
    ASSERT_FALSE(started.hasError());
  }
  // The invocations sent on the last socket ("target arguments").
  std::vector<std::string> invocations() {
    std::vector<std::string> records;
    for (auto text : server.last().sent) {
      text.pop_back();
      const auto record = ui::Json::parse(text);
      if (record.contains("target")) {
        records.push_back(record["target"].get<std::string>() + " " + record["arguments"].dump());
      }
    }
    return records;
  }

  bool signedIn = true;
  FakeHubServer server;
  std::vector<std::string> joins;
  std::vector<ui::Completer<void>> pendingJoins;
  std::shared_ptr<ChatClient> client;
};

const chat::ChatRoom kTeamRoom{"Team", std::string("T1")};

TEST(ChatRoomRegistrations, JoinsOnceOverTheHubAndLeavesWithTheLastRegistration) {
  ClientFixture f(/*scriptedJoins=*/false);
  f.connect();
  ChatSubscription first = f.client->watchRoom(kTeamRoom, {});
  ChatSubscription second = f.client->watchRoom(kTeamRoom, {});
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.invocations(),
            std::vector<std::string>{R"(JoinRoom [{"chatType":"Team","conversationId":"T1"}])"});
  EXPECT_FALSE(first.ready().isCompleted());
  f.server.last().receive(R"({"type":3,"invocationId":"0","result":null})" "\x1e");
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(first.ready().isCompleted() && !first.ready().hasError());
  EXPECT_TRUE(second.ready().isCompleted() && !second.ready().hasError());

  first.cancel();
  first.cancel();  // once only
  EXPECT_EQ(f.invocations().size(), 1u);
  EXPECT_EQ(f.client->watchedRoomCount(), 1u);
  second.cancel();
  EXPECT_EQ(f.client->watchedRoomCount(), 0u);
  EXPECT_EQ(f.invocations().back(), R"(LeaveRoom [{"chatType":"Team","conversationId":"T1"}])");
}

TEST(ChatRoomRegistrations, HubRefusalBecomesApiErrorAndDirectRoomsAreNeverJoined) {
  ClientFixture f(/*scriptedJoins=*/false);
  f.connect();
  ChatSubscription direct = f.client->watchRoom(chat::ChatRoom::direct("d1"), {});
  ChatSubscription team = f.client->watchRoom(kTeamRoom, {});
  team.ready().ignore();  // inspected below
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(direct.ready().isCompleted() && !direct.ready().hasError());
  ASSERT_EQ(f.invocations().size(), 1u);
  f.server.last().receive(R"({"type":3,"invocationId":"0","error":"Not allowed"})" "\x1e");
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(team.ready().hasError());
  try {
    std::rethrow_exception(team.ready().errorOrNull());
  } catch (const ApiError& e) {
    EXPECT_EQ(e.code, "JoinRoomFailed");
  } catch (...) {
    ADD_FAILURE() << "not an ApiError";
  }
  direct.cancel();  // a direct room is never left through the hub
  EXPECT_EQ(f.invocations().size(), 1u);
}

TEST(ChatRoomRegistrations, AFailedJoinFailsReadyAndTheNextWatchTriesAgain) {
  ClientFixture f;
  ChatSubscription first = f.client->watchRoom(kTeamRoom, {});
  ChatSubscription second = f.client->watchRoom(kTeamRoom, {});
  first.ready().ignore();  // the same join; inspected below
  ASSERT_EQ(f.joins.size(), 1u);
  f.pendingJoins[0].completeError(ApiError("JoinRoomFailed", "nope"));
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(first.ready().hasError());
  EXPECT_TRUE(second.ready().hasError());
  EXPECT_FALSE(f.client->hasJoin(kTeamRoom));

  ChatSubscription third = f.client->watchRoom(kTeamRoom, {});
  EXPECT_EQ(f.joins.size(), 2u);
  f.pendingJoins[1].complete();
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(third.ready().isCompleted() && !third.ready().hasError());
}

TEST(ChatRoomRegistrations, WatchingWhileSignedOutIsReadyAtOnceWithoutAJoin) {
  ClientFixture f;
  f.signedIn = false;
  ChatSubscription s = f.client->watchRoom(kTeamRoom, {});
  EXPECT_TRUE(s.ready().isCompleted());
  EXPECT_TRUE(f.joins.empty());
  // Signing in and a hub start join the watched room.
  f.signedIn = true;
  f.connect();
  EXPECT_EQ(f.joins, std::vector<std::string>{"Team:t1"});
}

TEST(ChatRoomRegistrations, ReconnectionRejoinsEveryRoomOnceAndTellsEachListenerOnce) {
  ClientFixture f;
  f.connect();
  int rejoinedA = 0;
  int rejoinedB = 0;
  ChatSubscription a = f.client->watchRoom(kTeamRoom, {.onRejoined = [&] { ++rejoinedA; }});
  ChatSubscription b = f.client->watchRoom(kTeamRoom, {.onRejoined = [&] { ++rejoinedB; }});
  ChatSubscription match = f.client->watchRoom(chat::ChatRoom::match("m1"), {});
  ASSERT_EQ(f.joins.size(), 2u);
  f.pendingJoins[0].complete();
  // The match room's join is still pending: a new hub start does not join it again.
  f.client->joinWatchedRooms();
  EXPECT_EQ(f.joins.size(), 2u);

  f.server.last().drop();
  fakeLoop().flushMicrotasks();
  fakeLoop().elapse(1s);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.client->status(), ChatConnectionStatus::connected);
  EXPECT_EQ(f.joins, (std::vector<std::string>{"Team:t1", "Match:m1", "Match:m1", "Team:t1"}));
  f.pendingJoins[2].complete();
  f.pendingJoins[3].complete();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(rejoinedA, 1);
  EXPECT_EQ(rejoinedB, 1);

  // A failed rejoin is swallowed: the views stay registered, the room has no join.
  f.client->rejoinRooms();
  f.pendingJoins[4].completeError(ApiError("JoinRoomFailed", "x"));
  f.pendingJoins[5].completeError(ApiError("JoinRoomFailed", "x"));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(rejoinedA, 1);
  EXPECT_EQ(f.client->watchedRoomCount(), 2u);
  EXPECT_FALSE(f.client->hasJoin(kTeamRoom));
}

TEST(ChatClientPushes, ReachRoomListenersAndDropForgottenDirects) {
  ClientFixture f;
  f.connect();
  std::vector<std::string> heard;
  ChatSubscription room = f.client->watchRoom(
      kTeamRoom, {.onMessage = [&](const chat::ChatMessage& m) { heard.push_back("room " + m.id); },
                  .onMessageIdUpdated = [&](const std::string& id) { heard.push_back("id " + id); }});
  auto messages = f.client->addMessageListener(
      [&](const chat::ChatMessage& m) { heard.push_back("all " + m.id); });
  auto directs = f.client->addDirectListener(
      [&](const chat::ChatDirect& d) { heard.push_back("direct " + d.conversationId); });
  auto removed = f.client->addDirectRemovedListener(
      [&](const std::string& id) { heard.push_back("removed " + id); });

  auto push = [&](const std::string& method, const std::string& payload) {
    f.server.last().receive(R"({"type":1,"target":")" + method + R"(","arguments":[)" + payload + "]}\x1e");
    fakeLoop().flushMicrotasks();
  };
  push("ChatMessage", R"({"id":"m1","chatType":"Team","conversationId":"t1"})");
  push("UpdateMessageId", R"({"chatType":"Team","conversationId":"T1","messageId":"m2"})");
  push("ChatDirectRemoved", R"({"conversationId":""})");
  push("ChatDirectRemoved", R"({"conversationId":"d1"})");
  push("ChatMessage", R"({"id":"m3","chatType":"Direct","conversationId":"d1"})");
  push("ChatDirect", R"({"conversationId":"d1"})");
  push("ChatMessage", R"({"id":"m4","chatType":"Direct","conversationId":"d1"})");
  EXPECT_EQ(heard, (std::vector<std::string>{"room m1", "all m1", "id m2", "removed d1", "direct d1",
                                             "all m4"}));
}

}  // namespace
}  // namespace hf
