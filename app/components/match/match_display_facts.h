// The one rule that turns a match's scheduled start, finish time and live flag into what match
// views show (upcoming, pending, live, final result), and the countdown to a start. Other
// status enumerations map this one by position. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/foundation/json.h"

namespace hf {

enum class MatchDisplayStatus { upcoming, pending, live, finalResult };

struct MatchDisplayFacts {
  std::optional<std::string> scheduledAt;
  std::optional<std::string> finishedAt;
  std::optional<bool> isLive;  // none when the record does not carry the flag

  // A parseable finish time wins; then the live flag; then a start in the future. Without a
  // flag a started match counts as live for four hours, pending afterwards.
  MatchDisplayStatus statusAt(std::int64_t nowMs) const;
};

struct MatchCountdown {
  std::int64_t days = 0;
  int hours = 0;    // 0..23
  int minutes = 0;  // 0..59
  bool operator==(const MatchCountdown&) const = default;
};

// The time left until `scheduledAt` (floored at zero); none when it does not parse.
std::optional<MatchCountdown> matchCountdownAt(const std::optional<std::string>& scheduledAt,
                                               std::int64_t nowMs);

// The phase of a competition match hero's clock: null once both sides have a score or the
// match is no longer upcoming (or its start does not parse), else "d:h:m" of the countdown.
ui::Json matchHeroPhase(const MatchDisplayFacts& facts, bool bothSidesScored, std::int64_t nowMs);

}  // namespace hf
