#include "app/realtime/chat_hub.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/realtime/authenticated_hub_session.h"
#include "app/realtime/hub_test_support.h"
#include "app/realtime/state_connection.h"
#include "toolkit/foundation/errors.h"

namespace hf {
namespace {

using namespace std::chrono_literals;
using testing::FakeHubServer;
using testing::fakeLoop;

// A chat connection on fake hubs with recording handlers and a resume event the test fires.
struct ChatFixture {
  ChatFixture() {
    setHubSessionTokenSource([] { return std::optional<std::string>("tok"); });
    ChatConnectionHooks hooks;
    hooks.hasSession = [this] { return signedIn; };
    hooks.hubUrl = "http://game.test/hubs/chat";
    hooks.resumeFollower = [this](std::function<void()> onResume) {
      resume = std::move(onResume);
      return std::function<void()>([this] { resume = nullptr; });
    };
    hooks.hubFactory = [this](ChatConnection& c) {
      HubConnectionHooks hubHooks;
      hubHooks.connector = server.connector();
      hubHooks.logger = [](HubLogLevel, std::string_view) {};
      return buildChatHub(c, std::move(hubHooks));
    };
    ChatHubHandlers handlers;
    handlers.chatMessage = [this](const ui::Json& args) { delivered.push_back("ChatMessage " + args.dump()); };
    handlers.chatDirectRemoved = [this](const ui::Json& args) {
      delivered.push_back("ChatDirectRemoved " + args.dump());
    };
    handlers.rejoinRooms = [this] { ++rejoins; };
    chat = ChatConnection::create(std::move(hooks), std::move(handlers));
  }
  ~ChatFixture() {
    chat->stop();
    fakeLoop().flushMicrotasks();
    setHubSessionTokenSource(nullptr);
  }

  std::shared_ptr<HubConnection> connect() {
    auto connected = chat->ensureConnected();
    fakeLoop().flushMicrotasks();
    EXPECT_TRUE(connected.isCompleted());
    return connected.peek();
  }
  // The invocation records the client sent on the last socket.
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
  std::function<void()> resume;
  std::vector<std::string> delivered;
  int rejoins = 0;
  std::shared_ptr<ChatConnection> chat;
};

TEST(ChatHub, ConnectsToTheChatHubAndForwardsItsMethods) {
  ChatFixture f;
  f.connect();
  EXPECT_EQ(f.chat->status(), ChatConnectionStatus::connected);
  EXPECT_EQ(f.server.addresses, std::vector<std::string>{"ws://game.test/hubs/chat"});
  EXPECT_EQ(f.server.headers[0].get("Authorization"), "Bearer tok");
  f.server.last().receive(R"({"type":1,"target":"chatmessage","arguments":[{"id":"m1"}]})" "\x1e");
  f.server.last().receive(R"({"type":1,"target":"ChatDirectRemoved","arguments":["c1"]})" "\x1e");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.delivered, (std::vector<std::string>{R"(ChatMessage [{"id":"m1"}])",
                                                   R"(ChatDirectRemoved ["c1"])"}));
  f.signedIn = false;  // signed out: pushed messages are ignored
  f.server.last().receive(R"({"type":1,"target":"ChatMessage","arguments":[]})" "\x1e");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.delivered.size(), 2u);
}

TEST(ChatHub, LeavesOnlyNonDirectRoomsWhileConnected) {
  ChatFixture f;
  f.connect();
  f.chat->leaveRoom({"Direct", "d1"});
  f.chat->leaveRoom({"Team", "t1"});
  EXPECT_EQ(f.invocations(),
            std::vector<std::string>{R"(LeaveRoom [{"chatType":"Team","conversationId":"t1"}])"});

  f.server.last().drop();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.chat->status(), ChatConnectionStatus::reconnecting);
  f.chat->leaveRoom({"Team", "t2"});  // nothing sent, no error
  fakeLoop().elapse(1s);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.chat->status(), ChatConnectionStatus::connected);
  EXPECT_EQ(f.rejoins, 1);
  EXPECT_TRUE(f.invocations().empty());  // the new socket carries nothing yet
}

TEST(ChatHub, HooksOfAReplacedHubChangeNothing) {
  ChatFixture f;
  auto first = f.connect();
  f.chat->stop();
  auto second = f.connect();
  ASSERT_NE(first, second);
  f.chat->rooms().push_back({"Team", "t1", true});
  f.chat->hubReconnecting(first.get());
  f.chat->hubClosed(first.get(), nullptr);
  f.chat->hubReconnected(first.get());
  EXPECT_EQ(f.chat->status(), ChatConnectionStatus::connected);
  EXPECT_EQ(f.chat->hub(), second);
  EXPECT_TRUE(f.chat->rooms()[0].joined);
  EXPECT_EQ(f.rejoins, 0);

  f.chat->hubClosed(second.get(), nullptr);  // the current hub closed
  EXPECT_EQ(f.chat->hub(), nullptr);
  EXPECT_FALSE(f.chat->rooms()[0].joined);
  EXPECT_EQ(f.chat->status(), ChatConnectionStatus::disconnected);
  EXPECT_EQ(fakeLoop().pendingTimerCount() > 0, true);  // a retry is scheduled
}

TEST(ChatHub, RetriesFailedStartsAndRetriesAtOnceOnResume) {
  ChatFixture f;
  f.server.failWith = "refused";
  auto failed = f.chat->ensureConnected();
  failed.ignore();
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(failed.hasError());
  EXPECT_EQ(f.chat->status(), ChatConnectionStatus::disconnected);
  EXPECT_EQ(f.chat->retryAttempt(), 1);
  fakeLoop().elapse(1s);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.server.addresses.size(), 2u);
  EXPECT_EQ(f.chat->retryAttempt(), 2);

  f.server.failWith.clear();
  ASSERT_TRUE(f.resume);
  f.resume();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.server.addresses.size(), 3u);
  EXPECT_EQ(f.chat->status(), ChatConnectionStatus::connected);
  EXPECT_EQ(f.chat->retryAttempt(), 0);
  f.resume();  // a running hub: nothing
  EXPECT_EQ(f.server.addresses.size(), 3u);
}

TEST(ChatHub, RefusesToConnectWithoutASignedInUser) {
  ChatFixture f;
  f.signedIn = false;
  auto refused = f.chat->ensureConnected();
  refused.ignore();
  fakeLoop().flushMicrotasks();
  try {
    refused.peek();
    ADD_FAILURE() << "no error";
  } catch (const ui::StateError& e) {
    EXPECT_STREQ(e.what(), "The live session has ended.");
  }
  EXPECT_TRUE(f.server.addresses.empty());
}

TEST(ManagerLookupEffect, PublishesCachedManagersAndAsksAgainForMissingOnes) {
  std::map<std::string, std::shared_ptr<const UserProfile>> cache;
  std::function<void()> directoryListener;
  std::vector<std::string> lookups;
  std::vector<ui::Completer<void>> answers;
  ManagerDirectoryPort directory;
  directory.cached = [&](const std::string& id) {
    auto it = cache.find(id);
    return it == cache.end() ? nullptr : it->second;
  };
  directory.addListener = [&](std::function<void()> listener) {
    directoryListener = std::move(listener);
    return ui::Subscription([&] { directoryListener = nullptr; });
  };
  directory.lookup = [&](const std::string& id) {
    lookups.push_back(id);
    answers.emplace_back();
    return answers.back().future();
  };
  StateConnectionHooks hooks;
  hooks.hasSession = [] { return false; };
  hooks.hubUrl = "http://game.test/hubs/state";
  hooks.logger = [](const std::string&, const std::string&) {};
  hooks.seasonTurnoverDelayMs = [] { return 0; };
  auto connection = StateConnection::create(std::move(hooks));

  UserProfile ann;
  ann.id = "u1";
  ann.username = "ann";
  cache["u1"] = std::make_shared<UserProfile>(ann);
  ui::ValueNotifier<ManagerLookupEffect::Managers> managers({});
  int published = 0;
  auto counting = managers.addListener([&] { ++published; });
  bool viewAlive = true;
  std::function<void()> resume;
  {
    ManagerLookupEffect effect("u1,u2", directory, managers, [&] { return viewAlive; },
                               connection.get(), [&](std::function<void()> onResume) {
                                 resume = std::move(onResume);
                                 return std::function<void()>([&] { resume = nullptr; });
                               });
    EXPECT_EQ(managers.value().size(), 1u);
    EXPECT_EQ(lookups, (std::vector<std::string>{"u1", "u2"}));

    UserProfile ben;
    ben.id = "u2";
    cache["u2"] = std::make_shared<UserProfile>(ben);
    answers[1].complete();
    fakeLoop().flushMicrotasks();
    EXPECT_EQ(managers.value().size(), 2u);
    directoryListener();  // nothing changed: nothing published
    EXPECT_EQ(published, 2);

    cache.erase("u2");
    connection->handleUpdate("UpdateSeasonTurnedOver", ui::Json::array());  // resync
    fakeLoop().elapse(0ms);
    resume();
    EXPECT_EQ(lookups, (std::vector<std::string>{"u1", "u2", "u2", "u2"}));

    viewAlive = false;  // the view is gone: collecting and asking stop
    resume();
    directoryListener();
    EXPECT_EQ(lookups.size(), 4u);
    EXPECT_EQ(managers.value().size(), 2u);
  }
  EXPECT_FALSE(directoryListener);
  EXPECT_FALSE(resume);
}

}  // namespace
}  // namespace hf
