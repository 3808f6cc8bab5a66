#include "app/main/hf_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

#include "app/platform/desktop_window.h"
#include "app/platform/native_splash.h"
#include "app/shell/boot/animated_boot_splash.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/services/fake_platform_messenger.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"

namespace hf {
namespace {

using namespace std::chrono_literals;

class CountingDeferral final : public FirstFrameDeferral {
 public:
  void deferFirstFrame() override { ++deferred; }
  void allowFirstFrame() override { ++allowed; }
  int deferred = 0, allowed = 0;
};

// Content that counts how often its state is created.
class CountedContent final : public ui::StatefulWidget {
 public:
  explicit CountedContent(int* created) : StatefulWidget(nullptr), created_(created) {}
  std::unique_ptr<ui::State> createState() const override;
  int* created_;
};
class CountedContentState final : public ui::StateOf<CountedContent> {
 public:
  void initState() override { ++*widget().created_; }
  ui::WidgetRef build(ui::BuildContext&) override {
    return ui::make<ui::Semantics>({.identifier = std::string("root-content"), .child = ui::SizedBox::expand()});
  }
};
std::unique_ptr<ui::State> CountedContent::createState() const { return std::make_unique<CountedContentState>(); }

class HfAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeSplash::resetForTesting();
    NativeSplash::setDefaultBinding(&deferral_);
    NativeSplash::preserve();
    messenger_.setMockMethodCallHandler(kWindowManagerChannel,
                                        [](const std::string&, const ui::Json&) { return ui::Json(); });
  }
  void TearDown() override {
    NativeSplash::setDefaultBinding(nullptr);
    NativeSplash::resetForTesting();
  }

  CountingDeferral deferral_;
  ui::FakePlatformMessenger messenger_;
  int created_ = 0;
};

TEST_F(HfAppTest, WithoutSplashTheRootReleasesTheFirstFrame) {
  ui::WidgetTester tester({1280, 800});
  tester.pumpWidget(ui::make<HfApp>({.showBootSplash = false, .content = std::make_shared<CountedContent>(&created_)}));
  EXPECT_TRUE(NativeSplash::isRemoved());
  EXPECT_EQ(deferral_.allowed, 1);
  EXPECT_FALSE(tester.any(ui::find::byType<AnimatedBootSplash>()));
  EXPECT_TRUE(tester.any(ui::find::byTestId("root-content")));
  EXPECT_TRUE(tester.any(ui::find::byTestId("window-caption-buttons")));
}

TEST_F(HfAppTest, SplashCoversTheContentThenLeavesWithoutRebuildingIt) {
  ui::WidgetTester tester({1280, 800});
  tester.pumpWidget(ui::make<HfApp>({.showBootSplash = true, .content = std::make_shared<CountedContent>(&created_)}));
  // The content is there under the splash from the first frame, which the splash released.
  EXPECT_TRUE(tester.any(ui::find::byTestId("root-content")));
  EXPECT_TRUE(tester.any(ui::find::byType<AnimatedBootSplash>()));
  EXPECT_TRUE(NativeSplash::isRemoved());
  EXPECT_EQ(deferral_.allowed, 1);

  for (int i = 0; i < 100; ++i) tester.pump(10ms);
  EXPECT_FALSE(tester.any(ui::find::byType<AnimatedBootSplash>()));
  EXPECT_TRUE(tester.any(ui::find::byTestId("root-content")));
  EXPECT_EQ(created_, 1);
  EXPECT_EQ(deferral_.allowed, 1);
}

}  // namespace
}  // namespace hf
