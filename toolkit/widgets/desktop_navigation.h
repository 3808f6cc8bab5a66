// Desktop glue for the router: the window title, and the mouse's back/forward buttons and
// Alt+Left/Right. Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/async/future.h"
#include "toolkit/widgets/framework.h"
#include "toolkit/widgets/router.h"

namespace ui {

class PlatformMessenger;

// Button bits of PointerEvent::buttons for the mouse's side buttons.
inline constexpr int kBackMouseButton = 8;
inline constexpr int kForwardMouseButton = 16;

// Makes setApplicationSwitcherDescription set the window title through the window manager
// plugin (channel "hoopforge/window_manager", method "setTitle"); the request fails as the
// plugin's answer does. `messenger` null: the process's messenger at each call. Returns the
// previous handler.
ApplicationSwitcherDescriptionHandler installWindowManagerTitleHandler(PlatformMessenger* messenger = nullptr);

// Keeps the window title in step with the app without repeating requests: a title equal to the
// last one applied is not sent again, and a request that fails is forgotten so that the next
// call sends it again.
class WindowTitle {
 public:
  WindowTitle() = default;
  WindowTitle(const WindowTitle&) = delete;
  WindowTitle& operator=(const WindowTitle&) = delete;

  // Completes with true once the platform applied `title`; false when it was already the
  // title or the platform refused.
  Future<bool> set(const std::string& title);
  // The title last asked for (and not refused), if any.
  const std::optional<std::string>& current() const { return *last_; }

 private:
  std::shared_ptr<std::optional<std::string>> last_ = std::make_shared<std::optional<std::string>>();
};

// Around the app's content: the mouse's back button (a press with exactly that button held)
// and Alt+Left ask `backButtonDispatcher` to go back, as the platform's back request does;
// the forward button and Alt+Right call `onForward`. Pointer events still reach the content.
// The keys arrive while the focus is inside `child`.
class DesktopHistoryNavigation final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    RootBackButtonDispatcher* backButtonDispatcher = nullptr;  // not owned; null: back does nothing
    std::function<void()> onForward;
    WidgetRef child;
  };
  explicit DesktopHistoryNavigation(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  Props props_;
};

}  // namespace ui
