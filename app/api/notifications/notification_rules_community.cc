#include <nlohmann/json.hpp>

#include "app/api/notifications/notification_numbers.h"
#include "app/api/notifications/notification_presenter_private.h"

namespace hf::notification_rules {
namespace {

std::string threadName(const Presenting& p) {
  const OptionalId thread = Presenting::look(p.names.forumThreads, p.param(0));
  return Presenting::named(thread) ? *thread : t("shared.forums");
}

Rule forumPostRule(const char* title, const char* body, const char* icon) {
  return [=](const Presenting& p) {
    const OptionalId user = p.user(2);
    return p.item(t(title),
                  t(body, {{"user", Presenting::named(user) ? *user : t("shared.forumSomeone")}, {"thread", threadName(p)}}),
                  icon, forumThreadTarget(p.param(0), forumPostNumber(p.names, p.param(0), p.param(1))));
  };
}

Rule federationRule(const char* title, const char* body) {
  return [=](const Presenting& p) {
    const OptionalId federation = Presenting::look(p.names.federations, p.param(0));
    const OptionalId user = p.user(1);
    return p.item(t(title),
                  t(body, {{"federation", Presenting::named(federation) ? *federation : t("shared.federations")},
                           {"user", Presenting::named(user) ? *user : t("shared.forumSomeone")}}),
                  "people-outline", federationTarget(p.param(0)));
  };
}

Rule userRule(const char* title, const char* body, const char* icon,
              std::function<std::optional<NotificationTarget>(const Presenting&)> target) {
  return [=](const Presenting& p) {
    const OptionalId user = p.user(0);
    return p.item(t(title),
                  Presenting::named(user) ? t(std::string(body), {{"name", *user}}) : t(std::string(body) + "Unnamed"),
                  icon, target(p));
  };
}

NotificationItem friendRequestReceived(const Presenting& p) {
  const OptionalId user = p.user(0);
  return p.item(t("shared.notificationFriendRequestReceivedTitle"),
                Presenting::named(user) ? t("shared.notificationFriendRequestReceivedBody", {{"name", *user}})
                                        : t("shared.notificationFriendRequestReceivedBodyUnnamed"),
                "person-add-outline", route("Community", {{"screen", "BuddyListPanel"}, {"params", ui::Json::object()}}),
                p.n.rawElement(1));
}

NotificationItem inviteRewardUnlocked(const Presenting& p) {
  const OptionalId user = p.user(0);
  const double count = jsNumberOrZero(p.n.rawElement(1));
  return p.item(t("shared.notificationInviteRewardUnlockedTitle"),
                Presenting::named(user)
                    ? t("shared.notificationInviteRewardUnlockedBody", {{"name", *user}, {"count", count}})
                    : t("shared.notificationInviteRewardUnlockedBodyUnnamed", {{"count", count}}),
                "ribbon-outline", route("Profile", {{"screen", "Achievements"}}));
}

NotificationItem forumWeeklyDigest(const Presenting& p) {
  std::vector<std::string> titles;
  for (const std::string& id : p.n.parameters) {
    const OptionalId title = Presenting::look(p.names.forumThreads, id.empty() ? OptionalId() : OptionalId(id));
    if (Presenting::named(title)) titles.push_back(*title);
  }
  return p.item(t("shared.notificationForumDigestTitle"),
                titles.empty() ? t("shared.notificationForumDigestBodyUnnamed")
                               : t("shared.notificationForumDigestBody", {{"threads", joinNonEmpty(titles, kDot)}}),
                "flame-outline",
                p.n.parameters.empty()
                    ? route("Community", {{"screen", "Forums"}, {"params", ui::Json::object()}})
                    : forumThreadTarget(p.n.parameters.front().empty() ? OptionalId() : OptionalId(p.n.parameters.front())));
}

NotificationItem forumGuideCurated(const Presenting& p) {
  const OptionalId guide = Presenting::look(p.names.forumGuides, p.param(0));
  return p.item(t("shared.notificationForumGuideTitle"),
                Presenting::named(guide) ? t("shared.notificationForumGuideBody", {{"guide", *guide}})
                                         : t("shared.notificationForumGuideBodyUnnamed"),
                "school-outline",
                p.param(0) ? route("Community", {{"screen", "ForumGuide"}, {"params", {{"guideId", *p.param(0)}}}})
                           : route("Community", {{"screen", "ForumGuides"}, {"params", ui::Json::object()}}));
}

}  // namespace

void addCommunityRules(RuleTable& table) {
  table.insert({
      {"FriendRequestReceived", friendRequestReceived},
      {"FriendRequestAccepted",
       userRule("shared.notificationFriendRequestAcceptedTitle", "shared.notificationFriendRequestAcceptedBody",
                "people-outline", [](const Presenting& p) -> std::optional<NotificationTarget> {
                  if (!p.param(0)) return std::nullopt;
                  return route("Community",
                               {{"screen", "MessagesWorkspace"}, {"params", {{"composeUserId", *p.param(0)}}}});
                })},
      {"InvitedFriendJoined",
       userRule("shared.notificationInvitedFriendJoinedTitle", "shared.notificationInvitedFriendJoinedBody",
                "ticket-outline", [](const Presenting& p) -> std::optional<NotificationTarget> {
                  if (!p.param(1)) return std::nullopt;
                  return route("Team", {{"teamId", *p.param(1)}});
                })},
      {"InviteRewardUnlocked", inviteRewardUnlocked},
      {"ForumReply", forumPostRule("shared.notificationForumReplyTitle", "shared.notificationForumReplyBody",
                                   "chatbubble-outline")},
      {"ForumMention", forumPostRule("shared.notificationForumMentionTitle", "shared.notificationForumMentionBody",
                                     "at-outline")},
      {"ForumThreadActivity",
       [](const Presenting& p) {
         return p.item(t("shared.notificationForumActivityTitle"),
                       t("shared.notificationForumActivityBody", {{"thread", threadName(p)}}), "chatbubbles-outline",
                       forumThreadTarget(p.param(0)));
       }},
      {"ForumPostRemoved",
       [](const Presenting& p) {
         return p.item(t("shared.notificationForumPostRemovedTitle"),
                       t("shared.notificationForumPostRemovedBody", {{"thread", threadName(p)}}), "shield-outline",
                       forumThreadTarget(p.param(0), forumPostNumber(p.names, p.param(0), p.param(1))));
       }},
      {"FederationInvited",
       federationRule("shared.notificationFederationInvitedTitle", "shared.notificationFederationInvitedBody")},
      {"FederationApplicationReceived", federationRule("shared.notificationFederationApplicationTitle",
                                                       "shared.notificationFederationApplicationBody")},
      {"FederationJoined",
       federationRule("shared.notificationFederationJoinedTitle", "shared.notificationFederationJoinedBody")},
      {"ForumWeeklyDigest", forumWeeklyDigest},
      {"ForumGuideCurated", forumGuideCurated},
  });
}

}  // namespace hf::notification_rules
