#include "app/nav/route_guards.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "toolkit/async/fake_event_loop.h"

namespace hf {
namespace {

std::vector<std::string> screensOf(const NavigationStackController& stack) {
  std::vector<std::string> out;
  for (const StackEntryRef& e : stack.entries()) out.push_back(e->screenKey());
  return out;
}

int tokenA = 0;
int tokenB = 0;

TEST(RouteGuards, HeldPopContinuesThroughDispatch) {
  NavigationStackController stack("s", {HfRoute("A"), HfRoute("Editor")}, {"A", "Editor"});
  StackEntry& editor = *stack.top();
  std::vector<std::shared_ptr<NavigationAction>> heldA;
  std::vector<std::shared_ptr<NavigationAction>> heldB;
  RouteGuards::registerGuard(editor, &tokenA, true, [&](auto action) { heldA.push_back(action); });
  RouteGuards::registerGuard(editor, &tokenB, true, [&](auto action) { heldB.push_back(action); });
  EXPECT_TRUE(RouteGuards::holdsUnsavedChanges(editor));

  EXPECT_FALSE(stack.goBack());
  EXPECT_EQ(screensOf(stack), (std::vector<std::string>{"A", "Editor"}));
  ASSERT_EQ(heldA.size(), 1u);  // both guards hear of the same action
  ASSERT_EQ(heldB.size(), 1u);
  EXPECT_EQ(heldA[0], heldB[0]);

  // The user confirms: the same guards are not asked again and the pop happens.
  EXPECT_TRUE(heldA[0]->dispatch());
  EXPECT_EQ(screensOf(stack), (std::vector<std::string>{"A"}));
  EXPECT_EQ(heldA.size(), 1u);
  EXPECT_EQ(heldB.size(), 1u);
}

TEST(RouteGuards, NestedGuardHoldsTheHostAndDisabledGuardsNothing) {
  NavigationStackController parent("p", {HfRoute("A"), HfRoute("Hub")}, {"A", "Hub"});
  NavigationStackController hub("p>Hub", {HfRoute("T1"), HfRoute("T2")}, {"T1", "T2"});
  parent.attachChild(parent.top(), hub);
  StackEntry& inner = *hub.entries()[0];
  int prevented = 0;
  RouteGuards::registerGuard(inner, &tokenA, false, [&](auto) { ++prevented; });
  EXPECT_FALSE(RouteGuards::holdsUnsavedChanges(*parent.top()));
  RouteGuards::registerGuard(inner, &tokenA, true, [&](auto) { ++prevented; });
  EXPECT_TRUE(RouteGuards::holdsUnsavedChanges(*parent.top()));  // the host holds it too
  EXPECT_FALSE(parent.goBack());
  EXPECT_EQ(prevented, 1);
  EXPECT_EQ(screensOf(parent), (std::vector<std::string>{"A", "Hub"}));
  // The unguarded top page of the hub pops freely.
  EXPECT_TRUE(hub.goBack());
  RouteGuards::unregisterGuard(inner, &tokenA);
  EXPECT_TRUE(parent.goBack());
}

TEST(RouteGuards, ReplaceAndPopToAreGuarded) {
  NavigationStackController stack("s", {HfRoute("A"), HfRoute("B"), HfRoute("C")}, {"A", "B", "C", "D"});
  std::shared_ptr<NavigationAction> held;
  RouteGuards::registerGuard(*stack.entries()[1], &tokenA, true, [&](auto a) { held = a; });
  EXPECT_FALSE(stack.popTo("A"));
  ASSERT_NE(held, nullptr);
  EXPECT_NE(dynamic_cast<PopToAction*>(held.get()), nullptr);
  EXPECT_TRUE(held->dispatch());
  EXPECT_EQ(screensOf(stack), (std::vector<std::string>{"A"}));
  held.reset();
  RouteGuards::registerGuard(*stack.top(), &tokenA, true, [&](auto a) { held = a; });
  EXPECT_FALSE(stack.replace("D"));
  ASSERT_NE(dynamic_cast<ReplaceAction*>(held.get()), nullptr);
  EXPECT_TRUE(held->dispatch());
  EXPECT_EQ(screensOf(stack), (std::vector<std::string>{"D"}));
}

TEST(RouteGuards, GuardCalledAfterTheFrameWhileBuilding) {
  NavigationStackController stack("s", {HfRoute("A"), HfRoute("B")}, {"A", "B"});
  int prevented = 0;
  RouteGuards::registerGuard(*stack.top(), &tokenA, true, [&](auto) { ++prevented; });
  bool building = true;
  auto previous = FramePhase::isBuilding();
  FramePhase::isBuilding() = [&] { return building; };
  EXPECT_FALSE(stack.goBack());
  EXPECT_EQ(prevented, 0);
  static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()).flushMicrotasks();
  EXPECT_EQ(prevented, 1);
  FramePhase::isBuilding() = previous;
}

TEST(UnsavedNavigationGuard, HoldsCommandsUntilTheHandlerRunsThem) {
  int ran = 0;
  runWithUnsavedGuard([&] { ++ran; });
  EXPECT_EQ(ran, 1);  // no handler: at once

  std::vector<NavigationCommand> pending;
  ui::Subscription first = setUnsavedNavigationGuard([&](NavigationCommand c) { pending.push_back(c); });
  runWithUnsavedGuard([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  ASSERT_EQ(pending.size(), 1u);
  pending[0]();
  EXPECT_EQ(ran, 2);

  // A later installer is not removed by the earlier one's cleanup.
  ui::Subscription second = setUnsavedNavigationGuard([&](NavigationCommand c) { pending.push_back(c); });
  first.reset();
  runWithUnsavedGuard([&] { ++ran; });
  EXPECT_EQ(pending.size(), 2u);
  second.reset();
  runWithUnsavedGuard([&] { ++ran; });
  EXPECT_EQ(ran, 3);
}

}  // namespace
}  // namespace hf
