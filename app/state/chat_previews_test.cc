#include "app/state/chat_previews.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>

#include "app/api/errors.h"
#include "app/realtime/hub_test_support.h"

namespace hf {
namespace {

using namespace std::chrono_literals;
using testing::fakeLoop;

chat::ChatMessage message(std::string id, std::string text, std::string userId = "u9") {
  chat::ChatMessage m;
  m.id = std::move(id);
  m.chatType = "Global";
  m.messageType = "Message";
  m.userId = std::move(userId);
  m.content = std::move(text);
  return m;
}

// A global room preview over a signed-in chat client whose joins and reads the test answers.
struct GlobalFixture {
  GlobalFixture() {
    ChatConnectionHooks hooks;
    hooks.hasSession = [] { return false; };
    hooks.hubUrl = "http://game.test/hubs/chat";
    client = ChatClient::create({.connection = ChatConnection::create(std::move(hooks)),
                                 .hasSession = [] { return true; },
                                 .joinRoom = [this](chat::ChatRoom room) {
                                   joins.push_back(room.key());
                                   return ui::Future<void>::value();
                                 }});
    GlobalRoomPreviewServices services;
    services.connection = [this] { return client; };
    services.readNewest = [this](chat::ChatRoom) {
      newest.emplace_back();
      return newest.back().future();
    };
    services.readMessage = [this](chat::ChatRoom, std::string id) {
      singleReads.push_back(id);
      single.emplace_back();
      return single.back().future();
    };
    services.authorOf = [](const std::string& id) -> std::optional<ChatAuthor> {
      if (id == "u9") return ChatAuthor{"Nina", std::string("nina.png")};
      return std::nullopt;
    };
    controller = std::make_unique<GlobalRoomPreviewController>(std::move(services));
  }
  ~GlobalFixture() {
    controller->dispose();
    controller.reset();
    fakeLoop().flushMicrotasks();
  }
  void pushMessage(const chat::ChatMessage& m) {
    client->handleChatMessage(ui::Json::array({m.toJson()}));
    fakeLoop().flushMicrotasks();
  }
  void pushIdUpdate(const std::string& id) {
    client->handleUpdateMessageId(ui::Json::array({{{"chatType", "Global"}, {"conversationId", nullptr},
                                                    {"messageId", id}}}));
    fakeLoop().flushMicrotasks();
  }
  std::optional<std::string> shownId() {
    const auto p = controller->preview();
    return p.message ? std::optional<std::string>(p.message->id) : std::nullopt;
  }

  std::shared_ptr<ChatClient> client;
  std::vector<std::string> joins;
  std::deque<ui::Completer<std::vector<chat::ChatMessage>>> newest;
  std::vector<std::string> singleReads;
  std::deque<ui::Completer<chat::ChatMessage>> single;
  std::unique_ptr<GlobalRoomPreviewController> controller;
};

TEST(GlobalRoomPreview, OneWatchWhileEnabledAndAnEmptyPreviewWhenDisabled) {
  GlobalFixture f;
  f.controller->setEnabled(true);
  f.controller->setEnabled(true);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.joins, std::vector<std::string>{"Global"});
  ASSERT_EQ(f.newest.size(), 1u);
  f.newest[0].complete({message("00a0", "**Hello** all")});
  fakeLoop().flushMicrotasks();
  const GlobalRoomPreview shown = f.controller->preview();
  EXPECT_EQ(shown.text, "Hello all");
  EXPECT_EQ(shown.authorName, "Nina");
  EXPECT_EQ(shown.authorPicture, "nina.png");

  f.controller->setEnabled(false);
  EXPECT_EQ(f.controller->preview(), GlobalRoomPreview{});
  EXPECT_EQ(f.client->watchedRoomCount(), 0u);
  f.pushMessage(message("00b0", "after"));  // no watch: nothing
  EXPECT_EQ(f.controller->preview(), GlobalRoomPreview{});

  f.controller->setEnabled(true);  // a fresh watch reads again
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.newest.size(), 2u);
}

TEST(GlobalRoomPreview, KeepsTheNewestMessage) {
  GlobalFixture f;
  f.controller->setEnabled(true);
  fakeLoop().flushMicrotasks();
  f.pushMessage(message("00b0", "newer"));
  f.pushMessage(message("00a0", "older"));
  EXPECT_EQ(f.shownId(), "00b0");
  f.newest[0].complete({message("0090", "stale read")});
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.shownId(), "00b0");
  f.pushMessage(message("00c0", "newest", "u7"));
  EXPECT_EQ(f.shownId(), "00c0");
  EXPECT_FALSE(f.controller->preview().authorName.has_value());
}

TEST(GlobalRoomPreview, MessageIdUpdatesReloadOrClearTheShownMessage) {
  GlobalFixture f;
  f.controller->setEnabled(true);
  fakeLoop().flushMicrotasks();
  // A read is in flight: the update may concern the message it brings, so it is followed.
  f.pushIdUpdate("00a0");
  ASSERT_EQ(f.singleReads, std::vector<std::string>{"00a0"});
  f.newest[0].complete({message("00a0", "first")});
  fakeLoop().flushMicrotasks();
  f.single[0].complete(message("00a0", "edited"));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.controller->preview().text, "edited");

  f.pushIdUpdate("0077");  // neither shown nor a read in flight: ignored
  EXPECT_EQ(f.singleReads.size(), 1u);

  f.pushIdUpdate("00a0");
  f.single[1].completeError(ApiError("Boom", "x"));  // other failures change nothing
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.shownId(), "00a0");
  f.pushIdUpdate("00a0");
  f.single[2].completeError(ApiError("MessageIdInvalid", "deleted"));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.controller->preview(), GlobalRoomPreview{});
}

// ---- Conversation previews -------------------------------------------------------------------

chat::ChatDirect direct(std::string id, std::string last) {
  chat::ChatDirect d;
  d.conversationId = std::move(id);
  d.lastMessageId = std::move(last);
  return d;
}

struct PreviewsFixture {
  PreviewsFixture() {
    controller = std::make_unique<ConversationPreviewsController>([this](chat::ChatRoom room) {
      reads.push_back(*room.conversationId);
      answers.emplace_back();
      return answers.back().future();
    });
    subscription = controller->addListener([this] { ++notified; });
  }
  ~PreviewsFixture() {
    subscription.reset();
    controller->dispose();
  }
  void answer(std::size_t i, std::string text, std::string messageType = "Message") {
    chat::ChatMessage m = message("m", std::move(text));
    m.messageType = std::move(messageType);
    answers.at(i).complete({m});
    fakeLoop().flushMicrotasks();
  }

  std::vector<std::string> reads;
  std::deque<ui::Completer<std::vector<chat::ChatMessage>>> answers;
  int notified = 0;
  std::unique_ptr<ConversationPreviewsController> controller;
  ui::Subscription subscription;
};

TEST(ConversationPreviews, ReadsMissingPreviewsFiveAtATimeAfterAPause) {
  PreviewsFixture f;
  auto list = std::make_shared<std::vector<chat::ChatDirect>>();
  for (int i = 1; i <= 8; ++i) list->push_back(direct("c" + std::to_string(i), "m" + std::to_string(i)));
  auto live = std::make_shared<std::map<std::string, std::string>>(
      std::map<std::string, std::string>{{"c8", "live text"}});
  f.controller->setDirects(list, live);
  EXPECT_EQ(f.notified, 1);
  fakeLoop().elapse(249ms);
  EXPECT_TRUE(f.reads.empty());
  fakeLoop().elapse(1ms);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.reads, (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}));
  for (std::size_t i = 0; i < 4; ++i) f.answer(i, "text " + std::to_string(i + 1));
  EXPECT_EQ(f.notified, 1);  // the batch publishes once it is whole
  f.answers[4].completeError(ApiError("Boom", "x"));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(f.notified, 2);
  EXPECT_EQ(f.reads.size(), 7u);
  f.answer(5, "text 6");
  f.answer(6, "SomethingHidden", "ServiceMessage");  // no preview text
  EXPECT_EQ(f.notified, 3);
  const auto previews = f.controller->previews();
  EXPECT_EQ(previews, (std::map<std::string, std::string>{{"c1", "text 1"}, {"c2", "text 2"},
                                                          {"c3", "text 3"}, {"c4", "text 4"},
                                                          {"c6", "text 6"}, {"c8", "live text"}}));

  // The same objects again: no notification, no read.
  f.controller->setDirects(list, live);
  fakeLoop().elapse(1s);
  EXPECT_EQ(f.notified, 3);
  EXPECT_EQ(f.reads.size(), 7u);
}

TEST(ConversationPreviews, LivePreviewsCoverEverythingOrANewerListCancelsTheOldRun) {
  PreviewsFixture f;
  auto list = std::make_shared<std::vector<chat::ChatDirect>>(
      std::vector<chat::ChatDirect>{direct("c1", "m1"), direct("c2", "m2")});
  f.controller->setDirects(list, std::make_shared<std::map<std::string, std::string>>(
                                     std::map<std::string, std::string>{{"c1", "a"}, {"c2", "b"}}));
  fakeLoop().elapse(1s);
  EXPECT_TRUE(f.reads.empty());

  f.controller->setDirects(list, std::make_shared<std::map<std::string, std::string>>());
  fakeLoop().elapse(250ms);
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(f.reads.size(), 2u);
  auto newer = std::make_shared<std::vector<chat::ChatDirect>>(
      std::vector<chat::ChatDirect>{direct("c1", "m3")});
  f.controller->setDirects(newer, std::make_shared<std::map<std::string, std::string>>());
  const int before = f.notified;
  f.answer(0, "old one");
  f.answer(1, "old two");
  EXPECT_EQ(f.notified, before);  // the replaced run publishes nothing
}

}  // namespace
}  // namespace hf
