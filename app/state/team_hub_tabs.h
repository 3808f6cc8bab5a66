// Which tabs of a club-area hub are available for the team in scope: national teams have no
// friendlies, sport city, transfer market, private leagues or league hubs and fewer player
// pages; clubs lack the national-staff pages. Also the sections of the team history menu,
// which depend on the team kind and on whether the manager runs the club. Values and pure
// rules; the ref overloads watch the team scope. Loop thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Ref;
}  // namespace ui

namespace hf {

struct HubTabSpec {
  std::string id;        // the tab's screen name, used as its route
  std::string labelKey;  // translation key of its label
  bool operator==(const HubTabSpec&) const = default;
};

// Whether tab `tab` of hub `hub` fits the team kind and the 3-D scene gate.
bool isHubTabAvailable(std::string_view hub, std::string_view tab, bool nationalTeam,
                       bool scenes3DEnabled);

struct CurrentTeamHubTabs {
  std::vector<HubTabSpec> tabs;                     // the available specifications, in order
  std::function<bool(const std::string&)> isAvailable;  // the same rule for any tab id
  std::string initialTab;  // first available id; the first tab spec's id when none is

  // "Headquarters", then the sport city tabs when "Sportcity" is available.
  std::vector<std::string> sportCityRoutes() const;
  // "TransferList", "StaffMarket", "Bids" when available, "Bookmarks", "TransferHistory".
  std::vector<std::string> transferMarketRoutes() const;
};

// Precondition: `specs` is not empty.
CurrentTeamHubTabs hubTabsFor(std::string hub, const std::vector<HubTabSpec>& specs,
                              bool nationalTeam, bool scenes3DEnabled);
// The same for the team of currentTeamScopeProvider (no team counts as a club) and
// gated3DScenesEnabledProvider, both watched (views watch them and call hubTabsFor).
CurrentTeamHubTabs currentTeamHubTabs(ui::Ref& ref, std::string hub,
                                      const std::vector<HubTabSpec>& specs);

// The friendlies hub's specifications: "Scrimmages", "PickupGames".
const std::vector<HubTabSpec>& friendliesHubTabSpecs();

// The team history menu: "overview", "careers" for a national team in view; "overview",
// "legacy", "careers" for a club, plus "rivalry" when the manager runs it. `id` is the
// section, `labelKey` its label.
std::vector<HubTabSpec> teamHistorySections(bool nationalTeamInView, bool managesTeam);

}  // namespace hf
