#include "app/api/models/national_team_ad.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

const std::vector<std::string>& nationalTeamAdPotentials() {
  static const std::vector<std::string> names = {
      "Announcer", "BenchWarmer", "RolePlayer", "SixthMan", "Starter",     "Star",
      "AllStar",   "PerennialAllStar", "Superstar", "Mvp",  "HallOfFamer", "AllTimeGreat"};
  return names;
}

NationalTeamAdRule NationalTeamAdRule::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.enabled = boolean(m, "enabled"),
          .minAge = num(m, "minAge"),
          .maxAge = num(m, "maxAge"),
          .minPotential = str(m, "minPotential"),
          .minSalary = num(m, "minSalary"),
          .maxSalary = num(m, "maxSalary")};
}
ui::Json NationalTeamAdRule::toJson() const {
  return {{"enabled", enabled},           {"minAge", minAge},       {"maxAge", maxAge},
          {"minPotential", minPotential}, {"minSalary", minSalary}, {"maxSalary", maxSalary}};
}

NationalTeamAdPostedBy NationalTeamAdPostedBy::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.userId = str(m, "userId"),
          .username = str(m, "username"),
          .teamId = strOrNull(m, "teamId"),
          .teamName = strOrNull(m, "teamName")};
}
ui::Json NationalTeamAdPostedBy::toJson() const {
  return {{"userId", userId},
          {"username", username},
          {"teamId", orNull(teamId)},
          {"teamName", orNull(teamName)}};
}

NationalTeamAd NationalTeamAd::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.nationalTeamId = str(m, "nationalTeamId"),
          .isJuniorSide = boolean(m, "isJuniorSide"),
          .message = str(m, "message"),
          .rules = jsonList(jsonField(m, "rules"), NationalTeamAdRule::fromJson),
          .updatedAt = str(m, "updatedAt"),
          .playerIds = stringList(jsonField(m, "playerIds")),
          .postedBy = jsonObjectOrNull(jsonField(m, "postedBy"), NationalTeamAdPostedBy::fromJson)};
}
ui::Json NationalTeamAd::toJson() const {
  return {{"nationalTeamId", nationalTeamId},
          {"isJuniorSide", isJuniorSide},
          {"message", message},
          {"rules", listJson(rules)},
          {"updatedAt", updatedAt},
          {"playerIds", playerIds},
          {"postedBy", recordOrNull(postedBy)}};
}

NationalTeamAdReach NationalTeamAdReach::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.perRule = jsonList(jsonField(m, "perRule"), jsonInt),
          .total = jsonInt(jsonField(m, "total")),
          .limit = jsonInt(jsonField(m, "limit"))};
}

ui::Json UpdateNationalTeamAdRequest::toJson() const {
  return {{"message", message}, {"rules", listJson(rules)}};
}

}  // namespace hf
