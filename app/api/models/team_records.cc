#include "app/api/models/team_records.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

TeamNamePeriod TeamNamePeriod::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.name = str(m, "name"),
          .firstSeason = num(m, "firstSeason"),
          .lastSeason = num(m, "lastSeason")};
}
ui::Json TeamNamePeriod::toJson() const {
  return {{"name", name}, {"firstSeason", firstSeason}, {"lastSeason", lastSeason}};
}

TeamHistoryEntry TeamHistoryEntry::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .teamName = str(m, "teamName"),
      .seasonId = str(m, "seasonId"),
      .type = str(m, "type"),
      .result = str(m, "result"),
      .seasonNumber = jsonInt(jsonField(m, "seasonNumber")),
      .tier = tryJsonInt(jsonField(m, "tier")),
      .teamsCount = tryJsonInt(jsonField(m, "teamsCount")),
      .competitionId = strOrNull(m, "competitionId"),
      .competitionEditionId = strOrNull(m, "competitionEditionId"),
  };
}
ui::Json TeamHistoryEntry::toJson() const {
  return {
      {"teamName", teamName},
      {"seasonId", seasonId},
      {"type", type},
      {"result", result},
      {"seasonNumber", seasonNumber},
      {"tier", orNull(tier)},
      {"teamsCount", orNull(teamsCount)},
      {"competitionId", orNull(competitionId)},
      {"competitionEditionId", orNull(competitionEditionId)},
  };
}

ScheduleMatchTeam ScheduleMatchTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .teamId = str(m, "teamId"),
      .teamName = str(m, "teamName"),
      .teamInitials = str(m, "teamInitials"),
      .currentTeamName = str(m, "currentTeamName"),
      .localizeTeamName = boolOrNull(jsonField(m, "localizeTeamName")),
      .logo = str(m, "logo"),
      .countryId = str(m, "countryId"),
      .teamType = str(m, "teamType"),
      .isHome = boolean(m, "isHome"),
      .rank = numOrNull(m, "rank"),
      .score = numOrNull(m, "score"),
  };
}
ui::Json ScheduleMatchTeam::toJson() const {
  return {
      {"id", id},
      {"teamId", teamId},
      {"teamName", teamName},
      {"teamInitials", teamInitials},
      {"currentTeamName", currentTeamName},
      {"localizeTeamName", orNull(localizeTeamName)},
      {"logo", logo},
      {"countryId", countryId},
      {"teamType", teamType},
      {"isHome", isHome},
      {"rank", orNull(rank)},
      {"score", orNull(score)},
  };
}

TeamScheduleMatch TeamScheduleMatch::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .type = str(m, "type"),
      .phase = strOrNull(m, "phase"),
      .scheduledAt = str(m, "scheduledAt"),
      .finishedAt = strOrNull(m, "finishedAt"),
      .isLive = boolean(m, "isLive"),
      .tacticId = strOrNull(m, "tacticId"),
      .sourceTacticId = strOrNull(m, "sourceTacticId"),
      .isTelevised = boolOrNull(jsonField(m, "isTelevised")),
      .isTieBreaker = boolOrNull(jsonField(m, "isTieBreaker")),
      .competition = jsonObjectOrNull(jsonField(m, "competition"), CompetitionBranding::fromJson),
      .matchTeams = jsonList(jsonField(m, "matchTeams"), ScheduleMatchTeam::fromJson),
  };
}
ui::Json TeamScheduleMatch::toJson() const {
  return {
      {"id", id},
      {"type", type},
      {"phase", orNull(phase)},
      {"scheduledAt", scheduledAt},
      {"finishedAt", orNull(finishedAt)},
      {"isLive", isLive},
      {"tacticId", orNull(tacticId)},
      {"sourceTacticId", orNull(sourceTacticId)},
      {"isTelevised", orNull(isTelevised)},
      {"isTieBreaker", orNull(isTieBreaker)},
      {"competition", recordOrNull(competition)},
      {"matchTeams", listJson(matchTeams)},
  };
}

}  // namespace hf
