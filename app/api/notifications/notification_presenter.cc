#include "app/api/notifications/notification_presenter.h"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "app/api/notifications/notification_numbers.h"
#include "app/api/notifications/notification_presenter_private.h"
#include "app/i18n/i18n.h"
#include "app/i18n/locale_decimal.h"
#include "toolkit/foundation/regexp.h"

namespace hf::notification_rules {
namespace {

// ---- staff moderation and account services ----

NotificationItem gameMasterDecision(const Presenting& p) {
  const std::string decision = p.rawOrEmpty(1);
  const std::string reason = p.rawOrEmpty(2);
  const std::optional<std::int64_t> amount = parseIntParam(p.param(3));
  std::string body;
  if (decision.rfind("Lifted", 0) == 0) {
    body = reason.empty() ? t("shared.gmLiftedBodyUnnamed") : t("shared.gmLiftedBody", {{"reason", reason}});
  } else {
    body = reason;
  }
  return p.item(gameMasterDecisionTitle(decision, amount && *amount < 0), body, "shield-outline",
                route("Notifications"));
}

NotificationItem imagesResetByStaff(const Presenting& p) {
  std::vector<std::string> images;
  if (const OptionalId kinds = p.param(1)) {
    images = translatedKinds(splitOnComma(*kinds), {{"Logo", "shared.imagesResetLogo"},
                                                     {"Banner", "shared.imagesResetBanner"},
                                                     {"ManagerPicture", "shared.imagesResetManagerPicture"}});
  }
  const OptionalId reason = p.param(2);
  std::string body;
  if (images.empty()) {
    body = t("shared.notificationImagesResetByStaffBodyUnnamed");
  } else if (!reason) {
    body = t("shared.notificationImagesResetByStaffBodyNoReason", {{"images", joinNonEmpty(images, ", ")}});
  } else {
    body = t("shared.notificationImagesResetByStaffBody",
             {{"images", joinNonEmpty(images, ", ")}, {"reason", *reason}});
  }
  return p.item(t("shared.notificationImagesResetByStaffTitle"), body, "shield-outline",
                supportTicketNewTarget());
}

NotificationItem chatMessageRemovedByStaff(const Presenting& p) {
  const OptionalId reason = p.param(2);
  return p.item(t("shared.notificationChatMessageRemovedByStaffTitle"),
                reason ? t("shared.notificationChatMessageRemovedByStaffBody", {{"reason", *reason}})
                       : t("shared.notificationChatMessageRemovedByStaffBodyUnnamed"),
                "shield-outline", supportTicketNewTarget());
}

NotificationItem renamedByStaff(const Presenting& p, std::size_t first, const char* prefix) {
  const OptionalId oldName = p.param(first);
  const OptionalId newName = p.param(first + 1);
  const OptionalId reason = p.param(first + 2);
  const std::string base = std::string("shared.notification") + prefix;
  const std::string body =
      oldName && newName && reason
          ? t(base + "Body", {{"oldName", *oldName}, {"newName", *newName}, {"reason", *reason}})
          : t(base + "BodyUnnamed");
  return p.item(t(base + "Title"), body, "shield-outline", supportTicketNewTarget());
}

NotificationItem clubImagesRemovedByStaff(const Presenting& p) {
  std::vector<std::string> kinds;
  for (std::size_t i = 2; i < p.n.parameters.size(); ++i) kinds.push_back(p.n.parameters[i]);
  const std::vector<std::string> images =
      translatedKinds(kinds, {{"Logo", "shared.logo"},
                              {"JerseyLogo", "shared.clubImageJerseyLogo"},
                              {"Banner", "team.banner"},
                              {"CourtBackground", "other.courtBackground"},
                              {"CourtArtwork", "shared.clubImageCourtArtwork"}});
  const OptionalId reason = p.param(1);
  return p.item(t("shared.notificationClubImagesRemovedByStaffTitle"),
                reason && !images.empty()
                    ? t("shared.notificationClubImagesRemovedByStaffBody",
                        {{"images", joinNonEmpty(images, kDot)}, {"reason", *reason}})
                    : t("shared.notificationClubImagesRemovedByStaffBodyUnnamed"),
                "shield-outline", supportTicketNewTarget());
}

NotificationItem pressModeratedByStaff(const Presenting& p) {
  const std::string action = p.param(1).value_or("");
  const OptionalId title = p.param(2);
  const OptionalId reason = p.param(3);
  const std::map<std::string, std::string> bodies = {
      {"Edited", "shared.notificationPressModeratedByStaffEditedBody"},
      {"Removed", "shared.notificationPressModeratedByStaffRemovedBody"},
      {"CommentRemoved", "shared.notificationPressModeratedByStaffCommentRemovedBody"}};
  const auto body = bodies.find(action);
  return p.item(t(action == "CommentRemoved" ? "shared.notificationPressModeratedByStaffCommentTitle"
                                             : "shared.notificationPressModeratedByStaffTitle"),
                body != bodies.end() && title && reason
                    ? t(body->second, {{"title", *title}, {"reason", *reason}})
                    : t("shared.notificationPressModeratedByStaffBodyUnnamed"),
                "shield-outline", supportTicketNewTarget());
}

NotificationItem cheatReportReceived(const Presenting& p) {
  const OptionalId name = p.user(1);
  return p.item(t("shared.notificationCheatReportReceivedTitle"),
                t("shared.notificationCheatReportReceivedBody",
                  {{"name", Presenting::named(name) ? *name : t("other.manager")}}),
                "shield-outline", route("Settings", {{"section", "report-cheaters"}}));
}

NotificationItem supportTicketAnswered(const Presenting& p) {
  const OptionalId ticket = p.param(0);
  const OptionalId title = p.param(1);
  return p.item(t("shared.notificationSupportTicketAnsweredTitle"),
                title ? t("shared.notificationSupportTicketAnsweredBody", {{"title", *title}})
                      : t("shared.notificationSupportTicketAnsweredBodyUnnamed"),
                "chatbubbles-outline",
                ticket ? route("SupportTicket", {{"ticketId", *ticket}})
                       : route("Settings", {{"section", "support-tickets"}}));
}

NotificationItem apiClientReviewed(const Presenting& p) {
  const OptionalId name = p.param(1);
  std::string body;
  if (!name) {
    body = t("shared.notificationApiClientReviewedBodyUnnamed");
  } else if (p.param(2) == "Approved") {
    body = t("shared.notificationApiClientReviewedApprovedBody", {{"name", *name}});
  } else {
    body = t("shared.notificationApiClientReviewedBody", {{"name", *name}});
  }
  return p.item(t("shared.notificationApiClientReviewedTitle"), body, "code-slash-outline",
                route("Settings", {{"section", "api"}, {"tab", "apps"}}));
}

NotificationItem listedSkillsCapReached(const Presenting& p) {
  return p.item(t("shared.notificationListedSkillsCapReachedTitle"),
                t("shared.notificationListedSkillsCapReachedBody"), "warning-outline",
                route("Settings", {{"section", "api"}, {"tab", "authorized"}}));
}

NotificationItem apiClientMessaged(const Presenting& p) {
  const OptionalId app = p.param(0);
  const OptionalId name = p.param(1);
  ui::Json params = {{"section", "api"}, {"tab", "apps"}};
  if (app) params["app"] = *app;
  return p.item(t("shared.notificationApiClientMessagedTitle"),
                name ? t("shared.notificationApiClientMessagedBody", {{"name", *name}})
                     : t("shared.notificationApiClientMessagedBodyUnnamed"),
                "chatbubbles-outline", route("Settings", std::move(params)));
}

}  // namespace

void addAccountRules(RuleTable& table) {
  table.insert({
      {"GameMasterDecision", gameMasterDecision},
      {"ImagesResetByStaff", imagesResetByStaff},
      {"ChatMessageRemovedByStaff", chatMessageRemovedByStaff},
      {"ClubRenamedByStaff", [](const Presenting& p) { return renamedByStaff(p, 1, "ClubRenamedByStaff"); }},
      {"ClubImagesRemovedByStaff", clubImagesRemovedByStaff},
      {"UsernameChangedByStaff",
       [](const Presenting& p) { return renamedByStaff(p, 0, "UsernameChangedByStaff"); }},
      {"PressModeratedByStaff", pressModeratedByStaff},
      {"CheatReportReceived", cheatReportReceived},
      {"SupportTicketAnswered", supportTicketAnswered},
      {"ApiClientReviewed", apiClientReviewed},
      {"ListedSkillsCapReached", listedSkillsCapReached},
      {"ApiClientMessaged", apiClientMessaged}
  });
}

namespace {

const RuleTable& rules() {
  static const RuleTable table = [] {
    RuleTable out;
    addAccountRules(out);
    addEconomyRules(out);
    addSeasonRules(out);
    addMatchRules(out);
    addNationalRules(out);
    addCommunityRules(out);
    return out;
  }();
  return table;
}

}  // namespace
}  // namespace hf::notification_rules

namespace hf {

using namespace notification_rules;

std::string gameMasterDecisionTitle(std::string_view decision, bool refund) {
  if (decision == "ReleasedTransfer") return t("shared.gmExpired") + kDot + t("shared.gmHoldTransfer");
  if (decision == "AppealAnswered") return t("shared.gmRequestReview");
  std::string state;
  std::string_view kind = decision;
  for (const auto& [prefix, key] : {std::pair<std::string_view, const char*>{"Reversed", "shared.gmReversed"},
                                    {"Expired", "shared.gmExpired"},
                                    {"Lifted", "shared.gmLifted"}}) {
    if (decision.substr(0, prefix.size()) == prefix) {
      state = t(key);
      kind = decision.substr(prefix.size());
      break;
    }
  }
  static const std::map<std::string, std::string, std::less<>> kKinds = {
      {"Warning", "shared.gmWarning"},
      {"Fine", "shared.gmFine"},
      {"Ban", "shared.gmBan"},
      {"Mute", "shared.gmMute"},
      {"MarketRestriction", "shared.gmMarketRestriction"},
      {"ForumBan", "shared.gmForumBan"},
      {"HoldTransfer", "shared.gmHoldTransfer"},
      {"CancelTransfer", "shared.gmCancelTransfer"},
      {"PlayerRelease", "shared.gmPlayerRelease"}};
  std::string kindKey = "shared.gmDecisionsTitle";
  if (kind == "Fine" && refund) {
    kindKey = "shared.gmRefund";
  } else if (auto found = kKinds.find(kind); found != kKinds.end()) {
    kindKey = found->second;
  }
  return joinNonEmpty({state, t(kindKey)}, kDot);
}

std::optional<NotificationItem> presentNotification(const Notification& notification,
                                                    const NotificationNames& names) {
  const auto& table = rules();
  const auto rule = table.find(notification.type);
  if (rule == table.end()) return std::nullopt;
  return rule->second(Presenting(notification, names));
}

const std::vector<std::string>& presentedNotificationTypes() {
  static const std::vector<std::string> types = [] {
    std::vector<std::string> out;
    for (const auto& [type, rule] : rules()) out.push_back(type);
    return out;
  }();
  return types;
}

}  // namespace hf
