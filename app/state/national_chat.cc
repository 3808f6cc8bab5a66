#include "app/state/national_chat.h"

#include <utility>

#include "app/auth/auth_records.h"
#include "app/i18n/i18n.h"
#include "app/state/current_team.h"
#include "app/state/viewed_team.h"
#include "app/utils/country_data.h"
#include "app/utils/team_kind.h"
#include "toolkit/foundation/utf.h"

namespace hf {

namespace {

std::string shownTeamName(const std::optional<std::string>& name, const std::optional<std::string>& countryId,
                          const std::optional<std::string>& teamType) {
  if (isNationalTeamKind(teamType) && countryId && countryName(*countryId)) {
    std::string shown = countryDisplayName(*countryId);
    if (teamType == "JuniorNationalTeam") shown += " " + translate("shared.u21");
    return shown;
  }
  return name.value_or("");
}

}  // namespace

NationalTeamChatTarget nationalTeamChatTarget(const ManagedTeam* current,
                                              const std::optional<ViewedTeam>& viewed) {
  NationalTeamChatTarget target;
  const std::string viewedId = viewed && viewed->id ? *viewed->id : "";
  target.teamId = !viewedId.empty() ? viewedId : (current ? current->id : "");
  std::string shown;
  if (viewed) {
    shown = shownTeamName(viewed->name, viewed->countryId, viewed->teamType);
  } else if (current) {
    shown = shownTeamName(current->name, current->countryId, current->teamType);
  }
  if (!shown.empty()) target.subtitle = ui::toUpperCase(shown);
  if (!target.teamId.empty()) target.room = chat::ChatRoom{"NationalTeam", target.teamId};
  return target;
}

const ui::Provider<NationalTeamChatTarget> nationalTeamChatTargetProvider(
    [](ui::Ref& ref) {
      const CurrentTeamState& current = ref.watch(currentTeamScopeProvider);
      const std::optional<ViewedTeam>& viewed = ref.watch(viewedTeamProvider);
      return nationalTeamChatTarget(current.team.get(), viewed);
    },
    {.name = "nationalTeamChatTarget"});

TrainingsScreenChoice trainingsScreenChoice(const ManagedTeam* current) {
  TrainingsScreenChoice choice;
  if (current && !current->id.empty() && isNationalTeamKind(current->teamType)) {
    choice.nationalTeamId = current->id;
    choice.key = "national-training-" + current->id;
  }
  return choice;
}

const ui::Provider<TrainingsScreenChoice> trainingsScreenChoiceProvider(
    [](ui::Ref& ref) { return trainingsScreenChoice(ref.watch(currentTeamScopeProvider).team.get()); },
    {.name = "trainingsScreenChoice"});

}  // namespace hf
