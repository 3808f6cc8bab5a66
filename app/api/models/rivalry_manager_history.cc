#include "app/api/models/rivalry_manager_history.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

RivalrySummaryTeam RivalrySummaryTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .teamId = str(m, "teamId"),
      .teamName = str(m, "teamName"),
      .leagueWins = num(m, "leagueWins"),
      .tournamentWins = num(m, "tournamentWins"),
      .scrimmageWins = num(m, "scrimmageWins"),
      .playoffWins = num(m, "playoffWins"),
      .relegationWins = num(m, "relegationWins"),
      .privateLeagueWins = num(m, "privateLeagueWins"),
      .rivalryWins = numOrNull(m, "rivalryWins"),
  };
}
ui::Json RivalrySummaryTeam::toJson() const {
  return {{"teamId", teamId},
          {"teamName", teamName},
          {"leagueWins", leagueWins},
          {"tournamentWins", tournamentWins},
          {"scrimmageWins", scrimmageWins},
          {"playoffWins", playoffWins},
          {"relegationWins", relegationWins},
          {"privateLeagueWins", privateLeagueWins},
          {"rivalryWins", orNull(rivalryWins)}};
}

RivalrySummary RivalrySummary::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teams = jsonList(jsonField(m, "teams"), RivalrySummaryTeam::fromJson),
          .declaredRivalrySince = strOrNull(m, "declaredRivalrySince")};
}
ui::Json RivalrySummary::toJson() const {
  return {{"teams", listJson(teams)}, {"declaredRivalrySince", orNull(declaredRivalrySince)}};
}

RivalryBreakdownMatchTeam RivalryBreakdownMatchTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .teamName = str(m, "teamName"),
          .isHome = boolOrNull(jsonField(m, "isHome")),
          .score = num(m, "score")};
}
ui::Json RivalryBreakdownMatchTeam::toJson() const {
  return {{"id", id}, {"teamName", teamName}, {"isHome", orNull(isHome)}, {"score", score}};
}

RivalryBreakdownMatch RivalryBreakdownMatch::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .isTelevised = boolOrNull(jsonField(m, "isTelevised")),
      .matchTeams = jsonList(jsonField(m, "matchTeams"), RivalryBreakdownMatchTeam::fromJson),
      .scheduledAt = str(m, "scheduledAt"),
      .seasonId = str(m, "seasonId"),
      .isDeclaredRivalry = boolOrNull(jsonField(m, "isDeclaredRivalry")),
  };
}
ui::Json RivalryBreakdownMatch::toJson() const {
  return {{"id", id},
          {"isTelevised", orNull(isTelevised)},
          {"matchTeams", listJson(matchTeams)},
          {"scheduledAt", scheduledAt},
          {"seasonId", seasonId},
          {"isDeclaredRivalry", orNull(isDeclaredRivalry)}};
}

RivalryBreakdown RivalryBreakdown::fromJson(const ui::Json& value) {
  return {.matches = jsonList(jsonField(jsonMap(value), "matches"), RivalryBreakdownMatch::fromJson)};
}
ui::Json RivalryBreakdown::toJson() const { return {{"matches", listJson(matches)}}; }

ManagerHistoryEntryClub ManagerHistoryEntryClub::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}
ui::Json ManagerHistoryEntryClub::toJson() const { return {{"id", id}, {"name", name}}; }

ManagerHistorySeason ManagerHistorySeason::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.number = num(m, "number"),
          .wins = num(m, "wins"),
          .losses = num(m, "losses"),
          .approval = numOrNull(m, "approval")};
}
ui::Json ManagerHistorySeason::toJson() const {
  return {{"number", number}, {"wins", wins}, {"losses", losses}, {"approval", orNull(approval)}};
}

ManagerHistoryEntry ManagerHistoryEntry::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = strOrNull(m, "id"),
      .name = str(m, "name"),
      .profilePicture = strOrNull(m, "profilePicture"),
      .club = jsonObjectOrNull(jsonField(m, "club"), ManagerHistoryEntryClub::fromJson),
      .wins = num(m, "wins"),
      .losses = num(m, "losses"),
      .seasons = jsonList(jsonField(m, "seasons"), ManagerHistorySeason::fromJson),
  };
}
ui::Json ManagerHistoryEntry::toJson() const {
  return {{"id", orNull(id)},
          {"name", name},
          {"profilePicture", orNull(profilePicture)},
          {"club", recordOrNull(club)},
          {"wins", wins},
          {"losses", losses},
          {"seasons", listJson(seasons)}};
}

}  // namespace hf
