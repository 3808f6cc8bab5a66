#include "app/state/team_creation_draft.h"

#include <utility>
#include <vector>

#include "app/api/headlines/headline_story.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/utf.h"

namespace hf {

void TeamCreationDraft::setName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  notify();
}

void TeamCreationDraft::setShortName(std::string shortName) {
  if (shortName == shortName_) return;
  shortName_ = std::move(shortName);
  notify();
}

void TeamCreationDraft::setCreatedTeamId(std::optional<std::string> id) {
  if (id == createdTeamId_) return;
  createdTeamId_ = std::move(id);
  notify();
}

void TeamCreationDraft::enterShortName(std::string_view entered) {
  setShortName(ui::toUpperCase(entered));
}

int TeamCreationDraft::addListener(Listener listener) {
  const int id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void TeamCreationDraft::removeListener(int id) { listeners_.erase(id); }

void TeamCreationDraft::notify() {
  // A listener may add or remove listeners while being told.
  std::vector<Listener> current;
  current.reserve(listeners_.size());
  for (const auto& [id, listener] : listeners_) current.push_back(listener);
  for (const Listener& listener : current) listener();
}

LogoEditorTeam logoEditorTeam(const TeamCreationDraft* draft, const ManagedTeam* currentTeam) {
  LogoEditorTeam team;
  if (draft && !draft->createdTeamId()) {
    team.key = kNewTeamDraftKey;
    team.name = draft->name().empty() ? translate("other.newTeamUpper") : draft->name();
    team.displayName = team.name;
    return team;
  }
  if (currentTeam && !currentTeam->id.empty()) team.key = currentTeam->id;
  team.name = currentTeam && !currentTeam->name.empty() ? currentTeam->name : kDefaultTeamName;
  team.displayName =
      currentTeam ? teamDisplayName(currentTeam->countryId, currentTeam->name, currentTeam->teamType)
                  : std::string();
  if (team.displayName.empty()) team.displayName = team.name;
  return team;
}

}  // namespace hf
