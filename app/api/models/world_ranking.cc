#include "app/api/models/world_ranking.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

WorldRankingManager WorldRankingManager::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .username = str(m, "username"),
          .profilePicture = strOrNull(m, "profilePicture")};
}
ui::Json WorldRankingManager::toJson() const {
  return {{"id", id}, {"username", username}, {"profilePicture", orNull(profilePicture)}};
}

NationsRankingTeamCountry NationsRankingTeamCountry::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .confederation = strOrNull(m, "confederation")};
}
ui::Json NationsRankingTeamCountry::toJson() const {
  return {{"id", id}, {"confederation", orNull(confederation)}};
}

NationsRankingTeam NationsRankingTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .name = str(m, "name"),
      .managerPopularity = numOrNull(m, "managerPopularity"),
      .manager = jsonObjectOrNull(jsonField(m, "manager"), WorldRankingManager::fromJson),
      .country = NationsRankingTeamCountry::fromJson(jsonField(m, "country")),
  };
}
ui::Json NationsRankingTeam::toJson() const {
  return {{"id", id},
          {"name", name},
          {"managerPopularity", orNull(managerPopularity)},
          {"manager", recordOrNull(manager)},
          {"country", country.toJson()}};
}

NationsRanking NationsRanking::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.rank = num(m, "rank"),
          .previousWeekRank = num(m, "previousWeekRank"),
          .points = num(m, "points"),
          .team = NationsRankingTeam::fromJson(jsonField(m, "team"))};
}
ui::Json NationsRanking::toJson() const {
  return {{"rank", rank}, {"previousWeekRank", previousWeekRank}, {"points", points},
          {"team", team.toJson()}};
}

NationsLastSeasonChampion NationsLastSeasonChampion::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.confederation = strOrNull(m, "confederation"),
          .teamId = str(m, "teamId"),
          .teamName = str(m, "teamName"),
          .countryId = strOrNull(m, "countryId"),
          .teamType = strOrNull(m, "teamType")};
}
ui::Json NationsLastSeasonChampion::toJson() const {
  return {{"confederation", orNull(confederation)},
          {"teamId", teamId},
          {"teamName", teamName},
          {"countryId", orNull(countryId)},
          {"teamType", orNull(teamType)}};
}

ActiveNationalCompetitionTeam ActiveNationalCompetitionTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .initials = str(m, "initials")};
}
ui::Json ActiveNationalCompetitionTeam::toJson() const {
  return {{"id", id}, {"initials", initials}};
}

ActiveNationalCompetitionGroup ActiveNationalCompetitionGroup::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .name = strOrNull(m, "name"),
          .competitionTeams =
              jsonList(jsonField(m, "competitionTeams"), ActiveNationalCompetitionTeam::fromJson)};
}
ui::Json ActiveNationalCompetitionGroup::toJson() const {
  return {{"id", id}, {"name", orNull(name)}, {"competitionTeams", listJson(competitionTeams)}};
}

ActiveNationalCompetitionStage ActiveNationalCompetitionStage::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .type = str(m, "type"),
          .competitionGroups = jsonList(jsonField(m, "competitionGroups"),
                                        ActiveNationalCompetitionGroup::fromJson)};
}
ui::Json ActiveNationalCompetitionStage::toJson() const {
  return {{"id", id}, {"type", type}, {"competitionGroups", listJson(competitionGroups)}};
}

ActiveNationalCompetition ActiveNationalCompetition::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .editionId = str(m, "editionId"),
          .type = str(m, "type"),
          .ageCategory = strOrNull(m, "ageCategory"),
          .confederation = strOrNull(m, "confederation"),
          .competitionStages = jsonListOrNull(jsonField(m, "competitionStages"),
                                              ActiveNationalCompetitionStage::fromJson)};
}
ui::Json ActiveNationalCompetition::toJson() const {
  return {{"id", id},
          {"editionId", editionId},
          {"type", type},
          {"ageCategory", orNull(ageCategory)},
          {"confederation", orNull(confederation)},
          {"competitionStages", listJsonOrNull(competitionStages)}};
}

NationsOverview NationsOverview::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .seniorNationalTeamRanking =
          jsonList(jsonField(m, "seniorNationalTeamRanking"), NationsRanking::fromJson),
      .juniorNationalTeamRanking =
          jsonList(jsonField(m, "juniorNationalTeamRanking"), NationsRanking::fromJson),
      .lastSeasonSeniorChampions =
          jsonList(jsonField(m, "lastSeasonSeniorChampions"), NationsLastSeasonChampion::fromJson),
      .lastSeasonJuniorChampions =
          jsonList(jsonField(m, "lastSeasonJuniorChampions"), NationsLastSeasonChampion::fromJson),
      .activeCompetitions =
          jsonList(jsonField(m, "activeCompetitions"), ActiveNationalCompetition::fromJson),
  };
}
ui::Json NationsOverview::toJson() const {
  return {{"seniorNationalTeamRanking", listJson(seniorNationalTeamRanking)},
          {"juniorNationalTeamRanking", listJson(juniorNationalTeamRanking)},
          {"lastSeasonSeniorChampions", listJson(lastSeasonSeniorChampions)},
          {"lastSeasonJuniorChampions", listJson(lastSeasonJuniorChampions)},
          {"activeCompetitions", listJson(activeCompetitions)}};
}

NationalTeamRankingTeam NationalTeamRankingTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .name = str(m, "name"),
      .wins = num(m, "wins"),
      .losses = num(m, "losses"),
      .pointsScored = num(m, "pointsScored"),
      .pointsAllowed = num(m, "pointsAllowed"),
      .managerPopularity = numOrNull(m, "managerPopularity"),
      .manager = jsonObjectOrNull(jsonField(m, "manager"), WorldRankingManager::fromJson),
      .country = NationalTeamRankingTeamCountry::fromJson(jsonField(m, "country")),
  };
}
ui::Json NationalTeamRankingTeam::toJson() const {
  return {{"id", id},
          {"name", name},
          {"wins", wins},
          {"losses", losses},
          {"pointsScored", pointsScored},
          {"pointsAllowed", pointsAllowed},
          {"managerPopularity", orNull(managerPopularity)},
          {"manager", recordOrNull(manager)},
          {"country", country.toJson()}};
}

NationalTeamRanking NationalTeamRanking::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.rank = num(m, "rank"),
          .previousWeekRank = num(m, "previousWeekRank"),
          .points = num(m, "points"),
          .team = NationalTeamRankingTeam::fromJson(jsonField(m, "team"))};
}
ui::Json NationalTeamRanking::toJson() const {
  return {{"rank", rank}, {"previousWeekRank", previousWeekRank}, {"points", points},
          {"team", team.toJson()}};
}

ui::Json NationalTeamRankingFilter::toJson() const {
  return {{"isSenior", isSenior}, {"offset", orNull(offset)}, {"size", orNull(size)}};
}

ui::Json NationalTeamRankingFilter::requestParams() const {
  return {{"isSenior", isSenior}, {"offset", offset.value_or(0)}, {"size", size.value_or(200)}};
}

}  // namespace hf
