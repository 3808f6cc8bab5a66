#include "toolkit/widgets/desktop_navigation.h"

#include <nlohmann/json.hpp>

#include "toolkit/services/platform_channel.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/focus_manager.h"
#include "toolkit/widgets/focus_scope.h"

namespace ui {

ApplicationSwitcherDescriptionHandler installWindowManagerTitleHandler(PlatformMessenger* messenger) {
  return setApplicationSwitcherDescriptionHandler(
      [messenger](const ApplicationSwitcherDescription& description) -> Future<void> {
        MethodChannel channel("hoopforge/window_manager", messenger);
        return channel.invokeMethod("setTitle", Json{{"title", description.label}}).then([](const Json&) {});
      });
}

Future<bool> WindowTitle::set(const std::string& title) {
  if (*last_ == title) return Future<bool>::value(false);
  *last_ = title;
  Completer<bool> done;
  setApplicationSwitcherDescription({.label = title})
      .onComplete([last = last_, title, done](const Future<void>& result) {
        if (!result.hasError()) {
          done.complete(true);
          return;
        }
        // Refused: forget it so that the next request for this title is sent again.
        if (*last == title) last->reset();
        done.complete(false);
      });
  return done.future();
}

WidgetRef DesktopHistoryNavigation::build(BuildContext&) const {
  RootBackButtonDispatcher* dispatcher = props_.backButtonDispatcher;
  std::function<void()> onForward = props_.onForward;
  auto back = [dispatcher] {
    if (dispatcher) dispatcher->didPopRoute().ignore();
  };
  auto forward = [onForward] {
    if (onForward) onForward();
  };
  return make<Focus>({
      .onKeyEvent = [back, forward](FocusNode&, const KeyEvent& event) {
        if (event.type == KeyEvent::Type::up) return KeyEventResult::ignored;
        const std::uint32_t others = kModifierShift | kModifierControl | kModifierMeta;
        if ((event.modifiers & kModifierAlt) == 0 || (event.modifiers & others) != 0) return KeyEventResult::ignored;
        if (event.logical == LogicalKey::arrowLeft) {
          back();
          return KeyEventResult::handled;
        }
        if (event.logical == LogicalKey::arrowRight) {
          forward();
          return KeyEventResult::handled;
        }
        return KeyEventResult::ignored;
      },
      .canRequestFocus = false,
      .skipTraversal = true,
      .debugLabel = "DesktopHistoryNavigation",
      .child = make<Listener>({
          .onPointerDown = [back, forward](const PointerEvent& event) {
            if (event.kind != PointerDeviceKind::mouse) return;
            // Only a press of that one button counts: both side buttons at once do nothing.
            if (event.buttons == kBackMouseButton) back();
            if (event.buttons == kForwardMouseButton) forward();
          },
          .behavior = HitTestBehavior::translucent,
          .child = props_.child,
      }),
  });
}

}  // namespace ui
