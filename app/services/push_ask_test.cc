#include "app/services/push_ask.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(PushAsk, SkipsAtOnceOnTheDesktop) {
  ui::Future<PushAskOutcome> outcome = pushAsk().maybeAsk(PushAskMoment::followMatch);
  ASSERT_TRUE(outcome.isCompleted());
  EXPECT_EQ(outcome.peek(), PushAskOutcome::skipped);
  EXPECT_FALSE(pushAsk().asking());
}

}  // namespace
}  // namespace hf
