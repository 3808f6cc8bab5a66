#include "app/api/models/player_stat_records.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

PlayerRankPlace PlayerRankPlace::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.category = str(m, "category"), .rank = integer(m, "rank")};
}

PlayerRankScope PlayerRankScope::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  std::vector<PlayerRankPlace> places;
  for (PlayerRankPlace& place : listOf<PlayerRankPlace>(m, "places")) {
    if (place.rank > 0) places.push_back(std::move(place));
  }
  return {.type = str(m, "type"),
          .countryId = strOrNull(m, "countryId"),
          .division = tryJsonInt(jsonField(m, "division")),
          .places = std::move(places)};
}

PlayerRankings PlayerRankings::fromJson(const ui::Json& value) {
  return {.scopes = listOf<PlayerRankScope>(jsonMap(value), "scopes")};
}

PlayerBestPerformance PlayerBestPerformance::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.value = num(m, "value"),
          .matchId = strOrNull(m, "matchId"),
          .scheduledAt = strOrNull(m, "scheduledAt")};
}

const PlayerBestPerformance* PlayerBestPerformances::find(std::string_view category) const {
  for (const auto& [key, performance] : entries) {
    if (key == category) return performance ? &*performance : nullptr;
  }
  return nullptr;
}

PlayerBestPerformances PlayerBestPerformances::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  PlayerBestPerformances out;
  for (const char* key : kCategories) {
    out.entries.emplace_back(key, recordField<PlayerBestPerformance>(m, key));
  }
  return out;
}

PlayerStatLine PlayerStatLine::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.minutes = num(m, "minutes"),
          .fieldGoalsAttempts = num(m, "fieldGoalsAttempts"),
          .fieldGoals = num(m, "fieldGoals"),
          .threePointFieldGoalsAttempts = num(m, "threePointFieldGoalsAttempts"),
          .threePointFieldGoals = num(m, "threePointFieldGoals"),
          .freeThrowsAttempts = num(m, "freeThrowsAttempts"),
          .freeThrows = num(m, "freeThrows"),
          .totalRebounds = num(m, "totalRebounds"),
          .plusMinus = numOrNull(m, "plusMinus"),
          .offensiveRebounds = num(m, "offensiveRebounds"),
          .assists = num(m, "assists"),
          .turnovers = num(m, "turnovers"),
          .steals = num(m, "steals"),
          .blocks = num(m, "blocks"),
          .fouls = num(m, "fouls"),
          .points = num(m, "points"),
          .starRating = numOrNull(m, "starRating")};
}

PlayerGameLogEntryScore PlayerGameLogEntryScore::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.team = num(m, "team"), .opponent = num(m, "opponent")};
}

PlayerGameLogEntryOpponent PlayerGameLogEntryOpponent::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamId = strOrNull(m, "teamId"),
          .teamName = str(m, "teamName"),
          .logo = strOrNull(m, "logo"),
          .countryId = strOrNull(m, "countryId"),
          .teamType = strOrNull(m, "teamType")};
}

PlayerGameLogEntry PlayerGameLogEntry::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.matchId = str(m, "matchId"),
          .scheduledAt = str(m, "scheduledAt"),
          .type = str(m, "type"),
          .phase = strOrNull(m, "phase"),
          .position = strOrNull(m, "position"),
          .isHome = boolean(m, "isHome"),
          .score = PlayerGameLogEntryScore::fromJson(jsonField(m, "score")),
          .opponent = PlayerGameLogEntryOpponent::fromJson(jsonField(m, "opponent")),
          .stats = PlayerStatLine::fromJson(jsonField(m, "stats"))};
}

PlayerMilestoneCounts PlayerMilestoneCounts::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.doubleDoubles = integer(m, "doubleDoubles"),
          .tripleDoubles = integer(m, "tripleDoubles"),
          .thirtyPointGames = integer(m, "thirtyPointGames"),
          .fortyPointGames = integer(m, "fortyPointGames"),
          .twentyReboundGames = integer(m, "twentyReboundGames"),
          .tenAssistGames = integer(m, "tenAssistGames")};
}

PlayerClutchCounts PlayerClutchCounts::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.hoopforges = integer(m, "hoopforges"),
          .clutchShots = integer(m, "clutchShots"),
          .gameWinners = integer(m, "gameWinners")};
}

PlayerCareerHigh PlayerCareerHigh::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.stat = str(m, "stat"),
          .value = integer(m, "value"),
          .game = PlayerGameLogEntry::fromJson(jsonField(m, "game"))};
}

PlayerMoment PlayerMoment::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.kind = str(m, "kind"),
          .isGameWinner = boolean(m, "isGameWinner"),
          .period = integer(m, "period"),
          .clock = integer(m, "clock"),
          .teamScoreAfter = integer(m, "teamScoreAfter"),
          .opponentScoreAfter = integer(m, "opponentScoreAfter"),
          .game = PlayerGameLogEntry::fromJson(jsonField(m, "game"))};
}

PlayerRecords PlayerRecords::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.gamesPlayed = integer(m, "gamesPlayed"),
          .highs = listOf<PlayerCareerHigh>(m, "highs"),
          .milestones = PlayerMilestoneCounts::fromJson(jsonField(m, "milestones")),
          .clutch = PlayerClutchCounts::fromJson(jsonField(m, "clutch")),
          .bestGames = listOf<PlayerGameLogEntry>(m, "bestGames"),
          .moments = listOf<PlayerMoment>(m, "moments")};
}

}  // namespace hf
