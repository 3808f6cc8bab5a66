// The decisions of a competition's overview tab: when a match is finished, started or
// upcoming, when a championship is decided, which finished match is the final, the podium,
// and the key of a stage round. Pure functions; "now" is epoch milliseconds from the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/competition_matches.h"

namespace hf {

struct CompetitionPlace;
struct StageRound;

// When a stage runs: it is "Active" from its start (inclusive) until its end (exclusive);
// an unknown start never runs, an unknown end runs on.
struct StageTiming {
  std::optional<std::int64_t> startsAtMs;
  std::optional<std::int64_t> endsAtMs;
};
// "Active", "Upcoming" or "Finished" at now.
std::string stageStatus(const StageTiming& timing, std::int64_t now);

struct ChampionshipStage {
  std::string kind;                        // "Championship", ...
  std::vector<std::optional<double>> tiers;  // of its groups
  StageTiming timing;
};

// The inputs of the has-the-stage-started test.
struct StartableStageSource {
  bool groupShowsProgress = false;
  bool knockoutShowsProgress = false;
  std::vector<ScheduleMatch> matches;
  bool teamStatistics = false;
};
// Some match has begun by now, or either progress flag is set; else the statistics flag.
bool stageHasStarted(const StartableStageSource& source, std::int64_t now);

struct CompetitionFinalStanding {
  std::int64_t place = 0;
  std::string teamId;
  std::string teamName;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  bool operator==(const CompetitionFinalStanding&) const = default;
};

// "Finished" or a finish time; "InProgress"/"Scheduled" are not; else both sides scored.
bool matchIsComplete(const ScheduleMatch& match);
// The scheduled time parses and now is at or after it.
bool hasStartedBy(const ScheduleMatch& match, std::int64_t now);
// A known winner; else no active stage and, for every championship tier, a place ranked 1.
bool championshipIsDecided(const std::optional<std::string>& knownWinner,
                           const std::vector<CompetitionPlace>& places,
                           const std::vector<ChampionshipStage>& stages, std::int64_t now);
// Among finished matches, latest first: the first "Final", else the first; none without.
std::optional<ScheduleMatch> finalMatchOf(const std::vector<ScheduleMatch>& matches);
// Places ranked 1..3 of the tier (untiered places always count); without any, the winner
// and the runner-up of the final match by score.
std::vector<CompetitionFinalStanding> finalStandingsOf(
    const std::vector<CompetitionPlace>& places, const std::optional<ScheduleMatch>& finalMatch,
    const std::optional<double>& tier);
// Not finished, and in progress or scheduled at or after now (no time: always).
bool isUpcoming(const ScheduleMatch& match, std::int64_t now);
// Scheduled time ascending (missing last), then id ascending.
bool byScheduledTime(const ScheduleMatch& a, const ScheduleMatch& b);
// The phase lower-cased; else "games" without a round number; else "r<number>".
std::string stageRoundKey(const StageRound& round);

}  // namespace hf
