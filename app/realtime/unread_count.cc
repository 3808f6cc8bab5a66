#include "app/realtime/unread_count.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/api/json_fields.h"
#include "app/api/read_post.h"
#include "app/realtime/state_connection.h"

namespace hf {

ui::Subscription UnreadCount::listen(std::function<void(std::int64_t)> action) {
  return addListener([this, action = std::move(action)] { action(value()); });
}

void UnreadCount::adjust(std::int64_t change) {
  if (change == 0) return;
  setValue(std::max<std::int64_t>(0, value() + change));
}

UnreadCount& unreadCount() {
  static UnreadCount* count = new UnreadCount();  // lives for the process
  return *count;
}

const std::vector<std::string>& knownNotificationTypes() {
  static const std::vector<std::string> types = {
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
    "UsernameChangedByStaff",
  };
  return types;
}

ui::Future<std::int64_t> getUnreadCount(std::optional<std::string> teamId) {
  ui::Json body = ui::Json::object();
  body["teamId"] = teamId ? ui::Json(*teamId) : ui::Json(nullptr);
  body["types"] = knownNotificationTypes();
  ApiCallOptions<std::int64_t> options;
  options.decode = [](const ui::Json& value) { return jsonInt(value); };
  return apiPost<std::int64_t>("/notification/GetUnreadCount", std::move(body), std::move(options));
}

UnreadNotifications::UnreadNotifications(StateConnection* connection, Fetch fetch)
    : ui::ValueNotifier<std::int64_t>(unreadCount().value()),
      connection_(connection ? connection : &stateConnection()),
      fetch_(fetch ? std::move(fetch) : Fetch(getUnreadCount)) {
  countListener_ = unreadCount().listen([this](std::int64_t count) { setValue(count); });
}

UnreadNotifications::~UnreadNotifications() { dispose(); }

void UnreadNotifications::setTeam(std::optional<std::string> teamId) {
  if (!*alive_) return;
  if (teamSet_ && teamId == teamId_) return;
  teamSet_ = true;
  teamId_ = std::move(teamId);
  updateRemover_.reset();
  resyncRemover_.reset();
  refresh();
  updateRemover_ = connection_->listenTopic("UpdateNotifications", [this](const ui::Json&) { refresh(); });
  resyncRemover_ = connection_->onResync([this] { refresh(); });
}

void UnreadNotifications::refresh() {
  std::weak_ptr<bool> alive = alive_;
  ui::Future<std::int64_t> read;
  try {
    read = fetch_(teamId_);
  } catch (...) {
    return;  // a failed read keeps the count
  }
  read.onComplete([alive](const ui::Future<std::int64_t>& done) {
    const auto live = alive.lock();
    if (!live || !*live || done.hasError()) return;
    unreadCount().setValue(done.peek());
  });
}

void UnreadNotifications::dispose() noexcept {
  if (!*alive_) return;
  *alive_ = false;
  countListener_.reset();
  updateRemover_.reset();
  resyncRemover_.reset();
  ui::ValueNotifier<std::int64_t>::dispose();
}

}  // namespace hf
