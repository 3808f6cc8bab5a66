#include "app/api/models/match_viewer_records.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

MatchViewerStatus MatchViewerStatus::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .matchId = str(m, "matchId"),
      .scheduledAt = str(m, "scheduledAt"),
      .isReady = boolean(m, "isReady"),
      .playbackStartsAt = strOrNull(m, "playbackStartsAt"),
      .releasedChunks = num(m, "releasedChunks"),
      .chunkCount = num(m, "chunkCount"),
      .isFinished = boolean(m, "isFinished"),
  };
}

ui::Json MatchViewerStatus::toJson() const {
  return {
      {"matchId", matchId},
      {"scheduledAt", scheduledAt},
      {"isReady", isReady},
      {"playbackStartsAt", orNull(playbackStartsAt)},
      {"releasedChunks", releasedChunks},
      {"chunkCount", chunkCount},
      {"isFinished", isFinished},
  };
}

MatchViewerPlayerAvatar MatchViewerPlayerAvatar::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .skinColor = num(m, "skinColor"),
      .faceType = num(m, "faceType"),
      .eyebrowType = num(m, "eyebrowType"),
      .eyeType = num(m, "eyeType"),
      .mouthType = num(m, "mouthType"),
      .noseType = num(m, "noseType"),
      .hairColor = num(m, "hairColor"),
      .hairType = num(m, "hairType"),
  };
}

ui::Json MatchViewerPlayerAvatar::toJson() const {
  return {
      {"skinColor", skinColor}, {"faceType", faceType}, {"eyebrowType", eyebrowType},
      {"eyeType", eyeType},     {"mouthType", mouthType}, {"noseType", noseType},
      {"hairColor", hairColor}, {"hairType", hairType},
  };
}

MatchViewerSideJersey MatchViewerSideJersey::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .mainColor = strOrNull(m, "mainColor"),
      .secondaryColor = strOrNull(m, "secondaryColor"),
      .tertiaryColor = strOrNull(m, "tertiaryColor"),
  };
}

ui::Json MatchViewerSideJersey::toJson() const {
  return {
      {"mainColor", orNull(mainColor)},
      {"secondaryColor", orNull(secondaryColor)},
      {"tertiaryColor", orNull(tertiaryColor)},
  };
}

MatchViewerSideGameDay MatchViewerSideGameDay::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .offenseStrategy = str(m, "offenseStrategy"),
      .predictionFocus = str(m, "predictionFocus"),
      .predictionPace = str(m, "predictionPace"),
      .defensiveStrategy = strOrNull(m, "defensiveStrategy"),
      .effortDifference = numOrNull(m, "effortDifference"),
      .ownEffort = numOrNull(m, "ownEffort"),
  };
}

ui::Json MatchViewerSideGameDay::toJson() const {
  return {
      {"offenseStrategy", offenseStrategy},
      {"predictionFocus", predictionFocus},
      {"predictionPace", predictionPace},
      {"defensiveStrategy", orNull(defensiveStrategy)},
      {"effortDifference", orNull(effortDifference)},
      {"ownEffort", orNull(ownEffort)},
  };
}

MatchViewerPlayer MatchViewerPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .playerId = str(m, "playerId"),
      .firstName = str(m, "firstName"),
      .lastName = str(m, "lastName"),
      .jerseyNumber = num(m, "jerseyNumber"),
      .isStarter = boolean(m, "isStarter"),
      .avatar = jsonObjectOrNull(jsonField(m, "avatar"), MatchViewerPlayerAvatar::fromJson),
  };
}

ui::Json MatchViewerPlayer::toJson() const {
  return {
      {"playerId", playerId},   {"firstName", firstName},
      {"lastName", lastName},   {"jerseyNumber", jerseyNumber},
      {"isStarter", isStarter}, {"avatar", recordOrNull(avatar)},
  };
}

MatchViewerStaffMember MatchViewerStaffMember::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .staffId = str(m, "staffId"),
      .type = str(m, "type"),
      .firstName = str(m, "firstName"),
      .lastName = str(m, "lastName"),
      .avatar = jsonObjectOrNull(jsonField(m, "avatar"), MatchViewerPlayerAvatar::fromJson),
  };
}

ui::Json MatchViewerStaffMember::toJson() const {
  return {
      {"staffId", staffId},   {"type", type}, {"firstName", firstName},
      {"lastName", lastName}, {"avatar", recordOrNull(avatar)},
  };
}

MatchViewerSide MatchViewerSide::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .matchTeamId = str(m, "matchTeamId"),
      .teamId = strOrNull(m, "teamId"),
      .name = str(m, "name"),
      .initials = str(m, "initials"),
      .countryId = strOrNull(m, "countryId"),
      .teamType = strOrNull(m, "teamType"),
      .isHome = boolOrNull(jsonField(m, "isHome")),
      .teamIndex = num(m, "teamIndex"),
      .logo = strOrNull(m, "logo"),
      .jersey = jsonObjectOrNull(jsonField(m, "jersey"), MatchViewerSideJersey::fromJson),
      .gameDay = jsonObjectOrNull(jsonField(m, "gameDay"), MatchViewerSideGameDay::fromJson),
      .players = jsonList(jsonField(m, "players"), MatchViewerPlayer::fromJson),
      .staff = jsonListOrNull(jsonField(m, "staff"), MatchViewerStaffMember::fromJson),
  };
}

ui::Json MatchViewerSide::toJson() const {
  return {
      {"matchTeamId", matchTeamId},
      {"teamId", orNull(teamId)},
      {"name", name},
      {"initials", initials},
      {"countryId", orNull(countryId)},
      {"teamType", orNull(teamType)},
      {"isHome", orNull(isHome)},
      {"teamIndex", teamIndex},
      {"logo", orNull(logo)},
      {"jersey", recordOrNull(jersey)},
      {"gameDay", recordOrNull(gameDay)},
      {"players", listJson(players)},
      {"staff", listJsonOrNull(staff)},
  };
}

MatchViewerSetup MatchViewerSetup::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .matchId = str(m, "matchId"),
      .scheduledAt = str(m, "scheduledAt"),
      .playbackStartsAt = strOrNull(m, "playbackStartsAt"),
      .viewerDurationSeconds = numOrNull(m, "viewerDurationSeconds"),
      .chunkSeconds = num(m, "chunkSeconds"),
      .chunkCount = num(m, "chunkCount"),
      .arenaName = str(m, "arenaName"),
      .attendance = numOrNull(m, "attendance"),
      .teams = jsonList(jsonField(m, "teams"), MatchViewerSide::fromJson),
  };
}

ui::Json MatchViewerSetup::toJson() const {
  return {
      {"matchId", matchId},
      {"scheduledAt", scheduledAt},
      {"playbackStartsAt", orNull(playbackStartsAt)},
      {"viewerDurationSeconds", orNull(viewerDurationSeconds)},
      {"chunkSeconds", chunkSeconds},
      {"chunkCount", chunkCount},
      {"arenaName", arenaName},
      {"attendance", orNull(attendance)},
      {"teams", listJson(teams)},
  };
}

}  // namespace hf
