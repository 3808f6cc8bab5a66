#include "app/api/models/training_records.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

namespace {

std::string lowerFirst(const std::string& name) {
  std::string out = name;
  if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z') out[0] = static_cast<char>(out[0] + 32);
  return out;
}

}  // namespace

Training Training::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.trainingType = strOrNull(m, "trainingType"),
          .trainingPositions = stringListOrNull(jsonField(m, "trainingPositions"))};
}
ui::Json Training::toJson() const {
  return {{"trainingType", orNull(trainingType)},
          {"trainingPositions", valuesOrNull(trainingPositions)}};
}

TrainingOverviewCurrentTraining TrainingOverviewCurrentTraining::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.type = strOrNull(m, "type"), .positions = stringList(jsonField(m, "positions"))};
}
ui::Json TrainingOverviewCurrentTraining::toJson() const {
  return {{"type", orNull(type)}, {"positions", positions}};
}

TrainingOverviewPlayer TrainingOverviewPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .age = num(m, "age"),
          .minutes = num(m, "minutes"),
          .isTrainingDone = boolean(m, "isTrainingDone")};
}
ui::Json TrainingOverviewPlayer::toJson() const {
  return {{"firstName", firstName},
          {"lastName", lastName},
          {"age", age},
          {"minutes", minutes},
          {"isTrainingDone", isTrainingDone}};
}

TrainingOverview TrainingOverview::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.currentTraining =
              TrainingOverviewCurrentTraining::fromJson(jsonField(m, "currentTraining")),
          .lastTrainingPlayers = jsonListOrNull(jsonField(m, "lastTrainingPlayers"),
                                                TrainingOverviewPlayer::fromJson)};
}
ui::Json TrainingOverview::toJson() const {
  return {{"currentTraining", currentTraining.toJson()},
          {"lastTrainingPlayers", listJsonOrNull(lastTrainingPlayers)}};
}

TrainingHistoryPlayer TrainingHistoryPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.trainingId = str(m, "trainingId"),
          .id = str(m, "id"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .skill = str(m, "skill"),
          .fromRating = str(m, "fromRating"),
          .toRating = str(m, "toRating"),
          .fromLevel = numOrNull(m, "fromLevel"),
          .toLevel = numOrNull(m, "toLevel")};
}
ui::Json TrainingHistoryPlayer::toJson() const {
  return {{"trainingId", trainingId}, {"id", id},
          {"firstName", firstName},   {"lastName", lastName},
          {"skill", skill},           {"fromRating", fromRating},
          {"toRating", toRating},     {"fromLevel", orNull(fromLevel)},
          {"toLevel", orNull(toLevel)}};
}

TrainingHistoryBreakthroughPlayer TrainingHistoryBreakthroughPlayer::fromJson(
    const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .firstName = str(m, "firstName"), .lastName = str(m, "lastName")};
}
ui::Json TrainingHistoryBreakthroughPlayer::toJson() const {
  return {{"id", id}, {"firstName", firstName}, {"lastName", lastName}};
}

TrainingHistoryBreakthrough TrainingHistoryBreakthrough::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.player = TrainingHistoryBreakthroughPlayer::fromJson(jsonField(m, "player")),
          .skill = str(m, "skill"),
          .oldLevel = num(m, "oldLevel"),
          .newLevel = num(m, "newLevel"),
          .pops = num(m, "pops"),
          .age = num(m, "age"),
          .kinds = stringList(jsonField(m, "kinds"))};
}
ui::Json TrainingHistoryBreakthrough::toJson() const {
  return {{"player", player.toJson()}, {"skill", skill}, {"oldLevel", oldLevel},
          {"newLevel", newLevel},      {"pops", pops},   {"age", age},
          {"kinds", kinds}};
}

const std::vector<std::string>& trainingPositionNames() {
  static const std::vector<std::string> names = {"PointGuard", "ShootingGuard", "SmallForward",
                                                 "PowerForward", "Center"};
  return names;
}

TrainingHistoryParticipant TrainingHistoryParticipant::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& played = jsonMap(jsonField(m, "timePlayed"));
  std::vector<std::pair<std::string, double>> timePlayed;
  for (const std::string& position : trainingPositionNames()) {
    timePlayed.emplace_back(position,
                            jsonNumOrNull(jsonField(played, lowerFirst(position))).value_or(0));
  }
  return {.playerId = str(m, "playerId"),
          .playerFirstName = str(m, "playerFirstName"),
          .playerLastName = str(m, "playerLastName"),
          .timePlayed = std::move(timePlayed),
          .trainingMinutes = num(m, "trainingMinutes"),
          .hasFullMinutes = boolean(m, "hasFullMinutes"),
          .dmi = numOrNull(m, "dmi"),
          .salary = numOrNull(m, "salary"),
          .gameShape = tryJsonInt(jsonField(m, "gameShape")),
          .age = tryJsonInt(jsonField(m, "age"))};
}
ui::Json TrainingHistoryParticipant::toJson() const {
  ui::Json played = ui::Json::object();
  for (const auto& [position, minutes] : timePlayed) played[lowerFirst(position)] = minutes;
  return {{"playerId", playerId},
          {"playerFirstName", playerFirstName},
          {"playerLastName", playerLastName},
          {"timePlayed", std::move(played)},
          {"trainingMinutes", trainingMinutes},
          {"hasFullMinutes", hasFullMinutes},
          {"dmi", orNull(dmi)},
          {"salary", orNull(salary)},
          {"gameShape", orNull(gameShape)},
          {"age", orNull(age)}};
}

TrainingHistoryEntry TrainingHistoryEntry::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .trainingType = str(m, "trainingType"),
      .trainingPositions = stringList(jsonField(m, "trainingPositions")),
      .trainedAt = str(m, "trainedAt"),
      .efficiency = num(m, "efficiency"),
      .players = jsonList(jsonField(m, "players"), TrainingHistoryPlayer::fromJson),
      .breakthroughs =
          jsonListOrNull(jsonField(m, "breakthroughs"), TrainingHistoryBreakthrough::fromJson),
      .participants =
          jsonListOrNull(jsonField(m, "participants"), TrainingHistoryParticipant::fromJson),
      .coachLevel = strOrNull(m, "coachLevel"),
      .coachSpecialty = strOrNull(m, "coachSpecialty"),
      .youthTrainerLevel = strOrNull(m, "youthTrainerLevel"),
      .gymLevel = tryJsonInt(jsonField(m, "gymLevel")),
      .trainingCourtLevel = tryJsonInt(jsonField(m, "trainingCourtLevel")),
      .isOffseason = boolOrNull(jsonField(m, "isOffseason")),
  };
}
ui::Json TrainingHistoryEntry::toJson() const {
  return {{"id", id},
          {"trainingType", trainingType},
          {"trainingPositions", trainingPositions},
          {"trainedAt", trainedAt},
          {"efficiency", efficiency},
          {"players", listJson(players)},
          {"breakthroughs", listJsonOrNull(breakthroughs)},
          {"participants", listJsonOrNull(participants)},
          {"coachLevel", orNull(coachLevel)},
          {"coachSpecialty", orNull(coachSpecialty)},
          {"youthTrainerLevel", orNull(youthTrainerLevel)},
          {"gymLevel", orNull(gymLevel)},
          {"trainingCourtLevel", orNull(trainingCourtLevel)},
          {"isOffseason", orNull(isOffseason)}};
}

TrainingHistory TrainingHistory::fromJson(const ui::Json& value) {
  return {.trainings =
              jsonList(jsonField(jsonMap(value), "trainings"), TrainingHistoryEntry::fromJson)};
}
ui::Json TrainingHistory::toJson() const { return {{"trainings", listJson(trainings)}}; }

NationalTeamTrainingChangePlayer NationalTeamTrainingChangePlayer::fromJson(
    const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .firstName = str(m, "firstName"), .lastName = str(m, "lastName")};
}
ui::Json NationalTeamTrainingChangePlayer::toJson() const {
  return {{"id", id}, {"firstName", firstName}, {"lastName", lastName}};
}

NationalTeamTrainingChangeClub NationalTeamTrainingChangeClub::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}
ui::Json NationalTeamTrainingChangeClub::toJson() const { return {{"id", id}, {"name", name}}; }

NationalTeamTrainingChange NationalTeamTrainingChange::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.trainingId = str(m, "trainingId"),
          .trainedAt = str(m, "trainedAt"),
          .player = NationalTeamTrainingChangePlayer::fromJson(jsonField(m, "player")),
          .club = NationalTeamTrainingChangeClub::fromJson(jsonField(m, "club")),
          .skill = str(m, "skill"),
          .fromRating = str(m, "fromRating"),
          .toRating = str(m, "toRating"),
          .fromLevel = numOrNull(m, "fromLevel"),
          .toLevel = numOrNull(m, "toLevel")};
}
ui::Json NationalTeamTrainingChange::toJson() const {
  return {{"trainingId", trainingId},     {"trainedAt", trainedAt},
          {"player", player.toJson()},    {"club", club.toJson()},
          {"skill", skill},               {"fromRating", fromRating},
          {"toRating", toRating},         {"fromLevel", orNull(fromLevel)},
          {"toLevel", orNull(toLevel)}};
}

NationalTeamTrainingHistory NationalTeamTrainingHistory::fromJson(const ui::Json& value) {
  return {.changes = jsonList(jsonField(jsonMap(value), "changes"),
                              NationalTeamTrainingChange::fromJson)};
}
ui::Json NationalTeamTrainingHistory::toJson() const { return {{"changes", listJson(changes)}}; }

}  // namespace hf
