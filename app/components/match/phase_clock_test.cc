#include "app/components/match/phase_clock.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "toolkit/async/fake_event_loop.h"

namespace hf {
namespace {

using namespace std::chrono_literals;

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

std::int64_t wallMs() { return loop().wallClockMicros() / 1000; }

// A phase that changes every `stepMs` until `endMs`, then becomes null.
PhaseClock::PhaseFunction stepped(std::int64_t startMs, std::int64_t stepMs, std::int64_t endMs) {
  return [=](std::int64_t t) -> ui::Json {
    if (t >= endMs) return nullptr;
    return (t - startMs) / stepMs;
  };
}

TEST(PhaseClock, NotifiesOnlyWhenThePhaseChangesAndStopsAtNull) {
  const std::int64_t start = wallMs();
  PhaseClock clock(stepped(start, 3000, start + 7000));
  int notified = 0;
  auto subscription = clock.addListener([&] { ++notified; });
  clock.reschedule();
  EXPECT_EQ(notified, 0);
  EXPECT_TRUE(clock.ticking());
  loop().elapse(2s);  // same phase on both ticks
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(clock.now(), start);
  loop().elapse(1s);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(clock.now(), start + 3000);
  loop().elapse(4s);  // 6 s: phase 2; 7 s: null
  EXPECT_EQ(notified, 3);
  EXPECT_FALSE(clock.ticking());
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST(PhaseClock, RescheduleWithANullPhaseNotifiesOnceAndArmsNothing) {
  const std::int64_t stopAt = wallMs() + 1000;
  PhaseClock clock([=](std::int64_t t) -> ui::Json { return t >= stopAt ? ui::Json() : ui::Json(1); });
  int notified = 0;
  auto subscription = clock.addListener([&] { ++notified; });
  loop().elapse(5s);
  clock.reschedule();
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(clock.ticking());
}

TEST(PhaseClock, ActiveFlagPausesAndResumes) {
  const std::int64_t start = wallMs();
  PhaseClock clock(stepped(start, 1000, start + 1'000'000), 1s);
  int notified = 0;
  auto subscription = clock.addListener([&] { ++notified; });
  clock.reschedule();
  clock.setActive(true);  // unchanged: nothing
  EXPECT_TRUE(clock.ticking());
  clock.setActive(false);
  EXPECT_FALSE(clock.ticking());
  loop().elapse(5s);
  EXPECT_EQ(notified, 0);
  clock.setActive(true);  // re-evaluates at once
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(clock.now(), start + 5000);
  EXPECT_TRUE(clock.ticking());
}

TEST(PhaseClock, DisposedClockIgnoresEverything) {
  const std::int64_t start = wallMs();
  PhaseClock clock(stepped(start, 1000, start + 1'000'000));
  clock.reschedule();
  clock.dispose();
  EXPECT_FALSE(clock.ticking());
  loop().elapse(3s);
  clock.reschedule();
  clock.advance(start + 99);
  clock.setActive(false);
  EXPECT_EQ(clock.now(), start);
  EXPECT_TRUE(clock.active());
  EXPECT_FALSE(clock.ticking());
}

}  // namespace
}  // namespace hf
