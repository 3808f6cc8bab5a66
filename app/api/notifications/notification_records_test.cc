#include "app/api/notifications/notification_records.h"

#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/api/notifications/notification_numbers.h"
#include "app/i18n/i18n.h"
#include "app/realtime/unread_count.h"

namespace hf {
namespace {

using namespace notification_numbers;

TEST(NotificationNames, ReadsEveryTableLeniently) {
  const NotificationNames names = NotificationNames::fromJson(ui::Json::parse(R"({
    "players": [{"id":"p1","lastName":"Rossi"},{"id":"p2"},{"id":"p3","firstName":"A"},
                {"id":"p3","firstName":"B","lastName":"C"}, 7],
    "teams": [{"id":"t1","name":" Club "}],
    "users": {"id":"u1","username":"x"},
    "forumPosts": [{"id":"f0","number":0},{"id":"f1","number":-2},{"id":"f2"},
                   {"id":"f3","number":3},{"id":"f4","number":"2.9","threadId":"th"}]})"));
  EXPECT_EQ(names.players.at("p1"), "Rossi");
  EXPECT_EQ(names.players.at("p2"), "");
  EXPECT_EQ(names.players.at("p3"), "B C");
  EXPECT_EQ(names.players.at(""), "");  // the non-object element reads as an empty object
  EXPECT_EQ(names.teams.at("t1"), "Club");
  EXPECT_TRUE(names.users.empty());
  EXPECT_EQ(names.forumPosts.size(), 2u);
  EXPECT_EQ(names.forumPosts.at("f3"), (std::pair<std::int64_t, std::string>{3, ""}));
  EXPECT_EQ(names.forumPosts.at("f4"), (std::pair<std::int64_t, std::string>{2, "th"}));
}

TEST(Notification, ParametersAndRawElements) {
  const Notification n = Notification::fromJson(ui::Json::parse(
      R"({"id":"n","teamId":5,"readAt":"","parameters":["a","",3,null]})"));
  EXPECT_EQ(n.teamId, "5");
  EXPECT_EQ(n.readAt, "");
  EXPECT_EQ(n.parameter(0), "a");
  EXPECT_EQ(n.parameter(1), std::nullopt);
  EXPECT_EQ(n.rawElement(1), "");
  EXPECT_EQ(n.parameter(2), "3");
  EXPECT_EQ(n.rawElement(3), "");
  EXPECT_EQ(n.rawElement(4), std::nullopt);
  EXPECT_TRUE(Notification::fromJson(ui::Json::parse(R"({"parameters":{"a":1}})")).parameters.empty());
  EXPECT_EQ(notificationTimeLabel("soon"), translate("other.datePending"));
}

TEST(Notification, WriterRoundTripsInWireOrder) {
  const Notification read = Notification::fromJson(ui::Json::parse(
      R"({"parameters":[12,"x",null,true],"readAt":null,"type":"BidWon","id":"n1","sentAt":"2026-01-02T03:04:05Z"})"));
  EXPECT_EQ(read.parameters, (std::vector<std::string>{"12", "x", "", "true"}));
  EXPECT_TRUE(read.isUnread());
  // Keys in declaration order, absent optionals written as null.
  EXPECT_EQ(read.toJson().dump(),
            R"({"id":"n1","teamId":null,"type":"BidWon","sentAt":"2026-01-02T03:04:05Z","readAt":null,)"
            R"("parameters":["12","x","","true"]})");

  const Notification full{.id = "n2", .teamId = "t", .type = "DraftClassArrived", .sentAt = "s",
                          .readAt = "", .parameters = {"a", ""}};
  EXPECT_FALSE(full.isUnread());  // an empty readAt is a value, not "unread"
  const Notification again = Notification::fromJson(full.toJson());
  EXPECT_EQ(again.toJson(), full.toJson());
  EXPECT_EQ(again.teamId, "t");
  EXPECT_EQ(again.readAt, "");
  EXPECT_EQ(again.parameters, full.parameters);

  const Notification empty = Notification::fromJson(ui::Json("not an object"));
  EXPECT_EQ(empty.toJson().dump(),
            R"({"id":"","teamId":null,"type":"","sentAt":"","readAt":null,"parameters":[]})");
}

TEST(Notification, KnownTypesAreSpelledAsTheServerSendsThem) {
  const std::vector<std::string> expected = {
      "TeamBalanceChanged", "BidWon", "BidOutbid", "BidLost", "BookmarkOnMarket",
      "AuctionEndingSoon", "BookmarkEndingSoon", "FriendRequestReceived", "FriendRequestAccepted",
      "InvitedFriendJoined", "InviteRewardUnlocked", "PlayerCalledUp", "NationalPlayerOnMarket",
      "FriendlyOffered", "FriendlyAccepted", "FriendlyBooked", "NationalTeamManagerAppointed",
      "NationalTeamManagerRemoved", "NationalTeamElectionLost", "NationalTeamElectionFinished",
      "AchievementUnlocked", "SeasonRecapReady", "MatchCountdown", "TelevisedTonight",
      "RivalDeclared", "TrashTalkPosted", "HoopforgeHit", "HomegrownMilestone", "FranchisePlayer",
      "TrainingBreakthrough", "TrainingCompleted", "BoardObjectiveSet", "BoardVerdict",
      "StreakMilestone", "StreakAtRisk", "MissedYou", "MvpVoteOpen", "MvpAwarded", "ClubTriumph",
      "PrivateLeagueInvite", "PrivateLeagueStarted", "PrivateLeagueChampion",
      "ChampionshipBeltChanged", "WelcomeGameReady", "DraftClassArrived", "DraftRankingDeadline",
      "MarketSearchMatches", "MvpRaceMove", "WeeklyRecap", "GameMasterDecision",
      "NationalStaffAppointed", "NationalStaffRemoved", "NationalProspectTrained",
      "NationalProspectListed", "NationalProspectTransferred", "NationalStaffFollowsPlayer",
      "NationalMatchPrepared", "ForumReply", "ForumMention", "ForumThreadActivity",
      "ForumPostRemoved", "FederationInvited", "FederationApplicationReceived", "FederationJoined",
      "ForumWeeklyDigest", "ForumGuideCurated", "CheatReportReceived", "BankruptcyWarning",
      "BankruptcyDeclared", "SupportTicketAnswered", "ApiClientReviewed", "ListedSkillsCapReached",
      "ApiClientMessaged", "ClubRenamedByStaff", "ClubImagesRemovedByStaff",
      "PressModeratedByStaff", "ImagesResetByStaff", "ChatMessageRemovedByStaff",
      "UsernameChangedByStaff"};
  ASSERT_EQ(expected.size(), 79u);
  EXPECT_EQ(knownNotificationTypes(), expected);
  // A type survives the record's round trip unchanged (no case folding).
  for (const std::string& type : expected) {
    EXPECT_EQ(Notification::fromJson(Notification{.type = type}.toJson()).type, type);
  }
}

TEST(NotificationNumbers, ReadLikeNumber) {
  struct Case {
    std::optional<std::string> text;
    double expected;
  };
  const Case cases[] = {{" 12 ", 12}, {"1e3", 1000}, {".5", 0.5}, {"", 0}, {"-Infinity", -INFINITY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("<none>"));
    EXPECT_EQ(jsNumber(c.text), c.expected);
  }
  for (const char* nan : {"12px", "0x1F", "infinity"}) EXPECT_TRUE(std::isnan(jsNumber(std::string(nan)))) << nan;
  EXPECT_TRUE(std::isnan(jsNumber(std::nullopt)));
  EXPECT_EQ(jsNumberOrZero(std::string("x")), 0);
  EXPECT_EQ(jsCountOrOne(std::string("0")), 1);
  EXPECT_EQ(parseIntParam(std::string(" 01 ")), 1);
  EXPECT_EQ(parseIntParam(std::string("0x10")), 16);
  EXPECT_EQ(parseIntParam(std::string("-3")), -3);
  EXPECT_EQ(parseIntParam(std::string("1.5")), std::nullopt);
  EXPECT_EQ(parseIntParam(std::string("one")), std::nullopt);
}

TEST(NotificationTarget, JsonAndSharedBuilders) {
  EXPECT_EQ(notificationTargetJson(makeNotificationTarget("Economy")).dump(), R"({"route":"Economy"})");
  EXPECT_EQ(notificationTargetJson(supportTicketNewTarget()).dump(), R"({"route":"SupportTicketNew","params":{"type":83}})");
  EXPECT_EQ(notificationTargetJson(auctionTarget("a", "p", std::nullopt)).dump(),
            R"({"route":"Player","params":{"playerId":"p"}})");
  EXPECT_EQ(notificationTargetJson(auctionTarget("a", std::nullopt, "s")).dump(),
            R"({"route":"TransferMarket","params":{"screen":"Bids","params":{"auctionId":"a","detail":"staff"}}})");
  EXPECT_EQ(notificationTargetJson(*electionTarget("nt", std::nullopt)).dump(), R"({"route":"Team","params":{"teamId":"nt"}})");

  NotificationNames names;
  names.forumPosts["post"] = {4, "thread"};
  EXPECT_EQ(forumPostNumber(names, "thread", "post"), 4);
  EXPECT_EQ(forumPostNumber(names, "other", "post"), std::nullopt);

  Notification board{.id = "n", .teamId = "", .parameters = {"s1"}};
  EXPECT_EQ(notificationTargetJson(*boardMomentTarget(board)).dump(),
            R"({"route":"Home","params":{"moment":"board","teamId":"","boardSeasonId":"s1","notificationId":"n"}})");
  Notification friendly{.parameters = {"x", "club"}};
  EXPECT_EQ(notificationTargetJson(*friendlyTarget(friendly, makeNotificationTarget("Schedule")))["params"]["teamId"], "club");
  friendly.teamId = "mine";
  EXPECT_EQ(friendlyTarget(friendly, makeNotificationTarget("Schedule"))->screen, "Schedule");
  EXPECT_FALSE(friendlyTarget(Notification{}, makeNotificationTarget("Schedule")));
}

}  // namespace
}  // namespace hf
