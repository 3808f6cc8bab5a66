#include "app/platform/desktop_window.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/storage.h"
#include "app/platform/window_state.h"
#include "toolkit/async/timer.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/log.h"
#include "toolkit/services/platform_channel.h"

namespace hf {

namespace {

using namespace std::chrono_literals;

constexpr ui::Duration kSaveDebounce = 100ms;

ui::MethodChannel windowManager() { return ui::MethodChannel(kWindowManagerChannel); }

ui::Future<ui::Json> call(std::string method, ui::Json args = nullptr) {
  return windowManager().invokeMethod(std::move(method), std::move(args));
}

ui::Future<bool> ask(std::string method) {
  const ui::Json answer = co_await call(std::move(method));
  if (!answer.is_boolean()) throw ui::FormatException("not a bool: " + ui::jsonEncode(answer));
  co_return answer.get<bool>();
}

double number(const ui::Json& object, const char* key) {
  if (!object.is_object()) throw ui::FormatException("not an object: " + ui::jsonEncode(object));
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) {
    throw ui::FormatException(std::string("no number \"") + key + "\" in " + ui::jsonEncode(object));
  }
  return it->get<double>();
}

ui::Future<void> guardWindowCall(std::string method, ui::Json args = nullptr) {
  try {
    co_await call(std::move(method), std::move(args));
  } catch (...) {
    ui::debugPrint("DesktopWindow: " + ui::describeException(std::current_exception()));
  }
}

// The usable rectangle of every display; empty (with a diagnostic) when there is no list.
ui::Future<std::vector<ui::Rect>> readDisplayBounds() {
  std::vector<ui::Rect> out;
  try {
    const ui::Json displays =
        co_await ui::MethodChannel(kScreenInfoChannel).invokeMethod("getAllDisplays");
    if (!displays.is_array() || displays.empty()) {
      throw ui::FormatException("no displays: " + ui::jsonEncode(displays));
    }
    for (const ui::Json& display : displays) {
      ui::Offset origin;
      if (auto it = display.find("visiblePosition"); it != display.end() && !it->is_null()) {
        origin = {number(*it, "x"), number(*it, "y")};
      }
      auto size = display.find("visibleSize");
      if (size == display.end() || size->is_null()) size = display.find("size");
      if (size == display.end()) throw ui::FormatException("a display without a size");
      out.push_back(ui::Rect::fromLTWH(origin.dx, origin.dy, number(*size, "width"),
                                       number(*size, "height")));
    }
  } catch (...) {
    ui::debugPrint("DesktopWindow: no display list (" +
                   ui::describeException(std::current_exception()) + ")");
    out.clear();
  }
  co_return out;
}

// Saves the window placement under "hf.desktop.windowState" and destroys the window when a
// close is asked for. One per process, kept for the process.
class WindowKeeper {
 public:
  std::optional<ui::Rect> lastNormalBounds;

  void onEvent(const std::string& name) {
    if (name == "focus") return desktopWindowFocused().setValue(true);
    if (name == "blur") return desktopWindowFocused().setValue(false);
    if (name == "maximize") {
      desktopWindowMaximized().setValue(true);
      return scheduleSave();
    }
    if (name == "unmaximize") {
      desktopWindowMaximized().setValue(false);
      return scheduleSave();
    }
    if (name == "move" || name == "moved" || name == "resize" || name == "resized" ||
        name == "enter-full-screen" || name == "leave-full-screen") {
      return scheduleSave();
    }
    if (name == "close") onWindowClose().ignore();
  }

  void scheduleSave() {
    saveTimer_.cancel();
    saveTimer_ = ui::Timer::run(kSaveDebounce, [this] { save().ignore(); });
  }

  ui::Future<void> save() {
    saveTimer_.cancel();
    try {
      const bool maximized = co_await ask("isMaximized");
      const bool fullScreen = co_await ask("isFullScreen");
      const bool minimized = co_await ask("isMinimized");
      if (!maximized && !fullScreen && !minimized) {
        const ui::Json bounds = co_await call("getBounds");
        lastNormalBounds = ui::Rect::fromLTWH(number(bounds, "x"), number(bounds, "y"),
                                              number(bounds, "width"), number(bounds, "height"));
      }
      if (!lastNormalBounds) co_return;
      const WindowState state{*lastNormalBounds, maximized, fullScreen};
      co_await sharedPreferencesStore().setString(kWindowStateKey, ui::jsonEncode(state.toJson()));
    } catch (...) {
      ui::debugPrint("DesktopWindow: state not saved (" +
                     ui::describeException(std::current_exception()) + ")");
    }
  }

  ui::Future<void> onWindowClose() {
    co_await save();
    co_await guardWindowCall("destroy");
  }

  void listen() {
    windowManager().setMethodCallHandler([this](std::string method, ui::Json args) {
      if (method != "onEvent") throw ui::MissingPluginException(method, kWindowManagerChannel);
      if (args.is_object()) {
        if (auto it = args.find("eventName"); it != args.end() && it->is_string()) {
          onEvent(it->get<std::string>());
        }
      }
      return ui::Future<ui::Json>::value(nullptr);
    });
  }

  void retire() { saveTimer_.cancel(); }

 private:
  ui::Timer saveTimer_;
};

struct WindowProcessState {
  std::unique_ptr<WindowKeeper> keeper;
  // Keepers of earlier test runs: kept, since their coroutines may still be suspended.
  std::vector<std::unique_ptr<WindowKeeper>> retired;
};

WindowProcessState& processState() {
  static WindowProcessState* state = new WindowProcessState();
  return *state;
}

ui::Future<std::optional<std::string>> readSavedState() {
  return sharedPreferencesStore().getString(kWindowStateKey);
}

ui::Future<void> setUp(WindowKeeper& keeper) {
  co_await call("ensureInitialized");
  const std::optional<std::string> stored = co_await readSavedState();
  const std::optional<WindowState> saved = WindowState::tryParse(stored);
  const std::vector<ui::Rect> displays = co_await readDisplayBounds();
  const WindowPlacement placement = WindowPlacement::resolve(displays, saved);
  keeper.lastNormalBounds = placement.bounds;

  // Ready to show: the size, centring, minimum size, title and hidden title bar.
  // (Arguments are built before each co_await: GCC mishandles string literals inside
  // braced initialisers of awaited calls.)
  const ui::Json titleBar = {{"titleBarStyle", std::string("hidden")}};
  const ui::Json leaveFullScreen = {{"isFullScreen", false}};
  const ui::Json size = {{"width", placement.size.width}, {"height", placement.size.height}};
  const ui::Json minimumSize = {{"width", kMinimumWindowWidth}, {"height", kMinimumWindowHeight}};
  const ui::Json title = {{"title", std::string(kWindowTitle)}};
  const ui::Json preventClose = {{"isPreventClose", true}};
  const ui::Json enterFullScreen = {{"isFullScreen", true}};
  ui::Json bounds;
  if (placement.bounds) {
    const ui::Rect& b = *placement.bounds;
    bounds = {{"x", b.left}, {"y", b.top}, {"width", b.width()}, {"height", b.height()},
              {"animate", false}};
  }

  co_await call("waitUntilReadyToShow");
  co_await call("setTitleBarStyle", titleBar);
  if (co_await ask("isFullScreen")) co_await call("setFullScreen", leaveFullScreen);
  if (co_await ask("isMaximized")) co_await call("unmaximize");
  if (co_await ask("isMinimized")) co_await call("restore");
  co_await call("setBounds", size);
  if (!placement.bounds) co_await call("center");
  co_await call("setMinimumSize", minimumSize);
  co_await call("setTitle", title);

  if (placement.bounds) co_await call("setBounds", bounds);
  co_await call("setPreventClose", preventClose);
  keeper.listen();
  if (co_await ask("isMinimized")) co_await call("restore");
  co_await call("show");
  co_await call("focus");
  if (placement.maximize) co_await call("maximize");
  if (placement.fullScreen) co_await call("setFullScreen", enterFullScreen);
  desktopWindowMaximized().setValue(co_await ask("isMaximized"));
  desktopWindowFocused().setValue(co_await ask("isFocused"));
}

}  // namespace

ui::ValueNotifier<bool>& desktopWindowMaximized() {
  static auto* notifier = new ui::ValueNotifier<bool>(false);
  return *notifier;
}

ui::ValueNotifier<bool>& desktopWindowFocused() {
  static auto* notifier = new ui::ValueNotifier<bool>(true);
  return *notifier;
}

ui::Future<void> DesktopWindow::init() {
  WindowProcessState& state = processState();
  if (state.keeper) co_return;
  state.keeper = std::make_unique<WindowKeeper>();
  bool failed = false;
  try {
    co_await setUp(*state.keeper);
  } catch (...) {
    ui::debugPrint("DesktopWindow.init failed: " +
                   ui::describeException(std::current_exception()));
    failed = true;
  }
  if (failed) co_await guardWindowCall("show");
}

ui::Future<void> DesktopWindow::minimize() { return guardWindowCall("minimize"); }

ui::Future<void> DesktopWindow::toggleMaximize() {
  try {
    const bool maximized = co_await ask("isMaximized");
    co_await call(maximized ? "unmaximize" : "maximize");
  } catch (...) {
    ui::debugPrint("DesktopWindow: " + ui::describeException(std::current_exception()));
  }
}

ui::Future<void> DesktopWindow::close() { return guardWindowCall("close"); }

ui::Future<void> DesktopWindow::startDragging() { return guardWindowCall("startDragging"); }

void DesktopWindow::resetForTesting() {
  WindowProcessState& state = processState();
  if (state.keeper) {
    state.keeper->retire();
    state.retired.push_back(std::move(state.keeper));
  }
  desktopWindowMaximized().setValue(false);
  desktopWindowFocused().setValue(true);
}

}  // namespace hf
