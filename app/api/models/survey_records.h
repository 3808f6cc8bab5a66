// The fan survey ("/fansurvey/GetFanSurvey"): the survey date, the boycott figure, the
// manager's portrait numbers, the rival and the fans' ratings of eight statements and of the
// team's direction; and the statements the fan survey screen lists. Lenient readers and
// writers (nulls written); immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

// The manager as the survey shows him; the face numbers are those of PlayerFaceParts.
struct FanSurveyManager {
  std::string firstName;
  std::string lastName;
  std::string countryId;
  std::string skill;
  double skinColor = 0;
  double faceType = 0;
  double eyebrowType = 0;
  double eyeType = 0;
  double mouthType = 0;
  double noseType = 0;
  double hairColor = 0;
  double hairType = 0;
  static FanSurveyManager fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct FanSurveyRival {
  std::string id;
  std::string name;
  static FanSurveyRival fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct FanSurvey {
  std::string surveyDate;
  double fanBoycott = 0;
  std::optional<FanSurveyManager> manager;
  std::optional<FanSurveyRival> rival;
  std::optional<double> lastSeasonRating;
  std::optional<double> thisSeasonRating;
  std::optional<double> cupRunRating;
  std::optional<double> lastLeagueGameRating;
  std::optional<double> lastTvGameRating;
  std::optional<double> lastRivalryGameRating;
  std::optional<double> familiarPlayersRating;
  std::optional<double> proactiveOwnerRating;
  std::optional<double> overallRating;
  static FanSurvey fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// One statement of the survey page; the rival's name and id only on the rivalry statement.
struct FanSurveyStatement {
  std::string key;
  std::string text;  // translated
  std::optional<std::string> rivalName;
  std::optional<std::string> rivalId;
  std::optional<double> rating;
};

struct FanSurveyStatements {
  FanSurveyStatement overall;
  std::vector<FanSurveyStatement> statements;  // the eight statements, in page order
};

// The statements of a survey, or of none (every rating null, the rivalry text without a
// rival). Translated in the current language.
FanSurveyStatements fanSurveyStatements(const std::optional<FanSurvey>& survey);

class FanSurveyApi {
 public:
  // Shared read; nullopt when the answer is not an object.
  ui::Future<std::optional<FanSurvey>> getFanSurvey(std::string teamId) const;
};

}  // namespace hf
