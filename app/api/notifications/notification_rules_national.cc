#include <nlohmann/json.hpp>

#include "app/api/notifications/notification_presenter_private.h"

namespace hf {

std::string managerChangeReasonText(std::string_view type, std::string_view reason) {
  static const std::map<std::pair<std::string, std::string>, std::string, std::less<>> kReasons = {
      {{"NationalTeamManagerAppointed", "Elected"}, "shared.notificationManagerReasonElected"},
      {{"NationalTeamManagerAppointed", "AppointedByStaff"}, "shared.notificationManagerReasonAppointedByStaff"},
      {{"NationalTeamManagerAppointed", "StaffHandover"}, "shared.notificationManagerReasonStaffHandoverAppointed"},
      {{"NationalTeamManagerRemoved", "Elected"}, "shared.notificationManagerReasonReplacedByElection"},
      {{"NationalTeamManagerRemoved", "NoCandidates"}, "shared.notificationManagerReasonNoCandidates"},
      {{"NationalTeamManagerRemoved", "RemovedByStaff"}, "shared.notificationManagerReasonRemovedByStaff"},
      {{"NationalTeamManagerRemoved", "Banned"}, "shared.notificationManagerReasonBanned"},
      {{"NationalTeamManagerRemoved", "LostClub"}, "shared.notificationManagerReasonLostClub"},
      {{"NationalTeamManagerRemoved", "Inactive"}, "shared.notificationManagerReasonInactive"},
      {{"NationalTeamManagerRemoved", "StaffHandover"}, "shared.notificationManagerReasonStaffHandoverRemoved"},
  };
  const auto found = kReasons.find(std::pair<std::string, std::string>(type, reason));
  return found == kReasons.end() ? "" : translate(found->second);
}

std::string staffRemovalReasonText(std::string_view reason) {
  if (reason == "RemovedByManager") return translate("shared.notificationStaffReasonRemovedByManager");
  if (reason == "Inactive") return translate("shared.notificationStaffReasonInactive");
  if (reason == "NotConfirmed") return translate("shared.notificationStaffReasonNotConfirmed");
  return "";
}

std::string nationalStaffRoleLabel(std::string_view role) {
  if (role == "Assistant") return translate("team.nationalStaffRoleAssistant");
  if (role == "Scout") return translate("team.nationalStaffRoleScout");
  return "";
}

namespace notification_rules {
namespace {

std::string appendReason(const std::string& base, const std::string& reason) {
  return reason.empty() ? base : base + " " + reason;
}

std::optional<NotificationTarget> teamTarget(const OptionalId& id) {
  if (!id) return std::nullopt;
  return route("Team", {{"teamId", *id}});
}

std::optional<NotificationTarget> playerTarget(const OptionalId& id) {
  if (!id) return std::nullopt;
  return route("Player", {{"playerId", *id}});
}

NotificationItem nationalPlayerOnMarket(const Presenting& p) {
  const std::string cause = p.param(4).value_or("");
  const char* key = cause == "BotRelease"   ? "shared.notificationNationalPlayerOnMarketBody"
                    : cause == "Bankruptcy" ? "shared.notificationNationalPlayerOnMarketBankruptcyBody"
                                            : nullptr;
  const OptionalId player = p.player(0);
  const OptionalId club = p.team(2);
  std::string body;
  if (key && Presenting::named(player) && Presenting::named(club) && p.param(3)) {
    body = t(key, {{"player", *player}, {"club", *club}, {"date", notificationTimeLabel(*p.param(3))}});
  }
  return p.item(t("shared.notificationNationalPlayerOnMarketTitle"), body, "flag-outline", playerTarget(p.param(0)));
}

Rule managerChange(bool appointed) {
  return [appointed](const Presenting& p) {
    const std::string base = appointed ? "shared.notificationManagerAppointed" : "shared.notificationManagerRemoved";
    const OptionalId team = p.team(0);
    const std::string body = Presenting::named(team) ? t(base + "Body", {{"team", *team}}) : t(base + "BodyUnnamed");
    return p.item(t(base + "Title"), appendReason(body, managerChangeReasonText(p.n.type, p.rawOrEmpty(1))),
                  appointed ? "ribbon-outline" : "exit-outline", teamTarget(p.param(0)));
  };
}

NotificationItem nationalStaffAppointed(const Presenting& p) {
  const std::string role = nationalStaffRoleLabel(p.param(1).value_or(""));
  const bool invitation = p.param(2) == "invitation";
  const std::string base = invitation ? "shared.notificationStaffInvitation" : "shared.notificationStaffAppointed";
  const OptionalId team = p.team(0);
  return p.item(t(base + "Title"),
                Presenting::named(team) ? t(base + "Body", {{"team", *team}, {"role", role}})
                                        : t(base + "BodyUnnamed", {{"role", role}}),
                "people-outline", nationalStaffTarget(p.param(0)));
}

Rule prospectRule(const char* title, const char* body, const char* icon) {
  return [=](const Presenting& p) {
    const OptionalId player = p.player(0);
    return p.item(t(title), t(body, {{"player", Presenting::named(player) ? *player : t("shared.player")}}), icon,
                  nationalStaffTarget(p.param(1)));
  };
}

NotificationItem staffFollowsPlayer(const Presenting& p) {
  const OptionalId team = p.team(1);
  const OptionalId player = p.player(0);
  return p.item(t("shared.notificationStaffAppointedTitle"),
                t("shared.notificationStaffFollowsPlayerBody",
                  {{"team", Presenting::named(team) ? *team : ""},
                   {"player", Presenting::named(player) ? *player : t("shared.player")}}),
                "people-outline",
                p.param(0) ? route("Player", {{"playerId", *p.param(0)}, {"share", "nationalStaff"}})
                           : route("Settings", {{"section", "preferences"}}));
}

NotificationItem staffRemoved(const Presenting& p) {
  const OptionalId team = p.team(0);
  const std::string body = Presenting::named(team) ? t("shared.notificationStaffRemovedBody", {{"team", *team}})
                                                   : t("shared.notificationStaffRemovedBodyUnnamed");
  return p.item(t("shared.notificationStaffRemovedTitle"),
                appendReason(body, staffRemovalReasonText(p.param(1).value_or(""))), "exit-outline",
                teamTarget(p.param(0)));
}

NotificationItem electionLost(const Presenting& p) {
  const OptionalId team = p.team(0);
  const OptionalId winner = p.user(2);
  const std::string body = Presenting::named(team) ? t("shared.notificationElectionLostBody", {{"team", *team}})
                                                   : t("shared.notificationElectionLostBodyUnnamed");
  return p.item(t("shared.notificationElectionResultTitle"),
                appendReason(body, Presenting::named(winner) ? t("shared.notificationElectionWinner", {{"winner", *winner}})
                                                             : ""),
                "podium-outline", electionTarget(p.param(0), p.param(1)));
}

NotificationItem electionFinished(const Presenting& p) {
  const OptionalId team = p.team(0);
  const OptionalId winner = p.user(2);
  std::string body;
  if (Presenting::named(team) && !p.param(2)) {
    body = t("shared.notificationElectionFinishedBodyNobody", {{"team", *team}});
  } else if (Presenting::named(team) && Presenting::named(winner)) {
    body = t("shared.notificationElectionFinishedBody", {{"winner", *winner}, {"team", *team}});
  } else {
    body = t("shared.notificationElectionFinishedBodyUnnamed");
  }
  return p.item(t("shared.notificationElectionResultTitle"), body, "podium-outline",
                electionTarget(p.param(0), p.param(1)));
}

}  // namespace

void addNationalRules(RuleTable& table) {
  table.insert({
      {"PlayerCalledUp",
       [](const Presenting& p) {
         const OptionalId player = p.player(0);
         const OptionalId team = p.team(1);
         return p.item(t("shared.notificationPlayerCalledUpTitle"),
                       Presenting::named(player) && Presenting::named(team)
                           ? t("shared.notificationPlayerCalledUpBody", {{"player", *player}, {"team", *team}})
                           : t("shared.notificationPlayerCalledUpBodyUnnamed"),
                       "flag-outline", playerTarget(p.param(0)));
       }},
      {"NationalPlayerOnMarket", nationalPlayerOnMarket},
      {"NationalTeamManagerAppointed", managerChange(true)},
      {"NationalTeamManagerRemoved", managerChange(false)},
      {"NationalMatchPrepared",
       [](const Presenting& p) {
         std::optional<NotificationTarget> target;
         if (p.param(0)) target = route("Team", {{"teamId", *p.param(0)}, {"tab", "Tactics"}});
         return p.item(t("shared.notificationNationalMatchPreparedTitle"),
                       t("shared.notificationNationalMatchPreparedBody"), "basketball-outline", std::move(target));
       }},
      {"NationalStaffAppointed", nationalStaffAppointed},
      {"NationalProspectTrained", prospectRule("shared.notificationProspectTrainedTitle",
                                               "shared.notificationProspectTrainedBody", "barbell-outline")},
      {"NationalProspectListed", prospectRule("shared.notificationProspectListedTitle",
                                              "shared.notificationProspectListedBody", "pricetag-outline")},
      {"NationalProspectTransferred", prospectRule("shared.notificationProspectTransferredTitle",
                                                   "shared.notificationProspectTransferredBody", "swap-horizontal")},
      {"NationalStaffFollowsPlayer", staffFollowsPlayer},
      {"NationalStaffRemoved", staffRemoved},
      {"NationalTeamElectionLost", electionLost},
      {"NationalTeamElectionFinished", electionFinished},
  });
}

}  // namespace notification_rules
}  // namespace hf
