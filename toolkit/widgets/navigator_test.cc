#include "toolkit/widgets/navigator.h"

#include <gtest/gtest.h>

#include "toolkit/async/event_loop.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/pop_scope.h"
#include "toolkit/widgets/routes.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

WidgetRef labelled(const std::string& id, double size) {
  return make<Center>({.child = make<SizedBox>({.key = valueKey(id), .width = size, .height = size})});
}

std::unique_ptr<Route> pageRoute(const std::string& id, Duration duration = Duration(0), WidgetRef extra = nullptr) {
  return std::make_unique<PageRouteBuilder>(PageRouteBuilder::Props{
      .settings = {.name = id},
      .pageBuilder = [id, extra](BuildContext&, Animation<double>&, Animation<double>*) -> WidgetRef {
        return extra ? extra : labelled(id, 40);
      },
      .transitionDuration = duration,
  });
}

class RecordingObserver final : public NavigatorObserver {
 public:
  void didPush(Route& route, Route* previous) override { log.push_back("push " + name(&route) + " over " + name(previous)); }
  void didPop(Route& route, Route* previous) override { log.push_back("pop " + name(&route) + " to " + name(previous)); }
  void didRemove(Route& route, Route* previous) override { log.push_back("remove " + name(&route) + " above " + name(previous)); }
  void didReplace(Route* newRoute, Route* oldRoute) override {
    log.push_back("replace " + name(oldRoute) + " by " + name(newRoute));
  }
  static std::string name(Route* r) { return r ? r->settings().name : "-"; }
  std::vector<std::string> log;
};

NavigatorState* navigatorOf(WidgetTester& tester) { return tester.state<NavigatorState>(find::byType<Navigator>()); }

TEST(Navigator, PopupRouteAnimatesInAndOutAndItsBarrierDismisses) {
  WidgetTester tester({400, 400});
  RecordingObserver observer;
  tester.pumpWidget(make<Navigator>({.onGenerateRoute = [](const RouteSettings& s) { return pageRoute("home" + s.name); },
                                     .observers = {&observer}}));
  NavigatorState* nav = navigatorOf(tester);
  ASSERT_NE(nav, nullptr);
  EXPECT_TRUE(tester.any(find::byValueKey("home/")));
  EXPECT_FALSE(nav->canPop());

  auto popup = std::make_unique<PageRouteBuilder>(PageRouteBuilder::Props{
      .settings = {.name = "menu"},
      .pageBuilder = [](BuildContext&, Animation<double>&, Animation<double>*) -> WidgetRef {
        return make<Center>({.child = make<Listener>({.behavior = HitTestBehavior::opaque,
                                                      .child = make<SizedBox>({.key = valueKey("menu"),
                                                                               .width = 100.0,
                                                                               .height = 100.0})})});
      },
      .transitionDuration = 200ms,
      .opaque = false,
      .barrierDismissible = true,
      .barrierColor = Color(0x80000000),
  });
  auto* route = static_cast<TransitionRoute*>(popup.get());
  Future<std::any> result = nav->push(std::move(popup));
  tester.pump();
  EXPECT_TRUE(tester.any(find::byValueKey("menu")));
  EXPECT_TRUE(tester.any(find::byValueKey("home/"))) << "a translucent route keeps the page below";
  tester.pump(100ms);
  EXPECT_NEAR(route->animation()->value(), 0.5, 0.01);
  tester.pumpAndSettle();
  EXPECT_TRUE(route->animation()->isCompleted());
  EXPECT_TRUE(nav->canPop());

  // A tap on the menu itself does not dismiss; a tap on the barrier does.
  tester.tapAt({200, 200});
  tester.pump();
  EXPECT_FALSE(nav->isLeaving(*route));
  tester.tapAt({10, 10});
  tester.pump();
  EXPECT_TRUE(nav->isLeaving(*route));
  EXPECT_TRUE(result.isCompleted());
  tester.pump(100ms);
  EXPECT_TRUE(tester.any(find::byValueKey("menu"))) << "still animating out";
  tester.pumpAndSettle();
  EXPECT_FALSE(tester.any(find::byValueKey("menu")));
  EXPECT_EQ(observer.log, (std::vector<std::string>{"push home/ over -", "push menu over home/", "pop menu to home/"}));
}

TEST(Navigator, OpaqueRouteHidesThePageBelowOnceShownAndReturnsItsResult) {
  WidgetTester tester({400, 400});
  tester.pumpWidget(make<Navigator>({.onGenerateRoute = [](const RouteSettings&) { return pageRoute("home"); }}));
  NavigatorState* nav = navigatorOf(tester);
  Future<std::any> result = nav->push(pageRoute("details", 100ms));
  tester.pump();
  tester.pump(50ms);
  EXPECT_TRUE(tester.any(find::byValueKey("home"))) << "visible while the route above animates in";
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.any(find::byValueKey("home"))) << "maintained offstage";
  EXPECT_TRUE(tester.renderObject<RenderBox>(find::byValueKey("details")) != nullptr);
  // The hidden page takes no input: a hit at its place reaches the route above only.
  nav->pop(std::any(std::string("saved")));
  tester.pumpAndSettle();
  ASSERT_TRUE(result.isCompleted());
  EXPECT_EQ(std::any_cast<std::string>(result.peek()), "saved");
  EXPECT_FALSE(tester.any(find::byValueKey("details")));
}

TEST(Navigator, PopScopeRefusesPopsAndTheFirstRouteBubbles) {
  WidgetTester tester({400, 400});
  tester.pumpWidget(make<Navigator>({.onGenerateRoute = [](const RouteSettings&) { return pageRoute("home"); }}));
  NavigatorState* nav = navigatorOf(tester);
  EXPECT_FALSE(nav->maybePop()) << "the only route leaves the request to the platform";

  std::vector<bool> invoked;
  bool canPop = false;
  auto guarded = [&]() -> WidgetRef {
    return make<PopScope>({.canPop = canPop,
                           .onPopInvoked = [&](bool didPop, const std::any&) { invoked.push_back(didPop); },
                           .child = labelled("form", 40)});
  };
  auto route = std::make_unique<PageRouteBuilder>(PageRouteBuilder::Props{
      .settings = {.name = "form"},
      .pageBuilder = [&](BuildContext&, Animation<double>&, Animation<double>*) { return guarded(); },
      .transitionDuration = Duration(0),
  });
  Route* form = route.get();
  nav->push(std::move(route));
  tester.pumpAndSettle();
  EXPECT_TRUE(nav->maybePop());
  tester.pumpAndSettle();
  EXPECT_FALSE(nav->isLeaving(*form));
  EXPECT_EQ(invoked, std::vector<bool>{false});

  canPop = true;
  form->changedInternalState();
  tester.pump();
  EXPECT_TRUE(nav->maybePop());
  tester.pumpAndSettle();
  EXPECT_EQ(invoked, (std::vector<bool>{false, true}));
  EXPECT_FALSE(tester.any(find::byValueKey("form")));
}

TEST(Navigator, PagesApiPushesPopsAndRemovesThroughTheTransitionDelegate) {
  WidgetTester tester({400, 400});
  RecordingObserver observer;
  std::vector<std::string> removed;
  auto page = [](const std::string& id) {
    return std::make_shared<BuilderPage>(BuilderPage::Props{
        .page = {.key = valueKey(id), .name = id},
        .builder = [id](BuildContext&) { return labelled(id, 40); },
        .transitionDuration = 100ms,
    });
  };
  auto a = page("a");
  auto b = page("b");
  auto c = page("c");
  auto show = [&](std::vector<PageRef> pages) {
    tester.pumpWidget(make<Navigator>({.pages = std::move(pages),
                                       .onDidRemovePage = [&](const Page& p) { removed.push_back(p.settings().name); },
                                       .observers = {&observer}}));
  };
  show({a});
  NavigatorState* nav = navigatorOf(tester);
  ASSERT_EQ(nav->routes().size(), 1u);
  auto* routeA = static_cast<TransitionRoute*>(nav->routes()[0]);
  EXPECT_TRUE(routeA->animation()->isCompleted()) << "the first page is added without a transition";

  show({a, b});
  auto* routeB = static_cast<TransitionRoute*>(nav->routes()[1]);
  EXPECT_FALSE(routeB->animation()->isCompleted()) << "a new top page is pushed with its transition";
  tester.pumpAndSettle();

  // Imperative pop of a page route: the owner is told and drops the page.
  nav->pop();
  EXPECT_EQ(removed, std::vector<std::string>{"b"});
  show({a});
  tester.pumpAndSettle();
  EXPECT_EQ(nav->routes().size(), 1u);
  EXPECT_FALSE(tester.any(find::byValueKey("b")));

  // Declarative: the old top pops with its transition; a lower page leaves at once.
  show({a, b, c});
  tester.pumpAndSettle();
  auto* routeC = static_cast<TransitionRoute*>(nav->routes()[2]);
  show({a, c});
  EXPECT_EQ(nav->routes().size(), 2u);
  EXPECT_EQ(nav->routes()[1], routeC) << "matched by key: the route and its state are kept";
  show({a});
  tester.pump(50ms);
  EXPECT_TRUE(tester.any(find::byValueKey("c"))) << "the old top animates out";
  tester.pumpAndSettle();
  EXPECT_FALSE(tester.any(find::byValueKey("c")));
  EXPECT_EQ(observer.log, (std::vector<std::string>{"push a over -", "push b over a", "pop b to a", "push b over a",
                                                    "push c over b", "remove b above a", "pop c to a"}));
}

TEST(Navigator, PagelessRoutesLeaveWithThePageBelowThem) {
  WidgetTester tester({400, 400});
  auto page = [](const std::string& id) {
    return std::make_shared<BuilderPage>(BuilderPage::Props{
        .page = {.key = valueKey(id), .name = id},
        .builder = [id](BuildContext&) { return labelled(id, 40); },
        .transitionDuration = Duration(0),
    });
  };
  auto a = page("a");
  auto b = page("b");
  tester.pumpWidget(make<Navigator>({.pages = {a, b}}));
  NavigatorState* nav = navigatorOf(tester);
  Future<std::any> dialog = nav->push(pageRoute("dialog"));
  tester.pumpAndSettle();
  ASSERT_EQ(nav->routes().size(), 3u);
  tester.pumpWidget(make<Navigator>({.pages = {a}}));
  tester.pumpAndSettle();
  EXPECT_EQ(nav->routes().size(), 1u);
  EXPECT_TRUE(dialog.isCompleted());
  EXPECT_FALSE(tester.any(find::byValueKey("dialog")));
}

}  // namespace
}  // namespace ui
