#include "app/screens/competition/model/competition_records.h"

#include <nlohmann/json.hpp>

#include "app/api/json_fields.h"
#include "app/api/record_json.h"
#include "app/api/read_post.h"

namespace hf {
namespace {

using namespace model_json;

const ui::Json& f(const ui::Json& map, const char* key) { return jsonField(map, key); }

}  // namespace

CompetitionEditionRef CompetitionEditionRef::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "editionId"), str(m, "seasonId"), str(m, "startsAt"), strOrNull(m, "finishedAt"),
          tryJsonInt(f(m, "seasonNumber")).value_or(0)};
}

ui::Json CompetitionEditionRef::toJson() const {
  return {{"editionId", editionId},
          {"seasonId", seasonId},
          {"startsAt", startsAt},
          {"finishedAt", orNull(finishedAt)},
          {"seasonNumber", seasonNumber}};
}

Competition Competition::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  Competition competition{.id = str(m, "id"),
                          .type = str(m, "type"),
                          .name = strOrNull(m, "name"),
                          .countryId = strOrNull(m, "countryId"),
                          .level = numOrNull(m, "level"),
                          .division = tryJsonInt(f(m, "division")),
                          .isRetired = jsonBool(f(m, "isRetired"))};
  readCompetitionArtwork(m, competition);
  competition.editions = listOf<CompetitionEditionRef>(m, "editions");
  return competition;
}

ui::Json Competition::toJson() const {
  ui::Json out = {
      {"id", id},
      {"type", type},
      {"name", orNull(name)},
      {"countryId", orNull(countryId)},
      {"level", orNull(level)},
      {"division", orNull(division)},
      {"isRetired", isRetired},
  };
  writeCompetitionArtwork(*this, out);
  out["editions"] = listJson(editions);
  return out;
}

CompetitionPlaceTeam CompetitionPlaceTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "id"), str(m, "name"), strOrNull(m, "logo"), strOrNull(m, "countryId"),
          strOrNull(m, "teamType")};
}

ui::Json CompetitionPlaceTeam::toJson() const {
  return {{"id", id},
          {"name", name},
          {"logo", orNull(logo)},
          {"countryId", orNull(countryId)},
          {"teamType", orNull(teamType)}};
}

ui::Json teamRefJson(const CompetitionPlaceTeam& team) { return team.toJson(); }

CompetitionPlace CompetitionPlace::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {num(m, "rank"), numOrNull(m, "tier"), CompetitionPlaceTeam::fromJson(f(m, "team"))};
}

ui::Json CompetitionPlace::toJson() const {
  return {{"rank", rank}, {"tier", orNull(tier)}, {"team", team.toJson()}};
}

CompetitionGroup CompetitionGroup::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "id"), strOrNull(m, "name"), numOrNull(m, "tier"), num(m, "teamCount")};
}

ui::Json CompetitionGroup::toJson() const {
  return {{"id", id}, {"name", orNull(name)}, {"tier", orNull(tier)}, {"teamCount", teamCount}};
}

StageRound StageRound::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {numOrNull(m, "roundNumber"), strOrNull(m, "phase"), num(m, "matchCount"),
          str(m, "firstMatchAt")};
}

ui::Json StageRound::toJson() const {
  return {{"roundNumber", orNull(roundNumber)},
          {"phase", orNull(phase)},
          {"matchCount", matchCount},
          {"firstMatchAt", firstMatchAt}};
}

CompetitionStage CompetitionStage::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {str(m, "id"),
          str(m, "type"),
          str(m, "role"),
          num(m, "order"),
          listOf<CompetitionGroup>(m, "groups"),
          listOf<StageRound>(m, "rounds")};
}

ui::Json CompetitionStage::toJson() const {
  return {{"id", id},     {"type", type},
          {"role", role}, {"order", order},
          {"groups", listJson(groups)}, {"rounds", listJson(rounds)}};
}

CompetitionEdition CompetitionEdition::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& participates = f(m, "teamParticipates");
  return {
      .startsAt = str(m, "startsAt"),
      .finishedAt = strOrNull(m, "finishedAt"),
      .hostCountryId = strOrNull(m, "hostCountryId"),
      .teamParticipates = participates.is_boolean()
                              ? std::optional<bool>(participates.get<bool>())
                              : std::nullopt,
      .teamTier = numOrNull(m, "teamTier"),
      .startsNextSeason = jsonBool(f(m, "startsNextSeason")),
      .places = listOf<CompetitionPlace>(m, "places"),
      .stages = listOf<CompetitionStage>(m, "stages"),
  };
}

ui::Json CompetitionEdition::toJson() const {
  return {
      {"startsAt", startsAt},
      {"finishedAt", orNull(finishedAt)},
      {"hostCountryId", orNull(hostCountryId)},
      {"teamParticipates", orNull(teamParticipates)},
      {"teamTier", orNull(teamTier)},
      {"startsNextSeason", startsNextSeason},
      {"places", listJson(places)},
      {"stages", listJson(stages)},
  };
}

ui::Json competitionEditionParams(const GetCompetitionEditionRequest& request) {
  ui::Json params = ui::Json::object();
  if (request.competitionEditionId) params["competitionEditionId"] = *request.competitionEditionId;
  if (request.teamId && !request.teamId->empty()) params["teamId"] = *request.teamId;
  return params;
}

ui::Future<CompetitionEdition> fetchCompetitionEdition(GetCompetitionEditionRequest request) {
  return readPost<CompetitionEdition>("/competition/GetCompetitionEdition",
                                      competitionEditionParams(request),
                                      &CompetitionEdition::fromJson);
}

}  // namespace hf
