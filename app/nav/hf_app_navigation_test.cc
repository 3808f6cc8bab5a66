#include "app/nav/hf_app_navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/nav/hf_navigation.h"
#include "app/nav/route_guards.h"
#include "app/nav/link_paths.h"
#include "app/nav/routes.h"
#include "toolkit/async/fake_event_loop.h"

namespace hf {
namespace {

std::vector<std::string> screensOf(const NavigationStackController& stack) {
  std::vector<std::string> out;
  for (const StackEntryRef& e : stack.entries()) out.push_back(e->screenKey());
  return out;
}

HfNavState level(std::vector<HfRoute> routes) { return HfNavState(std::move(routes)); }

TEST(HfAppNavigation, LayoutSwitchesAtTheBreakpoint) {
  EXPECT_TRUE(HfAppNavigation::isMobileWidth(1023.5, 0));
  EXPECT_FALSE(HfAppNavigation::isMobileWidth(1024, 0));
  EXPECT_TRUE(HfAppNavigation::isMobileWidth(1100, 80));
  EXPECT_FALSE(HfAppNavigation::isMobileWidth(std::nan(""), 0));
}

TEST(HfAppNavigation, AppliesStatesByResetOrForward) {
  HfAppNavigation nav(false);
  EXPECT_EQ(nav.rootStack()->id(), "main-1");
  ASSERT_TRUE(nav.applyNavState(level({HfRoute("Team", navParams({{"teamId", "5"}}))})));
  EXPECT_EQ(screensOf(*nav.rootStack()), (std::vector<std::string>{"Team"}));
  // The hub starts on its default tabs, which the path names.
  EXPECT_EQ(locationPathOf(nav), "/team/5/overview");
  EXPECT_EQ(nav.metadata().value().team, "5");

  // Forward: a route with a nested state passes no path.
  HfRoute withNested("Player", navParams({{"playerId", "7"}}),
                     std::make_shared<const HfNavState>(std::vector<HfRoute>{HfRoute("Career")}),
                     std::string("/player/7/career"));
  ASSERT_TRUE(nav.applyNavState(level({withNested}), /*forward=*/true));
  EXPECT_EQ(screensOf(*nav.rootStack()), (std::vector<std::string>{"Team", "Player"}));
  EXPECT_FALSE(nav.rootStack()->top()->path().has_value());
  EXPECT_EQ(nav.rootStack()->top()->params(),
            (ui::Json{{"playerId", "7"}, {"screen", "Career"}}));

  // No state resets to Home.
  ASSERT_TRUE(nav.applyNavState(std::nullopt));
  EXPECT_EQ(screensOf(*nav.rootStack()), (std::vector<std::string>{"Home"}));

  // The desktop layout redirects the team overview to the Players hub.
  nav.navigate("Overview");
  EXPECT_EQ(nav.rootStack()->top()->screenKey(), "Players");
}

TEST(HfAppNavigation, MobileResetOpensTheOwningTabOnItsRoot) {
  HfAppNavigation nav(true);
  ASSERT_NE(nav.tabs(), nullptr);
  EXPECT_EQ(nav.tabs()->id(), "tabs-1");
  ASSERT_TRUE(nav.applyNavState(level({HfRoute("Player", navParams({{"playerId", "9"}}))})));
  EXPECT_EQ(nav.tabs()->selected(), MobileTab::team);
  EXPECT_EQ(screensOf(nav.tabs()->stackFor(MobileTab::team)),
            (std::vector<std::string>{"Overview", "Player"}));
  EXPECT_EQ(nav.activeStack().id(), "tab-TeamTab-1");
  ASSERT_TRUE(nav.applyNavState(std::nullopt));
  EXPECT_EQ(nav.tabs()->selected(), MobileTab::home);
  EXPECT_EQ(screensOf(nav.activeStack()), (std::vector<std::string>{"Home"}));

  // Going to the desktop carries the screens, dropping the tab's root.
  nav.applyNavState(level({HfRoute("Player", navParams({{"playerId", "9"}}))}));
  nav.switchLayout(false);
  ASSERT_NE(nav.rootStack(), nullptr);
  EXPECT_EQ(nav.rootStack()->id(), "tab-TeamTab-1");  // the retained stack
  EXPECT_EQ(screensOf(*nav.rootStack()), (std::vector<std::string>{"Player"}));
  EXPECT_EQ(nav.generation(), 2);
}

TEST(HfAppNavigation, MobileOverviewBecomesTheDesktopHub) {
  HfAppNavigation nav(true);
  nav.tabs()->select(MobileTab::team);
  nav.switchLayout(false);
  EXPECT_EQ(screensOf(*nav.rootStack()), (std::vector<std::string>{"Players"}));
}

TEST(HfAppNavigation, GuardedResetWaitsForTheAnswer) {
  HfAppNavigation nav(false);
  nav.navigate("TacticEditor", navParams({{"tacticId", "t1"}}));
  std::shared_ptr<NavigationAction> held;
  int token = 0;
  RouteGuards::registerGuard(*nav.rootStack()->top(), &token, true, [&](auto a) { held = a; });
  EXPECT_FALSE(nav.applyNavState(level({HfRoute("Scores")})));
  EXPECT_EQ(nav.rootStack()->top()->screenKey(), "TacticEditor");
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->dispatch());
  EXPECT_EQ(screensOf(*nav.rootStack()), (std::vector<std::string>{"Scores"}));
}

TEST(HfAppNavigation, CurrentStateSynthesizesHubLevels) {
  HfAppNavigation nav(false);
  nav.navigate("Players", navParams({{"screen", "Roster"}}));
  const HfRoute route = nav.currentRoute();
  ASSERT_NE(route.state(), nullptr);
  EXPECT_EQ(route.state()->toString(), "HfNavState(0: [HfRoute(Roster)])");
  const auto synthesized = nav.routeTable().synthesizeNestedState({"Players"}, {{"screen", "Roster"}});
  ASSERT_TRUE(synthesized);
  EXPECT_EQ(synthesized->toString(), "HfNavState(0: [HfRoute(Roster)])");
  EXPECT_EQ(locationPathOf(nav), "/players");
  EXPECT_EQ(nav.metadata().value().screen, "Players");
}

TEST(HfAppNavigation, LocationPathReusesTheOpeningPath) {
  HfAppNavigation nav(false);
  const auto state = stateFromLocationPath(nav.routeTable(), "/registration?next=x");
  ASSERT_TRUE(state);
  const auto main = mainNavStateOf(HfNavLocation{"/registration?next=x", std::nullopt,
                                                 std::make_shared<const HfNavState>(*state)});
  ASSERT_TRUE(main);
  nav.applyNavState(*main);
  EXPECT_EQ(locationPathOf(nav), "/login?next=x&authMode=register");
  nav.activeStack().updateParams(nav.activeStack().top()->key(), {{"next", "y"}});
  EXPECT_EQ(locationPathOf(nav), "/login?authMode=register&next=y");
}

TEST(HfNavigation, HandleActsOnItsOwnEntry) {
  HfAppNavigation nav(false);
  nav.navigate("Scores");
  nav.navigate("Search");
  HfNavigation middle(nav.rootStack()->entries()[1]);
  EXPECT_TRUE(middle.goBack());
  EXPECT_EQ(screensOf(*nav.rootStack()), (std::vector<std::string>{"Home", "Search"}));
  HfNavigation top(nav.rootStack()->top());
  top.setParams({{"q", "x"}});
  top.replaceParams({{"r", 1}});
  EXPECT_EQ(top.params(), (ui::Json{{"r", 1}}));
  EXPECT_EQ(top.hrefFor("Team", false, navParams({{"teamId", "3"}})), "/team/3/overview");
  EXPECT_EQ(top.parent(), nullptr);

  // A released entry keeps working on its fallback stack.
  HfNavigation released(nav.rootStack()->top(), nav.rootStack());
  nav.rootStack()->goBack();
  EXPECT_TRUE(released.navigate("Scores"));
}

TEST(HfNavigation, ShellBridgeWaitsForTheUnsavedHandler) {
  HfAppNavigation nav(false);
  auto bridgeEntry = std::make_shared<StackEntry>("bridge-1", "Bridge", nullptr);
  ShellBridgeNavigation bridge(bridgeEntry, nav);
  std::vector<NavigationCommand> pending;
  {
    ui::Subscription guard = setUnsavedNavigationGuard([&](NavigationCommand c) { pending.push_back(c); });
    EXPECT_FALSE(bridge.navigate("Scores"));
    EXPECT_EQ(nav.rootStack()->top()->screenKey(), "Home");
    ASSERT_EQ(pending.size(), 1u);
    pending[0]();
    EXPECT_EQ(nav.rootStack()->top()->screenKey(), "Scores");
  }
  EXPECT_TRUE(bridge.navigate("Search"));
  EXPECT_TRUE(bridge.goBack());
  EXPECT_EQ(nav.rootStack()->top()->screenKey(), "Scores");
}

TEST(ResponsiveRouteHandoff, FlattensTheNestedRoute) {
  HfRoute team("Team", navParams({{"teamId", "5"}}),
               std::make_shared<const HfNavState>(
                   std::vector<HfRoute>{HfRoute("TeamList"), HfRoute("TeamHeadquarters")}));
  EXPECT_EQ(ResponsiveRouteHandoff::fromRoute(team).toString(),
            "ResponsiveRouteHandoff(Team, {teamId: 5, screen: TeamList})");
  EXPECT_EQ(ResponsiveRouteHandoff::fromRoute(HfRoute("Home")).toString(),
            "ResponsiveRouteHandoff(Home, null)");
}

TEST(AppNavigationMetadata, PublicRoutesAndOrderedEquality) {
  struct Case {
    const char* screen;
    ui::Json params;
    bool expected;
  };
  const Case cases[] = {
      {"Team", {{"teamId", "5"}, {"screen", "TeamHeadquarters"}, {"params", {{"screen", "Tactics"}}}}, false},
      {"Team", {{"teamId", "5"}}, true},
      {"Team", {{"teamId", ""}}, false},
      {"League", {{"view", "all-star"}, {"subview", "voting"}}, false},
      {"League", {{"view", "draft"}}, true},
      {"Community", {{"screen", "LiveActivity"}}, true},
      {"Community", {{"screen", "MessagesWorkspace"}}, false},
      {"Player", {{"playerId", "1"}, {"sub", "training"}}, false},
      {"Match", {{"matchId", "1"}}, true},
      {"Settings", ui::Json::object(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.params.dump());
    EXPECT_EQ(isPublicRoute({c.screen, navParams(c.params)}), c.expected);
  }
  const auto a = AppNavigationMetadata::fromRoute(HfRoute("Home", navParams({{"a", 1}, {"b", 2}})));
  const auto b = AppNavigationMetadata::fromRoute(HfRoute("Home", navParams({{"b", 2}, {"a", 1}})));
  EXPECT_FALSE(a == b);  // key order counts as a change
}

TEST(AppNavigationMetadata, NotifiesOnceAfterTheFrame) {
  NavigationMetadataNotifier notifier(AppNavigationMetadata::fromRoute(HfRoute("Home")));
  int notified = 0;
  auto sub = notifier.addListener([&] { ++notified; });
  auto previous = FramePhase::isBuilding();
  FramePhase::isBuilding() = [] { return true; };
  notifier.setValue(AppNavigationMetadata::fromRoute(HfRoute("Scores")));
  notifier.setValue(AppNavigationMetadata::fromRoute(HfRoute("Search")));
  EXPECT_EQ(notified, 0);
  FramePhase::isBuilding() = previous;
  static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()).flushMicrotasks();
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(notifier.value().screen, "Search");
}

}  // namespace
}  // namespace hf
