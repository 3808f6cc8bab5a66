#include "app/state/team_hub_tabs.h"

#include <gtest/gtest.h>

#include "app/state/current_team.h"
#include "app/state/providers_test_support.h"

namespace hf {
namespace {

using Routes = std::vector<std::string>;

std::vector<std::string> ids(const std::vector<HubTabSpec>& specs) {
  std::vector<std::string> out;
  for (const auto& s : specs) out.push_back(s.id);
  return out;
}

TEST(HubTabs, NationalTeamsLoseClubHubsAndClubsLoseNationalStaffPages) {
  const CurrentTeamHubTabs clubMarket = hubTabsFor("TransferMarket", {{"TransferList", "a"}}, false, false);
  EXPECT_EQ(clubMarket.transferMarketRoutes(),
            (Routes{"TransferList", "StaffMarket", "Bids", "Bookmarks", "TransferHistory"}));
  const CurrentTeamHubTabs nationalMarket = hubTabsFor("TransferMarket", {{"TransferList", "a"}}, true, false);
  EXPECT_EQ(nationalMarket.transferMarketRoutes(),
            (Routes{"TransferList", "StaffMarket", "Bookmarks", "TransferHistory"}));

  EXPECT_EQ(hubTabsFor("SportCity", {{"Headquarters", "h"}}, true, false).sportCityRoutes(),
            (Routes{"Headquarters"}));
  EXPECT_EQ(hubTabsFor("SportCity", {{"Headquarters", "h"}}, false, false).sportCityRoutes().size(), 8u);

  const CurrentTeamHubTabs friendlies = hubTabsFor("Scrimmages", friendliesHubTabSpecs(), true, false);
  EXPECT_TRUE(friendlies.tabs.empty());
  EXPECT_EQ(friendlies.initialTab, "Scrimmages");

  const std::vector<HubTabSpec> players = {{"Roster", ""},        {"Staff", ""},
                                           {"NationalStaff", ""}, {"HallOfFame", ""},
                                           {"ScoutingAnnouncement", ""}};
  EXPECT_EQ(ids(hubTabsFor("Players", players, false, false).tabs),
            (Routes{"Roster", "Staff", "HallOfFame"}));
  EXPECT_EQ(ids(hubTabsFor("Players", players, true, false).tabs),
            (Routes{"Roster", "NationalStaff", "ScoutingAnnouncement"}));
  EXPECT_TRUE(isHubTabAvailable("Training", "Drills", true, false));
  EXPECT_FALSE(isHubTabAvailable("Training", "Minutes", true, false));
}

TEST(HubTabs, FollowTheKindOfTheTeamInScope) {
  auto connection = testing::offlineStateConnection();
  ui::ProviderContainer container(testing::baseOverrides(connection.get()));
  const ui::Provider<CurrentTeamHubTabs> friendlies(
      [](ui::Ref& ref) { return currentTeamHubTabs(ref, "Scrimmages", friendliesHubTabSpecs()); });
  EXPECT_EQ(container.read(friendlies).tabs.size(), 2u);  // no team counts as a club
  testing::auth(container).set(
      testing::signedIn("u1", {testing::managedTeam("n1", "SeniorNationalTeam")}));
  EXPECT_TRUE(container.read(friendlies).tabs.empty());
}

TEST(TeamHistorySections, DependOnKindAndManageRights) {
  EXPECT_EQ(ids(teamHistorySections(true, true)), (Routes{"overview", "careers"}));
  EXPECT_EQ(ids(teamHistorySections(false, true)), (Routes{"overview", "legacy", "careers", "rivalry"}));
  EXPECT_EQ(ids(teamHistorySections(false, false)), (Routes{"overview", "legacy", "careers"}));
}

}  // namespace
}  // namespace hf
