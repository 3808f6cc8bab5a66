#include "app/api/models/club_legacy.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

RetiredJerseyCandidateTeam RetiredJerseyCandidateTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}
ui::Json RetiredJerseyCandidateTeam::toJson() const { return {{"id", id}, {"name", name}}; }

HomegrownPlayerTeam HomegrownPlayerTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}
ui::Json HomegrownPlayerTeam::toJson() const { return {{"id", id}, {"name", name}}; }

RetiredJersey RetiredJersey::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.playerId = str(m, "playerId"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .number = num(m, "number"),
          .seasonsAtClub = num(m, "seasonsAtClub"),
          .seasonNumber = num(m, "seasonNumber"),
          .retiredAt = str(m, "retiredAt")};
}
ui::Json RetiredJersey::toJson() const {
  return {{"playerId", playerId},         {"firstName", firstName},
          {"lastName", lastName},         {"number", number},
          {"seasonsAtClub", seasonsAtClub}, {"seasonNumber", seasonNumber},
          {"retiredAt", retiredAt}};
}

RetiredJerseyCandidate RetiredJerseyCandidate::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .seasonsAtClub = num(m, "seasonsAtClub"),
          .titles = num(m, "titles"),
          .number = numOrNull(m, "number"),
          .team = jsonObjectOrNull(jsonField(m, "team"), RetiredJerseyCandidateTeam::fromJson),
          .isRetired = boolean(m, "isRetired")};
}
ui::Json RetiredJerseyCandidate::toJson() const {
  return {{"id", id},
          {"firstName", firstName},
          {"lastName", lastName},
          {"seasonsAtClub", seasonsAtClub},
          {"titles", titles},
          {"number", orNull(number)},
          {"team", recordOrNull(team)},
          {"isRetired", isRetired}};
}

RetiredJerseys RetiredJerseys::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.jerseys = jsonList(jsonField(m, "jerseys"), RetiredJersey::fromJson),
          .canRetire = boolean(m, "canRetire"),
          .candidates = jsonList(jsonField(m, "candidates"), RetiredJerseyCandidate::fromJson),
          .minimumSeasons = num(m, "minimumSeasons")};
}
ui::Json RetiredJerseys::toJson() const {
  return {{"jerseys", listJson(jerseys)},
          {"canRetire", canRetire},
          {"candidates", listJson(candidates)},
          {"minimumSeasons", minimumSeasons}};
}

HomegrownPlayer HomegrownPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .age = num(m, "age"),
          .draftSeasonNumber = num(m, "draftSeasonNumber"),
          .team = jsonObjectOrNull(jsonField(m, "team"), HomegrownPlayerTeam::fromJson),
          .isAtClub = boolean(m, "isAtClub"),
          .oneClubSeasons = num(m, "oneClubSeasons"),
          .isFranchisePlayer = boolean(m, "isFranchisePlayer"),
          .isRetired = boolean(m, "isRetired")};
}
ui::Json HomegrownPlayer::toJson() const {
  return {{"id", id},
          {"firstName", firstName},
          {"lastName", lastName},
          {"age", age},
          {"draftSeasonNumber", draftSeasonNumber},
          {"team", recordOrNull(team)},
          {"isAtClub", isAtClub},
          {"oneClubSeasons", oneClubSeasons},
          {"isFranchisePlayer", isFranchisePlayer},
          {"isRetired", isRetired}};
}

HomegrownPlayers HomegrownPlayers::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.players = jsonList(jsonField(m, "players"), HomegrownPlayer::fromJson),
          .franchiseSeasons = num(m, "franchiseSeasons")};
}
ui::Json HomegrownPlayers::toJson() const {
  return {{"players", listJson(players)}, {"franchiseSeasons", franchiseSeasons}};
}

}  // namespace hf
