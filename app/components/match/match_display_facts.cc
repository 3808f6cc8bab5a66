#include "app/components/match/match_display_facts.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/utils/patterns.h"

namespace hf {
namespace {

constexpr std::int64_t kLiveWithoutFlagMs = 14'400'000;  // four hours

std::optional<std::int64_t> parsed(const std::optional<std::string>& text) {
  return parseJsDate(text.value_or(""));
}

}  // namespace

MatchDisplayStatus MatchDisplayFacts::statusAt(std::int64_t nowMs) const {
  if (parsed(finishedAt)) return MatchDisplayStatus::finalResult;
  if (isLive == true) return MatchDisplayStatus::live;
  const std::optional<std::int64_t> start = parsed(scheduledAt);
  if (!start || nowMs < *start) return MatchDisplayStatus::upcoming;
  if (isLive == false) return MatchDisplayStatus::pending;
  return nowMs - *start > kLiveWithoutFlagMs ? MatchDisplayStatus::pending
                                              : MatchDisplayStatus::live;
}

std::optional<MatchCountdown> matchCountdownAt(const std::optional<std::string>& scheduledAt,
                                               std::int64_t nowMs) {
  const std::optional<std::int64_t> start = parsed(scheduledAt);
  if (!start) return std::nullopt;
  const std::int64_t remaining = std::max<std::int64_t>(0, *start - nowMs);
  const std::int64_t totalMinutes = remaining / 60'000;
  return MatchCountdown{remaining / 86'400'000, static_cast<int>((totalMinutes % 1440) / 60),
                        static_cast<int>(totalMinutes % 60)};
}

ui::Json matchHeroPhase(const MatchDisplayFacts& facts, bool bothSidesScored, std::int64_t nowMs) {
  if (bothSidesScored || facts.statusAt(nowMs) != MatchDisplayStatus::upcoming) return nullptr;
  const std::optional<MatchCountdown> countdown = matchCountdownAt(facts.scheduledAt, nowMs);
  if (!countdown) return nullptr;
  return std::to_string(countdown->days) + ":" + std::to_string(countdown->hours) + ":" +
         std::to_string(countdown->minutes);
}

}  // namespace hf
