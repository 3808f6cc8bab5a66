#include "app/api/models/competition_matches.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

ScheduleMatch ScheduleMatch::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .competitionGroupId = strOrNull(m, "competitionGroupId"),
          .scheduledAt = strOrNull(m, "scheduledAt"),
          .finishedAt = strOrNull(m, "finishedAt"),
          .isLive = boolean(m, "isLive"),
          .phase = strOrNull(m, "phase"),
          .roundNumber = numOrNull(m, "roundNumber"),
          .matchTeams = listOf<ScheduleMatchTeam>(m, "matchTeams"),
          .competitionStageId = strOrNull(m, "competitionStageId"),
          .competitionEditionId = strOrNull(m, "competitionEditionId"),
          .status = strOrNull(m, "status")};
}

ui::Json ScheduleMatch::toJson() const {
  return {{"id", id},
          {"competitionGroupId", orNull(competitionGroupId)},
          {"scheduledAt", orNull(scheduledAt)},
          {"finishedAt", orNull(finishedAt)},
          {"isLive", isLive},
          {"phase", orNull(phase)},
          {"roundNumber", orNull(roundNumber)},
          {"matchTeams", listJson(matchTeams)},
          {"competitionStageId", orNull(competitionStageId)},
          {"competitionEditionId", orNull(competitionEditionId)},
          {"status", orNull(status)}};
}

CompetitionMatches CompetitionMatches::fromJson(const ui::Json& value) {
  return {.matches = listOf<ScheduleMatch>(jsonMap(value), "matches")};
}

ui::Json CompetitionMatches::toJson() const { return {{"matches", listJson(matches)}}; }

}  // namespace hf
