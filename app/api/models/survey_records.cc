#include "app/api/models/survey_records.h"

#include <utility>

#include "app/api/models/model_json_private.h"
#include "app/api/read_post.h"
#include "app/i18n/i18n.h"

namespace hf {

using namespace model_json;

FanSurveyManager FanSurveyManager::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.firstName = str(m, "firstName"),
          .lastName = str(m, "lastName"),
          .countryId = str(m, "countryId"),
          .skill = str(m, "skill"),
          .skinColor = num(m, "skinColor"),
          .faceType = num(m, "faceType"),
          .eyebrowType = num(m, "eyebrowType"),
          .eyeType = num(m, "eyeType"),
          .mouthType = num(m, "mouthType"),
          .noseType = num(m, "noseType"),
          .hairColor = num(m, "hairColor"),
          .hairType = num(m, "hairType")};
}
ui::Json FanSurveyManager::toJson() const {
  return {{"firstName", firstName}, {"lastName", lastName},   {"countryId", countryId},
          {"skill", skill},         {"skinColor", skinColor}, {"faceType", faceType},
          {"eyebrowType", eyebrowType}, {"eyeType", eyeType}, {"mouthType", mouthType},
          {"noseType", noseType},   {"hairColor", hairColor}, {"hairType", hairType}};
}

FanSurveyRival FanSurveyRival::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}
ui::Json FanSurveyRival::toJson() const { return {{"id", id}, {"name", name}}; }

FanSurvey FanSurvey::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.surveyDate = str(m, "surveyDate"),
          .fanBoycott = num(m, "fanBoycott"),
          .manager = recordField<FanSurveyManager>(m, "manager"),
          .rival = recordField<FanSurveyRival>(m, "rival"),
          .lastSeasonRating = numOrNull(m, "lastSeasonRating"),
          .thisSeasonRating = numOrNull(m, "thisSeasonRating"),
          .cupRunRating = numOrNull(m, "cupRunRating"),
          .lastLeagueGameRating = numOrNull(m, "lastLeagueGameRating"),
          .lastTvGameRating = numOrNull(m, "lastTvGameRating"),
          .lastRivalryGameRating = numOrNull(m, "lastRivalryGameRating"),
          .familiarPlayersRating = numOrNull(m, "familiarPlayersRating"),
          .proactiveOwnerRating = numOrNull(m, "proactiveOwnerRating"),
          .overallRating = numOrNull(m, "overallRating")};
}
ui::Json FanSurvey::toJson() const {
  return {{"surveyDate", surveyDate},
          {"fanBoycott", fanBoycott},
          {"manager", recordOrNull(manager)},
          {"rival", recordOrNull(rival)},
          {"lastSeasonRating", orNull(lastSeasonRating)},
          {"thisSeasonRating", orNull(thisSeasonRating)},
          {"cupRunRating", orNull(cupRunRating)},
          {"lastLeagueGameRating", orNull(lastLeagueGameRating)},
          {"lastTvGameRating", orNull(lastTvGameRating)},
          {"lastRivalryGameRating", orNull(lastRivalryGameRating)},
          {"familiarPlayersRating", orNull(familiarPlayersRating)},
          {"proactiveOwnerRating", orNull(proactiveOwnerRating)},
          {"overallRating", orNull(overallRating)}};
}

FanSurveyStatements fanSurveyStatements(const std::optional<FanSurvey>& survey) {
  const auto rating = [&](std::optional<double> FanSurvey::*field) {
    return survey ? (*survey).*field : std::nullopt;
  };
  const auto plain = [&](const char* key, const char* textKey,
                         std::optional<double> FanSurvey::*field) {
    return FanSurveyStatement{.key = key, .text = translate(textKey), .rating = rating(field)};
  };
  FanSurveyStatement rivalry{.key = "last_rival_game", .rating = rating(&FanSurvey::lastRivalryGameRating)};
  if (survey && survey->rival) {
    rivalry.text = translate("other.theTeamPlayedWellInOurLastGameAgainstRivalOurHatedRival",
                             ui::Json{{"rival", survey->rival->name}});
    rivalry.rivalName = survey->rival->name;
    rivalry.rivalId = survey->rival->id;
  } else {
    rivalry.text = translate("other.theTeamPlayedWellInOurLastRivalryGame");
  }
  FanSurveyStatements out;
  out.overall = plain("overall", "other.allThingsConsideredIAmHappyWithTheDirectionTheTeamIsGoingIn",
                      &FanSurvey::overallRating);
  out.statements = {
      plain("performance_last_season", "other.iAmPleasedWithTheTeamSPerformanceLastSeason",
            &FanSurvey::lastSeasonRating),
      plain("performance_this_season", "other.iAmPleasedWithTheTeamSPerformanceThisSeason",
            &FanSurvey::thisSeasonRating),
      plain("cup_run", "other.theTeamHadAGoodRunInTheCupThisYear", &FanSurvey::cupRunRating),
      plain("last_league_game", "other.theTeamPlayedWellInOurLastLeagueGame",
            &FanSurvey::lastLeagueGameRating),
      plain("last_tv_game", "other.theTeamPlayedWellTheLastTimeTheyWereOnTv",
            &FanSurvey::lastTvGameRating),
      std::move(rivalry),
      plain("star_players",
            "other.iAmFamiliarWithTheStarPlayersAndAmNotAfraidThatTheyWillBeTransferred",
            &FanSurvey::familiarPlayersRating),
      plain("general_manager",
            "other.theGeneralManagerIsDoingEverythingHeCanToTryToImproveTheTeam",
            &FanSurvey::proactiveOwnerRating),
  };
  return out;
}

namespace {
std::optional<FanSurvey> readSurvey(const ui::Json& raw) {
  if (!raw.is_object()) return std::nullopt;
  return FanSurvey::fromJson(raw);
}
}  // namespace

ui::Future<std::optional<FanSurvey>> FanSurveyApi::getFanSurvey(std::string teamId) const {
  return readPost<std::optional<FanSurvey>>(
      "/fansurvey/GetFanSurvey", ui::Json{{"teamId", std::move(teamId)}}, &readSurvey);
}

}  // namespace hf
