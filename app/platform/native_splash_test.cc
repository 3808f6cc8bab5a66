#include "app/platform/native_splash.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

class CountingBinding final : public FirstFrameDeferral {
 public:
  void deferFirstFrame() override { ++deferrals; }
  void allowFirstFrame() override { --deferrals; }
  int deferrals = 0;
};

class NativeSplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeSplash::resetForTesting();
    NativeSplash::setDefaultBinding(&binding);
  }
  void TearDown() override {
    NativeSplash::setDefaultBinding(nullptr);
    NativeSplash::resetForTesting();
  }
  CountingBinding binding;
};

TEST_F(NativeSplashTest, HoldsOnceAndReleasesOnce) {
  NativeSplash::preserve();
  NativeSplash::preserve();
  EXPECT_EQ(binding.deferrals, 1);
  EXPECT_TRUE(NativeSplash::isHeld());
  NativeSplash::releaseFirstFrame();
  NativeSplash::releaseFirstFrame();
  EXPECT_EQ(binding.deferrals, 0);
  NativeSplash::remove();  // not held any more: only marks removed
  EXPECT_EQ(binding.deferrals, 0);
  EXPECT_TRUE(NativeSplash::isRemoved());
}

TEST_F(NativeSplashTest, RemoveReleasesAndEndsTheHoldForGood) {
  CountingBinding given;
  NativeSplash::preserve(&given);
  NativeSplash::remove(&given);
  NativeSplash::releaseFirstFrame(&given);
  EXPECT_EQ(given.deferrals, 0);
  NativeSplash::preserve(&given);  // a removed splash never holds again
  EXPECT_EQ(given.deferrals, 0);
  EXPECT_FALSE(NativeSplash::isHeld());
  EXPECT_EQ(binding.deferrals, 0);
}

}  // namespace
}  // namespace hf
