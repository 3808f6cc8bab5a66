#include "app/api/models/competition_stats_empty_state.h"

#include <algorithm>

#include "app/i18n/formats.h"
#include "app/i18n/i18n.h"
#include "app/utils/js_date.h"
#include "app/utils/patterns.h"
#include "toolkit/foundation/date_time.h"
#include "app/api/models/model_json_private.h"

namespace hf {

namespace {

constexpr std::int64_t kDayMs = 86400000;

bool hasTable(const StatsStage& stage) {
  return stage.kind == "RoundRobin" || stage.kind == "Swiss";
}

}  // namespace

std::vector<std::int64_t> roundStartTimes(const std::vector<StatsStage>& stages) {
  std::vector<std::int64_t> times;
  for (const StatsStage& stage : stages) {
    if (!hasTable(stage)) continue;
    for (const StageRound& round : stage.rounds) {
      if (const auto at = parseJsDate(round.firstMatchAt)) times.push_back(*at);
    }
  }
  std::sort(times.begin(), times.end());
  return times;
}

CompetitionStatsEmptyState statsEmptyStateOf(const std::vector<StatsStage>& stages,
                                             bool hasResults, std::int64_t now) {
  using Kind = CompetitionStatsEmptyKind;
  if (hasResults || std::none_of(stages.begin(), stages.end(), hasTable)) return {};
  const std::vector<std::int64_t> starts = roundStartTimes(stages);
  if (starts.empty()) return {.kind = Kind::upcoming};
  const std::int64_t first = starts.front();
  if (now < first) {
    return {.kind = Kind::upcoming,
            .firstGamesAt = toJsIsoString(ui::DateTime::fromMillisecondsSinceEpoch(first, true))};
  }
  const bool laterRoundBegun = std::any_of(starts.begin(), starts.end(), [&](std::int64_t t) {
    return t >= first + kDayMs && t <= now;
  });
  if (laterRoundBegun || now >= first + kDayMs) return {};
  return {.kind = Kind::underway};
}

std::optional<std::string> statsEmptyMessage(const CompetitionStatsEmptyState& state,
                                             CompetitionStatsScope scope) {
  const bool edition = scope == CompetitionStatsScope::edition;
  switch (state.kind) {
    case CompetitionStatsEmptyKind::none:
      return std::nullopt;
    case CompetitionStatsEmptyKind::underway:
      return translate(edition ? "other.noResultsOfThisEditionAreInYet"
                               : "other.noResultsOfThisStageAreInYet");
    case CompetitionStatsEmptyKind::upcoming:
      break;
  }
  if (!state.firstGamesAt || state.firstGamesAt->empty()) {
    return translate(edition ? "other.noGamesOfThisEditionHaveBeenPlayedYet"
                             : "other.noGamesOfThisStageHaveBeenPlayedYet");
  }
  const std::optional<ui::DateTime> local = parseJsDateString(*state.firstGamesAt);
  const std::string day =
      local ? formatDate(*local, HfDatePreset::weekdayLongMonthLongDay) : "Invalid Date";
  const std::string time = local ? formatDate(*local, HfDatePreset::time2Digit) : "Invalid Date";
  return translate(edition ? "other.noGamesOfThisEditionHaveBeenPlayedYetFirstGamesOn"
                           : "other.noGamesOfThisStageHaveBeenPlayedYetFirstGamesOn",
                   ui::Json{{"day", day}, {"time", time}});
}

}  // namespace hf
