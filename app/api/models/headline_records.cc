#include "app/api/models/headline_records.h"

#include <algorithm>

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

StoryFacts StoryFacts::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.winnerRun = num(m, "winnerRun"),
          .winnerEndedLosingRun = num(m, "winnerEndedLosingRun"),
          .loserLosingRun = num(m, "loserLosingRun"),
          .revenge = boolean(m, "revenge"),
          .winnerRank = numOrNull(m, "winnerRank"),
          .loserRank = numOrNull(m, "loserRank")};
}
ui::Json StoryFacts::toJson() const {
  return {{"winnerRun", winnerRun},
          {"winnerEndedLosingRun", winnerEndedLosingRun},
          {"loserLosingRun", loserLosingRun},
          {"revenge", revenge},
          {"winnerRank", orNull(winnerRank)},
          {"loserRank", orNull(loserRank)}};
}

HeadlineMatchDataSidesLeader HeadlineMatchDataSidesLeader::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& careerHigh = jsonField(m, "careerHigh");
  return {.playerId = str(m, "playerId"),
          .firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .points = num(m, "points"),
          .rebounds = num(m, "rebounds"),
          .assists = num(m, "assists"),
          .careerHigh = careerHigh.is_null() ? nullptr : keepValue(careerHigh),
          .face = jsonObjectOrNull(jsonField(m, "face"), PlayerFaceParts::fromJson)};
}
ui::Json HeadlineMatchDataSidesLeader::toJson() const {
  return {{"playerId", playerId},   {"firstName", firstName},
          {"lastName", lastName},   {"points", points},
          {"rebounds", rebounds},   {"assists", assists},
          {"careerHigh", keptValue(careerHigh)}, {"face", recordOrNull(face)}};
}

HeadlineMatchDataSides HeadlineMatchDataSides::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamId = strOrNull(m, "teamId"),
          .isHome = boolOrNull(jsonField(m, "isHome")),
          .periodsScore = numList(jsonField(m, "periodsScore")),
          .leader = jsonObjectOrNull(jsonField(m, "leader"), HeadlineMatchDataSidesLeader::fromJson)};
}
ui::Json HeadlineMatchDataSides::toJson() const {
  return {{"teamId", orNull(teamId)},
          {"isHome", orNull(isHome)},
          {"periodsScore", periodsScore},
          {"leader", recordOrNull(leader)}};
}

HeadlineMatchData HeadlineMatchData::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .arenaName = str(m, "arenaName"),
          .attendance = numOrNull(m, "attendance"),
          .isTelevised = boolOrNull(jsonField(m, "isTelevised")),
          .roundNumber = numOrNull(m, "roundNumber"),
          .sides = jsonList(jsonField(m, "sides"), HeadlineMatchDataSides::fromJson),
          .facts = jsonObjectOrNull(jsonField(m, "facts"), StoryFacts::fromJson)};
}
ui::Json HeadlineMatchData::toJson() const {
  return {{"id", id},
          {"arenaName", arenaName},
          {"attendance", orNull(attendance)},
          {"isTelevised", orNull(isTelevised)},
          {"roundNumber", orNull(roundNumber)},
          {"sides", listJson(sides)},
          {"facts", recordOrNull(facts)}};
}

HeadlineTrophy HeadlineTrophy::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .trophyType = str(m, "trophyType"),
          .place = numOrNull(m, "place"),
          .tier = numOrNull(m, "tier"),
          .seasonNumber = num(m, "seasonNumber"),
          .competitionId = strOrNull(m, "competitionId"),
          .competitionName = strOrNull(m, "competitionName"),
          .countryId = strOrNull(m, "countryId")};
}
ui::Json HeadlineTrophy::toJson() const {
  return {{"id", id},
          {"trophyType", trophyType},
          {"place", orNull(place)},
          {"tier", orNull(tier)},
          {"seasonNumber", seasonNumber},
          {"competitionId", orNull(competitionId)},
          {"competitionName", orNull(competitionName)},
          {"countryId", orNull(countryId)}};
}

HeadlineFeedPerson HeadlineFeedPerson::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .firstName = str(m, "firstName"), .lastName = str(m, "lastName")};
}
ui::Json HeadlineFeedPerson::toJson() const {
  return {{"id", id}, {"firstName", firstName}, {"lastName", lastName}};
}

HeadlineFeedTeams HeadlineFeedTeams::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .name = str(m, "name"),
          .countryId = strOrNull(m, "countryId"),
          .teamType = strOrNull(m, "teamType"),
          .logo = strOrNull(m, "logo")};
}
ui::Json HeadlineFeedTeams::toJson() const {
  return {{"id", id}, {"name", name}, {"countryId", orNull(countryId)},
          {"teamType", orNull(teamType)}, {"logo", orNull(logo)}};
}

HeadlineFeedCompetitions HeadlineFeedCompetitions::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = strOrNull(m, "name")};
}
ui::Json HeadlineFeedCompetitions::toJson() const { return {{"id", id}, {"name", orNull(name)}}; }

HeadlineFeedHeadline HeadlineFeedHeadline::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .teamId = str(m, "teamId"),
          .type = str(m, "type"),
          .publishedAt = str(m, "publishedAt"),
          .isPublic = boolean(m, "isPublic"),
          .parameters = stringList(jsonField(m, "parameters"))};
}
ui::Json HeadlineFeedHeadline::toJson() const {
  return {{"id", id},         {"teamId", teamId},
          {"type", type},     {"publishedAt", publishedAt},
          {"isPublic", isPublic}, {"parameters", parameters}};
}

HeadlineFeed HeadlineFeed::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .headlines = jsonList(jsonField(m, "headlines"), HeadlineFeedHeadline::fromJson),
      .players = jsonListOrNull(jsonField(m, "players"), HeadlineFeedPlayers::fromJson),
      .teams = jsonListOrNull(jsonField(m, "teams"), HeadlineFeedTeams::fromJson),
      .trophies = jsonListOrNull(jsonField(m, "trophies"), HeadlineTrophy::fromJson),
      .staff = jsonListOrNull(jsonField(m, "staff"), HeadlineFeedStaff::fromJson),
      .competitions = jsonListOrNull(jsonField(m, "competitions"), HeadlineFeedCompetitions::fromJson),
      .matches = jsonListOrNull(jsonField(m, "matches"), HeadlineMatchData::fromJson),
  };
}
ui::Json HeadlineFeed::toJson() const {
  return {{"headlines", listJson(headlines)},
          {"players", listJsonOrNull(players)},
          {"teams", listJsonOrNull(teams)},
          {"trophies", listJsonOrNull(trophies)},
          {"staff", listJsonOrNull(staff)},
          {"competitions", listJsonOrNull(competitions)},
          {"matches", listJsonOrNull(matches)}};
}

ui::Json HeadlineTarget::toJson() const {
  ui::Json out = {{"route", route}};
  if (params) {
    ui::Json map = ui::Json::object();
    for (const auto& [key, value] : *params) map[key] = value;
    out["params"] = std::move(map);
  }
  return out;
}

std::string HeadlineTarget::toString() const {
  std::string text = "HeadlineTarget(" + route + ", ";
  if (!params) {
    text += "null";
  } else {
    text += "{";
    for (std::size_t i = 0; i < params->size(); ++i) {
      if (i > 0) text += ", ";
      text += (*params)[i].first + ": " + (*params)[i].second;
    }
    text += "}";
  }
  return text + ")";
}

bool HeadlineTarget::operator==(const HeadlineTarget& other) const {
  if (route != other.route) return false;
  if (params.has_value() != other.params.has_value()) return false;
  if (!params) return true;
  if (params->size() != other.params->size()) return false;
  for (const auto& entry : *params) {
    const auto match = std::find_if(other.params->begin(), other.params->end(),
                                    [&](const auto& candidate) { return candidate.first == entry.first; });
    if (match == other.params->end() || match->second != entry.second) return false;
  }
  return true;
}

}  // namespace hf
