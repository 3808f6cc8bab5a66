#include <cmath>

#include <nlohmann/json.hpp>

#include "app/api/notifications/notification_numbers.h"
#include "app/api/notifications/notification_presenter_private.h"
#include "app/utils/js_date.h"
#include "toolkit/foundation/utf.h"

namespace hf {

std::string boardGoalLabel(std::string_view goal) {
  static const std::map<std::string, std::string, std::less<>> kGoals = {
      {"AvoidRelegation", "other.boardGoalAvoidRelegation"},
      {"ReachPlayoffs", "other.boardGoalReachPlayoffs"},
      {"WinPromotion", "other.boardGoalWinPromotion"},
      {"WinLeague", "other.boardGoalWinLeague"}};
  const auto found = kGoals.find(goal);
  return translate(found == kGoals.end() ? "other.boardObjective" : found->second);
}

namespace {
NotificationPresenterHooks& hooks() {
  static NotificationPresenterHooks installed;
  return installed;
}
}  // namespace

void setNotificationPresenterHooks(NotificationPresenterHooks installed) { hooks() = std::move(installed); }
const NotificationPresenterHooks& notificationPresenterHooks() { return hooks(); }

namespace notification_rules {
namespace {

std::optional<NotificationTarget> seasonRecapTarget(const Presenting& p) {
  if (!p.param(0) || !p.param(1)) return std::nullopt;
  return route("SeasonRecap", {{"teamId", *p.param(1)}, {"seasonId", *p.param(0)}});
}

std::string clubTriumphText(const std::string& kind, const OptionalId& team) {
  static const std::map<std::string, std::string> kKinds = {
      {"Champion", "shared.notificationClubTriumphChampion"},
      {"Promoted", "shared.notificationClubTriumphPromoted"},
      {"PromotedChampion", "shared.notificationClubTriumphPromotedChampion"}};
  const auto found = kKinds.find(kind);
  if (!team || found == kKinds.end()) return t("shared.notificationClubTriumphUnnamed");
  return t(found->second, {{"team", *team}});
}

std::string fanMoodLabel(double mood) {
  if (mood >= 7.5) return t("other.fanMoodEuphoric");
  if (mood >= 5.5) return t("other.fanMoodHappy");
  if (mood >= 4.5) return t("other.fanMoodCalm");
  if (mood >= 2.5) return t("other.fanMoodRestless");
  return t("other.fanMoodFurious");  // also NaN
}

NotificationItem boardVerdict(const Presenting& p) {
  const std::string goal = boardGoalLabel(p.rawOrEmpty(2));
  const bool met = p.n.rawElement(3) == "true";
  const OptionalId team = p.team(1);
  std::string body;
  if (met) {
    const std::string bonus = formatCurrency(jsNumberOrZero(p.n.rawElement(4)));
    body = Presenting::named(team)
               ? t("shared.notificationBoardVerdictMetBody", {{"team", *team}, {"goal", goal}, {"bonus", bonus}})
               : t("shared.notificationBoardVerdictMetBodyUnnamed", {{"goal", goal}, {"bonus", bonus}});
  } else {
    body = Presenting::named(team) ? t("shared.notificationBoardVerdictMissedBody", {{"team", *team}, {"goal", goal}})
                                   : t("shared.notificationBoardVerdictMissedBodyUnnamed", {{"goal", goal}});
  }
  return p.item(t("shared.notificationBoardVerdictTitle"), body, met ? "ribbon-outline" : "trending-down-outline",
                boardMomentTarget(p.n));
}

NotificationItem missedYou(const Presenting& p) {
  const OptionalId team = p.team(0);
  const std::string mood = fanMoodLabel(jsNumber(p.n.rawElement(5)));
  std::string body;
  if (Presenting::named(team) && p.param(2) && p.param(3) && p.param(4)) {
    body = t("shared.notificationMissedYouBody", {{"team", *team},
                                                  {"wins", *p.param(3)},
                                                  {"losses", *p.param(4)},
                                                  {"rank", *p.param(2)},
                                                  {"mood", mood}});
  } else if (Presenting::named(team) && p.param(5)) {
    body = t("shared.notificationMissedYouBodyNoLeague", {{"team", *team}, {"mood", mood}});
  } else {
    body = t("shared.notificationMissedYouBodyUnnamed");
  }
  return p.item(t("shared.notificationMissedYouTitle"), body, "hand-left-outline", route("Home"));
}

NotificationItem weeklyRecap(const Presenting& p) {
  const OptionalId team = p.team(0);
  std::string body;
  if (Presenting::named(team) && p.param(1) && p.param(2) && p.param(3)) {
    body = t("shared.notificationWeeklyRecapBody",
             {{"team", *team}, {"wins", *p.param(1)}, {"losses", *p.param(2)}, {"rank", *p.param(3)}});
  } else if (Presenting::named(team)) {
    body = t("shared.weeklyRecapReady", {{"team", *team}});
  } else {
    body = t("shared.notificationWeeklyRecapBodyUnnamed");
  }
  return p.item(t("shared.notificationWeeklyRecapTitle"), body, "stats-chart-outline", weeklyMomentTarget(p.n));
}

NotificationItem mvpRaceMove(const Presenting& p) {
  const bool leader = p.n.rawElement(3) == "1";
  const OptionalId player = p.player(2);
  const OptionalId team = p.team(5);
  const bool named = Presenting::named(player) && Presenting::named(team) && p.param(1);
  const std::string base = leader ? "shared.notificationMvpRaceLeader" : "shared.notificationMvpRaceTopThree";
  return p.item(t(base + "Title"),
                named ? t(base + "Body", {{"player", *player}, {"team", *team}, {"round", *p.param(1)}})
                      : t(base + "BodyUnnamed"),
                leader ? "podium" : "podium-outline", route("League", {{"screen", "Leaders"}}));
}

NotificationItem draftRankingDeadline(const Presenting& p) {
  std::string deadline;
  if (const OptionalId text = p.param(2)) {
    if (const std::optional<ui::DateTime> date = parseJsDateString(*text)) deadline = formatDateAndTime(*date);
  }
  std::optional<NotificationTarget> target;
  if (p.param(1)) target = route("DraftScouting", {{"teamId", *p.param(1)}});
  return p.item(t("team.draft"), ui::trim(t("other.draftOrderMustBeSubmittedBefore") + " " + deadline),
                "alarm-outline", std::move(target));
}

NotificationItem draftClassArrived(const Presenting& p) {
  const OptionalId team = p.n.teamId ? p.n.teamId : p.param(1);
  return p.item(t("shared.notificationDraftClassArrivedTitle"), t("shared.notificationDraftClassArrivedBody"),
                "basketball-outline",
                route("DraftScouting", team ? ui::Json{{"teamId", *team}} : ui::Json::object()));
}

std::optional<NotificationTarget> competitionTarget(const OptionalId& id) {
  if (!id) return std::nullopt;
  return route("Competition", {{"competitionId", *id}});
}

NotificationItem privateLeagueChampion(const Presenting& p) {
  const OptionalId champion = p.param(1);
  const OptionalId team = p.team(1);
  std::string body;
  if (champion && champion == p.n.rawElement(2)) {
    body = t("shared.notificationPrivateLeagueChampionBodyOwn");
  } else if (Presenting::named(team)) {
    body = t("shared.notificationPrivateLeagueChampionBody", {{"team", *team}});
  } else {
    body = t("shared.notificationPrivateLeagueChampionBodyUnnamed");
  }
  return p.item(t("shared.notificationPrivateLeagueChampionTitle"), body, "trophy-outline",
                competitionTarget(p.param(0)));
}

NotificationItem championshipBeltChanged(const Presenting& p) {
  const bool won = p.param(0) && p.param(0) == p.n.rawElement(3);
  const OptionalId team = won ? p.team(1) : p.team(0);
  std::string body;
  if (Presenting::named(team)) {
    body = t(won ? "shared.notificationChampionshipBeltWonBody" : "shared.notificationChampionshipBeltLostBody",
             {{"team", *team}});
  } else {
    body = t("shared.notificationChampionshipBeltBodyUnnamed");
  }
  std::optional<NotificationTarget> target;
  if (p.param(2)) target = route("Match", {{"matchId", *p.param(2)}});
  return p.item(t("other.championshipBelt"), body, "ribbon-outline", std::move(target));
}

NotificationItem achievementUnlocked(const Presenting& p) {
  std::optional<std::string> name;
  if (const OptionalId code = p.param(0); code && notificationPresenterHooks().achievementFamilyLabel) {
    name = notificationPresenterHooks().achievementFamilyLabel(*code);
  }
  std::string body = Presenting::named(name) && p.param(1)
                         ? t("shared.notificationAchievementUnlockedBody", {{"name", *name}, {"level", *p.param(1)}})
                         : t("shared.notificationAchievementUnlockedBodyUnnamed");
  const OptionalId player = p.player(4);
  const OptionalId team = p.team(5);
  if (Presenting::named(player)) body += " " + t("shared.player") + " " + *player;
  if (Presenting::named(team)) body += " " + t("shared.club") + " " + *team;
  NotificationTarget target = Presenting::named(player) ? route("Player", {{"playerId", *p.param(4)}})
                              : Presenting::named(team) ? route("Team", {{"teamId", *p.param(5)}})
                                                        : route("Profile", {{"screen", "Achievements"}});
  return p.item(t("shared.notificationAchievementUnlockedTitle"), body, "medal-outline", std::move(target));
}

// Title, body {team: teams[i]} or its unnamed form, icon and target.
Rule teamBodyRule(const char* title, const char* body, std::size_t teamIndex, const char* icon,
                  std::function<std::optional<NotificationTarget>(const Presenting&)> target) {
  return [=](const Presenting& p) {
    const OptionalId team = p.team(teamIndex);
    return p.item(t(title),
                  Presenting::named(team) ? t(std::string(body), {{"team", *team}}) : t(std::string(body) + "Unnamed"),
                  icon, target(p));
  };
}

}  // namespace

void addSeasonRules(RuleTable& table) {
  table.insert({
      {"SeasonRecapReady", teamBodyRule("shared.seasonRecap", "shared.notificationSeasonRecapReadyBody", 1,
                                        "stats-chart-outline", seasonRecapTarget)},
      {"ClubTriumph",
       [](const Presenting& p) {
         const OptionalId team = p.team(1);
         return p.item(t("shared.notificationClubTriumphTitle"),
                       clubTriumphText(p.rawOrEmpty(2), Presenting::named(team) ? team : std::nullopt), "trophy",
                       seasonRecapTarget(p));
       }},
      {"BoardObjectiveSet",
       [](const Presenting& p) {
         const OptionalId team = p.team(1);
         const std::string goal = boardGoalLabel(p.rawOrEmpty(2));
         return p.item(t("shared.notificationBoardObjectiveSetTitle"),
                       Presenting::named(team)
                           ? t("shared.notificationBoardObjectiveSetBody", {{"team", *team}, {"goal", goal}})
                           : t("shared.notificationBoardObjectiveSetBodyUnnamed", {{"goal", goal}}),
                       "flag-outline", boardMomentTarget(p.n));
       }},
      {"BoardVerdict", boardVerdict},
      {"StreakMilestone",
       [](const Presenting& p) {
         return p.item(t("shared.notificationStreakMilestoneTitle"),
                       t("shared.notificationStreakMilestoneBody", {{"weeks", p.rawOrEmpty(0)}}), "flame-outline",
                       route("Home"));
       }},
      {"StreakAtRisk",
       [](const Presenting& p) {
         return p.item(t("shared.notificationStreakAtRiskTitle"),
                       t("shared.notificationStreakAtRiskBody", {{"weeks", p.rawOrEmpty(0)}}), "alarm-outline",
                       route("Home"));
       }},
      {"MissedYou", missedYou},
      {"WeeklyRecap", weeklyRecap},
      {"MvpVoteOpen", teamBodyRule("shared.notificationMvpVoteOpenTitle", "shared.notificationMvpVoteOpenBody", 1,
                                   "star-outline",
                                   [](const Presenting&) { return route("League", {{"screen", "Leaders"}}); })},
      {"MvpRaceMove", mvpRaceMove},
      {"MvpAwarded",
       [](const Presenting& p) {
         const OptionalId player = p.player(1);
         const OptionalId team = p.team(2);
         std::optional<NotificationTarget> target;
         if (p.param(0)) {
           target = route("CompetitionEdition",
                          {{"editionId", *p.param(0)}, {"view", "statistics"}, {"subview", "leaders"}});
         }
         return p.item(t("shared.notificationMvpAwardedTitle"),
                       Presenting::named(player) && Presenting::named(team)
                           ? t("shared.notificationMvpAwardedBody", {{"player", *player}, {"team", *team}})
                           : t("shared.notificationMvpAwardedBodyUnnamed"),
                       "star", std::move(target));
       }},
      {"DraftRankingDeadline", draftRankingDeadline},
      {"DraftClassArrived", draftClassArrived},
      {"PrivateLeagueInvite",
       teamBodyRule("shared.notificationPrivateLeagueInviteTitle", "shared.notificationPrivateLeagueInviteBody", 1,
                    "mail-outline",
                    [](const Presenting&) { return route("PrivateLeagues", {{"screen", "PrivateLeaguesFind"}}); })},
      {"PrivateLeagueStarted",
       [](const Presenting& p) {
         return p.item(t("shared.notificationPrivateLeagueStartedTitle"),
                       t("shared.notificationPrivateLeagueStartedBody"), "calendar-outline",
                       competitionTarget(p.param(0)));
       }},
      {"PrivateLeagueChampion", privateLeagueChampion},
      {"ChampionshipBeltChanged", championshipBeltChanged},
      {"AchievementUnlocked", achievementUnlocked},
  });
}

}  // namespace notification_rules
}  // namespace hf
