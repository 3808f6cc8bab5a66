#include "beacon_updates/lifecycle.h"

#include <gtest/gtest.h>

#include "beacon_updates/test_support.h"

namespace beacon {
namespace {

using namespace std::chrono_literals;
using testing::fakeLoop;
using testing::settle;

TEST(ToolkitBeaconLifecycle, TellsListenersOnlyRealForegroundChanges) {
  ToolkitBeaconLifecycle lifecycle;
  std::vector<bool> heard;
  ui::Subscription throwing = lifecycle.addListener([](bool) { throw std::runtime_error("ignored"); });
  ui::Subscription listening = lifecycle.addListener([&heard](bool foreground) { heard.push_back(foreground); });
  using S = BeaconAppLifecycleState;
  for (const S state : {S::resumed, S::inactive, S::resumed, S::hidden, S::paused, S::inactive, S::resumed}) {
    lifecycle.onState(state);
  }
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  listening.reset();
  lifecycle.onState(S::detached);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_FALSE(lifecycle.isForeground());
}

TEST(ToolkitBeaconLifecycle, StartsFromTheKnownStateAndWaitsForTheFirstFrameAtMostFiveSeconds) {
  ui::Completer<void> frame;
  ToolkitBeaconLifecycle lifecycle({.firstFrame = [frame] { return frame.future(); },
                                    .initialState = BeaconAppLifecycleState::paused});
  lifecycle.ready().ignore();
  EXPECT_FALSE(lifecycle.isForeground());
  const ui::Future<void> drawn = lifecycle.waitForFirstFrame();
  settle();
  EXPECT_FALSE(drawn.isCompleted());
  fakeLoop().elapse(5s);
  settle();
  EXPECT_TRUE(drawn.isCompleted());
  drawn.peek();  // a late frame is no error
}

}  // namespace
}  // namespace beacon
