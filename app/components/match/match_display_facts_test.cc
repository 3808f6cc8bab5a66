#include "app/components/match/match_display_facts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

constexpr std::int64_t kStart = 1735689600000;  // 2025-01-01T00:00:00Z
const char* kStartText = "2025-01-01T00:00:00Z";
const char* kFinished = "2025-01-01T02:00:00Z";

TEST(MatchDisplayFacts, StatusTable) {
  using S = MatchDisplayStatus;
  struct Case {
    const char* name;
    MatchDisplayFacts facts;
    std::int64_t now;
    S expected;
  };
  const Case cases[] = {
      {"result wins over live and future start", {kStartText, kFinished, true}, kStart - 1, S::finalResult},
      {"live flag before the start", {kStartText, std::nullopt, true}, kStart - 1000, S::live},
      {"future start", {kStartText, std::nullopt, std::nullopt}, kStart - 1, S::upcoming},
      {"no flag at the start", {kStartText, std::nullopt, std::nullopt}, kStart, S::live},
      {"no flag at four hours", {kStartText, std::nullopt, std::nullopt}, kStart + 14'400'000, S::live},
      {"no flag after four hours", {kStartText, std::nullopt, std::nullopt}, kStart + 14'400'001,
       S::pending},
      {"not live after the start", {kStartText, std::nullopt, false}, kStart + 1, S::pending},
      {"unparseable start", {"soon", "never", std::nullopt}, kStart, S::upcoming},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.facts.statusAt(c.now), c.expected);
  }
}

TEST(MatchCountdown, SplitsTheRemainingTime) {
  const std::int64_t twoDaysFiveHoursSevenMinutes = ((2 * 24 + 5) * 60 + 7) * 60'000LL + 59'000;
  EXPECT_EQ(matchCountdownAt(kStartText, kStart - twoDaysFiveHoursSevenMinutes),
            (MatchCountdown{2, 5, 7}));
  EXPECT_EQ(matchCountdownAt(kStartText, kStart + 5000), (MatchCountdown{0, 0, 0}));
  EXPECT_EQ(matchCountdownAt(std::nullopt, kStart), std::nullopt);

  const MatchDisplayFacts hero{kStartText, std::nullopt, std::nullopt};
  EXPECT_EQ(matchHeroPhase(hero, false, kStart - twoDaysFiveHoursSevenMinutes), "2:5:7");
  EXPECT_TRUE(matchHeroPhase(hero, true, kStart - 100'000).is_null());
  EXPECT_TRUE(matchHeroPhase(hero, false, kStart).is_null());
}

}  // namespace
}  // namespace hf
