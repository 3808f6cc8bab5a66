#include "app/nav/routes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

std::string redirectOf(const std::string& route, const ui::Json& params, bool desktop = true) {
  const HfRouteDef* def = HfRouteTable::shared()[route];
  if (!def || !def->redirect) return "none";
  std::optional<HfRedirect> r = def->redirect(params, RedirectContext{desktop});
  return r ? r->toString() : "none";
}

TEST(HfRouteTable, LegacyAndLayoutRedirects) {
  struct Case {
    const char* route;
    ui::Json params;
    bool desktop;
    const char* expected;
  };
  const Case cases[] = {
      {"Overview", ui::Json::object(), true, "HfRedirect(Players, {})"},
      {"Overview", ui::Json::object(), false, "none"},
      {"Club", {{"screen", "History"}}, true, "HfRedirect(TeamStats, {sub: overview})"},
      {"Club", {{"screen", "News"}, {"params", {{"page", 2}}}}, true,
       "HfRedirect(PR, {screen: News, params: {page: 2}})"},
      {"Club", ui::Json::object(), true, "HfRedirect(Players, {screen: TeamInfo, params: {}})"},
      {"FriendlyInvitesLegacy", {{"family", "pickup-games"}}, true,
       "HfRedirect(Friendlies, {screen: PickupGames, params: {sub: invites}})"},
      {"FriendlyInvitesLegacy", {{"family", "x"}}, true,
       "HfRedirect(Friendlies, {screen: Scrimmages, params: {sub: invites}})"},
      {"InternationalLegacy", {{"view", "national-teams"}, {"subview", "u21"}}, true,
       "HfRedirect(International, {screen: InternationalNationalTeams, params: {subview: u21}})"},
      {"InternationalLegacy", {{"view", "national-teams"}, {"subview", "clubs"}}, true,
       "HfRedirect(International, {screen: InternationalNationalTeams})"},
      {"InternationalLegacy", {{"view", "nope"}}, true,
       "HfRedirect(International, {screen: InternationalOverview})"},
      {"InternationalCompetitionsLegacy", {{"view", "world-clubs"}}, true,
       "HfRedirect(International, {screen: InternationalRankings, params: {subview: clubs}})"},
      {"WeeklyStats", ui::Json::object(), true, "HfRedirect(TeamStats, {sub: weekly, table: minutes})"},
      {"CompetitionLegacy", {{"competitionId", "c"}, {"sub", "games"}}, true,
       "HfRedirect(Competition, {competitionId: c, view: games})"},
      {"Players", {{"screen", "Tactics"}, {"params", {{"x", 1}}}}, true, "HfRedirect(Tactics, {x: 1})"},
      {"Profile", {{"screen", "Bookmarks"}}, true, "HfRedirect(Bookmarks, {})"},
      {"Headquarters", {{"a", 1}}, true,
       "HfRedirect(SportCity, {screen: Headquarters, params: {a: 1}})"},
      {"Home", ui::Json::object(), true, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.route) + " " + c.params.dump());
    EXPECT_EQ(redirectOf(c.route, c.params, c.desktop), c.expected);
  }
}

TEST(HfRouteTable, DefinitionsAndFlags) {
  const HfRouteTable& table = HfRouteTable::shared();
  EXPECT_EQ(table["Nope"], nullptr);
  EXPECT_TRUE(table["HeadquartersPanelModal"]->transparent);
  EXPECT_TRUE(table["Economy"]->clubOnly);
  EXPECT_EQ(table["Team"]->defaultTab, "TeamHeadquarters");
  EXPECT_EQ(table["International"]->tabs.size(), 5u);  // the unreleased tab is left out
  EXPECT_EQ(table.routeNames().front(), "Home");
  EXPECT_EQ(table.routeNames().back(), "HeadquartersPanelModal");
  EXPECT_TRUE(isUnreleasedHubScreen("International", "InternationalCountryRace"));
  EXPECT_FALSE(isUnreleasedHubScreen("International", "InternationalCountryRace", true));
}

TEST(HfRouteTable, SynthesizesHubStarts) {
  const HfRouteTable& table = HfRouteTable::shared();
  auto text = [&](std::vector<std::string> chain, ui::Json params) {
    auto state = table.synthesizeNestedState(chain, params);
    return state ? state->toString() : std::string("none");
  };
  EXPECT_EQ(text({"Players"}, {{"screen", "Roster"}}), "HfNavState(0: [HfRoute(Roster)])");
  EXPECT_EQ(text({"Team"}, {{"teamId", "1"}}),
            "HfNavState(0: [HfRoute(TeamHeadquarters > HfNavState(0: [HfRoute(Overview)]))])");
  EXPECT_EQ(text({"Player"}, {{"playerId", "1"}, {"sub", "career"}}),
            "HfNavState(0: [HfRoute(Career)])");
  EXPECT_EQ(text({"Home"}, ui::Json::object()), "none");
  EXPECT_EQ(text({}, ui::Json::object()), "none");
}

}  // namespace
}  // namespace hf
