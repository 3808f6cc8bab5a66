#include "app/state/chat_state.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <deque>

#include "app/api/errors.h"
#include "app/i18n/i18n.h"
#include "app/state/chat_client.h"
#include "app/state/providers_test_support.h"

namespace hf {
namespace {

using testing::fakeLoop;
using ui::Json;

chat::ChatDirect direct(std::string id, std::optional<std::string> last = std::nullopt,
                        std::optional<bool> unread = std::nullopt, std::string createdAt = "") {
  chat::ChatDirect d;
  d.conversationId = std::move(id);
  d.userIds = {"u1", "p-" + d.conversationId};
  d.lastMessageId = std::move(last);
  d.hasUnread = unread;
  d.createdAt = std::move(createdAt);
  return d;
}

chat::ChatDirectsPage page(std::vector<chat::ChatDirect> directs,
                           std::optional<chat::ChatDirectsCursor> next = std::nullopt) {
  chat::ChatDirectsPage p;
  p.directs = std::move(directs);
  p.next = std::move(next);
  return p;
}

// The chat state over scripted reads and a signed-out chat client whose pushes the test
// hands over as the hub's invocation arguments.
class ChatStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ChatConnectionHooks hooks;
    hooks.hasSession = [] { return false; };
    hooks.hubUrl = "http://game.test/hubs/chat";
    client = ChatClient::create({.connection = ChatConnection::create(std::move(hooks)),
                                 .hasSession = [] { return false; }});
    auto services = std::make_shared<ChatServices>();
    services->connection = [this] { return client; };
    services->getDirects = [this](std::optional<chat::ChatDirectsCursor> before, std::optional<int>, bool) {
      pageReads.push_back(before ? before->conversationId : "first");
      pages.emplace_back();
      return pages.back().future();
    };
    services->getDirect = [this](std::string id) {
      directReads.push_back(id);
      directs.emplace_back();
      return directs.back().future();
    };
    services->markRead = [this](chat::ChatRoom room, std::string messageId) {
      marks.push_back(room.conversationId.value_or("") + "@" + messageId);
      return ui::Future<void>::value();
    };
    services->now = [] { return std::int64_t{0}; };
    auto overrides = testing::baseOverrides(stateConnection.get());
    overrides.push_back(chatServicesProvider.overrideWithValue(services));
    container = std::make_unique<ui::ProviderContainer>(std::move(overrides));
    subscription.emplace(container->listen(chatProvider, [this](const auto*, const auto&) { ++published; }));
    state();
    fakeLoop().flushMicrotasks();
  }
  void TearDown() override {
    subscription.reset();
    container.reset();
    fakeLoop().flushMicrotasks();
  }

  void signIn(const std::string& userId = "u1") {
    testing::auth(*container).set(testing::signedIn(userId, {}));
    state();
    fakeLoop().flushMicrotasks();
  }
  const ChatState& state() { return container->read(chatProvider); }
  ChatNotifier& notifier() { return container->read(chatProvider.notifier()); }
  void answerPage(std::size_t i, chat::ChatDirectsPage p) {
    pages.at(i).complete(std::move(p));
    fakeLoop().flushMicrotasks();
  }
  // Signs in and applies a first page.
  void loadFirst(std::vector<chat::ChatDirect> list) {
    signIn();
    answerPage(pages.size() - 1, page(std::move(list)));
  }
  void push(const std::string& method, Json payload) {
    const Json args = Json::array({std::move(payload)});
    if (method == "ChatMessage") client->handleChatMessage(args);
    if (method == "ChatDirect") client->handleChatDirect(args);
    if (method == "ChatDirectRemoved") client->handleChatDirectRemoved(args);
    fakeLoop().flushMicrotasks();
  }
  static Json message(std::string id, std::string conversation, std::string from, std::string text,
                      std::string chatType = "Direct") {
    return Json{{"id", id}, {"chatType", chatType}, {"conversationId", conversation},
                {"messageType", "Message"}, {"userId", from}, {"content", text}, {"metadata", Json::array()}};
  }
  std::vector<std::string> listed() {
    std::vector<std::string> ids;
    for (const auto& d : state().directs) ids.push_back(d.conversationId);
    return ids;
  }

  std::shared_ptr<StateConnection> stateConnection = testing::offlineStateConnection();
  std::shared_ptr<ChatClient> client;
  std::vector<std::string> pageReads;
  std::deque<ui::Completer<chat::ChatDirectsPage>> pages;
  std::vector<std::string> directReads;
  std::deque<ui::Completer<chat::ChatDirect>> directs;
  std::vector<std::string> marks;
  int published = 0;
  std::unique_ptr<ui::ProviderContainer> container;
  std::optional<ui::ProviderSubscription<ui::NotifierProvider<ChatNotifier>>> subscription;
};

TEST(ChatMessageIdTime, ReadsTheLeadingHexDigitsOfTheFirstTwelve) {
  struct Case {
    const char* name;
    const char* id;
    double expected;  // NaN: no time
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"hyphens ignored, twelve digits", "0189abcd-ef01-7000-8000-000000000000", 1690804547329.0},
      {"upper case", "ABC", 2748.0},
      {"stops at the first non-hex", "12g45", 18.0},
      {"no leading hex digit", "xyz", nan},
      {"empty", "", nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double got = chatMessageIdTime(c.id);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(got, c.expected);
    }
  }
}

TEST(ChatPreviewText, GivesPlainTextOrTheKindOfContent) {
  struct Case {
    const char* name;
    std::string messageType;
    std::string content;
    std::vector<chat::ChatMetadataEntry> metadata;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"markup dropped", "Message", "**Big** _news_ ~~old~~ `code` [site](http://x.test) ![pic](p.png)", {},
       "Big news old code site"},
      {"blocks joined by blanks", "Message", "# Title\n\n> quoted\n- one\n2. two", {}, "Title quoted one two"},
      {"snake_case kept", "Message", "my_team  \t wins", {}, "my_team wins"},
      {"sticker", "Message", "  ", {{"Attachment", "a"}, {"Sticker", "s"}}, translate("other.aSticker")},
      {"attachment", "Message", "![x](y)", {{"Attachment", "a"}}, translate("other.anAttachment")},
      {"nothing", "Message", "", {}, std::nullopt},
      {"hidden service message", "ServiceMessage", "SomethingNew", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chat::ChatMessage m;
    m.id = "m";
    m.messageType = c.messageType;
    m.content = c.content;
    m.metadata = c.metadata;
    EXPECT_EQ(chatPreviewText(m), c.expected);
  }
}

TEST_F(ChatStateTest, FirstPageIsOrderedByActivityAndPagesOn) {
  signIn();
  ASSERT_EQ(pageReads, std::vector<std::string>{"first"});
  EXPECT_TRUE(state().loading);
  answerPage(0, page({direct("old", "0000000000ff"), direct("new", "0189abcd-ef01"),
                      direct("created", std::nullopt, std::nullopt, "2024-01-01T00:00:00Z")},
                     chat::ChatDirectsCursor{"0000000000ff", "old"}));
  EXPECT_EQ(listed(), (std::vector<std::string>{"created", "new", "old"}));
  EXPECT_EQ(state().activityAt.at("new"), 1690804547329.0);
  EXPECT_TRUE(state().hasMore);
  EXPECT_FALSE(state().loading);

  notifier().loadMoreDirects();
  notifier().loadMoreDirects();  // one next page at a time
  EXPECT_TRUE(state().loadingMore);
  ASSERT_EQ(pageReads, (std::vector<std::string>{"first", "old"}));
  answerPage(1, page({direct("older", "00000000000f")}));
  EXPECT_EQ(listed(), (std::vector<std::string>{"created", "new", "old", "older"}));
  EXPECT_FALSE(state().hasMore);
  EXPECT_FALSE(state().loadingMore);
}

TEST_F(ChatStateTest, DirectsWithoutAnyKnownTimeKeepTheirOrder) {
  loadFirst({direct("b", ""), direct("a", std::nullopt, std::nullopt, "nonsense"), direct("c")});
  EXPECT_EQ(listed(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(std::isnan(state().activityAt.at("a")));
}

TEST_F(ChatStateTest, AFailedFirstPageShowsAnErrorOnlyUntilAPageWasApplied) {
  signIn();
  pages[0].completeError(ApiError("Boom", "Server fell over"));
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(state().error.has_value());
  EXPECT_NE(state().error->find("Server fell over"), std::string::npos);

  notifier().refreshDirects();
  EXPECT_FALSE(state().error.has_value());  // a new read clears it
  answerPage(1, page({direct("a", "01")}));
  notifier().refreshDirects();
  pages[2].completeError(ApiError("Boom", "again"));
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(state().error.has_value());
  EXPECT_EQ(listed(), std::vector<std::string>{"a"});
  EXPECT_FALSE(state().loading);
}

TEST_F(ChatStateTest, OnlyTheLatestRefreshApplies) {
  signIn();
  notifier().refreshDirects();
  answerPage(1, page({direct("new")}));
  answerPage(0, page({direct("stale")}));
  EXPECT_EQ(listed(), std::vector<std::string>{"new"});
}

TEST_F(ChatStateTest, HubMessagesSetUnreadAndPreviewOfDirectsOnly) {
  loadFirst({direct("c1", "0000000000a0", false)});
  push("ChatMessage", message("0000000000b0", "c1", "u1", "my *own* words"));
  EXPECT_TRUE(state().unreadIds.empty());
  EXPECT_EQ(state().previews.at("c1"), "my own words");

  // Older message from somebody else: unread, but last id and preview stay.
  push("ChatMessage", message("000000000090", "c1", "p-c1", "late"));
  EXPECT_EQ(state().unreadIds, std::set<std::string>{"c1"});
  EXPECT_EQ(state().previews.at("c1"), "my own words");

  const int before = published;
  push("ChatMessage", message("0000000000c0", "team", "p", "hi", "Team"));
  push("ChatMessage", message("000000000090", "c1", "p-c1", "late"));  // changes nothing
  EXPECT_EQ(published, before);

  push("ChatDirectRemoved", Json{{"conversationId", "c1"}});
  push("ChatMessage", message("0000000000d0", "c1", "p-c1", "after removal"));
  EXPECT_TRUE(state().previews.empty());
  EXPECT_EQ(state().removedIds, std::set<std::string>{"c1"});
}

TEST_F(ChatStateTest, AMessageForAnUnlistedConversationReadsItOnce) {
  loadFirst({});
  push("ChatMessage", message("0000000000a0", "n1", "p", "hello"));
  push("ChatMessage", message("0000000000b0", "n1", "p", "again"));
  EXPECT_EQ(directReads, std::vector<std::string>{"n1"});
  directs[0].complete(direct("n1", "0000000000a0"));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(listed(), std::vector<std::string>{"n1"});
  // The state from the hub is newer than the direct that was read.
  EXPECT_EQ(state().previews.at("n1"), "again");
  EXPECT_EQ(state().unreadIds, std::set<std::string>{"n1"});
}

TEST_F(ChatStateTest, ARemovalDuringAPageReadWinsUntilTheHubBringsItBack) {
  loadFirst({direct("c1", "01"), direct("c2", "02")});
  notifier().refreshDirects();
  notifier().removeDirect("c1");
  EXPECT_TRUE(client->isForgotten("c1"));
  answerPage(1, page({direct("c1", "01"), direct("c2", "02")}));
  EXPECT_EQ(listed(), std::vector<std::string>{"c2"});
  push("ChatDirect", direct("c1", "03").toJson());
  EXPECT_FALSE(client->isForgotten("c1"));
  EXPECT_EQ(listed(), (std::vector<std::string>{"c1", "c2"}));
  EXPECT_TRUE(state().removedIds.empty());
}

TEST_F(ChatStateTest, AHubPushDuringAPageReadIsNotUndoneByThePage) {
  loadFirst({direct("c1", "01")});
  notifier().refreshDirects();
  chat::ChatDirect renamed = direct("c1", "02");
  renamed.name = "Renamed";
  push("ChatDirect", renamed.toJson());
  answerPage(1, page({direct("c1", "01"), direct("c2", "03")}));
  EXPECT_EQ(listed(), (std::vector<std::string>{"c2", "c1"}));
  EXPECT_EQ(state().directs[1].name, "Renamed");
}

TEST_F(ChatStateTest, HeldUnreadConversationsStayUnreadUntilTheUserOpensThem) {
  loadFirst({direct("c1", "0000000000a0", false)});
  push("ChatDirect", direct("c1", "0000000000a0", true).toJson());
  EXPECT_EQ(state().unreadIds, std::set<std::string>{"c1"});
  notifier().markDirectRead("c1");
  EXPECT_EQ(state().unreadIds, std::set<std::string>{"c1"});
  EXPECT_TRUE(marks.empty());

  notifier().markDirectRead("c1", /*userInitiated=*/true);
  EXPECT_TRUE(state().unreadIds.empty());
  EXPECT_EQ(marks, std::vector<std::string>{"c1@0000000000a0"});

  // A page saying "read" releases a hold the hub set.
  push("ChatDirect", direct("c1", "0000000000a0", true).toJson());
  notifier().refreshDirects();
  answerPage(1, page({direct("c1", "0000000000a0", false)}));
  notifier().markDirectRead("c1");
  EXPECT_TRUE(state().unreadIds.empty());
}

TEST_F(ChatStateTest, UpsertWithoutOverwriteKeepsAListedDirectSilently) {
  loadFirst({direct("c1", "01")});
  const int before = published;
  chat::ChatDirect renamed = direct("c1", "01");
  renamed.name = "Renamed";
  notifier().upsertDirect(renamed, /*overwrite=*/false);
  EXPECT_EQ(published, before);
  EXPECT_FALSE(state().directs[0].name.has_value());
  notifier().upsertDirect(renamed);
  EXPECT_EQ(state().directs[0].name, "Renamed");
}

TEST_F(ChatStateTest, UnreadUpdatesOfTheStateHubReadTheFirstPageAgain) {
  loadFirst({direct("c1", "01", false)});
  testing::deliver(*stateConnection, "UpdateUnreadMessages", Json::object());
  ASSERT_EQ(pageReads.size(), 2u);
  answerPage(1, page({direct("c1", "02", true), direct("c2", "03")}));
  EXPECT_EQ(state().unreadIds, std::set<std::string>{"c1"});
  EXPECT_EQ(listed(), (std::vector<std::string>{"c2", "c1"}));
}

TEST_F(ChatStateTest, ALostMembershipRemovesTheListedDirect) {
  loadFirst({direct("c1", "01")});
  auto read = notifier().readDirect("c1");
  directs[0].completeError(ApiError("ChatRoomInvalid", "gone"));
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(read.isCompleted());
  EXPECT_FALSE(read.peek());
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(state().removedIds, std::set<std::string>{"c1"});

  // Restoring membership brings it back when the server has it again.
  auto restored = notifier().readDirect("c1", /*restoreMembership=*/true);
  directs[1].complete(direct("c1", "02"));
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(restored.peek());
  EXPECT_EQ(listed(), std::vector<std::string>{"c1"});
  EXPECT_FALSE(client->isForgotten("c1"));
}

TEST_F(ChatStateTest, SigningOutEmptiesTheState) {
  loadFirst({direct("c1", "01", true)});
  push("ChatMessage", message("02", "c1", "p", "hi"));
  push("ChatDirectRemoved", Json{{"conversationId", "c9"}});
  testing::auth(*container).set(AuthState{.isLoading = false});
  state();
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(state().directs.empty());
  EXPECT_TRUE(state().previews.empty());
  EXPECT_TRUE(state().unreadIds.empty());
  EXPECT_TRUE(state().removedIds.empty());
  EXPECT_EQ(pageReads.size(), 1u);  // no read without a user
  push("ChatDirect", direct("c2").toJson());  // ignored signed out
  EXPECT_TRUE(state().directs.empty());
}

}  // namespace
}  // namespace hf
