#include "app/api/models/league_records.h"

#include <array>

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

namespace {


constexpr std::array<const char*, 5> kStatusWire = {"Promoted", "WildCard", "Eligible",
                                                    "Candidate", "PlayoffOnly"};
constexpr std::array<const char*, 6> kStatusNames = {"promoted",  "wildCard",    "eligible",
                                                     "candidate", "playoffOnly", "out"};
constexpr std::array<const char*, 7> kFinishWire = {"Champion",   "RunnerUp", "SemiFinal",
                                                    "QuarterFinal", "PlayoutWon", "Sixth",
                                                    "PlayoutLost"};
constexpr std::array<const char*, 8> kFinishNames = {"champion",   "runnerUp", "semiFinal",
                                                     "quarterFinal", "playoutWon", "sixth",
                                                     "playoutLost", "last"};

std::string upperFirst(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

LeagueInjuredPlayer LeagueInjuredPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& team = jsonMap(jsonField(m, "team"));
  ui::Json face = ui::Json::object();
  for (const char* key : kLeagueInjuryFaceKeys) face[key] = jsonField(m, key);
  return {.id = str(m, "id"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .teamId = str(team, "id"),
          .teamName = str(team, "name"),
          .face = keepValue(face),
          .salary = num(m, "salary"),
          .minDays = integer(m, "minDays"),
          .maxDays = integer(m, "maxDays")};
}

ui::Json LeagueInjuredPlayer::toJson() const {
  ui::Json out = {{"id", id},
                  {"firstName", firstName},
                  {"lastName", lastName},
                  {"team", {{"id", teamId}, {"name", teamName}}}};
  const ui::Json faceMap = keptValue(face);
  for (const char* key : kLeagueInjuryFaceKeys) out[key] = jsonField(faceMap, key);
  out["salary"] = salary;
  out["minDays"] = minDays;
  out["maxDays"] = maxDays;
  return out;
}

LeagueInjuries LeagueInjuries::fromJson(const ui::Json& value) {
  return {.players = listOf<LeagueInjuredPlayer>(jsonMap(value), "players")};
}

ui::Json LeagueInjuries::toJson() const { return {{"players", listJson(players)}}; }

SalaryTeam SalaryTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .name = str(m, "name"),
          .players = integer(m, "players"),
          .total = integer(m, "total"),
          .average = num(m, "average"),
          .topFive = integer(m, "topFive"),
          .topEight = integer(m, "topEight"),
          .topTen = integer(m, "topTen"),
          .bench = integer(m, "bench"),
          .topTenDeviation = num(m, "topTenDeviation")};
}

ui::Json SalaryTeam::toJson() const {
  return {{"id", id},           {"name", name},         {"players", players},
          {"total", total},     {"average", average},   {"topFive", topFive},
          {"topEight", topEight}, {"topTen", topTen},   {"bench", bench},
          {"topTenDeviation", topTenDeviation}};
}

SalaryStats SalaryStats::fromJson(const ui::Json& value) {
  return {.teams = listOf<SalaryTeam>(jsonMap(value), "teams")};
}

ui::Json SalaryStats::toJson() const { return {{"teams", listJson(teams)}}; }

TeamRanking TeamRanking::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamId = str(m, "teamId"),
          .teamName = str(m, "teamName"),
          .worldRank = num(m, "worldRank"),
          .countryRank = num(m, "countryRank")};
}

ui::Json TeamRanking::toJson() const {
  return {{"teamId", teamId},
          {"teamName", teamName},
          {"worldRank", worldRank},
          {"countryRank", countryRank}};
}

CompetitionStats CompetitionStats::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.wins = num(m, "wins"), .losses = num(m, "losses")};
}

ui::Json CompetitionStats::toJson() const { return {{"wins", wins}, {"losses", losses}}; }

LeagueCompetitionStats LeagueCompetitionStats::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.totals = CompetitionStats::fromJson(jsonField(m, "totals")),
          .playoffs = CompetitionStats::fromJson(jsonField(m, "playoffs"))};
}

ui::Json LeagueCompetitionStats::toJson() const {
  return {{"totals", totals.toJson()}, {"playoffs", playoffs.toJson()}};
}

PromotionRaceStatus promotionRaceStatusFromWire(const ui::Json& value) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    for (std::size_t i = 0; i < kStatusWire.size(); ++i) {
      if (text == kStatusWire[i]) return static_cast<PromotionRaceStatus>(i);
    }
  }
  return PromotionRaceStatus::out;
}

PromotionRaceFinish promotionRaceFinishFromWire(const ui::Json& value) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    for (std::size_t i = 0; i < kFinishWire.size(); ++i) {
      if (text == kFinishWire[i]) return static_cast<PromotionRaceFinish>(i);
    }
  }
  return PromotionRaceFinish::last;
}

std::string wireText(PromotionRaceStatus status) {
  return upperFirst(kStatusNames[static_cast<std::size_t>(status)]);
}

std::string wireText(PromotionRaceFinish finish) {
  return upperFirst(kFinishNames[static_cast<std::size_t>(finish)]);
}

std::string toString(PromotionRaceStatus status) {
  return std::string("PromotionRaceStatus.") + kStatusNames[static_cast<std::size_t>(status)];
}

std::string toString(PromotionRaceFinish finish) {
  return std::string("PromotionRaceFinish.") + kFinishNames[static_cast<std::size_t>(finish)];
}

PromotionRaceClub PromotionRaceClub::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.place = num(m, "place"),
          .teamId = str(m, "teamId"),
          .name = str(m, "name"),
          .logo = strOrNull(m, "logo"),
          .countryId = strOrNull(m, "countryId"),
          .teamType = strOrNull(m, "teamType"),
          .leagueLevel = numOrNull(m, "leagueLevel"),
          .rank = num(m, "rank"),
          .wins = num(m, "wins"),
          .losses = num(m, "losses"),
          .pointsScored = num(m, "pointsScored"),
          .pointsAllowed = num(m, "pointsAllowed"),
          .finish = promotionRaceFinishFromWire(jsonField(m, "finish")),
          .isPlaying = boolean(m, "isPlaying"),
          .status = promotionRaceStatusFromWire(jsonField(m, "status"))};
}

ui::Json PromotionRaceClub::toJson() const {
  return {{"place", place},
          {"teamId", teamId},
          {"name", name},
          {"logo", orNull(logo)},
          {"countryId", orNull(countryId)},
          {"teamType", orNull(teamType)},
          {"leagueLevel", orNull(leagueLevel)},
          {"rank", rank},
          {"wins", wins},
          {"losses", losses},
          {"pointsScored", pointsScored},
          {"pointsAllowed", pointsAllowed},
          {"finish", wireText(finish)},
          {"isPlaying", isPlaying},
          {"status", wireText(status)}};
}

PromotionRace PromotionRace::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.minPlaces = integer(m, "minPlaces"),
          .maxPlaces = integer(m, "maxPlaces"),
          .isProjection = boolean(m, "isProjection"),
          .clubs = listOf<PromotionRaceClub>(m, "clubs")};
}

ui::Json PromotionRace::toJson() const {
  return {{"minPlaces", minPlaces},
          {"maxPlaces", maxPlaces},
          {"isProjection", isProjection},
          {"clubs", listJson(clubs)}};
}

}  // namespace hf
