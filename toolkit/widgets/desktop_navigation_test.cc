#include "toolkit/widgets/desktop_navigation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/services/fake_platform_messenger.h"
#include "toolkit/services/platform_channel.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/focus_manager.h"
#include "toolkit/widgets/focus_scope.h"

namespace ui {
namespace {

// Installs the window-manager handler over a fake plugin that refuses while `refuse` is set.
struct FakeWindowManager {
  FakePlatformMessenger messenger;
  std::vector<std::string> titles;
  bool refuse = false;
  ApplicationSwitcherDescriptionHandler previous;
  FakeWindowManager() {
    messenger.setMockMethodCallHandler("hoopforge/window_manager", [this](const std::string& method, const Json& args) -> Json {
      if (method != "setTitle") throw MissingPluginException(method, "hoopforge/window_manager");
      if (refuse) throw PlatformException("NoWindow", "no window yet");
      titles.push_back(args.at("title").get<std::string>());
      return Json();
    });
    previous = installWindowManagerTitleHandler(&messenger);
  }
  ~FakeWindowManager() { setApplicationSwitcherDescriptionHandler(previous); }
};

TEST(WindowTitle, SendsOnlyChangesAndRetriesARefusedTitle) {
  WidgetTester tester;
  FakeWindowManager wm;
  WindowTitle title;
  auto settle = [&](Future<bool> f) {
    tester.pump();
    EXPECT_TRUE(f.isCompleted());
    return f.isCompleted() && f.peek();
  };
  EXPECT_TRUE(settle(title.set("Hoopforge - Squad")));
  EXPECT_FALSE(settle(title.set("Hoopforge - Squad"))) << "same title: no request";
  EXPECT_EQ(wm.titles, (std::vector<std::string>{"Hoopforge - Squad"}));

  wm.refuse = true;
  EXPECT_FALSE(settle(title.set("Hoopforge")));
  EXPECT_FALSE(title.current().has_value());
  wm.refuse = false;
  EXPECT_TRUE(settle(title.set("Hoopforge"))) << "a refused title is sent again";
  EXPECT_EQ(wm.titles, (std::vector<std::string>{"Hoopforge - Squad", "Hoopforge"}));
  EXPECT_EQ(title.current(), "Hoopforge");
}

// A page with a focusable button inside the history glue; counts backs and forwards.
struct History {
  RootBackButtonDispatcher dispatcher;
  Subscription callback;
  int backs = 0;
  int forwards = 0;
  int taps = 0;
  History() {
    callback = dispatcher.addCallback([this] {
      ++backs;
      return Future<bool>::value(true);
    });
  }
  WidgetRef widget() {
    return make<DesktopHistoryNavigation>({
        .backButtonDispatcher = &dispatcher,
        .onForward = [this] { ++forwards; },
        .child = make<Listener>({
            .onPointerDown = [this](const PointerEvent&) { ++taps; },
            .behavior = HitTestBehavior::opaque,
            .child = make<Focus>({.autofocus = true, .child = make<SizedBox>({.key = valueKey("page")})}),
        }),
    });
  }
};

TEST(DesktopHistoryNavigation, SideButtonsAndAltArrowsGoBackAndForward) {
  WidgetTester tester;
  History history;
  tester.pumpWidget(history.widget());
  tester.pump();
  struct Case {
    int buttons;
    int backs;
    int forwards;
  };
  // Exactly one side button counts; both at once, or with the primary button, do nothing.
  const Case cases[] = {{kBackMouseButton, 1, 0},
                        {kForwardMouseButton, 1, 1},
                        {kBackMouseButton | kForwardMouseButton, 1, 1},
                        {kBackMouseButton | kPrimaryButton, 1, 1},
                        {kPrimaryButton, 1, 1}};
  int pointer = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE("buttons " + std::to_string(c.buttons));
    tester.sendPointer({.type = PointerEvent::Type::down, .pointer = pointer, .position = {400, 300},
                        .buttons = c.buttons});
    tester.sendPointer({.type = PointerEvent::Type::up, .pointer = pointer++, .position = {400, 300}});
    tester.pump();
    EXPECT_EQ(history.backs, c.backs);
    EXPECT_EQ(history.forwards, c.forwards);
  }
  EXPECT_EQ(history.taps, 5) << "the page still sees every press";

  EXPECT_TRUE(tester.pressKey(LogicalKey::arrowLeft, kModifierAlt));
  EXPECT_TRUE(tester.pressKey(LogicalKey::arrowRight, kModifierAlt));
  EXPECT_FALSE(tester.pressKey(LogicalKey::arrowLeft, kModifierAlt | kModifierControl));
  tester.pressKey(LogicalKey::arrowLeft);
  tester.pump();
  EXPECT_EQ(history.backs, 2);
  EXPECT_EQ(history.forwards, 2);
}

}  // namespace
}  // namespace ui
