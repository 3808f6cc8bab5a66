#include "app/nav/navigation_stack_controller.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

std::vector<std::string> screensOf(const NavigationStackController& stack) {
  std::vector<std::string> out;
  for (const StackEntryRef& e : stack.entries()) out.push_back(e->screenKey());
  return out;
}

NavigationStackController mainLike(std::vector<HfRoute> routes) {
  return NavigationStackController(
      "main-1", routes, {"Home", "Player", "Team", "HeadquartersPanelModal", "Match"},
      {.getId = mainRouteIdKey,
       .isTransparent = [](const std::string& s) { return s == "HeadquartersPanelModal"; }});
}

TEST(NavigationStackController, NavigateReusesEntriesByIdentity) {
  NavigationStackController stack = mainLike({HfRoute("Home")});
  ASSERT_TRUE(stack.navigate("Player", {.params = navParams({{"playerId", "7"}})}));
  const StackEntryRef first = stack.top();
  ASSERT_TRUE(stack.navigate("Player", {.params = navParams({{"playerId", "8"}})}));
  EXPECT_EQ(stack.lastChange(), StackChange::push);
  ASSERT_TRUE(stack.navigate("Player", {.params = navParams({{"playerId", "7"}})}));
  EXPECT_EQ(stack.lastChange(), StackChange::lift);
  EXPECT_EQ(stack.top(), first);
  EXPECT_EQ(screensOf(stack), (std::vector<std::string>{"Home", "Player", "Player"}));
  // The entry it came from lies below the new top.
  EXPECT_EQ(first->transitionDirection(), ScreenTransitionDirection::forward);

  // Without a player id there is no identity: the top Player entry is reused.
  ASSERT_TRUE(stack.navigate("Player"));
  EXPECT_EQ(stack.lastChange(), StackChange::update);
  EXPECT_TRUE(first->params().empty());
  ASSERT_TRUE(stack.navigate("Home"));
  EXPECT_EQ(stack.lastChange(), StackChange::lift);  // singleton lower in the stack
  EXPECT_EQ(screensOf(stack), (std::vector<std::string>{"Player", "Player", "Home"}));
  EXPECT_EQ(stack.top()->transitionDirection(), ScreenTransitionDirection::forward);
}

TEST(NavigationStackController, NavigateToTopWithoutParamsEmptiesThem) {
  NavigationStackController stack("s", {HfRoute("A", navParams({{"x", 1}}))}, {"A"});
  const StackEntryRef entry = stack.top();
  int notified = 0;
  auto sub = entry->addListener([&] { ++notified; });
  ASSERT_TRUE(stack.navigate("A"));
  EXPECT_TRUE(entry->params().empty());
  EXPECT_EQ(entry->paramsVersion(), 1);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(stack.lastChange(), StackChange::update);
  ASSERT_TRUE(stack.navigate("A", {.params = navParams({{"y", 2}}), .merge = true}));
  EXPECT_EQ(entry->params(), (ui::Json{{"y", 2}}));
}

TEST(NavigationStackController, PanelModalHasNoIdentityAndLetsTheBelowShow) {
  NavigationStackController stack = mainLike({HfRoute("Home"), HfRoute("HeadquartersPanelModal")});
  stack.navigate("Match", {.params = navParams({{"matchId", "1"}})});
  stack.navigate("HeadquartersPanelModal");
  EXPECT_EQ(screensOf(stack),
            (std::vector<std::string>{"Home", "HeadquartersPanelModal", "Match",
                                      "HeadquartersPanelModal"}));
  const auto entries = stack.entries();
  EXPECT_TRUE(entries[3]->isVisible().value());
  EXPECT_TRUE(entries[2]->isVisible().value());  // below a transparent screen
  EXPECT_FALSE(entries[1]->isVisible().value());
  EXPECT_TRUE(entries[3]->isActive().value());
  EXPECT_FALSE(entries[2]->isActive().value());
}

TEST(NavigationStackController, RedirectChainStopsAfterEightRewrites) {
  int calls = 0;
  NavigationStackController stack(
      "s", {HfRoute("A")}, {"A", "B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"},
      {.redirect = [&](const std::string& screen, const ui::Json&) -> std::optional<ResolvedScreen> {
         ++calls;
         if (screen == "A") return std::nullopt;
         const int n = screen[1] - '0';
         return ResolvedScreen{"B" + std::to_string(n + 1), nullptr};
       }});
  calls = 0;
  ASSERT_TRUE(stack.navigate("B0"));
  EXPECT_EQ(stack.top()->screenKey(), "B8");
  EXPECT_EQ(calls, 8);
}

TEST(NavigationStackController, GoBackRemovesTheSourceOrPopsTheHost) {
  NavigationStackController parent("p", {HfRoute("A"), HfRoute("Hub")}, {"A", "Hub"});
  NavigationStackController hub("hub", {HfRoute("Tab")}, {"Tab", "Tab2"});
  parent.attachChild(parent.top(), hub);
  EXPECT_TRUE(hub.canGoBack());  // one entry, but the parent holds two
  ASSERT_TRUE(hub.goBack());
  EXPECT_EQ(screensOf(parent), (std::vector<std::string>{"A"}));
  EXPECT_EQ(hub.parentEntry()->owner(), nullptr);  // the host was released
  EXPECT_FALSE(parent.goBack());

  NavigationStackController stack("s", {HfRoute("A"), HfRoute("B"), HfRoute("C")}, {"A", "B", "C"});
  const std::string middle = stack.entries()[1]->key();
  ASSERT_TRUE(stack.goBack(nullptr, middle));
  EXPECT_EQ(screensOf(stack), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(stack.entryByKey(middle), nullptr);
}

TEST(NavigationStackController, PopToAndReplace) {
  NavigationStackController stack("s", {HfRoute("A"), HfRoute("B"), HfRoute("C")}, {"A", "B", "C", "D"});
  ASSERT_TRUE(stack.popTo("D"));  // no entry: replaces the top
  EXPECT_EQ(stack.lastChange(), StackChange::replace);
  EXPECT_EQ(screensOf(stack), (std::vector<std::string>{"A", "B", "D"}));
  ASSERT_TRUE(stack.popTo("A", navParams({{"k", 1}})));
  EXPECT_EQ(stack.lastChange(), StackChange::pop);
  EXPECT_EQ(screensOf(stack), (std::vector<std::string>{"A"}));
  EXPECT_EQ(stack.top()->params(), (ui::Json{{"k", 1}}));
  EXPECT_FALSE(stack.popTo("Z"));
  ASSERT_TRUE(stack.replace("B"));
  EXPECT_EQ(screensOf(stack), (std::vector<std::string>{"B"}));
  EXPECT_FALSE(stack.replace("Z"));
  EXPECT_FALSE(stack.goBack());
  EXPECT_FALSE(stack.handleBack());
}

TEST(NavigationStackController, ParamsAndTitles) {
  NavigationStackController stack("s", {HfRoute("A", navParams({{"a", 1}, {"b", 2}}))}, {"A"});
  const StackEntryRef entry = stack.top();
  int changes = 0;
  auto sub = stack.addListener([&] { ++changes; });
  stack.updateParams(entry->key(), {{"a", 1}});
  EXPECT_EQ(changes, 0);  // equal params publish nothing
  stack.updateParams(entry->key(), {{"a", 3}, {"c", nullptr}});
  EXPECT_EQ(entry->params(), (ui::Json{{"a", 3}, {"b", 2}}));
  EXPECT_EQ(stack.lastChange(), StackChange::params);
  stack.setEntryParams(entry->key(), {{"b", 2}});
  EXPECT_EQ(entry->params(), (ui::Json{{"b", 2}}));
  EXPECT_EQ(changes, 2);
  int tree = 0;
  auto treeSub = stack.treeNotifier().addListener([&] { ++tree; });
  stack.setEntryTitle(entry->key(), "Title");
  stack.setEntryTitle(entry->key(), "Title");
  EXPECT_EQ(entry->title(), "Title");
  EXPECT_EQ(tree, 1);
}

TEST(NavigationStackController, SnapshotsRestoreByKey) {
  NavigationStackController stack("s", {HfRoute("A"), HfRoute("B", navParams({{"x", 1}}))}, {"A", "B", "C"});
  const StackSnapshot snapshot = stack.takeSnapshot(true);
  const StackEntryRef b = stack.top();
  stack.navigate("C");
  stack.updateParams(b->key(), {{"x", 2}});
  stack.restore(snapshot, /*animate=*/false);
  EXPECT_EQ(screensOf(stack), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(stack.top(), b);  // same entry, same page state
  EXPECT_EQ(b->params(), (ui::Json{{"x", 1}}));
  EXPECT_EQ(stack.lastChange(), StackChange::restore);
  EXPECT_EQ(b->transitionDirection(), ScreenTransitionDirection::none);

  NavigationStackController other("o", {HfRoute("Q")}, {"Q"});
  other.restore(snapshot);  // serves none of the screens: unchanged
  EXPECT_EQ(screensOf(other), (std::vector<std::string>{"Q"}));

  // Without page storage, restored entries get fresh buckets.
  const StackSnapshot light = stack.takeSnapshot(false);
  NavigationStackController copy("s", {HfRoute("C")}, {"A", "B", "C"});
  copy.restore(light);
  EXPECT_EQ(copy.top()->key(), b->key());
  EXPECT_NE(copy.top()->bucket(), b->bucket());
}

TEST(NavigationStackController, DetachedChildWaitsOnItsHost) {
  NavigationStackController parent("p", {HfRoute("A"), HfRoute("Hub")}, {"A", "Hub"});
  const StackEntryRef host = parent.top();
  {
    NavigationStackController hub("p>Hub", {HfRoute("T1")}, {"T1", "T2"});
    parent.attachChild(host, hub);
    hub.navigate("T2");
    parent.detachChild(host, hub);
  }
  ASSERT_NE(host->pendingChildSnapshot(), nullptr);
  EXPECT_EQ(host->pendingChildSnapshot()->entries.size(), 2u);
  NavigationStackController again("p>Hub", {HfRoute("T1")}, {"T1", "T2"});
  again.restore(*host->pendingChildSnapshot());
  EXPECT_EQ(again.top()->screenKey(), "T2");

  // A released host keeps nothing.
  NavigationStackController hub2("p>Hub", {HfRoute("T1")}, {"T1"});
  parent.attachChild(host, hub2);
  parent.goBack();
  parent.detachChild(host, hub2);
  EXPECT_EQ(host->pendingChildSnapshot(), nullptr);
}

TEST(NavigationStackController, PreviewEntryBecomesTheReplacement) {
  NavigationStackController stack("s", {HfRoute("A")}, {"A", "B"});
  EXPECT_EQ(stack.preparePreview("A"), nullptr);  // already on top
  const StackEntryRef preview = stack.preparePreview("B");
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible().value());
  ASSERT_TRUE(stack.replace("B"));
  EXPECT_EQ(stack.top(), preview);
  EXPECT_EQ(stack.previewEntry(), nullptr);
}

}  // namespace
}  // namespace hf
