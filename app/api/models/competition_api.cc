#include "app/api/models/competition_api.h"

#include <algorithm>

#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"
#include "app/screens/competition/model/competition_artwork.h"

namespace hf {

using namespace model_json;

namespace {

ui::Json stageParams(const std::string& competitionStageId) {
  return ui::Json{{"competitionStageId", competitionStageId}};
}

Competition readCompetition(const ui::Json& raw) {
  return Competition::fromJson(competitionBrandFromJson(raw));
}

}  // namespace

ui::Json competitionMatchesParams(const GetMatchesFilter& filter,
                                  const std::optional<std::string>& teamId) {
  ui::Json params = {{"competitionStageId", filter.competitionStageId}};
  if (teamId && !teamId->empty()) params["teamId"] = *teamId;
  params["phase"] = orNull(filter.phase);
  params["roundNumber"] = orNull(filter.roundNumber);
  params["sortType"] = filter.sortType.value_or("Asc");
  params["offset"] = filter.offset.value_or(0);
  params["size"] = std::min(filter.size, kCompetitionMatchesMaxPageSize);
  return params;
}

ui::Json normalisedStageMatch(const ui::Json& match, const std::string& competitionStageId) {
  ui::Json copy = jsonMap(match);
  const ui::Json& teams = jsonField(copy, "matchTeams");
  if (teams.is_array()) {
    ui::Json scored = ui::Json::array();
    for (const ui::Json& team : teams) {
      ui::Json entry = team;
      if (entry.is_object()) {
        const ui::Json& periods = jsonField(entry, "periodsScore");
        if (periods.is_array()) {
          double sum = 0;
          for (const ui::Json& period : periods) sum += jsonNumOrNull(period).value_or(0);
          entry["score"] = sum;
        } else {
          entry["score"] = nullptr;
        }
      }
      scored.push_back(std::move(entry));
    }
    copy["matchTeams"] = std::move(scored);
  }
  copy["competitionStageId"] = competitionStageId;
  copy["competitionEditionId"] = nullptr;
  if (strOrNull(copy, "finishedAt")) {
    copy["status"] = "Finished";
  } else if (jsonBool(jsonField(copy, "isLive"))) {
    copy["status"] = "InProgress";
  } else {
    copy["status"] = "Scheduled";
  }
  return copy;
}

ui::Future<Competition> CompetitionApi::getCompetition(std::string competitionId) const {
  ui::Future<Competition> read = readPost<Competition>(
      "/competition/GetCompetition", ui::Json{{"competitionId", std::move(competitionId)}},
      &readCompetition);
  co_return co_await read;
}

ui::Future<CompetitionListing> CompetitionApi::getCompetitions(CompetitionFilter filter) const {
  ui::Future<CompetitionListing> read = readPost<CompetitionListing>(
      "/competition/GetCompetitions", competitionFilterBody(filter),
      &CompetitionListing::fromJson);
  co_return co_await read;
}

ui::Future<CompetitionMatches> CompetitionApi::getMatches(GetMatchesFilter filter,
                                                          std::optional<std::string> teamId) const {
  ui::Future<ui::Json> read = readPost<ui::Json>(
      "/competition/GetMatches", competitionMatchesParams(filter, teamId), nullptr);
  const ui::Json raw = co_await read;
  CompetitionMatches page;
  page.matches = jsonList(jsonField(jsonMap(raw), "matches"), [&](const ui::Json& match) {
    return ScheduleMatch::fromJson(normalisedStageMatch(match, filter.competitionStageId));
  });
  co_return page;
}

ui::Future<LeagueInjuries> CompetitionApi::getLeagueInjuries(
    std::string competitionStageId) const {
  ui::Future<LeagueInjuries> read = readPost<LeagueInjuries>(
      "/competition/GetLeagueInjuries", stageParams(competitionStageId),
      &LeagueInjuries::fromJson);
  co_return co_await read;
}

ui::Future<SalaryStats> CompetitionApi::getSalaryStats(std::string competitionStageId) const {
  ui::Future<SalaryStats> read = readPost<SalaryStats>(
      "/competition/GetSalaryStats", stageParams(competitionStageId), &SalaryStats::fromJson);
  co_return co_await read;
}

}  // namespace hf
