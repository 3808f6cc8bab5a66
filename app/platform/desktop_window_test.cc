#include "app/platform/desktop_window.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/config/storage.h"
#include "app/config/storage_io_private.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/log.h"
#include "toolkit/services/fake_platform_messenger.h"
#include "toolkit/services/platform_channel.h"

namespace hf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

// The window and the displays as the two plugins would report them.
struct FakeWindow {
  double x = 0, y = 0, width = 1280, height = 800;
  bool maximized = false, fullScreen = false, minimized = false, focused = false;
  bool failInit = false;
  ui::Json displays = ui::Json::array(
      {{{"id", "1"}, {"size", {{"width", 1920}, {"height", 1080}}},
        {"visiblePosition", {{"x", 0}, {"y", 0}}},
        {"visibleSize", {{"width", 1920}, {"height", 1040}}}}});
  std::vector<std::string> calls;  // "method" or "method args"

  ui::Json handle(const std::string& method, const ui::Json& args) {
    calls.push_back(args.is_null() ? method : method + " " + ui::jsonEncode(args));
    if (method == "ensureInitialized" && failInit) throw ui::PlatformException("NoWindow");
    if (method == "isMaximized") return maximized;
    if (method == "isFullScreen") return fullScreen;
    if (method == "isMinimized") return minimized;
    if (method == "isFocused") return focused;
    if (method == "getBounds") return {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
    if (method == "maximize") maximized = true;
    if (method == "unmaximize") maximized = false;
    if (method == "minimize") minimized = true;
    if (method == "focus") focused = true;
    if (method == "startDragging") throw ui::PlatformException("NoPointerPress");
    if (method == "setBounds") {
      if (args.contains("x")) x = args["x"].get<double>();
      if (args.contains("y")) y = args["y"].get<double>();
      width = args["width"].get<double>();
      height = args["height"].get<double>();
    }
    return nullptr;
  }

  // The calls made since the last look, then forgets them.
  std::vector<std::string> take() { return std::exchange(calls, {}); }
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hf-window-XXXXXX";
    root_ = ::mkdtemp(pattern);
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    storage_testing::resetPlatformPreferences();
    DesktopWindow::resetForTesting();
    messenger_.setMockMethodCallHandler(
        kWindowManagerChannel,
        [this](const std::string& method, const ui::Json& args) { return window_.handle(method, args); });
    messenger_.setMockMethodCallHandler(
        kScreenInfoChannel, [this](const std::string& method, const ui::Json&) -> ui::Json {
          if (method != "getAllDisplays") throw ui::MissingPluginException(method, "screen");
          if (window_.displays.empty()) throw ui::PlatformException("NoDisplays");
          return window_.displays;
        });
    previousSink_ = ui::setDebugPrintSink([this](std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    loop().flushTimers();
    ui::setDebugPrintSink(previousSink_);
    DesktopWindow::resetForTesting();
    storage_testing::resetPlatformPreferences();
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(root_);
  }

  void storeState(const std::string& text) {
    fs::create_directories(root_ / "hoopforge");
    std::ofstream(root_ / "hoopforge/preferences.json")
        << ui::jsonEncode({{"hf.desktop.windowState", text}});
  }
  std::optional<ui::Json> savedState() {
    auto text = sharedPreferencesStore().getCachedString("hf.desktop.windowState");
    if (!text) return std::nullopt;
    return ui::jsonDecode(*text);
  }
  void init() {
    auto done = DesktopWindow::init();
    loop().flushMicrotasks();
    ASSERT_TRUE(done.isCompleted());
    EXPECT_FALSE(done.hasError());
  }
  void event(const std::string& name) {
    messenger_.sendFromPlatform(kWindowManagerChannel, "onEvent", {{"eventName", name}}).ignore();
    loop().flushMicrotasks();
  }

  fs::path root_;
  ui::FakePlatformMessenger messenger_;
  FakeWindow window_;
  std::vector<std::string> log_;
  ui::DebugPrintSink previousSink_;
};

TEST_F(DesktopWindowTest, FirstStartIsCentredAtTheDefaultSize) {
  init();
  EXPECT_EQ(window_.take(),
            (std::vector<std::string>{
                "ensureInitialized",
                "waitUntilReadyToShow",
                R"(setTitleBarStyle {"titleBarStyle":"hidden"})",
                "isFullScreen",
                "isMaximized",
                "isMinimized",
                R"(setBounds {"width":1280,"height":800})",
                "center",
                R"(setMinimumSize {"width":375,"height":500})",
                R"(setTitle {"title":"Hoopforge"})",
                R"(setPreventClose {"isPreventClose":true})",
                "isMinimized",
                "show",
                "focus",
                "isMaximized",
                "isFocused",
            }));
  EXPECT_FALSE(desktopWindowMaximized().value());
  EXPECT_TRUE(desktopWindowFocused().value());
  EXPECT_TRUE(log_.empty());

  // A second init does nothing.
  init();
  EXPECT_TRUE(window_.take().empty());
}

TEST_F(DesktopWindowTest, RestoresASavedPlacementShrunkToItsDisplay) {
  storeState(R"({"x":100,"y":50,"width":2000,"height":300,"isMaximized":false,"isFullScreen":false})");
  init();
  const auto calls = window_.take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "center"), 0);
  EXPECT_NE(std::find(calls.begin(), calls.end(),
                      R"(setBounds {"x":100,"y":50,"width":1920,"height":500,"animate":false})"),
            calls.end());
  EXPECT_EQ(window_.x, 100);
  EXPECT_EQ(window_.width, 1920);
  EXPECT_EQ(window_.height, 500);
}

TEST_F(DesktopWindowTest, APlacementOnAGoneDisplayIsCentredAndStillMaximised) {
  storeState(R"({"x":2500,"y":100,"width":800,"height":600,"isMaximized":true,"isFullScreen":false})");
  init();
  const auto calls = window_.take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "center"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "maximize"), 1);
  EXPECT_TRUE(desktopWindowMaximized().value());
  EXPECT_EQ(window_.width, 1280);
}

TEST_F(DesktopWindowTest, NoDisplayListCentresTheWindow) {
  storeState(R"({"x":100,"y":50,"width":800,"height":600})");
  window_.displays = ui::Json::array();
  init();
  EXPECT_EQ(window_.count("center"), 1);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].rfind("DesktopWindow: no display list (", 0), 0u) << log_[0];
}

TEST_F(DesktopWindowTest, AFailedSetUpStillShowsTheWindow) {
  window_.failInit = true;
  init();
  EXPECT_EQ(window_.take(), (std::vector<std::string>{"ensureInitialized", "show"}));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].rfind("DesktopWindow.init failed: ", 0), 0u) << log_[0];
}

TEST_F(DesktopWindowTest, ABurstOfResizesSavesOnce100msAfterTheLast) {
  init();
  window_.take();
  for (int i = 0; i < 10; ++i) {
    window_.width = 900 + i;
    event("resize");
    loop().elapse(20ms);
  }
  EXPECT_EQ(window_.count("getBounds"), 0);
  loop().elapse(79ms);
  EXPECT_EQ(window_.count("getBounds"), 0);
  loop().elapse(1ms);
  EXPECT_EQ(window_.count("getBounds"), 1);
  EXPECT_EQ(savedState(),
            ui::jsonDecode(R"({"x":0,"y":0,"width":909,"height":800,"isMaximized":false,"isFullScreen":false})"));
}

TEST_F(DesktopWindowTest, CloseSavesTheNormalBoundsThenDestroys) {
  storeState(R"({"x":100,"y":50,"width":800,"height":600})");
  init();
  // Maximised by the user: the stored bounds stay the ones from before.
  window_.maximized = true;
  window_.width = 1920;
  event("maximize");
  EXPECT_TRUE(desktopWindowMaximized().value());
  window_.take();
  event("close");
  EXPECT_EQ(window_.take(), (std::vector<std::string>{"isMaximized", "isFullScreen",
                                                      "isMinimized", "destroy"}));
  EXPECT_EQ(savedState(),
            ui::jsonDecode(R"({"x":100,"y":50,"width":800,"height":600,"isMaximized":true,"isFullScreen":false})"));
  EXPECT_EQ(loop().pendingTimerCount(), 0);  // the pending debounced save was folded in
}

TEST_F(DesktopWindowTest, AMinimisedWindowIsNeverStoredMinimised) {
  init();
  window_.x = 30;
  event("move");
  loop().elapse(100ms);
  window_.minimized = true;
  window_.x = -32000;  // where some desktops park minimised windows
  event("close");
  EXPECT_EQ(savedState(),
            ui::jsonDecode(R"({"x":30,"y":0,"width":1280,"height":800,"isMaximized":false,"isFullScreen":false})"));
}

TEST_F(DesktopWindowTest, WithoutBoundsEverSeenNothingIsSaved) {
  init();
  window_.maximized = true;
  event("close");
  EXPECT_EQ(savedState(), std::nullopt);
  EXPECT_EQ(window_.count("destroy"), 1);
}

TEST_F(DesktopWindowTest, FocusAndTitleBarOperations) {
  init();
  event("blur");
  EXPECT_FALSE(desktopWindowFocused().value());
  event("focus");
  EXPECT_TRUE(desktopWindowFocused().value());
  window_.take();

  auto a = DesktopWindow::toggleMaximize();
  loop().flushMicrotasks();
  auto b = DesktopWindow::toggleMaximize();
  loop().flushMicrotasks();
  auto c = DesktopWindow::minimize();
  auto d = DesktopWindow::startDragging();  // fails on the platform side: logged only
  auto e = DesktopWindow::close();
  loop().flushMicrotasks();
  for (auto* f : {&a, &b, &c, &d, &e}) EXPECT_FALSE(f->hasError());
  EXPECT_EQ(window_.take(),
            (std::vector<std::string>{"isMaximized", "maximize", "isMaximized", "unmaximize",
                                      "minimize", "startDragging", "close"}));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].rfind("DesktopWindow: ", 0), 0u);
  EXPECT_NE(log_[0].find("NoPointerPress"), std::string::npos) << log_[0];
}

}  // namespace
}  // namespace hf
