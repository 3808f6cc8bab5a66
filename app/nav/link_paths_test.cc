#include "app/nav/link_paths.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/nav/linking_options.h"
#include "app/nav/routes.h"

namespace hf {
namespace {

const HfRouteTable& table() { return HfRouteTable::shared(); }

// The level below AppContent > Main, as text; the whole state when it has another shape.
std::string mainText(const HfNavState& state) {
  const HfRoute* app = state.focused();
  if (app && app->name() == "AppContent" && app->state()) {
    const HfRoute* main = app->state()->focused();
    if (main && main->name() == "Main" && main->state()) return main->state()->toString();
  }
  return state.toString();
}

HfNavState withoutPaths(const HfNavState& state) {
  std::vector<HfRoute> routes;
  for (const HfRoute& r : state.routes()) {
    routes.emplace_back(r.name(), r.paramsPtr(),
                        r.state() ? std::make_shared<const HfNavState>(withoutPaths(*r.state()))
                                  : nullptr);
  }
  return HfNavState(std::move(routes), state.index());
}

TEST(LinkPaths, LocationPathsAndAddressesBothWays) {
  struct Case {
    const char* path;
    const char* address;    // the main level (or the whole state) after parsing
    const char* pathBack;   // pathForNavState of the parsed state
  };
  const Case cases[] = {
      {"/", "HfNavState(-: [HfRoute(Home)])", "/"},
      {"/team/5/roster",
       "HfNavState(-: [HfRoute(Team {teamId: 5} > HfNavState(-: [HfRoute(TeamHeadquarters > "
       "HfNavState(1: [HfRoute(Overview), HfRoute(Roster)]))]))])",
       "/team/5/roster"},
      {"/team/5", "HfNavState(-: [HfRoute(Team {teamId: 5} > HfNavState(-: "
                  "[HfRoute(TeamHeadquarters)]))])",
       "/team/5"},
      {"//team//5/", "HfNavState(-: [HfRoute(Team {teamId: 5} > HfNavState(-: "
                     "[HfRoute(TeamHeadquarters)]))])",
       "/team/5"},
      {"/match/9?replay=true&playByPlay=0",
       "HfNavState(-: [HfRoute(Match {matchId: 9, playByPlay: false, replay: true})])",
       "/match/9?playByPlay=0&replay=1"},
      {"/calendar/12", "HfNavState(-: [HfRoute(Schedule {season: 12})])", "/calendar/12"},
      {"/calendar", "HfNavState(-: [HfRoute(Schedule)])", "/calendar"},
      {"/country/%20fr%20",
       "HfNavState(-: [HfRoute(Country {countryId: FR} > HfNavState(-: [HfRoute(Overview)]))])",
       "/country/FR"},
      {"/forum/thread/a%2Fb", "HfNavState(-: [HfRoute(ForumThread {threadId: a/b})])",
       "/community/forum/thread/a%2Fb"},
      {"/forum/thread/abc#post-12",
       "HfNavState(-: [HfRoute(ForumThread {threadId: abc, post: 12})])",
       "/community/forum/thread/abc?post=12"},
      {"/forum/thread/abc?post=3#post-12",
       "HfNavState(-: [HfRoute(ForumThread {threadId: abc, post: 3})])",
       "/community/forum/thread/abc?post=3"},
      {"/forum/thread/abc#post-012", "HfNavState(-: [HfRoute(ForumThread {threadId: abc})])",
       "/community/forum/thread/abc"},
      {"/forum/thread/abc#post-2147483648",
       "HfNavState(-: [HfRoute(ForumThread {threadId: abc})])", "/community/forum/thread/abc"},
      {"/registration/?next=home", "HfNavState(-: [HfRoute(Login {authMode: register, next: home})])",
       "/login?authMode=register&next=home"},
      {"/profile/7/bookmarks?x=1", "HfNavState(-: [HfRoute(Bookmarks)])", "/bookmarks"},
      {"/team/9/draft-scouting/?y=1", "HfNavState(-: [HfRoute(DraftScouting {y: 1})])",
       "/draft-scouting?y=1"},
      {"/overview?lang=de&app=1", "HfNavState(-: [HfRoute(Overview)])", "/overview"},
      {"/x?v=1&v=2", "", ""},
      {"/players?v=1&v=2", "HfNavState(-: [HfRoute(Players > HfNavState(-: [HfRoute(Roster {v: [1, 2]})]))])", "/players?v=1%2C2"},
      {"/competitions/overview",
       "HfNavState(-: [HfRoute(InternationalCompetitionsLegacy {view: overview})])",
       "/competitions/overview"},
      {"/competitions/0c8e2b1a-1111-4aaa-8bbb-0123456789AB",
       "HfNavState(-: [HfRoute(Competition {competitionId: 0c8e2b1a-1111-4aaa-8bbb-0123456789AB})])",
       "/competitions/0c8e2b1a-1111-4aaa-8bbb-0123456789AB"},
      {"/create-team/logo",
       "HfNavState(1: [HfRoute(AppContent), HfRoute(TeamCreate > HfNavState(1: [HfRoute(Setup), "
       "HfRoute(LogoEditor)]))])",
       "/create-team/logo"},
      {"/economy/interest-on-debt",
       "HfNavState(-: [HfRoute(Economy > HfNavState(-: [HfRoute(EconomyOverview {category: "
       "Interest})]))])",
       "/economy/interest-on-debt"},
      {"/player/7/career?seasonId=40",
       "HfNavState(-: [HfRoute(Player {playerId: 7, seasonId: 40} > HfNavState(1: "
       "[HfRoute(Overview), HfRoute(Career {seasonId: 40})]))])",
       "/player/7/career?seasonId=40"},
      {"/settings/shop", "HfNavState(-: [HfRoute(Settings {section: preferences})])",
       "/settings/preferences"},
      {"/nowhere/at/all", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<HfNavState> state = stateFromLocationPath(table(), c.path);
    if (std::string(c.address).empty()) {
      EXPECT_FALSE(state.has_value());
      continue;
    }
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(mainText(*state), c.address);
    EXPECT_EQ(pathForNavState(table(), *state), c.pathBack);
  }
}

TEST(LinkPaths, FocusedRouteKeepsTheGivenPath) {
  const auto state = stateFromLocationPath(table(), "/team/5/?x=1");
  ASSERT_TRUE(state);
  EXPECT_EQ(focusedRouteOf(*state)->path(), "/team/5/?x=1");
  const auto plain = stateFromLocationPath(table(), "/team/5/");
  EXPECT_EQ(focusedRouteOf(*plain)->path(), "/team/5");
  // The rewritten forum path is what the route carries.
  const auto forum = stateFromLocationPath(table(), "/forum/thread/abc#post-12");
  EXPECT_EQ(focusedRouteOf(*forum)->path(), "/forum/thread/abc?post=12");
}

TEST(LinkPaths, BadInputResolvesToNothingOrLiteralText) {
  EXPECT_FALSE(stateFromLocationPath(table(), std::string(kMaxLocationPathLength + 1, 'a')));
  EXPECT_FALSE(stateFromLocationPath(table(), "/team/5/roster/extra/deep"));
  // A malformed escape stays literal; it never breaks the parse.
  const auto state = stateFromLocationPath(table(), "/player/%E4%B8?q=%zz");
  ASSERT_TRUE(state);
  EXPECT_EQ(mainText(*state),
            "HfNavState(-: [HfRoute(Player {playerId: %E4%B8} > HfNavState(-: "
            "[HfRoute(Overview {q: %zz})]))])");
  // Path parameters never climb out of their segment when written back.
  EXPECT_EQ(pathForNavState(table(), *state), "/player/%25E4%25B8?q=%25zz");
  EXPECT_EQ(pathForMainState(table(), HfNavState({HfRoute("Player", navParams({{"playerId", "../../etc"}}))})),
            "/player/..%2F..%2Fetc");
}

TEST(PathFromState, WritesSegmentsQueriesAndFallbacks) {
  struct Case {
    const char* name;
    HfRoute route;
    const char* expected;
  };
  const Case cases[] = {
      {"query beside the path", HfRoute("Team", navParams({{"teamId", 5}, {"season", 12}})),
       "/team/5?season=12"},
      {"missing param", HfRoute("Team"), "/team/undefined"},
      {"escaped segment", HfRoute("Player", navParams({{"playerId", "a/b c$+,@"}})),
       "/player/a%2Fb%20c$+,@"},
      {"escaped query", HfRoute("Home", navParams({{"q", "a/b?c d"}})), "/?q=a%2Fb%3Fc%20d"},
      {"optional param", HfRoute("Schedule"), "/calendar"},
      {"undefined text left out", HfRoute("Home", navParams({{"x", "undefined"}})), "/"},
      {"value kinds", HfRoute("Player", navParams({{"playerId", true}})), "/player/true"},
      {"float", HfRoute("Player", navParams({{"playerId", 1.5}})), "/player/1.5"},
      {"list", HfRoute("Player", navParams({{"playerId", {1, 2}}})), "/player/1,2"},
      {"map", HfRoute("Player", navParams({{"playerId", {{"a", 1}}}})),
       "/player/%5Bobject%20Object%5D"},
      {"list in query", HfRoute("Home", navParams({{"x", {1, 2}}})), "/?x=1%2C2"},
      {"unknown name", HfRoute("No Such"), "/No%20Such"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pathForMainState(table(), HfNavState({c.route})), c.expected);
  }
}

// Every registered pattern: a concrete path parses, and the path built from the result parses
// back to the same routes and params.
TEST(LinkPaths, EveryRegisteredPatternRoundTrips) {
  const LinkingOptions& options = table().linking();
  const ConfigResources& resources = configResourcesFor(options);
  int checked = 0;
  int exact = 0;  // aliases and codecs that normalise their values build another path
  for (const RouteConfig& config : resources.configs) {
    std::string path;
    int j = 0;
    for (const std::string& segment : config.segments) {
      std::string piece = segment;
      if (!segment.empty() && segment[0] == ':') {
        const std::size_t open = segment.find('(');
        if (segment.find("[0-9a-fA-F]{8}") != std::string::npos) {
          piece = "0c8e2b1a-1111-4aaa-8bbb-0123456789ab";
        } else if (open != std::string::npos) {
          piece = segment.substr(open + 1, segment.find_first_of("|)", open) - open - 1);
        } else {
          piece = "v" + std::to_string(j);
        }
      }
      path += "/" + piece;
      ++j;
    }
    if (path.empty()) path = "/";
    SCOPED_TRACE(path);
    const std::optional<HfNavState> parsed = stateFromPath(path, options);
    ASSERT_TRUE(parsed.has_value());
    const std::string built = pathFromState(*parsed, options);
    const std::optional<HfNavState> again = stateFromPath(built, options);
    ASSERT_TRUE(again.has_value()) << built;
    // The built path is canonical: building again gives the same text.
    EXPECT_EQ(pathFromState(*again, options), built);
    if (built == path) {
      EXPECT_EQ(withoutPaths(*again), withoutPaths(*parsed)) << built;
      ++exact;
    }
    ++checked;
  }
  EXPECT_GT(checked, 150);
  EXPECT_GT(exact, 200);
}

}  // namespace
}  // namespace hf
