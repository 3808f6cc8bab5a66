#include "app/nav/desktop_navigation_history.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/nav/hf_app_navigation.h"
#include "app/nav/route_guards.h"

namespace hf {
namespace {

std::vector<std::string> screensOf(const NavigationStackController& stack) {
  std::vector<std::string> out;
  for (const StackEntryRef& e : stack.entries()) out.push_back(e->screenKey());
  return out;
}

std::vector<std::string> pathsOf(const DesktopNavigationHistory& history) {
  std::vector<std::string> out;
  for (const auto& e : history.entries()) out.push_back(e.path);
  return out;
}

TEST(DesktopNavigationHistory, BackAndForwardRestoreWholeStacks) {
  HfAppNavigation nav(false);
  DesktopNavigationHistory& history = nav.desktopHistory();
  nav.navigate("Scores");
  nav.navigate("Search");
  EXPECT_EQ(pathsOf(history), (std::vector<std::string>{"/", "/scores", "/search"}));
  EXPECT_EQ(history.index(), 2u);

  ASSERT_TRUE(history.back());
  EXPECT_EQ(screensOf(*nav.rootStack()), (std::vector<std::string>{"Home", "Scores"}));
  EXPECT_EQ(history.index(), 1u);
  ASSERT_TRUE(history.forward());
  EXPECT_EQ(screensOf(*nav.rootStack()), (std::vector<std::string>{"Home", "Scores", "Search"}));
  EXPECT_FALSE(history.canGoForward());

  // Opening a deeper screen after going back drops the forward entries.
  history.back();
  nav.navigate("Notifications");
  EXPECT_EQ(pathsOf(history), (std::vector<std::string>{"/", "/scores", "/notifications"}));

  // A change that keeps the path replaces the current entry.
  nav.rootStack()->setEntryTitle(nav.rootStack()->top()->key(), "t");
  nav.rootStack()->updateParams(nav.rootStack()->top()->key(), {{"x", nullptr}});
  EXPECT_EQ(history.entries().size(), 3u);

  // A back move in the stacks that returns to a recorded path moves the index there.
  nav.goBack();
  EXPECT_EQ(history.index(), 1u);
  EXPECT_EQ(history.entries().size(), 3u);
}

TEST(DesktopNavigationHistory, KeepsFiftyEntries) {
  HfAppNavigation nav(false);
  for (int i = 0; i < 60; ++i) nav.navigate("Player", navParams({{"playerId", std::to_string(i)}}));
  const DesktopNavigationHistory& history = nav.desktopHistory();
  EXPECT_EQ(history.entries().size(), DesktopNavigationHistory::kMaxEntries);
  EXPECT_EQ(history.entries().front().path, "/player/10");
  EXPECT_EQ(history.index(), 49u);
}

TEST(DesktopNavigationHistory, NothingBeforeTheFirstEntryOfASingleScreen) {
  HfAppNavigation nav(false);
  DesktopNavigationHistory& history = nav.desktopHistory();
  EXPECT_FALSE(history.canGoBack());
  EXPECT_FALSE(history.back());
  EXPECT_FALSE(history.forward());
}

TEST(DesktopNavigationHistory, HeldRestoreCommitsWhenConfirmed) {
  HfAppNavigation nav(false);
  nav.navigate("Scores");
  nav.navigate("TacticEditor", navParams({{"tacticId", "t1"}}));
  DesktopNavigationHistory& history = nav.desktopHistory();
  std::shared_ptr<NavigationAction> held;
  int token = 0;
  RouteGuards::registerGuard(*nav.rootStack()->top(), &token, true, [&](auto a) { held = a; });
  EXPECT_FALSE(history.back());
  EXPECT_EQ(history.index(), 2u);
  EXPECT_EQ(nav.rootStack()->top()->screenKey(), "TacticEditor");
  ASSERT_NE(held, nullptr);
  held->dispatch();
  EXPECT_EQ(history.index(), 1u);
  EXPECT_EQ(screensOf(*nav.rootStack()), (std::vector<std::string>{"Home", "Scores"}));
}

TEST(DesktopNavigationHistory, MobileEntriesRestoreOnTheDesktop) {
  HfAppNavigation nav(true);
  nav.tabs()->select(MobileTab::team);  // the team tab shows its root, Overview
  DesktopNavigationHistory& history = nav.desktopHistory();
  const std::size_t overviewIndex = history.index();
  EXPECT_EQ(history.entries()[overviewIndex].path, "/overview");
  nav.navigate("Player", navParams({{"playerId", "4"}}));
  nav.switchLayout(false);
  EXPECT_EQ(screensOf(*nav.rootStack()), (std::vector<std::string>{"Player"}));
  while (history.index() > overviewIndex) ASSERT_TRUE(history.back());
  const auto entries = nav.rootStack()->entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.back()->screenKey(), "Players");
  EXPECT_NE(entries.back()->key().find(":desktop"), std::string::npos);
  EXPECT_TRUE(entries.back()->params().empty());
}

}  // namespace
}  // namespace hf
