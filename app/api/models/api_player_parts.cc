#include "app/api/models/api_player_parts.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

ApiCarriedInjury ApiCarriedInjury::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .type = str(m, "type"), .injuredAt = str(m, "injuredAt"),
          .matchId = strOrNull(m, "matchId")};
}
ui::Json ApiCarriedInjury::toJson() const {
  return {{"id", id}, {"type", type}, {"injuredAt", injuredAt}, {"matchId", orNull(matchId)}};
}

ApiPlayerInjury ApiPlayerInjury::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.type = strOrNull(m, "type"),
          .minDays = num(m, "minDays"),
          .maxDays = num(m, "maxDays"),
          .injuries = jsonList(jsonField(m, "injuries"), ApiCarriedInjury::fromJson)};
}
ui::Json ApiPlayerInjury::toJson() const {
  return {{"type", orNull(type)},
          {"minDays", minDays},
          {"maxDays", maxDays},
          {"injuries", listJson(injuries)}};
}

ApiPlayerNationalTeam ApiPlayerNationalTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name"), .countryId = strOrNull(m, "countryId"),
          .teamType = strOrNull(m, "teamType")};
}
ui::Json ApiPlayerNationalTeam::toJson() const {
  return {{"id", id}, {"name", name}, {"countryId", orNull(countryId)},
          {"teamType", orNull(teamType)}};
}

ApiPlayerStyle ApiPlayerStyle::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.style = str(m, "style"), .elite = boolean(m, "elite")};
}
ui::Json ApiPlayerStyle::toJson() const { return {{"style", style}, {"elite", elite}}; }

ApiPlayerSkills ApiPlayerSkills::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .driving = num(m, "driving"),
      .experience = num(m, "experience"),
      .freeThrow = num(m, "freeThrow"),
      .gameShape = num(m, "gameShape"),
      .handling = num(m, "handling"),
      .insideDefense = num(m, "insideDefense"),
      .insideShot = num(m, "insideShot"),
      .jumpRange = num(m, "jumpRange"),
      .jumpShot = num(m, "jumpShot"),
      .outsideDefense = num(m, "outsideDefense"),
      .passing = num(m, "passing"),
      .potential = num(m, "potential"),
      .rebound = num(m, "rebound"),
      .shotBlock = num(m, "shotBlock"),
      .stamina = num(m, "stamina"),
  };
}

ui::Json ApiPlayerSkills::toJson() const {
  return {
      {"driving", driving},         {"experience", experience},
      {"freeThrow", freeThrow},     {"gameShape", gameShape},
      {"handling", handling},       {"insideDefense", insideDefense},
      {"insideShot", insideShot},   {"jumpRange", jumpRange},
      {"jumpShot", jumpShot},       {"outsideDefense", outsideDefense},
      {"passing", passing},         {"potential", potential},
      {"rebound", rebound},         {"shotBlock", shotBlock},
      {"stamina", stamina},
  };
}

}  // namespace hf
