#include "app/api/models/club_timeline.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

ClubTimelineTeam ClubTimelineTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}
ui::Json ClubTimelineTeam::toJson() const { return {{"id", id}, {"name", name}}; }

ClubTimelineLeague ClubTimelineLeague::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.competitionId = str(m, "competitionId"),
          .name = str(m, "name"),
          .division = num(m, "division"),
          .rank = num(m, "rank"),
          .wins = num(m, "wins"),
          .losses = num(m, "losses")};
}
ui::Json ClubTimelineLeague::toJson() const {
  return {{"competitionId", competitionId}, {"name", name}, {"division", division},
          {"rank", rank},                   {"wins", wins}, {"losses", losses}};
}

ClubTimelineFinish ClubTimelineFinish::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.seasonNumber = num(m, "seasonNumber"),
          .league = ClubTimelineLeague::fromJson(jsonField(m, "league"))};
}
ui::Json ClubTimelineFinish::toJson() const {
  return {{"seasonNumber", seasonNumber}, {"league", league.toJson()}};
}

ClubTimelineSummary ClubTimelineSummary::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.seasonsPlayed = num(m, "seasonsPlayed"),
          .titles = num(m, "titles"),
          .promotions = num(m, "promotions"),
          .relegations = num(m, "relegations"),
          .bestFinish = jsonObjectOrNull(jsonField(m, "bestFinish"), ClubTimelineFinish::fromJson),
          .mostWins = jsonObjectOrNull(jsonField(m, "mostWins"), ClubTimelineFinish::fromJson)};
}
ui::Json ClubTimelineSummary::toJson() const {
  return {{"seasonsPlayed", seasonsPlayed}, {"titles", titles},
          {"promotions", promotions},       {"relegations", relegations},
          {"bestFinish", recordOrNull(bestFinish)}, {"mostWins", recordOrNull(mostWins)}};
}

ClubTimelineTrophyPlayer ClubTimelineTrophyPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .firstName = str(m, "firstName"), .lastName = str(m, "lastName")};
}
ui::Json ClubTimelineTrophyPlayer::toJson() const {
  return {{"id", id}, {"firstName", firstName}, {"lastName", lastName}};
}

ClubTimelineTrophy ClubTimelineTrophy::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.trophyType = str(m, "trophyType"),
          .place = numOrNull(m, "place"),
          .competitionId = strOrNull(m, "competitionId"),
          .competitionName = strOrNull(m, "competitionName"),
          .player = jsonObjectOrNull(jsonField(m, "player"), ClubTimelineTrophyPlayer::fromJson)};
}
ui::Json ClubTimelineTrophy::toJson() const {
  return {{"trophyType", trophyType},
          {"place", orNull(place)},
          {"competitionId", orNull(competitionId)},
          {"competitionName", orNull(competitionName)},
          {"player", recordOrNull(player)}};
}

ClubTimelineSeasonAchievements ClubTimelineSeasonAchievements::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.code = str(m, "code"), .level = num(m, "level")};
}
ui::Json ClubTimelineSeasonAchievements::toJson() const {
  return {{"code", code}, {"level", level}};
}

ClubTimelineSeasonManagers ClubTimelineSeasonManagers::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = strOrNull(m, "id"), .username = str(m, "username")};
}
ui::Json ClubTimelineSeasonManagers::toJson() const {
  return {{"id", orNull(id)}, {"username", username}};
}

ClubTimelineRetiredJersey ClubTimelineRetiredJersey::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.playerId = str(m, "playerId"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .number = num(m, "number")};
}
ui::Json ClubTimelineRetiredJersey::toJson() const {
  return {{"playerId", playerId}, {"firstName", firstName}, {"lastName", lastName},
          {"number", number}};
}

ClubTimelineSeason ClubTimelineSeason::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .number = num(m, "number"),
      .isCurrent = boolean(m, "isCurrent"),
      .league = jsonObjectOrNull(jsonField(m, "league"), ClubTimelineLeague::fromJson),
      .leagueResult = strOrNull(m, "leagueResult"),
      .movement = strOrNull(m, "movement"),
      .trophies = jsonList(jsonField(m, "trophies"), ClubTimelineTrophy::fromJson),
      .achievements =
          jsonList(jsonField(m, "achievements"), ClubTimelineSeasonAchievements::fromJson),
      .managers = jsonList(jsonField(m, "managers"), ClubTimelineSeasonManagers::fromJson),
      .retiredJerseys =
          jsonList(jsonField(m, "retiredJerseys"), ClubTimelineRetiredJersey::fromJson),
  };
}
ui::Json ClubTimelineSeason::toJson() const {
  return {{"id", id},
          {"number", number},
          {"isCurrent", isCurrent},
          {"league", recordOrNull(league)},
          {"leagueResult", orNull(leagueResult)},
          {"movement", orNull(movement)},
          {"trophies", listJson(trophies)},
          {"achievements", listJson(achievements)},
          {"managers", listJson(managers)},
          {"retiredJerseys", listJson(retiredJerseys)}};
}

ClubTimelineManager ClubTimelineManager::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = strOrNull(m, "id"),
          .username = str(m, "username"),
          .startedAt = str(m, "startedAt"),
          .endedAt = strOrNull(m, "endedAt"),
          .firstSeason = numOrNull(m, "firstSeason"),
          .lastSeason = numOrNull(m, "lastSeason")};
}
ui::Json ClubTimelineManager::toJson() const {
  return {{"id", orNull(id)},
          {"username", username},
          {"startedAt", startedAt},
          {"endedAt", orNull(endedAt)},
          {"firstSeason", orNull(firstSeason)},
          {"lastSeason", orNull(lastSeason)}};
}

ClubTimeline ClubTimeline::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.team = ClubTimelineTeam::fromJson(jsonField(m, "team")),
          .summary = ClubTimelineSummary::fromJson(jsonField(m, "summary")),
          .seasons = jsonList(jsonField(m, "seasons"), ClubTimelineSeason::fromJson),
          .managers = jsonList(jsonField(m, "managers"), ClubTimelineManager::fromJson)};
}
ui::Json ClubTimeline::toJson() const {
  return {{"team", team.toJson()},
          {"summary", summary.toJson()},
          {"seasons", listJson(seasons)},
          {"managers", listJson(managers)}};
}

}  // namespace hf
