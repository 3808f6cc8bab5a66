#include "app/api/notifications/notification_presenter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/headlines/headline_text.h"
#include "app/api/headlines/training_breakthroughs.h"
#include "app/api/notifications/notification_numbers.h"
#include "app/i18n/i18n.h"

namespace hf {
namespace {

using namespace notification_numbers;

NotificationNames names() {
  return NotificationNames::fromJson(ui::Json::parse(R"({
    "players":[{"id":"p1","firstName":"Ada","lastName":"Lovelace"}],
    "staff":[{"id":"s1","firstName":"Bo"}],
    "teams":[{"id":"t1","name":"Rockets"}],
    "users":[{"id":"u1","username":"cy"}]})"));
}

Notification make(const char* type, std::vector<std::string> parameters,
                  std::optional<std::string> teamId = std::nullopt) {
  return {.id = "n1", .teamId = std::move(teamId), .type = type, .sentAt = "2025-01-02T10:00:00Z",
          .parameters = std::move(parameters)};
}

const std::string kDot = " \u00b7 ";

TEST(PresentNotification, UnknownTypesGiveNothing) {
  for (const char* type : {"Unknown", "", "bidwon"}) {
    SCOPED_TRACE(type);
    EXPECT_FALSE(presentNotification(make(type, {}), names()));
  }
  const auto item = presentNotification(make("TeamBalanceChanged", {}), names());
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->isUnread);
  EXPECT_EQ(item->id, "n1");
  EXPECT_EQ(notificationTargetJson(*item->target).dump(), R"({"route":"Economy"})");
}

TEST(PresentNotification, TextsKeysAndTargets) {
  const NotificationNames lookups = names();
  struct Case {
    const char* name;
    Notification notification;
    std::string title;
    std::string body;
    std::string icon;
    const char* target;  // JSON, or nullptr for none
  };
  const std::string won = translate("shared.notificationBidWonBody");
  const Case cases[] = {
      {"lifted mute without reason", make("GameMasterDecision", {"", "LiftedMute", ""}),
       translate("shared.gmLifted") + kDot + translate("shared.gmMute"),
       translate("shared.gmLiftedBodyUnnamed"), "shield-outline", R"({"route":"Notifications"})"},
      {"refunded fine", make("GameMasterDecision", {"", "Fine", "x", "-5"}), translate("shared.gmRefund"), "x",
       "shield-outline", R"({"route":"Notifications"})"},
      {"fine", make("GameMasterDecision", {"", "Fine", "", "5"}), translate("shared.gmFine"), "",
       "shield-outline", R"({"route":"Notifications"})"},
      {"ban keeps the reason untranslated", make("GameMasterDecision", {"", "Ban", "Spam"}),
       translate("shared.gmBan"), "Spam", "shield-outline", R"({"route":"Notifications"})"},
      {"unknown decision", make("GameMasterDecision", {"", "Scold"}), translate("shared.gmDecisionsTitle"), "",
       "shield-outline", R"({"route":"Notifications"})"},
      {"images with blank after comma", make("ImagesResetByStaff", {"", "Logo, Banner"}),
       translate("shared.notificationImagesResetByStaffTitle"),
       translate("shared.notificationImagesResetByStaffBodyNoReason",
                 {{"images", translate("shared.imagesResetLogo")}}),
       "shield-outline", R"({"route":"SupportTicketNew","params":{"type":83}})"},
      {"club images without known kind", make("ClubImagesRemovedByStaff", {"", "reason", "Mascot"}),
       translate("shared.notificationClubImagesRemovedByStaffTitle"),
       translate("shared.notificationClubImagesRemovedByStaffBodyUnnamed"), "shield-outline",
       R"({"route":"SupportTicketNew","params":{"type":83}})"},
      {"cheat report of an unknown user", make("CheatReportReceived", {"", "u9"}),
       translate("shared.notificationCheatReportReceivedTitle"),
       translate("shared.notificationCheatReportReceivedBody", {{"name", translate("other.manager")}}),
       "shield-outline", R"({"route":"Settings","params":{"section":"report-cheaters"}})"},
      {"ticket without id", make("SupportTicketAnswered", {"", "Login"}),
       translate("shared.notificationSupportTicketAnsweredTitle"),
       translate("shared.notificationSupportTicketAnsweredBody", {{"title", "Login"}}), "chatbubbles-outline",
       R"({"route":"Settings","params":{"section":"support-tickets"}})"},
      {"last bankruptcy warning", make("BankruptcyWarning", {"t1", "01"}),
       translate("shared.notificationBankruptcyLastWarningTitle"),
       translate("shared.notificationBankruptcyWarningBody",
                 {{"amount", formatCurrency(500000)}, {"weeks", "1"}, {"team", "Rockets"}}),
       "warning-outline", R"({"route":"Economy"})"},
      {"weeks as words", make("BankruptcyWarning", {"t9", "one"}),
       translate("shared.notificationBankruptcyWarningTitle"),
       translate("shared.notificationBankruptcyWarningBodyUnnamed",
                 {{"amount", formatCurrency(500000)}, {"weeks", "one"}}),
       "warning-outline", R"({"route":"Economy"})"},
      {"bid won with player and price", make("BidWon", {"p1", "a1", "", "250000"}),
       translate("shared.notificationBidWonTitle"), won + "\nAda Lovelace" + kDot + formatCurrency(250000),
       "trophy-outline", R"({"route":"Player","params":{"playerId":"p1"}})"},
      {"bid won with a negative price", make("BidWon", {"p1", "a1", "", "-1"}),
       translate("shared.notificationBidWonTitle"), won + "\nAda Lovelace", "trophy-outline",
       R"({"route":"Player","params":{"playerId":"p1"}})"},
      {"bid won without anything", make("BidWon", {}), translate("shared.notificationBidWonTitle"), won,
       "trophy-outline", R"({"route":"TransferMarket","params":{"screen":"Bids"}})"},
      {"outbid with empty price", make("BidOutbid", {"a1", "", "s1", ""}),
       translate("shared.notificationBidOutbidTitle"),
       translate("shared.notificationBidOutbidBody", {{"name", "Bo"}, {"price", formatCurrency(0)}}),
       "trending-up-outline",
       R"({"route":"TransferMarket","params":{"screen":"Bids","params":{"auctionId":"a1","detail":"staff"}}})"},
      {"bookmark of staff only", make("BookmarkOnMarket", {"a1", "", "s2", "", "10"}),
       translate("shared.notificationBookmarkOnMarketStaffTitle"),
       translate("shared.notificationBookmarkOnMarketBodyUnnamed",
                 {{"date", translate("other.datePending")}, {"price", formatCurrency(10)}}),
       "bookmark-outline",
       R"({"route":"TransferMarket","params":{"screen":"Bids","params":{"auctionId":"a1","detail":"staff"}}})"},
      {"bookmark without ids", make("BookmarkOnMarket", {"a1"}),
       translate("shared.notificationBookmarkOnMarketPlayerTitle"),
       translate("shared.notificationBookmarkOnMarketBodyUnnamed",
                 {{"date", translate("other.datePending")}, {"price", formatCurrency(0)}}),
       "bookmark-outline", R"({"route":"TransferMarket","params":{"screen":"Bids","params":{"auctionId":"a1"}}})"},
      {"pickup offer with own team", make("FriendlyOffered", {"t1", "t2", "", "Pickup"}, "mine"),
       translate("shared.notificationFriendlyOfferedTitle"),
       translate("shared.notificationFriendlyOfferedBody", {{"team", "Rockets"}}), "basketball-outline",
       R"({"route":"Friendlies","params":{"screen":"PickupGames","params":{"sub":"invites"}}})"},
      {"accepted without own team", make("FriendlyAccepted", {"t9", "club"}),
       translate("shared.notificationFriendlyAcceptedTitle"),
       translate("shared.notificationFriendlyAcceptedBodyUnnamed"), "checkmark-circle-outline",
       R"({"route":"Team","params":{"teamId":"club","screen":"TeamHeadquarters","params":{"screen":"Friendlies"}}})"},
      {"booked without any team", make("FriendlyBooked", {"t1"}), translate("shared.notificationFriendlyBookedTitle"),
       translate("shared.notificationFriendlyBookedBody", {{"team", "Rockets"}}), "calendar-outline", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<NotificationItem> item = presentNotification(c.notification, lookups);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title, c.title);
    EXPECT_EQ(item->body, c.body);
    EXPECT_EQ(item->icon, c.icon);
    if (c.target) {
      ASSERT_TRUE(item->target);
      EXPECT_EQ(notificationTargetJson(*item->target), ui::Json::parse(c.target));
    } else {
      EXPECT_FALSE(item->target);
    }
  }
}

TEST(PresentNotification, SeasonRules) {
  const NotificationNames lookups = names();
  const auto body = [&](Notification n) {
    const auto item = presentNotification(n, lookups);
    return item ? item->body : std::string("<none>");
  };
  const std::string goal = boardGoalLabel("WinLeague");
  const auto missedYou = [](const char* mood) {
    return translate("shared.notificationMissedYouBody",
                     {{"team", "Rockets"}, {"wins", "3"}, {"losses", "1"}, {"rank", "2"}, {"mood", translate(mood)}});
  };
  struct Case {
    const char* name;
    Notification notification;
    std::string body;
  };
  const Case cases[] = {
      {"verdict with capital True is missed", make("BoardVerdict", {"s", "t1", "WinLeague", "True"}),
       translate("shared.notificationBoardVerdictMissedBody", {{"team", "Rockets"}, {"goal", goal}})},
      {"verdict met without bonus", make("BoardVerdict", {"s", "t9", "WinLeague", "true"}),
       translate("shared.notificationBoardVerdictMetBodyUnnamed", {{"goal", goal}, {"bonus", formatCurrency(0)}})},
      {"missed you without mood", make("MissedYou", {"t1", "", "2", "3", "1"}), missedYou("other.fanMoodFurious")},
      {"missed you euphoric", make("MissedYou", {"t1", "", "2", "3", "1", "7.5"}), missedYou("other.fanMoodEuphoric")},
      {"missed you happy", make("MissedYou", {"t1", "", "2", "3", "1", "7.49"}), missedYou("other.fanMoodHappy")},
      {"deadline without date", make("DraftRankingDeadline", {"", "t1"}),
       translate("other.draftOrderMustBeSubmittedBefore")},
      {"own private league title", make("PrivateLeagueChampion", {"c", "t7", "t7"}),
       translate("shared.notificationPrivateLeagueChampionBodyOwn")},
      {"belt without receiving team", make("ChampionshipBeltChanged", {"t1", "t2", "m"}),
       translate("shared.notificationChampionshipBeltLostBody", {{"team", "Rockets"}})},
      {"relegated triumph", make("ClubTriumph", {"s", "t1", "Relegated"}),
       translate("shared.notificationClubTriumphUnnamed")},
      {"achievement outside the families", make("AchievementUnlocked", {"Nope", "2", "", "", "p1", "t1"}),
       translate("shared.notificationAchievementUnlockedBodyUnnamed") + " " + translate("shared.player") +
           " Ada Lovelace " + translate("shared.club") + " Rockets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(body(c.notification), c.body);
  }
  const auto mvp = presentNotification(make("MvpRaceMove", {"", "r", "p1", "01", "", "t1"}), lookups);
  EXPECT_EQ(mvp->icon, "podium-outline");
  const auto draft = presentNotification(make("DraftClassArrived", {}, ""), lookups);
  EXPECT_EQ(notificationTargetJson(*draft->target).dump(), R"({"route":"DraftScouting","params":{"teamId":""}})");
  const auto achievement = presentNotification(make("AchievementUnlocked", {"Nope", "2", "", "", "p1", "t1"}), lookups);
  EXPECT_EQ(notificationTargetJson(*achievement->target).dump(), R"({"route":"Player","params":{"playerId":"p1"}})");
}

TEST(PresentNotification, MatchNationalAndCommunityRules) {
  NotificationNames lookups = names();
  lookups.forumThreads = {{"th1", "Tips"}, {"th3", "Draft"}};
  lookups.forumPosts["post"] = {4, "other"};
  const std::string countdown =
      translate("shared.notificationMatchCountdownBody", {{"team", "Rockets"}, {"opponent", "Rockets"}});
  struct Case {
    const char* name;
    Notification notification;
    std::string title;
    std::string body;
    const char* target;
  };
  const Case cases[] = {
      {"studied rivalry level", make("MatchCountdown", {"m", "t1", "t1", "True", "2", "2", "Studied"}),
       translate("shared.notificationRivalryCountdownTitle"),
       countdown + " " + translate("shared.notificationCountdownStudied") + " " +
           translate("shared.notificationHeadToHeadLevel", {{"wins", 2}, {"losses", 2}}) + " " +
           translate("shared.notificationRivalryCountsDouble"),
       R"({"route":"Match","params":{"matchId":"m"}})"},
      {"first meeting", make("MatchCountdown", {"m", "t1", "t1", "", "", ""}),
       translate("shared.notificationDerbyCountdownTitle"),
       countdown + " " + translate("shared.notificationHeadToHeadFirst"), R"({"route":"Match","params":{"matchId":"m"}})"},
      {"fractional record", make("MatchCountdown", {"", "t1", "t9", "", "3", "1.5"}),
       translate("shared.notificationMatchCountdownTitle"), translate("shared.notificationMatchCountdownBodyUnnamed"),
       nullptr},
      {"four elements never studied", make("TelevisedTonight", {"m", "t1", "t1", "Studied"}),
       translate("shared.notificationTelevisedTonightTitle"),
       translate("shared.notificationTelevisedTonightBody", {{"team", "Rockets"}, {"opponent", "Rockets"}}),
       R"({"route":"Match","params":{"matchId":"m"}})"},
      {"market with another cause", make("NationalPlayerOnMarket", {"p1", "", "t1", "2025-01-01", "Retired"}),
       translate("shared.notificationNationalPlayerOnMarketTitle"), "", R"({"route":"Player","params":{"playerId":"p1"}})"},
      {"replaced by election", make("NationalTeamManagerRemoved", {"t1", "Elected"}),
       translate("shared.notificationManagerRemovedTitle"),
       translate("shared.notificationManagerRemovedBody", {{"team", "Rockets"}}) + " " +
           translate("shared.notificationManagerReasonReplacedByElection"),
       R"({"route":"Team","params":{"teamId":"t1"}})"},
      {"appointed reason not listed", make("NationalTeamManagerAppointed", {"t1", "Banned"}),
       translate("shared.notificationManagerAppointedTitle"),
       translate("shared.notificationManagerAppointedBody", {{"team", "Rockets"}}),
       R"({"route":"Team","params":{"teamId":"t1"}})"},
      {"unknown staff role", make("NationalStaffAppointed", {"t9", "Coach"}),
       translate("shared.notificationStaffAppointedTitle"),
       translate("shared.notificationStaffAppointedBodyUnnamed", {{"role", ""}}),
       R"({"route":"Team","params":{"teamId":"t9","screen":"TeamHeadquarters","params":{"screen":"NationalStaff"}}})"},
      {"follows without player", make("NationalStaffFollowsPlayer", {"", "t1"}),
       translate("shared.notificationStaffAppointedTitle"),
       translate("shared.notificationStaffFollowsPlayerBody", {{"team", "Rockets"}, {"player", translate("shared.player")}}),
       R"({"route":"Settings","params":{"section":"preferences"}})"},
      {"finished with unknown winner", make("NationalTeamElectionFinished", {"t1", "", "u9"}),
       translate("shared.notificationElectionResultTitle"), translate("shared.notificationElectionFinishedBodyUnnamed"),
       R"({"route":"Team","params":{"teamId":"t1"}})"},
      {"reply of strangers", make("ForumReply", {"th9", "post", "u9"}), translate("shared.notificationForumReplyTitle"),
       translate("shared.notificationForumReplyBody",
                 {{"user", translate("shared.forumSomeone")}, {"thread", translate("shared.forums")}}),
       R"({"route":"Community","params":{"screen":"ForumThread","params":{"threadId":"th9"}}})"},
      {"mention without thread", make("ForumMention", {}), translate("shared.notificationForumMentionTitle"),
       translate("shared.notificationForumMentionBody",
                 {{"user", translate("shared.forumSomeone")}, {"thread", translate("shared.forums")}}),
       R"({"route":"Community","params":{"screen":"Forums","params":{}}})"},
      {"digest skips untitled threads", make("ForumWeeklyDigest", {"th2", "th1", "th3"}),
       translate("shared.notificationForumDigestTitle"),
       translate("shared.notificationForumDigestBody", {{"threads", "Tips" + kDot + "Draft"}}),
       R"({"route":"Community","params":{"screen":"ForumThread","params":{"threadId":"th2"}}})"},
      {"empty digest", make("ForumWeeklyDigest", {}), translate("shared.notificationForumDigestTitle"),
       translate("shared.notificationForumDigestBodyUnnamed"),
       R"({"route":"Community","params":{"screen":"Forums","params":{}}})"},
      {"joined without federation", make("FederationJoined", {}), translate("shared.notificationFederationJoinedTitle"),
       translate("shared.notificationFederationJoinedBody",
                 {{"federation", translate("shared.federations")}, {"user", translate("shared.forumSomeone")}}),
       R"({"route":"Community","params":{"screen":"Federations","params":{}}})"},
      {"reward count as number", make("InviteRewardUnlocked", {"u1", "3"}),
       translate("shared.notificationInviteRewardUnlockedTitle"),
       translate("shared.notificationInviteRewardUnlockedBody", {{"name", "cy"}, {"count", 3.0}}),
       R"({"route":"Profile","params":{"screen":"Achievements"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<NotificationItem> item = presentNotification(c.notification, lookups);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title, c.title);
    EXPECT_EQ(item->body, c.body);
    if (c.target) {
      ASSERT_TRUE(item->target);
      EXPECT_EQ(notificationTargetJson(*item->target), ui::Json::parse(c.target));
    } else {
      EXPECT_FALSE(item->target);
    }
  }
  const auto request = presentNotification(make("FriendRequestReceived", {"u9", "fr1"}), lookups);
  EXPECT_EQ(request->friendRequestId, "fr1");
  EXPECT_EQ(request->target->screen, "Community");
  EXPECT_EQ(headToHeadRecord(std::string("3"), std::nullopt), std::nullopt);
}

TEST(PresentNotification, PlayerProgressRules) {
  const NotificationNames lookups = names();
  const auto body = [&](const char* type, std::vector<std::string> parameters) {
    return presentNotification(make(type, std::move(parameters)), lookups)->body;
  };
  const std::string unnamed = translate("shared.notificationHomegrownMilestoneBodyUnnamed");
  EXPECT_EQ(body("HomegrownMilestone", {"p1", "JumpShot", "7a", "t1"}), unnamed);
  EXPECT_EQ(body("HomegrownMilestone", {"p1", "JumpShot", "0", "t1"}), unnamed);
  EXPECT_EQ(body("HomegrownMilestone", {"p1", "JumpShot", "7", "t1"}),
            translate("shared.notificationHomegrownMilestoneBody", {{"player", "Ada Lovelace"},
                                                                     {"team", "Rockets"},
                                                                     {"skill", traitLabel("JumpShot")},
                                                                     {"level", skillLevelName(7)}}));

  const std::vector<std::string> group = {"p1", "JumpShot", "8", "9", "1", "19", "Homegrown"};
  const auto withMore = [&](std::vector<std::string> tail) {
    std::vector<std::string> parameters = group;
    parameters.insert(parameters.end(), tail.begin(), tail.end());
    return presentNotification(make("TrainingBreakthrough", parameters), lookups);
  };
  ParsedBreakthrough parsed = *parseBreakthroughAt(group);
  const std::string story = breakthroughStoryText("Ada Lovelace", parsed);
  const auto three = withMore({"3"});
  EXPECT_EQ(three->body, story + " " + translate("plurals.trainingBreakthroughsMore", {{"count", 2.0}}));
  EXPECT_EQ(three->title, translate("shared.notificationHomegrownBreakthroughTitle"));
  EXPECT_EQ(notificationTargetJson(*three->target).dump(), R"({"route":"Player","params":{"playerId":"p1"}})");
  for (const auto& tail : {std::vector<std::string>{"1"}, {"0"}, {""}, {}}) EXPECT_EQ(withMore(tail)->body, story);
  const auto hidden = presentNotification(make("TrainingBreakthrough", std::vector<std::string>(8, "")), lookups);
  EXPECT_EQ(hidden->body, translate("shared.notificationTrainingBreakthroughBodyUnnamed"));
  EXPECT_FALSE(hidden->target);
}

}  // namespace
}  // namespace hf
