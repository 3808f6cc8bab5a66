#include "app/state/chat_direct_conversation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>

#include "app/state/chat_client.h"
#include "app/state/chat_state.h"
#include "app/state/providers_test_support.h"

namespace hf {
namespace {

using testing::fakeLoop;

chat::ChatDirect direct(std::string id, std::vector<std::string> users, std::string last,
                        bool group = false, std::optional<bool> unread = std::nullopt) {
  chat::ChatDirect d;
  d.conversationId = std::move(id);
  d.userIds = std::move(users);
  d.lastMessageId = std::move(last);
  d.isGroup = group;
  d.hasUnread = unread;
  return d;
}

class DirectConversationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ChatConnectionHooks hooks;
    hooks.hasSession = [] { return false; };
    hooks.hubUrl = "http://game.test/hubs/chat";
    client = ChatClient::create({.connection = ChatConnection::create(std::move(hooks)),
                                 .hasSession = [] { return false; }});
    auto services = std::make_shared<ChatServices>();
    services->connection = [this] { return client; };
    services->getDirects = [this](std::optional<chat::ChatDirectsCursor>, std::optional<int>, bool) {
      pages.emplace_back();
      return pages.back().future();
    };
    services->getDirect = [](std::string) {
      return ui::Future<chat::ChatDirect>::error(ui::StateError("not scripted"));
    };
    services->markRead = [this](chat::ChatRoom room, std::string messageId) {
      marks.push_back(room.conversationId.value_or("") + "@" + messageId);
      return ui::Future<void>::value();
    };
    services->startDirect = [this](std::string partner, std::string text,
                                   std::vector<chat::ChatMetadataEntry>) {
      started.push_back(partner + ": " + text);
      return ui::Future<chat::ChatDirect>::value(direct("new", {"u1", partner}, "0000000000f0"));
    };
    auto overrides = testing::baseOverrides(stateConnection.get());
    overrides.push_back(chatServicesProvider.overrideWithValue(services));
    container = std::make_unique<ui::ProviderContainer>(std::move(overrides));
    chatSubscription.emplace(container->listen(chatProvider, [](const auto*, const auto&) {}));
    testing::auth(*container).set(testing::signedIn("u1", {}));
    container->read(chatProvider);
    fakeLoop().flushMicrotasks();
  }
  void TearDown() override {
    watched.reset();
    chatSubscription.reset();
    container.reset();
    fakeLoop().flushMicrotasks();
  }
  void load(std::vector<chat::ChatDirect> list) {
    pages.back().complete(chat::ChatDirectsPage{std::move(list), std::nullopt});
    fakeLoop().flushMicrotasks();
  }
  void watch(std::optional<std::string> partner) {
    watched.emplace(container->listen(directConversationProvider(partner),
                                      [this](const auto*, const auto&) { ++rebuilt; }));
    fakeLoop().flushMicrotasks();
  }
  const DirectConversation& value(std::optional<std::string> partner) {
    return container->read(directConversationProvider(partner));
  }

  std::shared_ptr<StateConnection> stateConnection = testing::offlineStateConnection();
  std::shared_ptr<ChatClient> client;
  std::deque<ui::Completer<chat::ChatDirectsPage>> pages;
  std::vector<std::string> marks;
  std::vector<std::string> started;
  int rebuilt = 0;
  std::unique_ptr<ui::ProviderContainer> container;
  std::optional<ui::ProviderSubscription<ui::NotifierProvider<ChatNotifier>>> chatSubscription;
  std::optional<ui::ProviderSubscription<ui::Provider<DirectConversation>>> watched;
};

TEST_F(DirectConversationTest, FindsTheOneToOneConversationNotAGroup) {
  load({direct("group", {"u1", "p1", "p2"}, "0000000000c0", /*group=*/true),
        direct("one", {"u1", "p1"}, "0000000000a0")});
  watch("p1");
  const DirectConversation& found = value("p1");
  EXPECT_EQ(found.conversationId, "one");
  EXPECT_EQ(found.room, chat::ChatRoom::direct("one"));
  EXPECT_EQ(found.sendDraft, nullptr);

  // An unrelated change of the chat state rebuilds nobody.
  const int before = rebuilt;
  container->read(chatProvider.notifier()).upsertDirect(direct("other", {"u1", "p3"}, "0000000000b0"));
  fakeLoop().flushMicrotasks();
  value("p1");
  EXPECT_EQ(rebuilt, before);
}

TEST_F(DirectConversationTest, WithoutAPartnerThereIsNothingToSend) {
  load({direct("one", {"u1", "p1"}, "0000000000a0")});
  for (const std::optional<std::string>& partner : {std::optional<std::string>(), std::optional<std::string>("")}) {
    const DirectConversation found = value(partner);
    EXPECT_FALSE(found.room.has_value());
    EXPECT_FALSE(found.conversationId.has_value());
    ASSERT_NE(found.sendDraft, nullptr);
    auto sent = (*found.sendDraft)("hello", {});
    EXPECT_TRUE(sent.isCompleted());
  }
  EXPECT_TRUE(started.empty());
}

TEST_F(DirectConversationTest, TheFirstMessageStartsTheConversation) {
  load({});
  watch("p9");
  const DirectConversation before = value("p9");
  ASSERT_NE(before.sendDraft, nullptr);
  auto sent = (*before.sendDraft)("hi there", {});
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(sent.isCompleted() && !sent.hasError());
  EXPECT_EQ(started, std::vector<std::string>{"p9: hi there"});
  EXPECT_EQ(value("p9").conversationId, "new");
  EXPECT_EQ(value("p9").sendDraft, nullptr);
}

TEST_F(DirectConversationTest, WatchingAnUnreadConversationMarksItReadUnlessTheUserHeldIt) {
  load({direct("one", {"u1", "p1"}, "0000000000a0", false, true),
        direct("two", {"u1", "p2"}, "0000000000b0", false, false)});
  container->read(chatProvider.notifier()).markDirectUnread("two");
  fakeLoop().flushMicrotasks();
  watch("p1");
  EXPECT_EQ(marks, std::vector<std::string>{"one@0000000000a0"});
  EXPECT_FALSE(container->read(chatProvider).unreadIds.count("one"));

  watched.reset();
  watch("p2");
  EXPECT_EQ(marks.size(), 1u);
  EXPECT_TRUE(container->read(chatProvider).unreadIds.count("two"));
}

}  // namespace
}  // namespace hf
