#include "app/api/models/match_chunk.h"

#include "app/api/models/model_json_private.h"
#include "app/api/models/model_read_error.h"

namespace hf {

using namespace model_json;

namespace {

std::vector<MatchChunkPlayerTrack> readTracks(const ui::Json& value, const char* key) {
  std::vector<MatchChunkPlayerTrack> tracks;
  if (!value.is_array()) return tracks;
  const auto& items = value.get_ref<const ui::Json::array_t&>();
  tracks.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    try {
      tracks.push_back(MatchChunkPlayerTrack::fromJson(items[i]));
    } catch (const ModelReadError& error) {
      throw error.withPrefix(std::string(key) + "[" + std::to_string(i) + "]");
    }
  }
  return tracks;
}

}  // namespace

MatchChunkBoxScoreLine MatchChunkBoxScoreLine::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .playerId = str(m, "playerId"),
      .teamIndex = num(m, "teamIndex"),
      .secondsPlayed = num(m, "secondsPlayed"),
      .secondsPlayedByPosition = numListOrNull(jsonField(m, "secondsPlayedByPosition")),
      .points = num(m, "points"),
      .fieldGoals = num(m, "fieldGoals"),
      .fieldGoalsAttempts = num(m, "fieldGoalsAttempts"),
      .threePointFieldGoals = num(m, "threePointFieldGoals"),
      .threePointFieldGoalsAttempts = num(m, "threePointFieldGoalsAttempts"),
      .freeThrows = num(m, "freeThrows"),
      .freeThrowsAttempts = num(m, "freeThrowsAttempts"),
      .totalRebounds = num(m, "totalRebounds"),
      .offensiveRebounds = num(m, "offensiveRebounds"),
      .assists = num(m, "assists"),
      .steals = num(m, "steals"),
      .blocks = num(m, "blocks"),
      .turnovers = num(m, "turnovers"),
      .fouls = num(m, "fouls"),
  };
}

ui::Json MatchChunkBoxScoreLine::toJson() const {
  return {
      {"playerId", playerId},
      {"teamIndex", teamIndex},
      {"secondsPlayed", secondsPlayed},
      {"secondsPlayedByPosition", valuesOrNull(secondsPlayedByPosition)},
      {"points", points},
      {"fieldGoals", fieldGoals},
      {"fieldGoalsAttempts", fieldGoalsAttempts},
      {"threePointFieldGoals", threePointFieldGoals},
      {"threePointFieldGoalsAttempts", threePointFieldGoalsAttempts},
      {"freeThrows", freeThrows},
      {"freeThrowsAttempts", freeThrowsAttempts},
      {"totalRebounds", totalRebounds},
      {"offensiveRebounds", offensiveRebounds},
      {"assists", assists},
      {"steals", steals},
      {"blocks", blocks},
      {"turnovers", turnovers},
      {"fouls", fouls},
  };
}

MatchChunkTeamLine MatchChunkTeamLine::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .teamIndex = num(m, "teamIndex"),
      .points = num(m, "points"),
      .turnovers = num(m, "turnovers"),
      .periodFouls = num(m, "periodFouls"),
      .periodPoints = numListOrNull(jsonField(m, "periodPoints")),
      .inPenalty = numOrNull(m, "inPenalty"),
      .nextFoulInPenalty = numOrNull(m, "nextFoulInPenalty"),
  };
}

ui::Json MatchChunkTeamLine::toJson() const {
  ui::Json out = {
      {"teamIndex", teamIndex},
      {"points", points},
      {"turnovers", turnovers},
      {"periodFouls", periodFouls},
  };
  if (periodPoints) out["periodPoints"] = *periodPoints;
  if (inPenalty) out["inPenalty"] = *inPenalty;
  if (nextFoulInPenalty) out["nextFoulInPenalty"] = *nextFoulInPenalty;
  return out;
}

MatchChunkEvent MatchChunkEvent::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .sequenceIndex = num(m, "sequenceIndex"),
      .t = num(m, "t"),
      .eventType = str(m, "eventType"),
      .isCommentary = boolean(m, "isCommentary"),
      .period = num(m, "period"),
      .clock = num(m, "clock"),
      .teamWithBall = boolean(m, "teamWithBall"),
      .homePoints = num(m, "homePoints"),
      .awayPoints = num(m, "awayPoints"),
      .shotType = strOrNull(m, "shotType"),
      .shotResult = strOrNull(m, "shotResult"),
      .isHelped = boolean(m, "isHelped"),
      .reboundType = strOrNull(m, "reboundType"),
      .shotClockAfter = numOrNull(m, "shotClockAfter"),
      .detail = numOrNull(m, "detail"),
      .teamIndex = numOrNull(m, "teamIndex"),
      .timeoutReason = numOrNull(m, "timeoutReason"),
      .shotOpenness = numOrNull(m, "shotOpenness"),
      .shotContested = boolOrNull(jsonField(m, "shotContested")),
      .primaryDefenderId = strOrNull(m, "primaryDefenderId"),
      .helpDefenderId = strOrNull(m, "helpDefenderId"),
      .player1Id = str(m, "player1Id"),
      .player2Id = str(m, "player2Id"),
      .homeLineup = stringListOrNull(jsonField(m, "homeLineup")),
      .awayLineup = stringListOrNull(jsonField(m, "awayLineup")),
      .secondsCharged = num(m, "secondsCharged"),
      .boxScoreChanges = jsonList(jsonField(m, "boxScoreChanges"), MatchChunkBoxScoreLine::fromJson),
      .teamChanges = jsonList(jsonField(m, "teamChanges"), MatchChunkTeamLine::fromJson),
  };
}

ui::Json MatchChunkEvent::toJson() const {
  ui::Json out = {
      {"sequenceIndex", sequenceIndex},
      {"t", t},
      {"eventType", eventType},
      {"isCommentary", isCommentary},
      {"period", period},
      {"clock", clock},
      {"teamWithBall", teamWithBall},
      {"homePoints", homePoints},
      {"awayPoints", awayPoints},
      {"shotType", orNull(shotType)},
      {"shotResult", orNull(shotResult)},
      {"isHelped", isHelped},
      {"reboundType", orNull(reboundType)},
  };
  if (shotClockAfter) out["shotClockAfter"] = *shotClockAfter;
  out["detail"] = orNull(detail);
  out["teamIndex"] = orNull(teamIndex);
  out["timeoutReason"] = orNull(timeoutReason);
  if (shotOpenness) out["shotOpenness"] = *shotOpenness;
  if (shotContested) out["shotContested"] = *shotContested;
  if (primaryDefenderId) out["primaryDefenderId"] = *primaryDefenderId;
  if (helpDefenderId) out["helpDefenderId"] = *helpDefenderId;
  out["player1Id"] = player1Id;
  out["player2Id"] = player2Id;
  out["homeLineup"] = valuesOrNull(homeLineup);
  out["awayLineup"] = valuesOrNull(awayLineup);
  out["secondsCharged"] = secondsCharged;
  out["boxScoreChanges"] = listJson(boxScoreChanges);
  out["teamChanges"] = listJson(teamChanges);
  return out;
}

MatchCeremony MatchCeremony::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .kind = str(m, "kind"),
      .startsAt = num(m, "startsAt"),
      .endsAt = num(m, "endsAt"),
      .homeLineup = stringList(jsonField(m, "homeLineup")),
      .awayLineup = stringList(jsonField(m, "awayLineup")),
  };
}

ui::Json MatchCeremony::toJson() const {
  return {{"kind", kind},
          {"startsAt", startsAt},
          {"endsAt", endsAt},
          {"homeLineup", homeLineup},
          {"awayLineup", awayLineup}};
}

MatchPlayBeat MatchPlayBeat::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .sequenceIndex = num(m, "sequenceIndex"),
      .buildUp = str(m, "buildUp"),
      .startsAt = num(m, "startsAt"),
      .releaseAt = num(m, "releaseAt"),
      .fastBreak = boolean(m, "fastBreak"),
      .nearestDefenderId = strOrNull(m, "nearestDefenderId"),
      .defenderDistance = numOrNull(m, "defenderDistance"),
      .feederId = strOrNull(m, "feederId"),
      .hasFeederId = m.contains("feederId"),
  };
}

ui::Json MatchPlayBeat::toJson() const {
  ui::Json out = {
      {"sequenceIndex", sequenceIndex},
      {"buildUp", buildUp},
      {"startsAt", startsAt},
      {"releaseAt", releaseAt},
      {"fastBreak", fastBreak},
      {"nearestDefenderId", orNull(nearestDefenderId)},
      {"defenderDistance", orNull(defenderDistance)},
  };
  if (hasFeederId) out["feederId"] = orNull(feederId);
  return out;
}

MatchTacticalActionRoles MatchTacticalActionRoles::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .playerId = str(m, "playerId"),
      .role = str(m, "role"),
      .markId = strOrNull(m, "markId"),
      .continuationMarkId = strOrNull(m, "continuationMarkId"),
  };
}

ui::Json MatchTacticalActionRoles::toJson() const {
  return {{"playerId", playerId},
          {"role", role},
          {"markId", orNull(markId)},
          {"continuationMarkId", orNull(continuationMarkId)}};
}

MatchTacticalAction MatchTacticalAction::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .sequenceIndex = num(m, "sequenceIndex"),
      .action = str(m, "action"),
      .coverage = str(m, "coverage"),
      .startsAt = num(m, "startsAt"),
      .triggerAt = num(m, "triggerAt"),
      .advantageAt = num(m, "advantageAt"),
      .endsAt = num(m, "endsAt"),
      .recordedAction = boolean(m, "recordedAction"),
      .variant = strOrNull(m, "variant"),
      .compactEntry = boolOrNull(jsonField(m, "compactEntry")),
      .roles = jsonList(jsonField(m, "roles"), MatchTacticalActionRoles::fromJson),
  };
}

ui::Json MatchTacticalAction::toJson() const {
  return {
      {"sequenceIndex", sequenceIndex},
      {"action", action},
      {"coverage", coverage},
      {"startsAt", startsAt},
      {"triggerAt", triggerAt},
      {"advantageAt", advantageAt},
      {"endsAt", endsAt},
      {"recordedAction", recordedAction},
      {"variant", orNull(variant)},
      {"compactEntry", orNull(compactEntry)},
      {"roles", listJson(roles)},
  };
}

MatchChunk MatchChunk::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  MatchChunk chunk{
      .choreographerVersion = numOrNull(m, "choreographerVersion"),
      .coordinateVersion = numOrNull(m, "coordinateVersion"),
      .actions = jsonListOrNull(jsonField(m, "actions"), MatchTacticalAction::fromJson),
      .beats = jsonListOrNull(jsonField(m, "beats"), MatchPlayBeat::fromJson),
      .index = num(m, "index"),
      .startsAt = num(m, "startsAt"),
      .endsAt = num(m, "endsAt"),
      .isLast = boolean(m, "isLast"),
      .events = jsonList(jsonField(m, "events"), MatchChunkEvent::fromJson),
      .ceremonies = jsonListOrNull(jsonField(m, "ceremonies"), MatchCeremony::fromJson),
  };
  chunk.players = readTracks(jsonField(m, "players"), "players");
  chunk.officials = readTracks(jsonField(m, "officials"), "officials");
  try {
    chunk.ball = readBallMotion(jsonField(m, "ball"));
  } catch (const ModelReadError& error) {
    throw error.withPrefix("ball");
  }
  chunk.boxScore = jsonList(jsonField(m, "boxScore"), MatchChunkBoxScoreLine::fromJson);
  chunk.teams = jsonList(jsonField(m, "teams"), MatchChunkTeamLine::fromJson);
  chunk.homeLineup = stringListOrNull(jsonField(m, "homeLineup"));
  chunk.awayLineup = stringListOrNull(jsonField(m, "awayLineup"));
  chunk.injuredPlayerIds = stringListOrNull(jsonField(m, "injuredPlayerIds"));
  return chunk;
}

ui::Json MatchChunk::toJson() const {
  return {
      {"choreographerVersion", orNull(choreographerVersion)},
      {"coordinateVersion", orNull(coordinateVersion)},
      {"actions", listJsonOrNull(actions)},
      {"beats", listJsonOrNull(beats)},
      {"index", index},
      {"startsAt", startsAt},
      {"endsAt", endsAt},
      {"isLast", isLast},
      {"events", listJson(events)},
      {"ceremonies", listJsonOrNull(ceremonies)},
      {"players", listJson(players)},
      {"officials", listJson(officials)},
      {"ball", listJson(ball)},
      {"boxScore", listJson(boxScore)},
      {"teams", listJson(teams)},
      {"homeLineup", valuesOrNull(homeLineup)},
      {"awayLineup", valuesOrNull(awayLineup)},
      {"injuredPlayerIds", valuesOrNull(injuredPlayerIds)},
  };
}

}  // namespace hf
