#include <nlohmann/json.hpp>

#include "app/api/notifications/notification_numbers.h"
#include "app/api/notifications/notification_presenter_private.h"
#include "app/i18n/locale_decimal.h"

namespace hf::notification_rules {
namespace {

// ---- economy, market and friendlies ----

NotificationItem bankruptcyWarning(const Presenting& p) {
  const OptionalId weeksText = p.param(1);
  const std::optional<std::int64_t> weeks = parseIntParam(weeksText);
  const std::string weeksLabel =
      weeks ? formatLocaleDecimal(static_cast<double>(*weeks)) : weeksText.value_or("");
  const std::string amount = formatCurrency(500000);
  const OptionalId team = p.team(0);
  return p.item(t(weeks == 1 ? "shared.notificationBankruptcyLastWarningTitle"
                             : "shared.notificationBankruptcyWarningTitle"),
                Presenting::named(team)
                    ? t("shared.notificationBankruptcyWarningBody",
                        {{"amount", amount}, {"weeks", weeksLabel}, {"team", *team}})
                    : t("shared.notificationBankruptcyWarningBodyUnnamed",
                        {{"amount", amount}, {"weeks", weeksLabel}}),
                "warning-outline", route("Economy"));
}

NotificationItem bankruptcyDeclared(const Presenting& p) {
  const OptionalId team = p.team(0);
  return p.item(t("shared.notificationBankruptcyDeclaredTitle"),
                Presenting::named(team) ? t("shared.notificationBankruptcyDeclaredBody", {{"team", *team}})
                                        : t("shared.notificationBankruptcyDeclaredBodyUnnamed"),
                "alert-circle-outline", route("Economy"));
}

NotificationItem bidWon(const Presenting& p) {
  const OptionalId name = p.param(0) ? p.player(0) : p.staff(2);
  std::vector<std::string> detail;
  if (Presenting::named(name)) detail.push_back(*name);
  if (const auto price = parseIntParam(p.param(3)); price && *price >= 0) {
    detail.push_back(formatCurrency(static_cast<double>(*price)));
  }
  std::string body = t("shared.notificationBidWonBody");
  if (const std::string line = joinNonEmpty(detail, kDot); !line.empty()) body += "\n" + line;
  return p.item(t("shared.notificationBidWonTitle"), body, "trophy-outline",
                auctionTarget(p.param(1), p.param(0), p.param(2)));
}

// Name of the player in parameter 1, else of the staff member in parameter 2.
OptionalId auctionName(const Presenting& p) {
  if (p.param(1)) return p.player(1);
  if (p.param(2)) return p.staff(2);
  return std::nullopt;
}

Rule auctionRule(const char* title, const char* body, const char* icon) {
  return [=](const Presenting& p) {
    const OptionalId name = auctionName(p);
    const std::string price = formatCurrency(jsNumberOrZero(p.n.rawElement(3)));
    return p.item(t(title),
                  Presenting::named(name) ? t(std::string(body), {{"name", *name}, {"price", price}})
                                          : t(std::string(body) + "Unnamed", {{"price", price}}),
                  icon, auctionTarget(p.param(0), p.param(1), p.param(2)));
  };
}

NotificationItem bookmarkOnMarket(const Presenting& p) {
  const OptionalId name = auctionName(p);
  const OptionalId date = p.param(3);
  const std::string dateLabel = notificationTimeLabel(date.value_or(""));
  const std::string price = formatCurrency(jsNumberOrZero(p.n.rawElement(4)));
  const bool playerTitle = p.param(1) || !p.param(2);
  return p.item(t(playerTitle ? "shared.notificationBookmarkOnMarketPlayerTitle"
                              : "shared.notificationBookmarkOnMarketStaffTitle"),
                Presenting::named(name)
                    ? t("shared.notificationBookmarkOnMarketBody",
                        {{"name", *name}, {"date", dateLabel}, {"price", price}})
                    : t("shared.notificationBookmarkOnMarketBodyUnnamed", {{"date", dateLabel}, {"price", price}}),
                "bookmark-outline", auctionTarget(p.param(0), p.param(1), p.param(2)));
}

NotificationItem marketSearchMatches(const Presenting& p) {
  return p.item(t("shared.marketAlertTitle"), t("shared.marketAlertBody"), "notifications-outline",
                route("TransferMarket",
                      {{"screen", "TransferList"}, {"params", {{"searchId", p.param(0).value_or("")}}}}));
}

Rule friendlyRule(const char* title, const char* body, const char* icon,
                  std::function<NotificationTarget(const Presenting&)> own) {
  return [=](const Presenting& p) {
    const OptionalId team = p.team(0);
    return p.item(t(title),
                  Presenting::named(team) ? t(std::string(body), {{"team", *team}})
                                          : t(std::string(body) + "Unnamed"),
                  icon, friendlyTarget(p.n, own(p)));
  };
}

}  // namespace

void addEconomyRules(RuleTable& table) {
  table.insert({
      {"TeamBalanceChanged",
       [](const Presenting& p) {
         return p.item(t("shared.notificationBalanceChangedTitle"), t("shared.notificationBalanceChangedBody"),
                       "cash-outline", route("Economy"));
       }},
      {"BankruptcyWarning", bankruptcyWarning},
      {"BankruptcyDeclared", bankruptcyDeclared},
      {"BidWon", bidWon},
      {"BidOutbid", auctionRule("shared.notificationBidOutbidTitle", "shared.notificationBidOutbidBody",
                                "trending-up-outline")},
      {"BidLost", auctionRule("shared.notificationBidLostTitle", "shared.notificationBidLostBody",
                              "trending-down-outline")},
      {"BookmarkOnMarket", bookmarkOnMarket},
      {"AuctionEndingSoon", auctionRule("shared.notificationAuctionEndingSoonTitle",
                                        "shared.notificationAuctionEndingSoonBody", "alarm-outline")},
      {"BookmarkEndingSoon", auctionRule("shared.notificationBookmarkEndingSoonTitle",
                                         "shared.notificationBookmarkEndingSoonBody", "alarm-outline")},
      {"MarketSearchMatches", marketSearchMatches},
      {"FriendlyOffered",
       friendlyRule("shared.notificationFriendlyOfferedTitle", "shared.notificationFriendlyOfferedBody",
                    "basketball-outline",
                    [](const Presenting& p) {
                      return route("Friendlies",
                                   {{"screen", p.param(3) == "Pickup" ? "PickupGames" : "Scrimmages"},
                                    {"params", {{"sub", "invites"}}}});
                    })},
      {"FriendlyAccepted",
       friendlyRule("shared.notificationFriendlyAcceptedTitle", "shared.notificationFriendlyAcceptedBody",
                    "checkmark-circle-outline",
                    [](const Presenting&) { return route("Schedule", {{"view", "upcoming"}}); })},
      {"FriendlyBooked",
       friendlyRule("shared.notificationFriendlyBookedTitle", "shared.notificationFriendlyBookedBody",
                    "calendar-outline",
                    [](const Presenting&) { return route("Schedule", {{"view", "upcoming"}}); })}
  });
}

}  // namespace hf::notification_rules
