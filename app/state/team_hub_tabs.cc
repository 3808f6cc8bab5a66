#include "app/state/team_hub_tabs.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "app/state/current_team.h"
#include "app/state/preferences_store.h"
#include "app/utils/team_kind.h"
#include "toolkit/foundation/check.h"
#include "toolkit/state/provider.h"

namespace hf {

namespace {

// Hub -> tabs hidden for national teams; none: every tab of the hub.
const std::map<std::string, std::optional<std::set<std::string>>, std::less<>>& clubOnlyTabs() {
  static const std::map<std::string, std::optional<std::set<std::string>>, std::less<>> table = {
      {"Players", std::set<std::string>{"Staff", "HallOfFame", "DraftScouting", "Club"}},
      {"Training", std::set<std::string>{"Minutes"}},
      {"PR", std::set<std::string>{"FanSurvey"}},
      {"TransferMarket", std::nullopt},
      {"PrivateLeagues", std::nullopt},
      {"Scrimmages", std::nullopt},
      {"SportCity", std::set<std::string>{"Sportcity", "Arena", "Gym", "TrainingCourt", "Health",
                                          "TvRadio", "Store"}},
      {"League", std::nullopt},
  };
  return table;
}

// Hub -> tabs only national teams have.
const std::map<std::string, std::set<std::string>, std::less<>>& nationalOnlyTabs() {
  static const std::map<std::string, std::set<std::string>, std::less<>> table = {
      {"Players", {"ScoutingAnnouncement", "NationalStaff", "NationalScouting"}},
  };
  return table;
}

bool isNationalScope(const CurrentTeamState& scope) {
  return scope.team && isNationalTeamKind(scope.team->teamType);
}

}  // namespace

bool isHubTabAvailable(std::string_view hub, std::string_view tab, bool nationalTeam,
                       bool /*scenes3DEnabled: no tab is 3-D only*/) {
  if (nationalTeam) {
    const auto& table = clubOnlyTabs();
    const auto found = table.find(hub);
    if (found != table.end() && (!found->second || found->second->count(std::string(tab)))) {
      return false;
    }
  } else {
    const auto& table = nationalOnlyTabs();
    const auto found = table.find(hub);
    if (found != table.end() && found->second.count(std::string(tab))) return false;
  }
  return true;
}

std::vector<std::string> CurrentTeamHubTabs::sportCityRoutes() const {
  std::vector<std::string> routes{"Headquarters"};
  if (isAvailable("Sportcity")) {
    for (const char* r : {"Sportcity", "Arena", "Gym", "TrainingCourt", "Health", "TvRadio", "Store"}) {
      routes.emplace_back(r);
    }
  }
  return routes;
}

std::vector<std::string> CurrentTeamHubTabs::transferMarketRoutes() const {
  std::vector<std::string> routes{"TransferList", "StaffMarket"};
  if (isAvailable("Bids")) routes.emplace_back("Bids");
  routes.emplace_back("Bookmarks");
  routes.emplace_back("TransferHistory");
  return routes;
}

CurrentTeamHubTabs hubTabsFor(std::string hub, const std::vector<HubTabSpec>& specs,
                              bool nationalTeam, bool scenes3DEnabled) {
  HF_DCHECK(!specs.empty());
  CurrentTeamHubTabs out;
  out.isAvailable = [hub, nationalTeam, scenes3DEnabled](const std::string& tab) {
    return isHubTabAvailable(hub, tab, nationalTeam, scenes3DEnabled);
  };
  for (const HubTabSpec& spec : specs) {
    if (out.isAvailable(spec.id)) out.tabs.push_back(spec);
  }
  out.initialTab = !out.tabs.empty() ? out.tabs.front().id : specs.empty() ? "" : specs.front().id;
  return out;
}

CurrentTeamHubTabs currentTeamHubTabs(ui::Ref& ref, std::string hub,
                                      const std::vector<HubTabSpec>& specs) {
  const bool national = ref.watch(currentTeamScopeProvider.select(isNationalScope));
  const bool gate = ref.watch(gated3DScenesEnabledProvider);
  return hubTabsFor(std::move(hub), specs, national, gate);
}

const std::vector<HubTabSpec>& friendliesHubTabSpecs() {
  static const std::vector<HubTabSpec> specs = {{"Scrimmages", "other.scrimmages"},
                                                {"PickupGames", "team.pickupGames"}};
  return specs;
}

std::vector<HubTabSpec> teamHistorySections(bool nationalTeamInView, bool managesTeam) {
  const HubTabSpec overview{"overview", "team.historyOverview"};
  const HubTabSpec legacy{"legacy", "team.clubLegacy"};
  const HubTabSpec careers{"careers", "team.careersAndHistory"};
  const HubTabSpec rivalry{"rivalry", "team.rivalryHistory"};
  if (nationalTeamInView) return {overview, careers};
  if (managesTeam) return {overview, legacy, careers, rivalry};
  return {overview, legacy, careers};
}

}  // namespace hf
