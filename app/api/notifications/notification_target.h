// What opening a notification shows: a screen of the navigation and its parameters, and the
// builders that several notification types share. Immutable values; any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/foundation/json.h"

namespace hf {

struct Notification;
struct NotificationNames;

struct NotificationTarget {
  explicit NotificationTarget(std::string route);
  NotificationTarget(std::string route, ui::Json params);

  std::string route;  // "Team", "Player", "Match", "Community", "Settings", ...
  std::shared_ptr<const ui::Json> params;  // null: none
  // {"route"} plus "params" when there are some.
  ui::Json toJson() const;
  bool operator==(const NotificationTarget& other) const;
};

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
