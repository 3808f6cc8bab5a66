#include "app/api/models/season_recap.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

SeasonRecapSeason SeasonRecapSeason::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .number = num(m, "number"), .isFinished = boolean(m, "isFinished")};
}
ui::Json SeasonRecapSeason::toJson() const {
  return {{"id", id}, {"number", number}, {"isFinished", isFinished}};
}

SeasonRecapTeam SeasonRecapTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}
ui::Json SeasonRecapTeam::toJson() const { return {{"id", id}, {"name", name}}; }

SeasonRecapLeague SeasonRecapLeague::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .competitionId = str(m, "competitionId"),
      .name = str(m, "name"),
      .division = num(m, "division"),
      .rank = num(m, "rank"),
      .wins = num(m, "wins"),
      .losses = num(m, "losses"),
      .pointsScored = num(m, "pointsScored"),
      .pointsAllowed = num(m, "pointsAllowed"),
  };
}
ui::Json SeasonRecapLeague::toJson() const {
  return {{"competitionId", competitionId}, {"name", name},     {"division", division},
          {"rank", rank},                   {"wins", wins},     {"losses", losses},
          {"pointsScored", pointsScored},   {"pointsAllowed", pointsAllowed}};
}

SeasonRecapTrophy SeasonRecapTrophy::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .trophyType = str(m, "trophyType"),
      .place = numOrNull(m, "place"),
      .competitionId = strOrNull(m, "competitionId"),
      .competitionName = strOrNull(m, "competitionName"),
  };
}
ui::Json SeasonRecapTrophy::toJson() const {
  return {{"trophyType", trophyType},
          {"place", orNull(place)},
          {"competitionId", orNull(competitionId)},
          {"competitionName", orNull(competitionName)}};
}

SeasonRecapOpponent SeasonRecapOpponent::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = strOrNull(m, "id"), .name = str(m, "name")};
}
ui::Json SeasonRecapOpponent::toJson() const { return {{"id", orNull(id)}, {"name", name}}; }

SeasonRecapWin SeasonRecapWin::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .matchId = str(m, "matchId"),
      .opponent = SeasonRecapOpponent::fromJson(jsonField(m, "opponent")),
      .teamScore = num(m, "teamScore"),
      .opponentScore = num(m, "opponentScore"),
      .scheduledAt = str(m, "scheduledAt"),
      .matchType = str(m, "matchType"),
  };
}
ui::Json SeasonRecapWin::toJson() const {
  return {{"matchId", matchId},         {"opponent", opponent.toJson()},
          {"teamScore", teamScore},     {"opponentScore", opponentScore},
          {"scheduledAt", scheduledAt}, {"matchType", matchType}};
}

SeasonRecapComeback SeasonRecapComeback::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .matchId = str(m, "matchId"),
      .opponent = SeasonRecapOpponent::fromJson(jsonField(m, "opponent")),
      .deficit = num(m, "deficit"),
      .teamScore = num(m, "teamScore"),
      .opponentScore = num(m, "opponentScore"),
  };
}
ui::Json SeasonRecapComeback::toJson() const {
  return {{"matchId", matchId},
          {"opponent", opponent.toJson()},
          {"deficit", deficit},
          {"teamScore", teamScore},
          {"opponentScore", opponentScore}};
}

SeasonRecapPlayer SeasonRecapPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.face = PlayerFaceParts::fromJson(m),
          .id = str(m, "id"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName")};
}
ui::Json SeasonRecapPlayer::toJson() const {
  ui::Json out = face.toJson();
  out["id"] = id;
  out["firstName"] = firstName;
  out["lastName"] = lastName;
  return out;
}

SeasonRecapMvp SeasonRecapMvp::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .player = SeasonRecapPlayer::fromJson(jsonField(m, "player")),
      .games = num(m, "games"),
      .pointsPerGame = num(m, "pointsPerGame"),
      .reboundsPerGame = num(m, "reboundsPerGame"),
      .assistsPerGame = num(m, "assistsPerGame"),
  };
}
ui::Json SeasonRecapMvp::toJson() const {
  return {{"player", player.toJson()},
          {"games", games},
          {"pointsPerGame", pointsPerGame},
          {"reboundsPerGame", reboundsPerGame},
          {"assistsPerGame", assistsPerGame}};
}

SeasonRecapCareerHigh SeasonRecapCareerHigh::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .player = SeasonRecapPlayer::fromJson(jsonField(m, "player")),
      .stat = str(m, "stat"),
      .value = num(m, "value"),
      .matchId = str(m, "matchId"),
  };
}
ui::Json SeasonRecapCareerHigh::toJson() const {
  return {{"player", player.toJson()}, {"stat", stat}, {"value", value}, {"matchId", matchId}};
}

SeasonRecap SeasonRecap::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .season = SeasonRecapSeason::fromJson(jsonField(m, "season")),
      .team = SeasonRecapTeam::fromJson(jsonField(m, "team")),
      .league = jsonObjectOrNull(jsonField(m, "league"), SeasonRecapLeague::fromJson),
      .playoffResult = strOrNull(m, "playoffResult"),
      .movement = strOrNull(m, "movement"),
      .trophies = jsonList(jsonField(m, "trophies"), SeasonRecapTrophy::fromJson),
      .biggestWin = jsonObjectOrNull(jsonField(m, "biggestWin"), SeasonRecapWin::fromJson),
      .biggestComeback =
          jsonObjectOrNull(jsonField(m, "biggestComeback"), SeasonRecapComeback::fromJson),
      .mvp = jsonObjectOrNull(jsonField(m, "mvp"), SeasonRecapMvp::fromJson),
      .careerHighs = jsonList(jsonField(m, "careerHighs"), SeasonRecapCareerHigh::fromJson),
  };
}
ui::Json SeasonRecap::toJson() const {
  return {
      {"season", season.toJson()},
      {"team", team.toJson()},
      {"league", recordOrNull(league)},
      {"playoffResult", orNull(playoffResult)},
      {"movement", orNull(movement)},
      {"trophies", listJson(trophies)},
      {"biggestWin", recordOrNull(biggestWin)},
      {"biggestComeback", recordOrNull(biggestComeback)},
      {"mvp", recordOrNull(mvp)},
      {"careerHighs", listJson(careerHighs)},
  };
}

}  // namespace hf
