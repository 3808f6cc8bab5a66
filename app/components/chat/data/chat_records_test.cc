#include "app/components/chat/data/chat_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/components/chat/data/live_chat_channels.h"
#include "app/components/chat/data/service_message_text.h"
#include "app/i18n/i18n.h"

namespace hf::chat {
namespace {

ui::Json parse(const char* text) { return ui::Json::parse(text); }

TEST(ChatMessage, WritesBackExactlyTheOptionalKeysThatCameIn) {
  struct Case {
    const char* name;
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"neither reply nor reactions", R"({"id":"a","chatType":"Global","content":"hi"})",
       R"({"id":"a","chatType":"Global","conversationId":null,"messageType":"","userId":null,
           "content":"hi","metadata":[],"sentAt":"","editedAt":null,"deletedAt":null})"},
      {"null reply kept as null", R"({"id":"a","replyTo":null})",
       R"({"id":"a","chatType":"","conversationId":null,"messageType":"","userId":null,
           "content":"","metadata":[],"sentAt":"","editedAt":null,"deletedAt":null,
           "replyTo":null})"},
      {"reply and reactions, counts read leniently",
       R"({"id":"b","userId":7,"reactions":[{"kind":"like","count":"7","mine":true},
           {"kind":"fire","count":2.9},{"kind":"x","count":"x","mine":"true"}],
           "replyTo":{"messageId":"m","content":"q","metadata":[{"type":"Player","id":"1"}]}})",
       R"({"id":"b","chatType":"","conversationId":null,"messageType":"","userId":"7",
           "content":"","metadata":[],"sentAt":"","editedAt":null,"deletedAt":null,
           "replyTo":{"messageId":"m","userId":null,"content":"q",
                      "metadata":[{"type":"Player","id":"1"}],"isDeleted":false,
                      "isUnavailable":false},
           "reactions":[{"kind":"like","count":7,"mine":true},{"kind":"fire","count":2,"mine":false},
                        {"kind":"x","count":0,"mine":false}]})"},
      {"not an object", "[1]",
       R"({"id":"","chatType":"","conversationId":null,"messageType":"","userId":null,
           "content":"","metadata":[],"sentAt":"","editedAt":null,"deletedAt":null})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ui::Json written = ChatMessage::fromJson(parse(c.input)).toJson();
    EXPECT_EQ(written.dump(), parse(c.expected).dump());
    EXPECT_EQ(ChatMessage::fromJson(written).toJson(), written);
  }
}

TEST(ChatMessage, CopyWithReplacesOnlyWhatIsGiven) {
  const ChatMessage original = ChatMessage::fromJson(
      parse(R"({"id":"a","content":"old","replyTo":{"messageId":"r"},"reactions":[]})"));
  const ChatMessage sameReply = original.copyWith("new");
  EXPECT_EQ(sameReply.content, "new");
  EXPECT_EQ(sameReply.replyTo, original.replyTo);
  EXPECT_TRUE(sameReply.reactionsPresent);
  const ChatMessage newReply = original.copyWith(std::nullopt, ChatReply{.messageId = "z"});
  EXPECT_EQ(newReply.content, "old");
  EXPECT_EQ(newReply.replyTo->messageId, "z");
}

TEST(ChatRoom, KeyLowerCasesOnlyTheId) {
  struct Case {
    const char* name;
    ChatRoom room;
    const char* key;
  };
  const Case cases[] = {
      {"global", {"Global", std::nullopt}, "Global"},
      {"empty id", {"Match", ""}, "Match"},
      {"id lower-cased", ChatRoom::direct("AB12"), "Direct:ab12"},
      {"kind keeps its case", {"direct", "ab12"}, "direct:ab12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.room.key(), c.key);
  }
  EXPECT_EQ(ChatRoom::direct("AB12").key(), ChatRoom::direct("ab12").key());
  EXPECT_EQ(ChatRoom({"Global", std::nullopt}).toJson().dump(),
            R"({"chatType":"Global","conversationId":null})");
}

TEST(ChatDirect, ReadsUnreadOnlyFromABooleanAndWritesEightKeys) {
  const ChatDirect told = ChatDirect::fromJson(parse(
      R"({"conversationId":"c","userIds":["u1",2,null],"hasUnread":true,"isGroup":true,"name":"G"})"));
  EXPECT_EQ(told.userIds, (std::vector<std::string>{"u1", "2", ""}));
  EXPECT_EQ(told.hasUnread, true);
  EXPECT_EQ(told.toJson().dump(),
            R"({"conversationId":"c","userIds":["u1","2",""],"createdAt":"","lastMessageId":null,)"
            R"("hasUnread":true,"isGroup":true,"name":"G","ownerId":null})");
  EXPECT_EQ(ChatDirect::fromJson(parse(R"({"hasUnread":"true"})")).hasUnread, std::nullopt);

  const ChatDirectsPage page = ChatDirectsPage::fromJson(
      parse(R"({"directs":[{"conversationId":"c"}],"next":{"lastMessageId":"m","conversationId":"c"}})"));
  ASSERT_EQ(page.directs.size(), 1u);
  ASSERT_TRUE(page.next);
  EXPECT_EQ(page.next->lastMessageId, "m");
  EXPECT_FALSE(ChatDirectsPage::fromJson(parse(R"({"next":null})")).next);
}

TEST(CompareChatIds, OrdersLowerCasedIdsAndTreatsCaseAsEqual) {
  EXPECT_EQ(compareChatIds("AB12", "ab12"), 0);
  EXPECT_EQ(compareChatIds("a", "B"), -1);
  EXPECT_EQ(compareChatIds("b", "A"), 1);
  // More ids than the cache holds: answers stay right after evictions.
  for (int i = 0; i < 1100; ++i) {
    const std::string id = "ID" + std::to_string(i);
    ASSERT_EQ(compareChatIds(id, "id" + std::to_string(i)), 0);
  }
  EXPECT_EQ(compareChatIds("ID0", "id1"), -1);
}

ChatMessage service(const char* content, std::vector<ChatMetadataEntry> metadata = {},
                    std::optional<std::string> userId = "actor") {
  return {.messageType = "ServiceMessage", .userId = std::move(userId), .content = content,
          .metadata = std::move(metadata)};
}

TEST(ServiceMessageText, JoinsActorKindAndNamedMembers) {
  const std::vector<ChatMetadataEntry> five = {{"User", "u1"}, {"User", "u2"}, {"Team", "t"},
                                               {"User", "u3"}, {"User", "u1"}, {"User", ""},
                                               {"User", "u4"}, {"User", "u5"}};
  const auto label = [](const std::string& id) { return "@" + id; };
  const std::string added = translate("other.chatGroupMembersAdded");
  const std::string more = translate("other.chatGroupAdditionalMembers", {{"count", "2"}});
  const std::string deleted = translate("shared.thisMessageWasDeleted");
  const std::string owner = translate("other.chatGroupOwnerChanged");
  struct Case {
    const char* name;
    ChatMessage message;
    ServiceMessageTextOptions options;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"five members, default limit", service("MembersAdded", five),
       {.actorLabel = "  Ada ", .memberLabelOf = label},
       "Ada \u00b7 " + added + " \u00b7 @u1, @u2, @u3 " + more},
      {"no limit", service("MembersAdded", five),
       {.actorLabel = "Ada", .maxNamedMembers = std::nullopt, .memberLabelOf = label},
       "Ada \u00b7 " + added + " \u00b7 @u1, @u2, @u3, @u4, @u5"},
      {"negative limit names nobody", service("MembersAdded", five),
       {.maxNamedMembers = -1, .memberLabelOf = label},
       added + " \u00b7 " + translate("other.chatGroupAdditionalMembers", {{"count", "5"}})},
      {"owner change never shows the actor", service("OwnerChanged", {{"User", "u9"}}),
       {.actorLabel = "Ada", .memberLabelOf = label}, owner + " \u00b7 @u9"},
      {"no author: no actor", service("Tombstone", {}, std::nullopt), {.actorLabel = "Ada"},
       deleted},
      {"blank actor label", service("Tombstone"), {.actorLabel = "  "}, deleted},
      {"members only for their kinds", service("MemberLeft", five),
       {.memberLabelOf = label}, translate("other.chatGroupMemberLeft")},
      {"unknown kind", service("Pinned"), {.actorLabel = "Ada"}, std::nullopt},
      {"user message", {.messageType = "Message", .content = "GroupCreated"}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(serviceMessageText(c.message, c.options), c.expected);
  }
  EXPECT_NE(added, "other.chatGroupMembersAdded");  // the catalog has the key
}

TEST(ServiceKind, HidesServiceMessagesOfUnknownKind) {
  EXPECT_EQ(serviceKind(service("GroupRenamed")), "GroupRenamed");
  EXPECT_FALSE(isHiddenServiceMessage(service("GroupRenamed")));
  EXPECT_EQ(serviceKind(service("Pinned")), std::nullopt);
  EXPECT_TRUE(isHiddenServiceMessage(service("Pinned")));
  EXPECT_FALSE(isHiddenServiceMessage({.messageType = "Message", .content = "Pinned"}));
}

TEST(LiveChatChannels, ReplacesTheSameRoomInPlaceAndListsByKind) {
  LiveChatChannels channels;
  channels.add({"Country", "IT"}, "Italy");
  channels.add(ChatRoom::competition("c1"), "League", {.level = 1});
  channels.add({"Country", "it"}, "Italia", {.logo = "flag"});
  ASSERT_EQ(channels.size(), 2u);
  const auto countries = channels.ofKind("Country");
  ASSERT_EQ(countries.size(), 1u);
  EXPECT_EQ(countries[0].title, "Italia");
  EXPECT_EQ(countries[0].logo, "flag");
  EXPECT_EQ(channels.ofKind("Competition")[0].level, 1);
  EXPECT_LT(nationalTeamRank("SeniorNationalTeam"), nationalTeamRank("JuniorNationalTeam"));
}

}  // namespace
}  // namespace hf::chat
