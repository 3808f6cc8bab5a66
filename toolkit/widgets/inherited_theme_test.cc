#include "toolkit/widgets/inherited_theme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/navigator.h"
#include "toolkit/widgets/routes.h"

namespace ui {
namespace {

// A theme carrying a name; Tag gives distinct theme types.
template <int Tag>
class NamedTheme final : public InheritedTheme {
 public:
  NamedTheme(std::string name, WidgetRef child) : InheritedTheme(nullptr, std::move(child)), name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const NamedTheme&>(old).name_ != name_;
  }
  WidgetRef wrap(BuildContext&, WidgetRef child) const override {
    return std::make_shared<const NamedTheme>(name_, std::move(child));
  }

 private:
  std::string name_;
};
using ThemeA = NamedTheme<0>;
using ThemeB = NamedTheme<1>;

template <int Tag>
WidgetRef theme(std::string name, WidgetRef child) {
  return std::make_shared<const NamedTheme<Tag>>(std::move(name), std::move(child));
}

// The names of every theme above `context`, closest first.
std::vector<std::string> themesAbove(BuildContext& context) {
  std::vector<std::string> names;
  context.visitAncestorElements([&](Element& e) {
    if (const auto* a = dynamic_cast<const ThemeA*>(&e.widget())) names.push_back("A:" + a->name());
    if (const auto* b = dynamic_cast<const ThemeB*>(&e.widget())) names.push_back("B:" + b->name());
    return true;
  });
  return names;
}

struct Fixture {
  BuildContext* pusher = nullptr;   // the home page's innermost context
  std::vector<std::string> seen;    // the themes the pushed page was built under
  std::string nearestA;             // what dependOnInherited<ThemeA> answered in the pushed page

  // Navigator under C "outer" > A "above"; the home page under A "inner-far" > B "inner" > A "inner".
  WidgetRef app() {
    return theme<2>("outer", theme<0>("above", make<Navigator>({.onGenerateRoute = [this](const RouteSettings&) -> std::unique_ptr<Route> {
      return std::make_unique<PageRouteBuilder>(PageRouteBuilder::Props{
          .pageBuilder = [this](BuildContext&, Animation<double>&, Animation<double>*) -> WidgetRef {
            return theme<0>("inner-far", theme<1>("inner", theme<0>("inner", make<Builder>({.builder = [this](BuildContext& c) {
              pusher = &c;
              return make<SizedBox>({});
            }}))));
          },
          .transitionDuration = Duration(0),
      });
    }})));
  }
  std::unique_ptr<PageRouteBuilder> probeRoute(CapturedThemes themes = {}) {
    return std::make_unique<PageRouteBuilder>(PageRouteBuilder::Props{
        .pageBuilder = [this](BuildContext&, Animation<double>&, Animation<double>*) -> WidgetRef {
          return make<Builder>({.key = valueKey("probe"), .builder = [this](BuildContext& c) {
            seen = themesAbove(c);
            const ThemeA* a = c.dependOnInherited<ThemeA>();
            nearestA = a ? a->name() : "";
            return make<SizedBox>({});
          }});
        },
        .transitionDuration = Duration(0),
        .capturedThemes = std::move(themes),
    });
  }
};

TEST(InheritedTheme, CaptureCollectsClosestOfEachTypeUpToTheBoundary) {
  WidgetTester tester({400, 400});
  Fixture f;
  tester.pumpWidget(f.app());
  ASSERT_NE(f.pusher, nullptr);
  auto* nav = tester.state<NavigatorState>(find::byType<Navigator>());

  CapturedThemes bounded = InheritedTheme::capture(*f.pusher, &nav->context());
  ASSERT_EQ(bounded.themes().size(), 2u) << "a shadowed theme of the same type is not captured";
  EXPECT_EQ(static_cast<const ThemeA&>(*bounded.themes()[0]).name(), "inner");
  EXPECT_EQ(static_cast<const ThemeB&>(*bounded.themes()[1]).name(), "inner");

  CapturedThemes all = InheritedTheme::capture(*f.pusher, nullptr);
  ASSERT_EQ(all.themes().size(), 3u) << "A above the navigator is shadowed by the inner A; C is not";
  EXPECT_EQ(static_cast<const NamedTheme<2>&>(*all.themes()[2]).name(), "outer");
  EXPECT_TRUE(CapturedThemes().empty());
}

TEST(InheritedTheme, RoutePushedWithCaptureSeesThePushersThemesInOrder) {
  WidgetTester tester({400, 400});
  Fixture f;
  tester.pumpWidget(f.app());
  auto* route = f.probeRoute().release();
  pushWithCapturedThemes(*f.pusher, std::unique_ptr<ModalRoute>(route)).ignore();
  tester.pumpAndSettle();
  ASSERT_TRUE(tester.any(find::byValueKey("probe")));
  EXPECT_EQ(f.nearestA, "inner");
  // Re-applied inner themes (closest innermost), then the one above the navigator.
  EXPECT_EQ(f.seen, (std::vector<std::string>{"A:inner", "B:inner", "A:above"}));
}

TEST(InheritedTheme, RouteWithoutCaptureSeesOnlyWhatIsAboveTheNavigator) {
  WidgetTester tester({400, 400});
  Fixture f;
  tester.pumpWidget(f.app());
  auto* nav = tester.state<NavigatorState>(find::byType<Navigator>());
  nav->push(f.probeRoute()).ignore();
  tester.pumpAndSettle();
  ASSERT_TRUE(tester.any(find::byValueKey("probe")));
  EXPECT_EQ(f.nearestA, "above");
  EXPECT_EQ(f.seen, (std::vector<std::string>{"A:above"}));
}

TEST(InheritedTheme, CapturedThemesRouteOptionAppliesThem) {
  WidgetTester tester({400, 400});
  Fixture f;
  tester.pumpWidget(f.app());
  auto* nav = tester.state<NavigatorState>(find::byType<Navigator>());
  nav->push(f.probeRoute(InheritedTheme::capture(*f.pusher, &nav->context()))).ignore();
  tester.pumpAndSettle();
  EXPECT_EQ(f.seen, (std::vector<std::string>{"A:inner", "B:inner", "A:above"}));
}

}  // namespace
}  // namespace ui
