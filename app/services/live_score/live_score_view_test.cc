#include "app/services/live_score/live_score_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hf {
namespace {

MatchScoreFrame frame(double t, double period, double clock, double home, double away) {
  return {.t = t, .period = period, .clock = clock, .home = home, .away = away};
}

TEST(LiveScoreViewAt, InterpolatesTheClockWithinAPeriodOnly) {
  struct Case {
    const char* name;
    MatchScoreFrame next;
    double at;
    double clock;
  };
  const Case cases[] = {
      {"halfway between samples", frame(110, 1, 290, 0, 0), 105, 295},
      {"past the next sample's time is capped", frame(110, 1, 290, 0, 0), 112, 290},
      {"next sample in another period", frame(110, 2, 290, 0, 0), 105, 300},
      {"clock that does not fall", frame(110, 1, 300, 0, 0), 105, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto view = liveScoreViewAt({frame(100, 1, 300, 0, 0), c.next}, c.at, std::nullopt);
    ASSERT_TRUE(view);
    EXPECT_DOUBLE_EQ(view->clockSeconds, c.clock);
  }
}

TEST(LiveScoreViewAt, BeforeTheFirstSampleShowsAFullPeriodAtNil) {
  EXPECT_FALSE(liveScoreViewAt({}, 10, std::nullopt));
  const std::pair<double, double> cases[] = {{1, 720}, {4, 720}, {5, 300}};
  for (const auto& [period, clock] : cases) {
    SCOPED_TRACE(period);
    const auto view = liveScoreViewAt({frame(50, period, 100, 7, 9)}, 49.9, std::nullopt);
    ASSERT_TRUE(view);
    EXPECT_EQ(*view, (LiveScoreView{.period = int(period), .clockSeconds = clock}));
    EXPECT_EQ(view->clockSeconds, clock);
  }
}

TEST(LiveScoreViewAt, NamesTheScorerOfTheLastSecondAndAHalfAndLeadChanges) {
  struct Case {
    const char* name;
    std::vector<MatchScoreFrame> frames;
    double at;
    std::optional<LiveScoreSide> scoredBy;
    bool leadChanged;
  };
  const Case cases[] = {
      {"basket 1.5 s ago", {frame(10, 1, 600, 0, 0), frame(20, 1, 590, 2, 0)}, 21.5,
       LiveScoreSide::home, false},
      {"basket 1.7 s ago", {frame(10, 1, 600, 0, 0), frame(20, 1, 590, 2, 0)}, 21.7, std::nullopt,
       false},
      {"away basket behind an unchanged sample",
       {frame(10, 1, 600, 0, 0), frame(20, 1, 590, 0, 3), frame(21, 1, 589, 0, 3)}, 21.2,
       LiveScoreSide::away, false},
      {"home turns 50-51 into 52-51", {frame(10, 4, 100, 50, 51), frame(20, 4, 90, 52, 51)}, 20,
       LiveScoreSide::home, true},
      {"home led, tied, leads again",
       {frame(5, 4, 110, 51, 49), frame(10, 4, 100, 51, 51), frame(20, 4, 90, 53, 51)}, 20,
       LiveScoreSide::home, false},
      {"basket that ties", {frame(10, 4, 100, 49, 51), frame(20, 4, 90, 51, 51)}, 20,
       LiveScoreSide::home, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto view = liveScoreViewAt(c.frames, c.at, std::nullopt);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->scoredBy, c.scoredBy);
    EXPECT_EQ(view->leadChanged, c.leadChanged);
  }
}

TEST(LiveScoreViewAt, ClutchIsACloseFinishAndFinalStopsTheClock) {
  struct Case {
    const char* name;
    MatchScoreFrame sample;
    std::optional<double> end;
    bool clutch;
  };
  const Case cases[] = {
      {"margin 5 with 2:00 left in the 4th", frame(0, 4, 120, 80, 75), std::nullopt, true},
      {"margin 6", frame(0, 4, 120, 81, 75), std::nullopt, false},
      {"2:01 left", frame(0, 4, 121, 80, 75), std::nullopt, false},
      {"third quarter", frame(0, 3, 60, 80, 75), std::nullopt, false},
      {"overtime", frame(0, 5, 30, 90, 90), std::nullopt, true},
      {"final", frame(0, 4, 1, 80, 79), 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto view = liveScoreViewAt({c.sample}, 0.5, c.end);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->clutch, c.clutch);
    EXPECT_EQ(view->isFinal, c.end.has_value());
  }
  const auto final = liveScoreViewAt({frame(0, 4, 1, 80.9, 79)}, 0.5, 0.0);
  EXPECT_EQ(final->clockSeconds, 0);
  EXPECT_EQ(final->homeScore, 80);  // truncated
}

TEST(LiveScoreView, EqualClocksAreCountedInShownSeconds) {
  const LiveScoreView a{.period = 1, .clockSeconds = 300.2};
  EXPECT_EQ(a, (LiveScoreView{.period = 1, .clockSeconds = 300.9}));
  EXPECT_NE(a, (LiveScoreView{.period = 1, .clockSeconds = 300.0}));
  EXPECT_NE(a, (LiveScoreView{.period = 1, .clockSeconds = 300.2, .clutch = true}));
}

}  // namespace
}  // namespace hf
