#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/api/notifications/notification_numbers.h"
#include "app/api/headlines/training_breakthroughs.h"
#include "app/api/notifications/notification_presenter_private.h"

namespace hf {

using namespace notification_numbers;

std::optional<std::pair<std::int64_t, std::int64_t>> headToHeadRecord(
    const std::optional<std::string>& winsText, const std::optional<std::string>& lossesText) {
  if (!winsText || !lossesText) return std::nullopt;
  const double wins = jsNumber(winsText);
  const double losses = jsNumber(lossesText);
  const auto whole = [](double v) { return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15; };
  if (!whole(wins) || !whole(losses)) return std::nullopt;
  return std::pair<std::int64_t, std::int64_t>{static_cast<std::int64_t>(wins), static_cast<std::int64_t>(losses)};
}

std::string headToHeadLine(std::int64_t wins, std::int64_t losses) {
  if (wins == 0 && losses == 0) return translate("shared.notificationHeadToHeadFirst");
  if (wins > losses) return translate("shared.notificationHeadToHeadAhead", {{"high", wins}, {"low", losses}});
  if (wins < losses) return translate("shared.notificationHeadToHeadBehind", {{"high", losses}, {"low", wins}});
  return translate("shared.notificationHeadToHeadLevel", {{"wins", wins}, {"losses", losses}});
}

namespace notification_rules {
namespace {

std::optional<NotificationTarget> matchTarget(const OptionalId& id) {
  if (!id) return std::nullopt;
  return route("Match", {{"matchId", *id}});
}

std::optional<NotificationTarget> playerTarget(const OptionalId& id) {
  if (!id) return std::nullopt;
  return route("Player", {{"playerId", *id}});
}

NotificationItem presentMatchCountdown(const Presenting& p) {
  const bool televised = p.n.type == "TelevisedTonight";
  const bool rivalry = p.n.rawElement(3) == "True";
  const bool studied = p.n.parameters.size() >= 5 && p.n.parameters.back() == "Studied";
  const auto record = headToHeadRecord(p.n.rawElement(4), p.n.rawElement(5));
  const char* title = televised ? "shared.notificationTelevisedTonightTitle"
                      : rivalry ? "shared.notificationRivalryCountdownTitle"
                      : record  ? "shared.notificationDerbyCountdownTitle"
                                : "shared.notificationMatchCountdownTitle";
  const OptionalId team = p.team(1);
  const OptionalId opponent = p.team(2);
  const std::string base = televised ? "shared.notificationTelevisedTonightBody" : "shared.notificationMatchCountdownBody";
  const std::string main = Presenting::named(team) && Presenting::named(opponent)
                               ? t(base, {{"team", *team}, {"opponent", *opponent}})
                               : t(base + "Unnamed");
  const std::string body = joinNonEmpty({main, studied ? t("shared.notificationCountdownStudied") : "",
                                         record ? headToHeadLine(record->first, record->second) : "",
                                         rivalry ? t("shared.notificationRivalryCountsDouble") : ""},
                                        " ");
  return p.item(t(title), body, televised ? "tv-outline" : "alarm-outline", matchTarget(p.param(0)));
}

NotificationItem hoopforgeHit(const Presenting& p) {
  const bool won = p.n.teamId && p.n.teamId == p.param(2);
  const OptionalId player = p.player(1);
  const OptionalId team = won ? p.team(2) : p.team(3);
  const OptionalId opponent = won ? p.team(3) : p.team(2);
  const bool named = Presenting::named(player) && Presenting::named(team) && Presenting::named(opponent);
  return p.item(t("shared.notificationHoopforgeTitle"),
                named ? t(won ? "shared.notificationHoopforgeWonBody" : "shared.notificationHoopforgeLostBody",
                          {{"player", *player}, {"team", *team}, {"opponent", *opponent}})
                      : t("shared.notificationHoopforgeBodyUnnamed"),
                "stopwatch-outline", matchTarget(p.param(0)));
}

NotificationItem homegrownMilestone(const Presenting& p) {
  const std::string skill = traitLabel(p.rawOrEmpty(1));
  std::optional<std::string> level;
  if (const auto digits = parseDigits(p.n.rawElement(2)); digits && *digits >= 1) {
    level = skillLevelName(static_cast<double>(*digits));
  }
  const OptionalId player = p.player(0);
  const OptionalId team = p.team(3);
  const bool named = Presenting::named(player) && Presenting::named(team) && !skill.empty() && level;
  return p.item(t("shared.notificationHomegrownMilestoneTitle"),
                named ? t("shared.notificationHomegrownMilestoneBody",
                          {{"player", *player}, {"team", *team}, {"skill", skill}, {"level", *level}})
                      : t("shared.notificationHomegrownMilestoneBodyUnnamed"),
                "trending-up-outline", playerTarget(p.param(0)));
}

NotificationItem trainingBreakthrough(const Presenting& p) {
  const std::optional<ParsedBreakthrough> breakthrough = parseBreakthroughAt(p.n.parameters);
  const OptionalId player = breakthrough ? Presenting::look(p.names.players, breakthrough->playerId) : std::nullopt;
  const double more = jsCountOrOne(p.n.rawElement(7)) - 1;
  std::string body;
  if (breakthrough && Presenting::named(player)) {
    body = breakthroughStoryText(*player, *breakthrough);
    if (more > 0) body += " " + t("plurals.trainingBreakthroughsMore", {{"count", more}});
  } else {
    body = t("shared.notificationTrainingBreakthroughBodyUnnamed");
  }
  const bool homegrown =
      breakthrough && std::find(breakthrough->tags.begin(), breakthrough->tags.end(), "Homegrown") != breakthrough->tags.end();
  std::optional<NotificationTarget> target;
  // The hidden breakthrough names no player: it opens nothing rather than a player without id.
  if (breakthrough && breakthrough->playerId) target = route("Player", {{"playerId", *breakthrough->playerId}});
  return p.item(t(homegrown ? "shared.notificationHomegrownBreakthroughTitle" : "shared.notificationTrainingBreakthroughTitle"),
                body, "sparkles-outline", std::move(target));
}

Rule teamRule(const char* title, const char* body, const char* key, std::size_t teamIndex, const char* icon,
              std::function<std::optional<NotificationTarget>(const Presenting&)> target) {
  return [=](const Presenting& p) {
    const OptionalId team = p.team(teamIndex);
    return p.item(t(title),
                  Presenting::named(team) ? t(std::string(body), {{key, *team}}) : t(std::string(body) + "Unnamed"),
                  icon, target(p));
  };
}

}  // namespace

void addMatchRules(RuleTable& table) {
  table.insert({
      {"MatchCountdown", presentMatchCountdown},
      {"TelevisedTonight", presentMatchCountdown},
      {"RivalDeclared",
       teamRule("shared.notificationRivalDeclaredTitle", "shared.notificationRivalDeclaredBody", "rival", 0,
                "flame-outline", [](const Presenting& p) -> std::optional<NotificationTarget> {
                  if (!p.param(0)) return std::nullopt;
                  return route("Team", {{"teamId", *p.param(0)}});
                })},
      {"TrashTalkPosted",
       teamRule("shared.notificationTrashTalkPostedTitle", "shared.notificationTrashTalkPostedBody", "team", 1,
                "megaphone-outline", [](const Presenting& p) { return matchTarget(p.param(0)); })},
      {"HoopforgeHit", hoopforgeHit},
      {"WelcomeGameReady",
       teamRule("shared.notificationWelcomeGameReadyTitle", "shared.notificationWelcomeGameReadyBody", "team", 1,
                "basketball-outline", [](const Presenting& p) { return matchTarget(p.param(0)); })},
      {"FranchisePlayer",
       [](const Presenting& p) {
         const OptionalId player = p.player(0);
         const OptionalId team = p.team(2);
         return p.item(t("other.franchisePlayer"),
                       Presenting::named(player) && Presenting::named(team) && p.param(1)
                           ? t("shared.notificationFranchisePlayerBody",
                               {{"player", *player}, {"team", *team}, {"seasons", *p.param(1)}})
                           : t("shared.notificationFranchisePlayerBodyUnnamed"),
                       "shield-outline", playerTarget(p.param(0)));
       }},
      {"HomegrownMilestone", homegrownMilestone},
      {"TrainingBreakthrough", trainingBreakthrough},
      {"TrainingCompleted",
       [](const Presenting& p) {
         return p.item(t("shared.notificationTrainingCompletedTitle"), t("shared.notificationTrainingCompletedBody"),
                       "checkmark-circle-outline",
                       route("Training", {{"screen", "TrainingHistory"}, {"params", ui::Json::object()}}));
       }},
  });
}

}  // namespace notification_rules
}  // namespace hf
