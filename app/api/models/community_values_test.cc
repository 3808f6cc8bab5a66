// Friend relationship, reply rule, match label from the reader's side, and the small
// community records.
#include "app/api/models/community_values.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/model_test_support.h"
#include "app/components/chat/data/chat_records.h"
#include "app/realtime/realtime_records.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

TEST(CommunityValues, FriendRelationshipOfAProfile) {
  struct Case {
    const char* name;
    std::optional<std::string> requestId;
    std::optional<bool> isFriend;
    std::optional<std::string> direction;
    FriendRelationship expected;
  };
  const Case cases[] = {
      {"friends", "r1", true, std::nullopt, FriendRelationshipFriends{"r1"}},
      {"friend without request id", std::nullopt, true, "Outgoing", FriendRelationshipNone{}},
      {"friend with empty request id", "", true, "Outgoing", FriendRelationshipNone{}},
      {"outgoing", "r2", false, "Outgoing", FriendRelationshipOutgoing{"r2"}},
      {"lower-case outgoing counts as incoming", "r3", std::nullopt, "outgoing",
       FriendRelationshipIncoming{"r3"}},
      {"incoming", "r4", false, "Incoming", FriendRelationshipIncoming{"r4"}},
      {"request without direction", "r5", false, std::nullopt, FriendRelationshipNone{}},
      {"nothing", std::nullopt, std::nullopt, std::nullopt, FriendRelationshipNone{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserProfile profile;
    profile.friendRequestId = c.requestId;
    profile.isFriend = c.isFriend;
    profile.friendRequestDirection = c.direction;
    EXPECT_EQ(friendRelationshipOf(profile), c.expected);
  }
}

TEST(CommunityValues, OnlyARepliableMessageInItsOwnRoomCanBeAnswered) {
  const Json repliable = {{"id", "m1"},          {"chatType", "Direct"},
                          {"conversationId", "AbC"}, {"messageType", "Message"},
                          {"userId", "u1"},      {"replyTo", nullptr}};
  const auto with = [&](const char* key, Json value) {
    Json m = repliable;
    if (value.is_discarded()) {
      m.erase(key);
    } else {
      m[key] = std::move(value);
    }
    return chat::ChatMessage::fromJson(m);
  };
  const chat::ChatRoom sameRoom = chat::ChatRoom::direct("abc");  // the key is case-blind
  const chat::ChatRoom otherRoom = chat::ChatRoom::direct("xyz");
  const Json drop = Json(Json::value_t::discarded);
  struct Case {
    const char* name;
    chat::ChatMessage message;
    const chat::ChatRoom* room;
    bool signedIn;
    bool blocked;
    bool expected;
  };
  const Case cases[] = {
      {"repliable", with("id", "m1"), &sameRoom, true, false, true},
      {"signed out", with("id", "m1"), &sameRoom, false, false, false},
      {"blocked", with("id", "m1"), &sameRoom, true, true, false},
      {"no replyTo key", with("replyTo", drop), &sameRoom, true, false, false},
      {"deleted", with("deletedAt", "2030-01-01"), &sameRoom, true, false, false},
      {"service message", with("messageType", "ServiceMessage"), &sameRoom, true, false, false},
      {"no author", with("userId", ""), &sameRoom, true, false, false},
      {"no room", with("id", "m1"), nullptr, true, false, false},
      {"another room", with("id", "m1"), &otherRoom, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(canReplyToMessage(c.message, c.room, c.signedIn, c.blocked), c.expected);
  }
}

TEST(CommunityValues, MatchLabelSeenFromTheViewersSide) {
  const auto vs = [](std::string_view opponent) { return "vs " + std::string(opponent); };
  const chat::ChatMetadataEntry match{.type = "Match", .id = "m1"};
  const chat::ChatMetadataEntry team{.type = "Team", .id = "t1"};
  struct Case {
    const char* name;
    const chat::ChatMetadataEntry* entry;
    const char* label;
    std::optional<std::string> teamName;
    const char* expected;
  };
  const Case cases[] = {
      {"viewer is the second team", &match, "Owls \xE2\x80\x93 Bears", "Bears", "vs Owls"},
      {"viewer is the first team", &match, "Owls \xE2\x80\x93 Bears", "Owls", "vs Bears"},
      {"neither part is the viewer", &match, "Owls \xE2\x80\x93 Bears", "Lions",
       "Owls \xE2\x80\x93 Bears"},
      {"three parts", &match, "Owls \xE2\x80\x93 Bears \xE2\x80\x93 Cup", "Bears",
       "Owls \xE2\x80\x93 Bears \xE2\x80\x93 Cup"},
      {"plain hyphen", &match, "Owls - Bears", "Bears", "Owls - Bears"},
      {"not a match", &team, "Owls \xE2\x80\x93 Bears", "Bears", "Owls \xE2\x80\x93 Bears"},
      {"no team name", &match, "Owls \xE2\x80\x93 Bears", std::nullopt, "Owls \xE2\x80\x93 Bears"},
      {"empty team name", &match, "Owls \xE2\x80\x93 Bears", "", "Owls \xE2\x80\x93 Bears"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(matchLabelFor(*c.entry, c.label, c.teamName, vs), c.expected);
  }
}

TEST(CommunityValues, RecordsReadAndWrite) {
  using testing::readWrite;
  testing::runRecordCases({
      {"live activity point", readWrite<LiveActivityPlayerDto>(),
       R"({"countryCode": "SE", "latitude": "59.3", "longitude": null})",
       {{"/countryCode", R"("SE")"}, {"/latitude", "59.3"}, {"/longitude", "null"}}},
      {"sent message", readWrite<SentMessage>(), R"({"messageId": 5})",
       {{"/messageId", R"("5")"}, {"/storageGuarantee", R"("")"}}},
      {"proposal page", readWrite<ProposalPage>(),
       R"({"id": "p1", "isOpen": true, "totalVotes": null,
           "options": [{"id": "o1", "votes": "3"}, "x"], "canVote": "true"})",
       {{"/id", R"("p1")"},
        {"/documentUrl", "null"},
        {"/totalVotes", "null"},
        {"/options/0/votes", "3"},
        {"/options/1", R"({"id": "", "title": "", "votes": null, "description": "",
                           "document": ""})"},
        {"/canVote", "false"},
        {"/isStaffView", "false"}}},
  });
  EXPECT_EQ(LiveActivityPlayerDto::fromJson(Json("x")).toJson().dump(),
            R"({"countryCode":"","latitude":null,"longitude":null})");
}

}  // namespace
}  // namespace hf
