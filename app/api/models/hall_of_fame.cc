#include "app/api/models/hall_of_fame.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

namespace {

std::string recordKey(const std::string& key) {
  if (key == "id") return "playerId";
  if (key == "joinedTeamDate") return "careerStartDate";
  if (key == "leftTeamDate") return "careerEndDate";
  return key;
}

// The flat record keys of one response item: the "player" object lifted, then the item's
// own keys (the club dates, the roster flag), renamed.
ui::Json flatten(const ui::Json& item, bool dropNumber) {
  ui::Json flat = ui::Json::object();
  const ui::Json& m = jsonMap(item);
  for (const auto& [key, value] : jsonMap(jsonField(m, "player")).items()) {
    flat[recordKey(key)] = value;
  }
  for (const auto& [key, value] : m.items()) {
    if (key != "player") flat[recordKey(key)] = value;
  }
  if (dropNumber) flat.erase("number");
  return flat;
}

}  // namespace

HallOfFamePlayer HallOfFamePlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .playerId = str(m, "playerId"),
      .firstName = str(m, "firstName"),
      .lastName = str(m, "lastName"),
      .number = numOrNull(m, "number"),
      .face = PlayerFaceParts::fromJson(m),
      .careerStartDate = str(m, "careerStartDate"),
      .careerEndDate = strOrNull(m, "careerEndDate"),
      .onRoster = boolOrNull(jsonField(m, "onRoster")),
      .bestPosition = strOrNull(m, "bestPosition"),
  };
}
ui::Json HallOfFamePlayer::toJson() const {
  ui::Json out = {{"playerId", playerId},
                  {"firstName", firstName},
                  {"lastName", lastName},
                  {"number", orNull(number)}};
  face.writeInto(out);
  out["careerStartDate"] = careerStartDate;
  out["careerEndDate"] = orNull(careerEndDate);
  out["onRoster"] = orNull(onRoster);
  out["bestPosition"] = orNull(bestPosition);
  return out;
}

HallOfFameEligiblePlayer HallOfFameEligiblePlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .playerId = str(m, "playerId"),
      .firstName = str(m, "firstName"),
      .lastName = str(m, "lastName"),
      .bestPosition = str(m, "bestPosition"),
      .face = PlayerFaceParts::fromJson(m),
      .gamesPlayed = tryJsonInt(jsonField(m, "gamesPlayed")),
      .onRoster = jsonBool(jsonField(m, "onRoster"), true),
  };
}
ui::Json HallOfFameEligiblePlayer::toJson() const {
  ui::Json out = {{"playerId", playerId},
                  {"firstName", firstName},
                  {"lastName", lastName},
                  {"bestPosition", bestPosition}};
  face.writeInto(out);
  out["gamesPlayed"] = orNull(gamesPlayed);
  out["onRoster"] = onRoster;
  return out;
}

HallOfFameInfo HallOfFameInfo::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .canElect = boolean(m, "canElect"),
      .players = jsonList(jsonField(m, "hallOfFamers"),
                          [](const ui::Json& item) {
                            return HallOfFamePlayer::fromJson(flatten(item, true));
                          }),
      .eligiblePlayers = jsonList(jsonField(m, "eligiblePlayers"),
                                  [](const ui::Json& item) {
                                    return HallOfFameEligiblePlayer::fromJson(flatten(item, false));
                                  }),
      .gamesRequired = tryJsonInt(jsonField(m, "gamesRequired")),
  };
}
ui::Json HallOfFameInfo::toJson() const {
  return {{"canElect", canElect},
          {"players", listJson(players)},
          {"eligiblePlayers", listJson(eligiblePlayers)},
          {"gamesRequired", orNull(gamesRequired)}};
}

HofNationalMatchOpponentTeam HofNationalMatchOpponentTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = strOrNull(m, "id"),
          .name = str(m, "name"),
          .logo = strOrNull(m, "logo"),
          .countryId = strOrNull(m, "countryId"),
          .teamType = strOrNull(m, "teamType")};
}
ui::Json HofNationalMatchOpponentTeam::toJson() const {
  return {{"id", orNull(id)}, {"name", name}, {"logo", orNull(logo)},
          {"countryId", orNull(countryId)}, {"teamType", orNull(teamType)}};
}

HofNationalMatchStats HofNationalMatchStats::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .minutes = num(m, "minutes"),
      .fieldGoals = num(m, "fieldGoals"),
      .fieldGoalsAttempts = num(m, "fieldGoalsAttempts"),
      .threePointFieldGoals = num(m, "threePointFieldGoals"),
      .threePointFieldGoalsAttempts = num(m, "threePointFieldGoalsAttempts"),
      .freeThrows = num(m, "freeThrows"),
      .freeThrowsAttempts = num(m, "freeThrowsAttempts"),
      .offensiveRebounds = num(m, "offensiveRebounds"),
      .totalRebounds = num(m, "totalRebounds"),
      .steals = num(m, "steals"),
      .assists = num(m, "assists"),
      .turnovers = num(m, "turnovers"),
      .blocks = num(m, "blocks"),
      .fouls = num(m, "fouls"),
      .points = num(m, "points"),
      .starRating = numOrNull(m, "starRating"),
  };
}
ui::Json HofNationalMatchStats::toJson() const {
  return {
      {"minutes", minutes},
      {"fieldGoals", fieldGoals},
      {"fieldGoalsAttempts", fieldGoalsAttempts},
      {"threePointFieldGoals", threePointFieldGoals},
      {"threePointFieldGoalsAttempts", threePointFieldGoalsAttempts},
      {"freeThrows", freeThrows},
      {"freeThrowsAttempts", freeThrowsAttempts},
      {"offensiveRebounds", offensiveRebounds},
      {"totalRebounds", totalRebounds},
      {"steals", steals},
      {"assists", assists},
      {"turnovers", turnovers},
      {"blocks", blocks},
      {"fouls", fouls},
      {"points", points},
      {"starRating", orNull(starRating)},
  };
}

HofNationalMatch HofNationalMatch::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .scheduledAt = str(m, "scheduledAt"),
      .opponentTeam = HofNationalMatchOpponentTeam::fromJson(jsonField(m, "opponentTeam")),
      .playerStats = HofNationalMatchStats::fromJson(jsonField(m, "playerStats")),
  };
}
ui::Json HofNationalMatch::toJson() const {
  return {{"id", id},
          {"scheduledAt", scheduledAt},
          {"opponentTeam", opponentTeam.toJson()},
          {"playerStats", playerStats.toJson()}};
}

}  // namespace hf
