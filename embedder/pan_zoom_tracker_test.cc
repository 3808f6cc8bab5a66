#include "embedder/pan_zoom_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace hf::embedder {
namespace {

using Steps = std::vector<PanZoomStep>;
using P = TouchpadPhase;
constexpr double kStep = PanZoomTracker::kScrollStepPixels;

PanZoomStep start() { return {HF_POINTER_PAN_ZOOM_START, 0, 0, 1, 0}; }
PanZoomStep update(double x, double y, double scale = 1, double rotation = 0) {
  return {HF_POINTER_PAN_ZOOM_UPDATE, x, y, scale, rotation};
}
PanZoomStep end(double x, double y, double scale = 1, double rotation = 0) {
  return {HF_POINTER_PAN_ZOOM_END, x, y, scale, rotation};
}

TEST(PanZoomTracker, TurnsTouchpadInputIntoOneSequenceAtATime) {
  struct Case {
    const char* name;
    std::function<Steps(PanZoomTracker&)> input;
    Steps expected;
  };
  auto all = [](std::initializer_list<Steps> parts) {
    Steps out;
    for (const Steps& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  };
  const Case cases[] = {
      {"two-finger scroll pans against the deltas and ends at the stop",
       [&](PanZoomTracker& t) {
         return all({t.scroll(0, 0.5, false), t.scroll(0.25, 0.5, false), t.scroll(0, 0, true)});
       },
       {start(), update(0, -0.5 * kStep), update(-0.25 * kStep, -kStep), end(-0.25 * kStep, -kStep)}},
      {"a stop or zero scroll without a sequence sends nothing",
       [&](PanZoomTracker& t) { return all({t.scroll(0, 0, true), t.scroll(0, 0, false), t.finish()}); },
       {}},
      {"a pinch accumulates focal movement and rotation, scale is absolute",
       [&](PanZoomTracker& t) {
         return all({t.pinch(P::begin, 0, 0, 0, 1), t.pinch(P::update, 2, -1, 0.1, 1.5),
                     t.pinch(P::update, 3, 0, 0.2, 2), t.pinch(P::end, 0, 0, 0, 2)});
       },
       {start(), update(2, -1, 1.5, 0.1), update(5, -1, 2, 0.1 + 0.2), end(5, -1, 2, 0.1 + 0.2)}},
      {"a cancelled pinch still ends its sequence",
       [&](PanZoomTracker& t) { return all({t.pinch(P::begin, 0, 0, 0, 1), t.pinch(P::cancel, 0, 0, 0, 1)}); },
       {start(), end(0, 0)}},
      {"a pinch whose begin was missed starts at its first update",
       [&](PanZoomTracker& t) { return t.pinch(P::update, 1, 1, 0, 1.2); },
       {start(), update(1, 1, 1.2)}},
      {"a faulty scale keeps the last one, faulty deltas are dropped",
       [&](PanZoomTracker& t) {
         return all({t.pinch(P::begin, 0, 0, 0, 1), t.pinch(P::update, 1, 0, 0, 1.5),
                     t.pinch(P::update, NAN, 4, INFINITY, 0), t.pinch(P::update, 0, 0, 0, -2)});
       },
       {start(), update(1, 0, 1.5), update(1, 0, 1.5), update(1, 0, 1.5)}},
      {"a pinch during a scroll ends the scroll first",
       [&](PanZoomTracker& t) { return all({t.scroll(0, 1, false), t.pinch(P::begin, 0, 0, 0, 1)}); },
       {start(), update(0, -kStep), end(0, -kStep), start()}},
      {"scrolling during a pinch is dropped, not sent as a second path",
       [&](PanZoomTracker& t) {
         return all({t.pinch(P::begin, 0, 0, 0, 1), t.scroll(0, 1, false), t.scroll(0, 0, true),
                     t.pinch(P::end, 0, 0, 0, 1)});
       },
       {start(), end(0, 0)}},
      {"a swipe pans by its deltas",
       [&](PanZoomTracker& t) {
         return all({t.swipe(P::begin, 0, 0), t.swipe(P::update, 4, 2), t.swipe(P::update, 0, 0),
                     t.swipe(P::end, 0, 0)});
       },
       {start(), update(4, 2), end(4, 2)}},
      {"an end of another kind of gesture leaves the open one alone",
       [&](PanZoomTracker& t) { return all({t.swipe(P::begin, 0, 0), t.pinch(P::end, 0, 0, 0, 1), t.finish()}); },
       {start(), end(0, 0)}},
      {"a second begin restarts the sequence",
       [&](PanZoomTracker& t) {
         return all({t.pinch(P::begin, 0, 0, 0, 1), t.pinch(P::update, 1, 0, 0, 2), t.pinch(P::begin, 0, 0, 0, 1)});
       },
       {start(), update(1, 0, 2), end(1, 0, 2), start()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanZoomTracker tracker;
    const Steps steps = c.input(tracker);
    ASSERT_EQ(steps.size(), c.expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(steps[i].phase, c.expected[i].phase);
      EXPECT_DOUBLE_EQ(steps[i].panX, c.expected[i].panX);
      EXPECT_DOUBLE_EQ(steps[i].panY, c.expected[i].panY);
      EXPECT_DOUBLE_EQ(steps[i].scale, c.expected[i].scale);
      EXPECT_DOUBLE_EQ(steps[i].rotation, c.expected[i].rotation);
    }
  }
}

TEST(PanZoomTracker, FinishEndsAnOpenScrollAndForgetsIt) {
  PanZoomTracker tracker;
  tracker.scroll(1, 0, false);
  EXPECT_EQ(tracker.source(), PanZoomTracker::Source::scroll);
  EXPECT_EQ(tracker.finish(), (Steps{end(-kStep, 0)}));
  EXPECT_EQ(tracker.source(), PanZoomTracker::Source::none);
  // The next scroll is a new sequence from zero.
  EXPECT_EQ(tracker.scroll(0, 1, false), (Steps{start(), update(0, -kStep)}));
}

}  // namespace
}  // namespace hf::embedder
