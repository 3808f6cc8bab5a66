#include "app/api/notifications/notification_presenter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/notifications/notification_numbers.h"
#include "app/i18n/i18n.h"

namespace hf {
namespace {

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
  EXPECT_EQ(item->target->toJson().dump(), R"({"route":"Economy"})");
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
      EXPECT_EQ(item->target->toJson(), ui::Json::parse(c.target));
    } else {
      EXPECT_FALSE(item->target);
    }
  }
}

}  // namespace
}  // namespace hf
