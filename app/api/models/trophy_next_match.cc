#include "app/api/models/trophy_next_match.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

CompetitionBranding CompetitionBranding::fromJson(const ui::Json& value) {
  CompetitionBranding branding;
  branding.json_ = keepValue(jsonMap(value));
  return branding;
}
ui::Json CompetitionBranding::toJson() const { return *json_; }

TrophyLeague TrophyLeague::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .level = numOrNull(m, "level"), .division = numOrNull(m, "division"),
          .number = numOrNull(m, "number")};
}
ui::Json TrophyLeague::toJson() const {
  return {{"id", id}, {"level", orNull(level)}, {"division", orNull(division)},
          {"number", orNull(number)}};
}

TrophyWinner TrophyWinner::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .firstName = str(m, "firstName"), .lastName = str(m, "lastName")};
}
ui::Json TrophyWinner::toJson() const {
  return {{"id", id}, {"firstName", firstName}, {"lastName", lastName}};
}

Trophy Trophy::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const std::string kind = str(m, "trophyType");
  std::optional<double> place = numOrNull(m, "place");
  if (!place && kind == "MadnessRunnerUp") place = 2;
  std::string normalised = kind;
  if (kind == "BestTrophy") normalised = "Hk3Trophy";
  if (kind == "MadnessTrophy" || kind == "MadnessRunnerUp") normalised = "HfmTrophy";
  const ui::Json& player = jsonField(m, "player");
  return {
      .trophyType = std::move(normalised),
      .assignedAt = str(m, "assignedAt"),
      .seasonId = strOrNull(m, "seasonId"),
      .season = numOrNull(m, "season"),
      .league = jsonObjectOrNull(jsonField(m, "league"), TrophyLeague::fromJson),
      .countryId = strOrNull(m, "countryId"),
      .place = place,
      .tier = numOrNull(m, "tier"),
      .competitionId = strOrNull(m, "competitionId"),
      .championshipId = strOrNull(m, "championshipId"),
      .editionId = strOrNull(m, "editionId"),
      .player = player.is_null() ? std::nullopt
                                 : std::optional<TrophyWinner>(TrophyWinner::fromJson(player)),
  };
}
ui::Json Trophy::toJson() const {
  return {
      {"trophyType", trophyType},
      {"assignedAt", assignedAt},
      {"seasonId", orNull(seasonId)},
      {"season", orNull(season)},
      {"league", recordOrNull(league)},
      {"countryId", orNull(countryId)},
      {"place", orNull(place)},
      {"tier", orNull(tier)},
      {"competitionId", orNull(competitionId)},
      {"championshipId", orNull(championshipId)},
      {"editionId", orNull(editionId)},
      {"player", recordOrNull(player)},
  };
}

NextMatchTeam NextMatchTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = strOrNull(m, "id"),
      .name = str(m, "name"),
      .initials = str(m, "initials"),
      .country = strOrNull(m, "country"),
      .teamType = strOrNull(m, "teamType"),
      .logo = strOrNull(m, "logo"),
      .managerId = strOrNull(m, "managerId"),
      .managerUsername = strOrNull(m, "managerUsername"),
  };
}
ui::Json NextMatchTeam::toJson() const {
  return {
      {"id", orNull(id)},
      {"name", name},
      {"initials", initials},
      {"country", orNull(country)},
      {"teamType", orNull(teamType)},
      {"logo", orNull(logo)},
      {"managerId", orNull(managerId)},
      {"managerUsername", orNull(managerUsername)},
  };
}

NextMatch NextMatch::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .type = str(m, "type"),
      .hasTactic = boolean(m, "hasTactic"),
      .isHome = boolOrNull(jsonField(m, "isHome")),
      .scheduledAt = str(m, "scheduledAt"),
      .tacticLocksAt = str(m, "tacticLocksAt"),
      .competition = jsonObjectOrNull(jsonField(m, "competition"), CompetitionBranding::fromJson),
      .opponentTeam = NextMatchTeam::fromJson(jsonField(m, "opponentTeam")),
  };
}
ui::Json NextMatch::toJson() const {
  return {
      {"id", id},
      {"type", type},
      {"hasTactic", hasTactic},
      {"isHome", orNull(isHome)},
      {"scheduledAt", scheduledAt},
      {"tacticLocksAt", tacticLocksAt},
      {"competition", recordOrNull(competition)},
      {"opponentTeam", opponentTeam.toJson()},
  };
}

}  // namespace hf
