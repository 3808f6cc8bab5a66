#include "app/api/notifications/notification_target.h"

#include <nlohmann/json.hpp>

#include "app/api/notifications/notification_records.h"

namespace hf {

ui::Json notificationTargetJson(const NotificationTarget& target) {
  ui::Json out = {{"route", target.screen}};
  if (target.params) out["params"] = *target.params;
  return out;
}

NotificationTarget makeNotificationTarget(std::string screen) { return {std::move(screen), nullptr}; }

NotificationTarget makeNotificationTarget(std::string screen, ui::Json params) {
  return {std::move(screen), std::make_shared<const ui::Json>(std::move(params))};
}

NotificationTarget auctionTarget(const OptionalId& auctionId, const OptionalId& playerId,
                                 const OptionalId& staffId) {
  if (playerId) return makeNotificationTarget("Player", ui::Json{{"playerId", *playerId}});
  ui::Json params = {{"screen", "Bids"}};
  if (auctionId) {
    ui::Json inner = {{"auctionId", *auctionId}};
    if (staffId) inner["detail"] = "staff";
    params["params"] = std::move(inner);
  }
  return makeNotificationTarget("TransferMarket", std::move(params));
}

NotificationTarget forumThreadTarget(const OptionalId& threadId, std::optional<std::int64_t> post) {
  if (!threadId) {
    return makeNotificationTarget("Community", ui::Json{{"screen", "Forums"}, {"params", ui::Json::object()}});
  }
  ui::Json inner = {{"threadId", *threadId}};
  if (post) inner["post"] = *post;
  return makeNotificationTarget("Community", ui::Json{{"screen", "ForumThread"}, {"params", std::move(inner)}});
}

std::optional<std::int64_t> forumPostNumber(const NotificationNames& names,
                                            const OptionalId& threadId, const OptionalId& postId) {
  if (!postId) return std::nullopt;
  auto found = names.forumPosts.find(*postId);
  if (found == names.forumPosts.end() || !threadId || found->second.second != *threadId) {
    return std::nullopt;
  }
  return found->second.first;
}

NotificationTarget federationTarget(const OptionalId& federationId) {
  if (!federationId) {
    return makeNotificationTarget("Community", ui::Json{{"screen", "Federations"}, {"params", ui::Json::object()}});
  }
  return makeNotificationTarget(
      "Community", ui::Json{{"screen", "Federation"}, {"params", {{"federationId", *federationId}}}});
}

std::optional<NotificationTarget> electionTarget(const OptionalId& nationalTeamId,
                                                 const OptionalId& electionId) {
  if (!nationalTeamId) return std::nullopt;
  if (!electionId) return makeNotificationTarget("Team", ui::Json{{"teamId", *nationalTeamId}});
  return makeNotificationTarget("NationalTeamElection",
                                ui::Json{{"nationalTeamId", *nationalTeamId}, {"electionId", *electionId}});
}

std::optional<NotificationTarget> nationalStaffTarget(const OptionalId& teamId) {
  if (!teamId) return std::nullopt;
  return makeNotificationTarget("Team", ui::Json{{"teamId", *teamId},
                                             {"screen", "TeamHeadquarters"},
                                             {"params", {{"screen", "NationalStaff"}}}});
}

std::optional<NotificationTarget> friendlyTarget(const Notification& notification,
                                                 NotificationTarget target) {
  if (notification.teamId && !notification.teamId->empty()) return target;
  const OptionalId team = notification.parameter(1);
  if (!team) return std::nullopt;
  return makeNotificationTarget("Team", ui::Json{{"teamId", *team},
                                             {"screen", "TeamHeadquarters"},
                                             {"params", {{"screen", "Friendlies"}}}});
}

std::optional<NotificationTarget> boardMomentTarget(const Notification& notification) {
  const OptionalId team = notification.parameter(1);
  if (!notification.teamId && !team) return std::nullopt;
  const OptionalId season = notification.parameter(0);
  return makeNotificationTarget("Home", ui::Json{{"moment", "board"},
                                             {"teamId", notification.teamId ? *notification.teamId : *team},
                                             {"boardSeasonId", season ? ui::Json(*season) : ui::Json()},
                                             {"notificationId", notification.id}});
}

std::optional<NotificationTarget> weeklyMomentTarget(const Notification& notification) {
  const OptionalId team = notification.parameter(0);
  if (!notification.teamId && !team) return std::nullopt;
  return makeNotificationTarget("Home", ui::Json{{"moment", "weekly"},
                                             {"teamId", notification.teamId ? *notification.teamId : *team},
                                             {"recapBefore", notification.sentAt},
                                             {"notificationId", notification.id}});
}

NotificationTarget supportTicketNewTarget() {
  return makeNotificationTarget("SupportTicketNew", ui::Json{{"type", 83}});
}

}  // namespace hf
