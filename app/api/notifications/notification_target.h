// What opening a notification shows (the navigation's NotificationTarget): its JSON form and
// the builders that several notification types share. Immutable values; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/nav/notification_target.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct Notification;
struct NotificationNames;

// The record itself (a screen of the navigation and its parameters) is the navigation's.
// {"route"} plus "params" when there are some.
ui::Json notificationTargetJson(const NotificationTarget& target);
// A target of `screen`, with `params` (an object) when given.
NotificationTarget makeNotificationTarget(std::string screen);
NotificationTarget makeNotificationTarget(std::string screen, ui::Json params);

using OptionalId = std::optional<std::string>;

// The player when given; else the bids screen, opening the auction (with "detail": "staff"
// for a staff auction) when given.
NotificationTarget auctionTarget(const OptionalId& auctionId, const OptionalId& playerId,
                                 const OptionalId& staffId);
// The thread (at `post` when given), or the forums without a thread.
NotificationTarget forumThreadTarget(const OptionalId& threadId,
                                     std::optional<std::int64_t> post = std::nullopt);
// The number of `postId` when it was recorded for `threadId`.
std::optional<std::int64_t> forumPostNumber(const NotificationNames& names,
                                            const OptionalId& threadId, const OptionalId& postId);
NotificationTarget federationTarget(const OptionalId& federationId);
std::optional<NotificationTarget> electionTarget(const OptionalId& nationalTeamId,
                                                 const OptionalId& electionId);
std::optional<NotificationTarget> nationalStaffTarget(const OptionalId& teamId);
// `target` when the notification carries a team; else the friendlies page of the club in
// parameter 1; else none.
std::optional<NotificationTarget> friendlyTarget(const Notification& notification,
                                                 NotificationTarget target);
std::optional<NotificationTarget> boardMomentTarget(const Notification& notification);
std::optional<NotificationTarget> weeklyMomentTarget(const Notification& notification);

// The fixed support-ticket target of the staff-moderation types.
NotificationTarget supportTicketNewTarget();

}  // namespace hf
