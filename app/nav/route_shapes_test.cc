#include "app/nav/route_shapes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

std::shared_ptr<const HfNavState> nested(std::vector<HfRoute> routes) {
  return std::make_shared<const HfNavState>(std::move(routes));
}

TEST(RouteShapes, FlatFormsBecomeNested) {
  struct Case {
    const char* name;
    HfNavState (*op)(const HfNavState&);
    HfRoute route;
    const char* expected;
  };
  const Case cases[] = {
      {"player sub", normalizePlayerRoutes,
       HfRoute("Player", navParams({{"playerId", 7}, {"sub", "seasons"}, {"seasonId", 40}})),
       "HfNavState(-: [HfRoute(Player {playerId: 7, seasonId: 40} > HfNavState(0: "
       "[HfRoute(Career {seasonId: 40})]))])"},
      {"player overview child with sub", normalizePlayerRoutes,
       HfRoute("Player", nullptr, nested({HfRoute("Overview", navParams({{"sub", "history"}}))})),
       "HfNavState(-: [HfRoute(Player > HfNavState(-: [HfRoute(History)]))])"},
      {"player screen wins over sub", normalizePlayerRoutes,
       HfRoute("Player", nullptr, nested({HfRoute("Career", navParams({{"sub", "history"}}))})),
       "HfNavState(-: [HfRoute(Player > HfNavState(-: [HfRoute(Career)]))])"},
      {"training sub", nestHubSubScreens,
       HfRoute("Training", navParams({{"sub", "history"}, {"week", 3}})),
       "HfNavState(-: [HfRoute(Training {sub: history, week: 3} > HfNavState(0: "
       "[HfRoute(TrainingHistory {week: 3})]))])"},
      {"tactics unknown screen", nestHubSubScreens,
       HfRoute("Tactics", navParams({{"screen", "Unknown"}})),
       "HfNavState(-: [HfRoute(Tactics {screen: Unknown} > HfNavState(0: "
       "[HfRoute(TacticsLibrary)]))])"},
      {"economy weekly", nestEconomySubScreens, HfRoute("Economy", navParams({{"sub", "weekly"}})),
       "HfNavState(-: [HfRoute(Economy {sub: weekly} > HfNavState(0: [HfRoute(EconomyWeekly)]))])"},
      {"economy numeric sub", nestEconomySubScreens, HfRoute("Economy", navParams({{"sub", 3}})),
       "HfNavState(-: [HfRoute(Economy {sub: 3} > HfNavState(0: [HfRoute(EconomyOverview)]))])"},
      {"players tab lifted", liftPlayersTabs,
       HfRoute("Players", nullptr, nested({HfRoute("TeamStatistics", navParams({{"teamId", 4}}))})),
       "HfNavState(-: [HfRoute(TeamStats {teamId: 4})])"},
      {"team stats back to players", liftPlayersTabs,
       HfRoute("TeamStats", nullptr, nested({HfRoute("Roster")})),
       "HfNavState(-: [HfRoute(Players > HfNavState(-: [HfRoute(Roster)]))])"},
      {"community buddies", nestCommunitySubScreens,
       HfRoute("Community", navParams({{"section", "buddies"}})),
       "HfNavState(-: [HfRoute(Community > HfNavState(0: [HfRoute(BuddyListPanel)]))])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.op(HfNavState({c.route})).toString(), c.expected);
  }
}

TEST(RouteShapes, CommunityRoutes) {
  const auto global = communityRouteFor("GlobalChat", ui::Json::object());
  ASSERT_TRUE(global);
  EXPECT_EQ(global->params(),
            (ui::Json{{"screen", "MessagesWorkspace"}, {"params", {{"chatType", "Global"}}}}));
  EXPECT_FALSE(communityRouteFor("Team", ui::Json::object()));
  EXPECT_EQ(parseCommunityRouteState({{"composeUserId", 5}}).toString(),
            "HfRoute(MessagesWorkspace {composeUserId: 5})");
  EXPECT_EQ(parseCommunityRouteState(ui::Json::object()).name(), "CommunityOverview");
}

}  // namespace
}  // namespace hf
