// One page of a competition stage's schedule ("/competition/GetMatches"): the matches with
// their status and per-team scores. Lenient readers; writers in key order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/api/models/team_records.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct ScheduleMatch {
  std::string id;
  std::optional<std::string> competitionGroupId;
  std::optional<std::string> scheduledAt;
  std::optional<std::string> finishedAt;
  bool isLive = false;
  std::optional<std::string> phase;
  std::optional<double> roundNumber;
  std::vector<ScheduleMatchTeam> matchTeams;
  std::optional<std::string> competitionStageId;
  std::optional<std::string> competitionEditionId;
  std::optional<std::string> status;  // "Finished", "InProgress", "Scheduled"
  static ScheduleMatch fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct CompetitionMatches {
  std::vector<ScheduleMatch> matches;
  static CompetitionMatches fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
