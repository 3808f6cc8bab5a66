#include "app/api/models/api_player.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

ApiPlayerSkillChanges ApiPlayerSkillChanges::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .driving = strOrNull(m, "driving"),
      .experience = strOrNull(m, "experience"),
      .freeThrow = strOrNull(m, "freeThrow"),
      .gameShape = strOrNull(m, "gameShape"),
      .handling = strOrNull(m, "handling"),
      .insideDefense = strOrNull(m, "insideDefense"),
      .insideShot = strOrNull(m, "insideShot"),
      .jumpRange = strOrNull(m, "jumpRange"),
      .jumpShot = strOrNull(m, "jumpShot"),
      .outsideDefense = strOrNull(m, "outsideDefense"),
      .passing = strOrNull(m, "passing"),
      .potential = strOrNull(m, "potential"),
      .rebound = strOrNull(m, "rebound"),
      .shotBlock = strOrNull(m, "shotBlock"),
      .stamina = strOrNull(m, "stamina"),
  };
}

ui::Json ApiPlayerSkillChanges::toJson() const {
  return {
      {"driving", orNull(driving)},
      {"experience", orNull(experience)},
      {"freeThrow", orNull(freeThrow)},
      {"gameShape", orNull(gameShape)},
      {"handling", orNull(handling)},
      {"insideDefense", orNull(insideDefense)},
      {"insideShot", orNull(insideShot)},
      {"jumpRange", orNull(jumpRange)},
      {"jumpShot", orNull(jumpShot)},
      {"outsideDefense", orNull(outsideDefense)},
      {"passing", orNull(passing)},
      {"potential", orNull(potential)},
      {"rebound", orNull(rebound)},
      {"shotBlock", orNull(shotBlock)},
      {"stamina", orNull(stamina)},
  };
}

ApiPlayerOwner ApiPlayerOwner::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamId = str(m, "teamId"), .teamName = str(m, "teamName"),
          .userId = strOrNull(m, "userId")};
}

ui::Json ApiPlayerOwner::toJson() const {
  return {{"teamId", teamId}, {"teamName", teamName}, {"userId", orNull(userId)}};
}

ApiPlayer ApiPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .firstName = str(m, "firstName"),
      .lastName = str(m, "lastName"),
      .nickname = strOrNull(m, "nickname"),
      .quote = strOrNull(m, "quote"),
      .number = tryJsonInt(jsonField(m, "number")),
      .countryId = str(m, "countryId"),
      .age = num(m, "age"),
      .height = num(m, "height"),
      .dmi = num(m, "dmi"),
      .potential = numOrNull(m, "potential"),
      .gameShape = numOrNull(m, "gameShape"),
      .chemistry = numOrNull(m, "chemistry"),
      .chemistryDaysToFull = numOrNull(m, "chemistryDaysToFull"),
      .overall = numOrNull(m, "overall"),
      .salary = num(m, "salary"),
      .bestPosition = str(m, "bestPosition"),
      .role = strOrNull(m, "role"),
      .isForSale = boolean(m, "isForSale"),
      .isUtopian = boolean(m, "isUtopian"),
      .isRookie = boolean(m, "isRookie"),
      .totalTimePlayed = numOrNull(m, "totalTimePlayed"),
      .face = PlayerFaceParts::fromJson(m),
      .ineligibilities = stringList(jsonField(m, "ineligibilities")),
      .injury = recordField<ApiPlayerInjury>(m, "injury"),
      .nationalTeam = recordField<ApiPlayerNationalTeam>(m, "nationalTeam"),
      .nationalTeamName = strOrNull(m, "nationalTeamName"),
      .skills = recordField<ApiPlayerSkills>(m, "skills"),
      .skillChanges = recordField<ApiPlayerSkillChanges>(m, "skillChanges"),
      .totalSkillPoints = numOrNull(m, "totalSkillPoints"),
      .positionRatings = listOrNullWhenAbsent(jsonField(m, "positionRatings"), jsonNum),
      .styles = listOrNullWhenAbsent(jsonField(m, "styles"), ApiPlayerStyle::fromJson),
      .owner = recordField<ApiPlayerOwner>(m, "owner"),
  };
}

ui::Json ApiPlayer::toJson() const {
  ui::Json out{
      {"id", id},
      {"firstName", firstName},
      {"lastName", lastName},
      {"nickname", orNull(nickname)},
      {"quote", orNull(quote)},
      {"number", orNull(number)},
      {"countryId", countryId},
      {"age", age},
      {"height", height},
      {"dmi", dmi},
      {"potential", orNull(potential)},
      {"gameShape", orNull(gameShape)},
      {"chemistry", orNull(chemistry)},
      {"chemistryDaysToFull", orNull(chemistryDaysToFull)},
      {"overall", orNull(overall)},
      {"salary", salary},
      {"bestPosition", bestPosition},
      {"role", orNull(role)},
      {"isForSale", isForSale},
      {"isUtopian", isUtopian},
      {"isRookie", isRookie},
      {"totalTimePlayed", orNull(totalTimePlayed)},
  };
  face.writeInto(out);
  out["ineligibilities"] = ineligibilities;
  out["injury"] = recordOrNull(injury);
  out["nationalTeam"] = recordOrNull(nationalTeam);
  out["nationalTeamName"] = orNull(nationalTeamName);
  out["skills"] = recordOrNull(skills);
  out["skillChanges"] = recordOrNull(skillChanges);
  out["totalSkillPoints"] = orNull(totalSkillPoints);
  out["positionRatings"] = valuesOrNull(positionRatings);
  out["styles"] = listJsonOrNull(styles);
  out["owner"] = recordOrNull(owner);
  return out;
}

ApiPlayer ApiPlayer::copyWithNumber(std::optional<std::int64_t> newNumber) const {
  ApiPlayer copy = *this;
  copy.number = newNumber;
  return copy;
}

ApiPlayer mapPlayerJson(const ui::Json& value) { return ApiPlayer::fromJson(value); }

}  // namespace hf
