#include "app/api/models/hof_showcase.h"

#include <utility>

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

namespace {

// The career's lines with their keys, in wire order.
template <class Career, class Fn>
void forEachLine(Career& c, Fn&& fn) {
  fn("minutes", c.minutes);
  fn("fieldGoalsAttempts", c.fieldGoalsAttempts);
  fn("fieldGoals", c.fieldGoals);
  fn("threePointFieldGoalsAttempts", c.threePointFieldGoalsAttempts);
  fn("threePointFieldGoals", c.threePointFieldGoals);
  fn("freeThrowsAttempts", c.freeThrowsAttempts);
  fn("freeThrows", c.freeThrows);
  fn("totalRebounds", c.totalRebounds);
  fn("plusMinus", c.plusMinus);
  fn("offensiveRebounds", c.offensiveRebounds);
  fn("assists", c.assists);
  fn("turnovers", c.turnovers);
  fn("steals", c.steals);
  fn("blocks", c.blocks);
  fn("fouls", c.fouls);
  fn("points", c.points);
  fn("starRating", c.starRating);
}

}  // namespace

HofPlayerShowcasePlayerSkills HofPlayerShowcasePlayerSkills::fromJson(const ui::Json& value) {
  return {.potential = num(jsonMap(value), "potential")};
}
ui::Json HofPlayerShowcasePlayerSkills::toJson() const { return {{"potential", potential}}; }

HofPlayerShowcasePlayer HofPlayerShowcasePlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .age = num(m, "age"),
          .height = num(m, "height"),
          .skills = HofPlayerShowcasePlayerSkills::fromJson(jsonField(m, "skills")),
          .face = PlayerFaceParts::fromJson(m)};
}
ui::Json HofPlayerShowcasePlayer::toJson() const {
  ui::Json out = {{"firstName", firstName},
                  {"lastName", lastName},
                  {"age", age},
                  {"height", height},
                  {"skills", skills.toJson()}};
  face.writeInto(out);
  return out;
}

HofBestSkills HofBestSkills::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .driving = num(m, "driving"),
      .freeThrow = num(m, "freeThrow"),
      .handling = num(m, "handling"),
      .insideDefense = num(m, "insideDefense"),
      .insideShot = num(m, "insideShot"),
      .jumpRange = num(m, "jumpRange"),
      .jumpShot = num(m, "jumpShot"),
      .outsideDefense = num(m, "outsideDefense"),
      .passing = num(m, "passing"),
      .rebound = num(m, "rebound"),
      .shotBlock = num(m, "shotBlock"),
      .stamina = num(m, "stamina"),
  };
}
ui::Json HofBestSkills::toJson() const {
  return {{"driving", driving},       {"freeThrow", freeThrow},
          {"handling", handling},     {"insideDefense", insideDefense},
          {"insideShot", insideShot}, {"jumpRange", jumpRange},
          {"jumpShot", jumpShot},     {"outsideDefense", outsideDefense},
          {"passing", passing},       {"rebound", rebound},
          {"shotBlock", shotBlock},   {"stamina", stamina}};
}

HofStatLine HofStatLine::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.total = num(m, "total"), .average = num(m, "average"), .high = num(m, "high")};
}
ui::Json HofStatLine::toJson() const {
  return {{"total", total}, {"average", average}, {"high", high}};
}

HofCareer HofCareer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  HofCareer career{.games = num(m, "games")};
  forEachLine(career, [&](const char* key, HofStatLine& line) {
    line = HofStatLine::fromJson(jsonField(m, key));
  });
  return career;
}
ui::Json HofCareer::toJson() const {
  ui::Json out = {{"games", games}};
  forEachLine(*this, [&](const char* key, const HofStatLine& line) { out[key] = line.toJson(); });
  return out;
}

HofHighlightOpponentTeam HofHighlightOpponentTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = strOrNull(m, "id"), .name = str(m, "name")};
}
ui::Json HofHighlightOpponentTeam::toJson() const { return {{"id", orNull(id)}, {"name", name}}; }

HofHighlight HofHighlight::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .opponentTeam = HofHighlightOpponentTeam::fromJson(jsonField(m, "opponentTeam")),
      .playerId = str(m, "playerId"),
      .matchId = str(m, "matchId"),
      .scheduledAt = str(m, "scheduledAt"),
      .matchTimeSeconds = num(m, "matchTimeSeconds"),
      .description = str(m, "description"),
  };
}
ui::Json HofHighlight::toJson() const {
  return {{"opponentTeam", opponentTeam.toJson()},
          {"playerId", playerId},
          {"matchId", matchId},
          {"scheduledAt", scheduledAt},
          {"matchTimeSeconds", matchTimeSeconds},
          {"description", description}};
}

HofPlayerShowcase HofPlayerShowcase::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .player = HofPlayerShowcasePlayer::fromJson(jsonField(m, "player")),
      .joinedTeamDate = str(m, "joinedTeamDate"),
      .leftTeamDate = strOrNull(m, "leftTeamDate"),
      .quote = strOrNull(m, "quote"),
      .jerseyNumber = numOrNull(m, "jerseyNumber"),
      .bestSkillSet = jsonObjectOrNull(jsonField(m, "bestSkillSet"), HofBestSkills::fromJson),
      .careerStats = jsonObjectOrNull(jsonField(m, "careerStats"), HofCareer::fromJson),
      .careerHighlights = jsonList(jsonField(m, "careerHighlights"), HofHighlight::fromJson),
  };
}
ui::Json HofPlayerShowcase::toJson() const {
  return {{"player", player.toJson()},
          {"joinedTeamDate", joinedTeamDate},
          {"leftTeamDate", orNull(leftTeamDate)},
          {"quote", orNull(quote)},
          {"jerseyNumber", orNull(jerseyNumber)},
          {"bestSkillSet", recordOrNull(bestSkillSet)},
          {"careerStats", recordOrNull(careerStats)},
          {"careerHighlights", listJson(careerHighlights)}};
}

}  // namespace hf
