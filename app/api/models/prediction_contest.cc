#include "app/api/models/prediction_contest.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

PredictionRound PredictionRound::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.phase = str(m, "phase"), .points = integer(m, "points")};
}

ui::Json PredictionRound::toJson() const { return {{"phase", phase}, {"points", points}}; }

PredictionTeam PredictionTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = strOrNull(m, "id"),
          .name = str(m, "name"),
          .initials = strOrNull(m, "initials"),
          .countryId = strOrNull(m, "countryId"),
          .score = integerOrNull(m, "score")};
}

ui::Json PredictionTeam::toJson() const {
  return {{"id", orNull(id)},
          {"name", name},
          {"initials", orNull(initials)},
          {"countryId", orNull(countryId)},
          {"score", orNull(score)}};
}

PredictionGame PredictionGame::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.matchId = str(m, "matchId"),
          .scheduledAt = str(m, "scheduledAt"),
          .phase = strOrNull(m, "phase"),
          .points = integer(m, "points"),
          .home = PredictionTeam::fromJson(jsonField(m, "home")),
          .away = PredictionTeam::fromJson(jsonField(m, "away")),
          .pickedTeamId = strOrNull(m, "pickedTeamId"),
          .pointsEarned = integerOrNull(m, "pointsEarned")};
}

ui::Json PredictionGame::toJson() const {
  return {{"matchId", matchId},
          {"scheduledAt", scheduledAt},
          {"phase", orNull(phase)},
          {"points", points},
          {"home", home.toJson()},
          {"away", away.toJson()},
          {"pickedTeamId", orNull(pickedTeamId)},
          {"pointsEarned", orNull(pointsEarned)}};
}

PredictionManager PredictionManager::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = strOrNull(m, "id"), .name = str(m, "name")};
}

ui::Json PredictionManager::toJson() const { return {{"id", orNull(id)}, {"name", name}}; }

PredictionLine PredictionLine::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.rank = integer(m, "rank"),
          .points = integer(m, "points"),
          .manager = PredictionManager::fromJson(jsonField(m, "manager")),
          .countryId = strOrNull(m, "countryId"),
          .prizeMonths = integerOrNull(m, "prizeMonths")};
}

ui::Json PredictionLine::toJson() const {
  return {{"rank", rank},
          {"points", points},
          {"manager", manager.toJson()},
          {"countryId", orNull(countryId)},
          {"prizeMonths", orNull(prizeMonths)}};
}

PredictionCountryLine PredictionCountryLine::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.rank = integer(m, "rank"),
          .countryId = str(m, "countryId"),
          .points = num(m, "points")};
}

ui::Json PredictionCountryLine::toJson() const {
  return {{"rank", rank}, {"countryId", countryId}, {"points", points}};
}

PredictionContest PredictionContest::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& season = jsonMap(jsonField(m, "season"));
  return {.seasonId = str(season, "id"),
          .seasonNumber = integer(season, "number"),
          .isCurrent = boolean(m, "isCurrent"),
          .ladder = listOf<PredictionRound>(m, "ladder"),
          .pickDeadlineMinutes = integer(m, "pickDeadlineMinutes"),
          .prizeMonths = jsonList(jsonField(m, "prizeMonths"), jsonInt),
          .openGames = listOf<PredictionGame>(m, "openGames"),
          .me = recordField<PredictionLine>(m, "me"),
          .entrants = integer(m, "entrants"),
          .countryId = strOrNull(m, "countryId"),
          .countries = listOf<PredictionCountryLine>(m, "countries"),
          .pastGames = listOf<PredictionGame>(m, "pastGames"),
          .winners = listOf<PredictionLine>(m, "winners")};
}

ui::Json PredictionContest::toJson() const {
  return {{"season", {{"id", seasonId}, {"number", seasonNumber}}},
          {"isCurrent", isCurrent},
          {"ladder", listJson(ladder)},
          {"pickDeadlineMinutes", pickDeadlineMinutes},
          {"prizeMonths", prizeMonths},
          {"openGames", listJson(openGames)},
          {"me", recordOrNull(me)},
          {"entrants", entrants},
          {"countryId", orNull(countryId)},
          {"countries", listJson(countries)},
          {"pastGames", listJson(pastGames)},
          {"winners", listJson(winners)}};
}

PredictionLeaderboard PredictionLeaderboard::fromJson(const ui::Json& value) {
  return {.lines = listOf<PredictionLine>(jsonMap(value), "lines")};
}

ui::Json PredictionLeaderboard::toJson() const { return {{"lines", listJson(lines)}}; }

std::int64_t predictionRoundPoints(PredictionBracketRound round) {
  switch (round) {
    case PredictionBracketRound::final64: return 1;
    case PredictionBracketRound::final32: return 3;
    case PredictionBracketRound::sweet16: return 5;
    case PredictionBracketRound::quarterfinals: return 8;
    case PredictionBracketRound::semifinals: return 13;
    case PredictionBracketRound::finalGame: return 21;
  }
  return 0;
}

const std::vector<PastResult>& placeholderPastResults() {
  static const std::vector<PastResult> results = [] {
    const ContestTeam clubs[16] = {
        {"club-01", "Harbor City Gulls", "HCG", "US"}, {"club-02", "Lakeside Lynx", "LSL", "CA"},
        {"club-03", "Porto Alto Falcons", "PAF", "PT"}, {"club-04", "Nordvik Wolves", "NVW", "NO"},
        {"club-05", "Valmonte Rams", "VMR", "IT"},      {"club-06", "Kestrel Bay Owls", "KBO", "AU"},
        {"club-07", "Altamira Suns", "ALS", "ES"},      {"club-08", "Brückstadt Bears", "BSB", "DE"},
        {"club-09", "Rivière Foxes", "RVF", "FR"},      {"club-10", "Oakmont Titans", "OMT", "GB"},
        {"club-11", "Zelenograd Storm", "ZGS", "RS"},   {"club-12", "Pampas Condors", "PMC", "AR"},
        {"club-13", "Sakura Hill Cranes", "SHC", "JP"}, {"club-14", "Delta Marsh Gators", "DMG", "BR"},
        {"club-15", "Tallinna Comets", "TLC", "EE"},    {"club-16", "Ostrava Miners", "OSM", "CZ"},
    };
    using R = PredictionBracketRound;
    struct Row {
      const char* id;
      const char* at;
      R round;
      int away;
      int home;
      int awayScore;
      int homeScore;
      std::optional<PickSide> pick;
    };
    const Row rows[] = {
        {"hk3-32-01", "2026-07-11T19:00:00", R::final32, 0, 1, 88, 79, PickSide::away},
        {"hk3-32-02", "2026-07-11T19:00:00", R::final32, 2, 3, 71, 94, PickSide::away},
        {"hk3-32-03", "2026-07-11T19:30:00", R::final32, 4, 5, 102, 98, PickSide::away},
        {"hk3-32-04", "2026-07-11T19:30:00", R::final32, 6, 7, 76, 81, PickSide::home},
        {"hk3-32-05", "2026-07-11T20:00:00", R::final32, 8, 9, 90, 84, std::nullopt},
        {"hk3-16-01", "2026-07-08T19:00:00", R::sweet16, 10, 11, 95, 87, PickSide::away},
        {"hk3-16-02", "2026-07-08T19:30:00", R::sweet16, 12, 13, 68, 77, PickSide::away},
        {"hk3-qf-01", "2026-07-04T20:00:00", R::quarterfinals, 14, 15, 83, 80, PickSide::away},
        {"hk3-qf-02", "2026-07-04T20:00:00", R::quarterfinals, 0, 3, 91, 72, PickSide::home},
        {"hk3-sf-01", "2026-06-30T20:30:00", R::semifinals, 7, 10, 104, 99, PickSide::away},
    };
    std::vector<PastResult> out;
    for (const Row& row : rows) {
      const PickSide winner = row.awayScore > row.homeScore ? PickSide::away : PickSide::home;
      out.push_back({.id = row.id,
                     .scheduledAt = row.at,
                     .round = row.round,
                     .awayTeam = clubs[row.away],
                     .homeTeam = clubs[row.home],
                     .awayScore = row.awayScore,
                     .homeScore = row.homeScore,
                     .pick = row.pick,
                     .pointsEarned = row.pick == winner ? predictionRoundPoints(row.round) : 0});
    }
    return out;
  }();
  return results;
}

}  // namespace hf
