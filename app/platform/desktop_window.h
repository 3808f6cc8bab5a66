// The app's one desktop window: start-up placement (the saved placement checked against the
// displays), minimum size, title, the hidden system title bar, intercepted closing (save the
// placement, then destroy) and whether the window is maximised and focused. The window is
// driven through the window-management channel and the displays are read through the
// screen-information channel (plugins/window_manager, plugins/screen_info). Every failure is
// contained: the window opens even when none of this works. Loop thread only.
#pragma once

#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

inline constexpr const char* kWindowManagerChannel = "hoopforge/window_manager";
inline constexpr const char* kScreenInfoChannel = "hoopforge/screen_info";
inline constexpr const char* kWindowTitle = "Hoopforge";

// True while the window is maximised (false at start). The caption buttons pick the maximise
// or restore glyph from it.
ui::ValueNotifier<bool>& desktopWindowMaximized();
// False while the window has lost the focus (true at start).
ui::ValueNotifier<bool>& desktopWindowFocused();

class DesktopWindow {
 public:
  // Runs once per process (later calls do nothing): restores the saved placement, sets up the
  // window, starts listening to its events and shows it. Never fails.
  static ui::Future<void> init();

  // The title bar's window operations. Each never fails: an error is written to the debug
  // log ("DesktopWindow: <error>") and the future completes normally.
  static ui::Future<void> minimize();
  // Restores a maximised window, else maximises it.
  static ui::Future<void> toggleMaximize();
  // Asks to close; closing is intercepted, so this saves the placement and then destroys.
  static ui::Future<void> close();
  // Moves the window with the pointer (from a press on the drag region).
  static ui::Future<void> startDragging();

  // Forgets the process's window set-up and resets the notifiers (tests).
  static void resetForTesting();
};

}  // namespace hf
