#include "app/main/boot_sequence.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/api/read_failures.h"
#include "app/config/storage.h"
#include "app/config/storage_io_private.h"
#include "app/errors/client_error_reporter.h"
#include "app/platform/native_splash.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/testing/uncaught_errors.h"

namespace hf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

class RecordingBinding final : public FirstFrameDeferral {
 public:
  explicit RecordingBinding(std::vector<std::string>& trace) : trace_(trace) {}
  void deferFirstFrame() override { trace_.push_back("defer first frame"); }
  void allowFirstFrame() override { trace_.push_back("allow first frame"); }

 private:
  std::vector<std::string>& trace_;
};

class BootSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hf-boot-XXXXXX";
    root_ = ::mkdtemp(pattern);
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    storage_testing::resetPlatformPreferences();
    NativeSplash::resetForTesting();
    previous_ = setBootFailureHandler([this](const BootFailureRecord& record) {
      EXPECT_EQ(record.library, "hoopforge boot");
      EXPECT_FALSE(record.silent);
      trace_.push_back("report " + record.context + ": " +
                       ui::describeException(record.exception));
    });
  }
  void TearDown() override {
    setBootFailureHandler(previous_);
    NativeSplash::resetForTesting();
    storage_testing::resetPlatformPreferences();
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(root_);
  }

  // Every operation records its name; the test makes some of them fail or wait.
  BootSteps recordingSteps() {
    const auto async = [this](const char* name) {
      return [this, name] {
        trace_.push_back(name);
        return ui::Future<void>::value();
      };
    };
    const auto sync = [this](const char* name) { return [this, name] { trace_.push_back(name); }; };
    return BootSteps{
        .binding = [this]() -> FirstFrameDeferral& { return binding_; },
        .installErrorReporter = sync("install reporter"),
        .runtimeConfig = async("runtime config"),
        .graphicsMemory = async("graphics memory"),
        .storage = async("storage"),
        .uiCustomization = async("UI customization"),
        .installSceneStore = sync("scene store"),
        .orientation = async("orientation"),
        .windowVeil = async("window veil"),
        .window = async("window"),
        .pageLifecycle = sync("page lifecycle"),
        .beacon = sync("beacon"),
        .installLanguageFailureHandler = sync("language failure handler"),
        .panelShader = async("panel shader"),
        .urlLanguage = sync("url language"),
        .localization = async("localization"),
        .sound = async("sound"),
        .modules = sync("modules"),
        .licences = sync("licences"),
        .runApp = [this](bool splash) {
          trace_.push_back(splash ? "run app with splash" : "run app");
        },
    };
  }

  fs::path root_;
  std::vector<std::string> trace_;
  RecordingBinding binding_{trace_};
  BootFailureHandler previous_;
};

TEST_F(BootSequenceTest, RunsTheStepsInOrderAndReportsEachFailure) {
  BootSteps steps = recordingSteps();
  steps.storage = [this]() -> ui::Future<void> {
    trace_.push_back("storage");
    throw std::runtime_error("disk gone");  // thrown before any future exists
  };
  steps.window = [this] {
    trace_.push_back("window");
    return ui::Future<void>::error(std::runtime_error("no window"));
  };
  steps.modules = [this] {
    trace_.push_back("modules");
    throw std::logic_error("screen registered twice");
  };
  // A synchronous step's own future is not watched: its failure is no boot failure.
  steps.beacon = [this] {
    trace_.push_back("beacon");
    (void)ui::Future<void>::error(std::runtime_error("offline"));
  };
  // Steps that are started, not awaited, may still be running when the app starts.
  ui::Completer<void> shader;
  steps.panelShader = [this, shader] {
    trace_.push_back("panel shader");
    return shader.future();
  };

  ui::testing::UncaughtErrors uncaught;
  auto boot = runBootSequence(std::move(steps));
  loop().flushMicrotasks();
  ASSERT_TRUE(boot.isCompleted());
  EXPECT_FALSE(boot.hasError());
  EXPECT_EQ(trace_, (std::vector<std::string>{
                        "install reporter",
                        "defer first frame",
                        "runtime config",
                        "graphics memory",
                        "storage",
                        "report while booting (storage): disk gone",
                        "UI customization",
                        "scene store",
                        "orientation",
                        "window veil",
                        "window",
                        "report while booting (window): no window",
                        "page lifecycle",
                        "beacon",
                        "language failure handler",
                        "panel shader",
                        "url language",
                        "localization",
                        "sound",
                        "modules",
                        "report while booting (modules): screen registered twice",
                        "licences",
                        "run app with splash",  // storage failed: nothing cached, so due
                    }));
  EXPECT_EQ(uncaught.messages(), std::vector<std::string>{"offline"});
  EXPECT_TRUE(NativeSplash::isHeld());  // the root view releases it

  shader.completeError(std::runtime_error("no shader"));
  loop().flushMicrotasks();
  EXPECT_EQ(trace_.back(), "report while booting (panel shader): no shader");
}

TEST_F(BootSequenceTest, ASlowCatalogCostsAtMost2500ms) {
  BootSteps steps = recordingSteps();
  bool languageApplied = false;
  steps.localization = [&languageApplied]() -> ui::Future<void> {
    co_await ui::delayed(10s);
    languageApplied = true;
  };
  auto boot = runBootSequence(std::move(steps));
  loop().elapse(2499ms);
  EXPECT_FALSE(boot.isCompleted());
  loop().elapse(1ms);
  ASSERT_TRUE(boot.isCompleted());
  EXPECT_EQ(trace_.back(), "run app with splash");
  EXPECT_FALSE(languageApplied);
  loop().elapse(7500ms);
  EXPECT_TRUE(languageApplied);
  EXPECT_EQ(trace_.back(), "run app with splash");  // no failure reported
}

TEST_F(BootSequenceTest, AQuickCatalogLeavesNoTimerBehind) {
  auto boot = runBootSequence(recordingSteps());
  loop().flushMicrotasks();
  EXPECT_TRUE(boot.isCompleted());
  EXPECT_EQ(loop().pendingTimerCount(), 0);
}

TEST_F(BootSequenceTest, TheSplashDecisionReadsTheWarmedStore) {
  fs::create_directories(root_ / "hoopforge");
  // Stored 1000 ms before the fake clock's start (2024-01-01T00:00:00Z).
  std::ofstream(root_ / "hoopforge/preferences.json")
      << R"({"hf.bootSplash.lastShownAt":"1704067199000"})";
  BootSteps steps = recordingSteps();
  steps.storage = [] { return HfStorage::warmUp(); };
  auto boot = runBootSequence(std::move(steps));
  loop().flushMicrotasks();
  EXPECT_EQ(trace_.back(), "run app");
}

TEST(BootFailure, ReachesTheClientErrorReporter) {
  ClientErrorReporter::install();
  clearRememberedReadFailures();
  reportBootFailure("storage", std::make_exception_ptr(std::runtime_error("disk gone")));
  const auto failures = rememberedReadFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].label, "hoopforge boot");
  EXPECT_NE(failures[0].text.find("disk gone"), std::string::npos) << failures[0].text;
  clearRememberedReadFailures();
}

}  // namespace
}  // namespace hf
