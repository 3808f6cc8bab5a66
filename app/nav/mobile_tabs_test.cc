#include "app/nav/mobile_tabs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/nav/route_guards.h"
#include "app/nav/routes.h"

namespace hf {
namespace {

std::vector<std::string> screensOf(const NavigationStackController& stack) {
  std::vector<std::string> out;
  for (const StackEntryRef& e : stack.entries()) out.push_back(e->screenKey());
  return out;
}

MobileTabsController makeTabs(const std::vector<HfRoute>& routes, MobileTab initial) {
  const std::vector<std::string> screens = HfRouteTable::shared().routeNames();
  return MobileTabsController(
      [&](MobileTab tab, const std::vector<HfRoute>& list) {
        return std::make_shared<NavigationStackController>(
            std::string("tab-") + mobileTabInfo(tab).key, list, screens,
            NavigationStackController::Hooks{.getId = mainRouteIdKey});
      },
      "tabs-1", routes, initial);
}

TEST(MobileTab, OwnsScreens) {
  EXPECT_EQ(mobileTabForScreen("PlayerAvatarEditor"), MobileTab::team);
  EXPECT_EQ(mobileTabForScreen("OverviewNews"), MobileTab::community);
  EXPECT_EQ(mobileTabForScreen("Scores"), MobileTab::competitions);
  EXPECT_EQ(mobileTabForScreen("Nope"), MobileTab::home);
  EXPECT_EQ(mobileTabForScreen(std::nullopt), MobileTab::home);
  EXPECT_EQ(toString(MobileTab::nations), "MobileTab.nations");
}

TEST(MobileTabsController, TacticEditorOpensAboveItsTeam) {
  MobileTabsController tabs = makeTabs(
      {HfRoute("TacticEditor", navParams({{"teamId", "7"}, {"national", true}}))}, MobileTab::team);
  EXPECT_EQ(screensOf(tabs.stackFor(MobileTab::team)),
            (std::vector<std::string>{"Overview", "Team", "TacticEditor"}));
  EXPECT_EQ(tabs.stackFor(MobileTab::team).entries()[1]->params(),
            (ui::Json{{"teamId", "7"},
                      {"screen", "TeamHeadquarters"},
                      {"params", {{"screen", "Tactics"}}}}));
  EXPECT_EQ(screensOf(tabs.stackFor(MobileTab::home)), (std::vector<std::string>{"Home"}));
  EXPECT_EQ(tabs.mounted(), (std::set<MobileTab>{MobileTab::team}));
}

TEST(MobileTabsController, SelectionHistoryAndBack) {
  MobileTabsController tabs = makeTabs({}, MobileTab::home);
  tabs.select(MobileTab::team);
  tabs.select(MobileTab::competitions);
  tabs.select(MobileTab::team);
  EXPECT_EQ(tabs.tabHistory(),
            (std::vector<MobileTab>{MobileTab::home, MobileTab::competitions, MobileTab::team}));
  EXPECT_TRUE(tabs.stackFor(MobileTab::team).isActive());
  EXPECT_FALSE(tabs.stackFor(MobileTab::home).isActive());
  EXPECT_TRUE(tabs.goBack());
  EXPECT_EQ(tabs.selected(), MobileTab::competitions);
  EXPECT_TRUE(tabs.goBack());
  EXPECT_EQ(tabs.selected(), MobileTab::home);
  EXPECT_FALSE(tabs.goBack());
}

TEST(MobileTabsController, PopToTopIsGuarded) {
  MobileTabsController tabs = makeTabs({}, MobileTab::home);
  NavigationStackController& team = tabs.stackFor(MobileTab::team);
  team.navigate("Player", {.params = navParams({{"playerId", "1"}})});
  std::shared_ptr<NavigationAction> held;
  int token = 0;
  RouteGuards::registerGuard(*team.top(), &token, true, [&](auto a) { held = a; });
  EXPECT_FALSE(tabs.popToTop(MobileTab::team));
  EXPECT_EQ(tabs.selected(), MobileTab::home);
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->dispatch());
  EXPECT_EQ(screensOf(team), (std::vector<std::string>{"Overview"}));
  EXPECT_EQ(tabs.selected(), MobileTab::team);

  // The community tab always resets to the messages workspace.
  EXPECT_TRUE(tabs.popToTop(MobileTab::community));
  EXPECT_EQ(tabs.stackFor(MobileTab::community).top()->params(),
            (ui::Json{{"screen", "MessagesWorkspace"}, {"params", ui::Json::object()}}));
}

TEST(LegacyMobilePath, ResolvesOldTabLinks) {
  struct Case {
    const char* path;
    const char* state;
  };
  const Case cases[] = {
      {"TeamTab/Players?season=3&fresh=true",
       "HfNavState(0: [HfRoute(AppContent > HfNavState(0: [HfRoute(Main > HfNavState(-: "
       "[HfRoute(Players {season: 3, fresh: true})]))]))])"},
      {"/NationsTab", "HfNavState(0: [HfRoute(AppContent > HfNavState(0: [HfRoute(Main > "
                      "HfNavState(-: [HfRoute(NationsOverview)]))]))])"},
      {"Elsewhere/Players", ""},
      {"TeamTab/Players?x=%E4", ""},
      {"TeamTab/Players?x=%zz", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto state = parseLegacyMobilePath(c.path);
    EXPECT_EQ(state ? state->toString() : "", c.state);
  }
  EXPECT_EQ(legacyMobilePathToPath("TeamTab/Players?season=3", HfRouteTable::shared()),
            "/players?season=3");
}

}  // namespace
}  // namespace hf
