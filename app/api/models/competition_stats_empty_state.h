// Which waiting line the statistics tab of a competition shows while a stage or an edition
// has no statistics yet, and its translated message. Pure; "now" is epoch milliseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/competition/model/competition_records.h"

namespace hf {

enum class CompetitionStatsEmptyKind { none, underway, upcoming };

struct CompetitionStatsEmptyState {
  CompetitionStatsEmptyKind kind = CompetitionStatsEmptyKind::none;
  // For `upcoming`: the first games' time as an API UTC date text, or none when unknown.
  std::optional<std::string> firstGamesAt;
  bool operator==(const CompetitionStatsEmptyState&) const = default;
};

struct StatsStage {
  std::string kind;  // "RoundRobin", "Swiss", "Knockout", ...
  std::vector<StageRound> rounds;
};

enum class CompetitionStatsScope { edition, stage };

// The parsed first-match times of the rounds of round-robin and Swiss stages, ascending.
std::vector<std::int64_t> roundStartTimes(const std::vector<StatsStage>& stages);

CompetitionStatsEmptyState statsEmptyStateOf(const std::vector<StatsStage>& stages,
                                             bool hasResults, std::int64_t now);

// The translated waiting line; none for the `none` state.
std::optional<std::string> statsEmptyMessage(const CompetitionStatsEmptyState& state,
                                             CompetitionStatsScope scope);

}  // namespace hf
