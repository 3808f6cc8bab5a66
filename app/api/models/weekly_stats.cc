#include "app/api/models/weekly_stats.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

namespace {

WeeklyFaceNumbers readFace(const ui::Json& m) {
  return {
      .skinColor = numOrNull(m, "skinColor"),
      .faceType = numOrNull(m, "faceType"),
      .eyebrowType = numOrNull(m, "eyebrowType"),
      .eyeType = numOrNull(m, "eyeType"),
      .mouthType = numOrNull(m, "mouthType"),
      .noseType = numOrNull(m, "noseType"),
      .hairColor = numOrNull(m, "hairColor"),
      .hairType = numOrNull(m, "hairType"),
  };
}

void writeFace(const WeeklyFaceNumbers& f, ui::Json& out) {
  out["skinColor"] = orNull(f.skinColor);
  out["faceType"] = orNull(f.faceType);
  out["eyebrowType"] = orNull(f.eyebrowType);
  out["eyeType"] = orNull(f.eyeType);
  out["mouthType"] = orNull(f.mouthType);
  out["noseType"] = orNull(f.noseType);
  out["hairColor"] = orNull(f.hairColor);
  out["hairType"] = orNull(f.hairType);
}

}  // namespace

WeeklyPlayerStat WeeklyPlayerStat::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .firstName = str(m, "firstName"),
      .lastName = str(m, "lastName"),
      .dmi = numOrNull(m, "dmi"),
      .minutes = num(m, "minutes"),
      .fieldGoalsAttempts = num(m, "fieldGoalsAttempts"),
      .fieldGoals = num(m, "fieldGoals"),
      .threePointFieldGoalsAttempts = num(m, "threePointFieldGoalsAttempts"),
      .threePointFieldGoals = num(m, "threePointFieldGoals"),
      .freeThrowsAttempts = num(m, "freeThrowsAttempts"),
      .freeThrows = num(m, "freeThrows"),
      .totalRebounds = num(m, "totalRebounds"),
      .offensiveRebounds = num(m, "offensiveRebounds"),
      .assists = num(m, "assists"),
      .turnovers = num(m, "turnovers"),
      .steals = num(m, "steals"),
      .blocks = num(m, "blocks"),
      .fouls = num(m, "fouls"),
      .points = num(m, "points"),
      .face = readFace(m),
  };
}
ui::Json WeeklyPlayerStat::toJson() const {
  ui::Json out = {
      {"id", id},
      {"firstName", firstName},
      {"lastName", lastName},
      {"dmi", orNull(dmi)},
      {"minutes", minutes},
      {"fieldGoalsAttempts", fieldGoalsAttempts},
      {"fieldGoals", fieldGoals},
      {"threePointFieldGoalsAttempts", threePointFieldGoalsAttempts},
      {"threePointFieldGoals", threePointFieldGoals},
      {"freeThrowsAttempts", freeThrowsAttempts},
      {"freeThrows", freeThrows},
      {"totalRebounds", totalRebounds},
      {"offensiveRebounds", offensiveRebounds},
      {"assists", assists},
      {"turnovers", turnovers},
      {"steals", steals},
      {"blocks", blocks},
      {"fouls", fouls},
      {"points", points},
  };
  writeFace(face, out);
  return out;
}

WeeklyPositionStats WeeklyPositionStats::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.minutes = num(m, "minutes"), .trainingPerformance = str(m, "trainingPerformance")};
}
ui::Json WeeklyPositionStats::toJson() const {
  return {{"minutes", minutes}, {"trainingPerformance", trainingPerformance}};
}

WeeklyMinuteBreakdown WeeklyMinuteBreakdown::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& gameShape = jsonField(m, "gameShape");
  return {
      .id = str(m, "id"),
      .firstName = str(m, "firstName"),
      .lastName = str(m, "lastName"),
      .totalMinutes = num(m, "totalMinutes"),
      .gameShape = gameShape.is_null() ? nullptr : keepValue(gameShape),
      .pointGuardStats = WeeklyPositionStats::fromJson(jsonField(m, "pointGuardStats")),
      .shootingGuardStats = WeeklyPositionStats::fromJson(jsonField(m, "shootingGuardStats")),
      .smallForwardStats = WeeklyPositionStats::fromJson(jsonField(m, "smallForwardStats")),
      .powerForwardStats = WeeklyPositionStats::fromJson(jsonField(m, "powerForwardStats")),
      .centerStats = WeeklyPositionStats::fromJson(jsonField(m, "centerStats")),
      .face = readFace(m),
  };
}
ui::Json WeeklyMinuteBreakdown::toJson() const {
  ui::Json out = {
      {"id", id},
      {"firstName", firstName},
      {"lastName", lastName},
      {"totalMinutes", totalMinutes},
      {"gameShape", keptValue(gameShape)},
      {"pointGuardStats", pointGuardStats.toJson()},
      {"shootingGuardStats", shootingGuardStats.toJson()},
      {"smallForwardStats", smallForwardStats.toJson()},
      {"powerForwardStats", powerForwardStats.toJson()},
      {"centerStats", centerStats.toJson()},
  };
  writeFace(face, out);
  return out;
}

WeeklyStats WeeklyStats::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .weekStart = str(m, "weekStart"),
      .weekEnd = str(m, "weekEnd"),
      .isMatchInProgress = boolean(m, "isMatchInProgress"),
      .stats = jsonList(jsonField(m, "stats"), WeeklyPlayerStat::fromJson),
      .matchBreakdown = jsonList(jsonField(m, "matchBreakdown"), WeeklyMinuteBreakdown::fromJson),
      .breakdown = jsonList(jsonField(m, "breakdown"), WeeklyMinuteBreakdown::fromJson),
  };
}
ui::Json WeeklyStats::toJson() const {
  return {{"weekStart", weekStart},
          {"weekEnd", weekEnd},
          {"isMatchInProgress", isMatchInProgress},
          {"stats", listJson(stats)},
          {"matchBreakdown", listJson(matchBreakdown)},
          {"breakdown", listJson(breakdown)}};
}

}  // namespace hf
