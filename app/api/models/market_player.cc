#include "app/api/models/market_player.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

MarketPlayerTeam MarketPlayerTeam::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"), .name = str(m, "name")};
}
ui::Json MarketPlayerTeam::toJson() const { return {{"id", id}, {"name", name}}; }

MarketBidder MarketBidder::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamId = str(m, "teamId"), .teamName = str(m, "teamName")};
}
ui::Json MarketBidder::toJson() const { return {{"teamId", teamId}, {"teamName", teamName}}; }

MarketPlayerData MarketPlayerData::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .firstName = str(m, "firstName"),
      .lastName = str(m, "lastName"),
      .countryId = str(m, "countryId"),
      .isUtopian = boolean(m, "isUtopian"),
      .isRookie = boolean(m, "isRookie"),
      .team = jsonObjectOrNull(jsonField(m, "team"), MarketPlayerTeam::fromJson),
      .injury = jsonObjectOrNull(jsonField(m, "injury"), ApiPlayerInjury::fromJson),
      .nationalTeam = jsonObjectOrNull(jsonField(m, "nationalTeam"), ApiPlayerNationalTeam::fromJson),
      .number = numOrNull(m, "number"),
      .age = num(m, "age"),
      .height = num(m, "height"),
      .dmi = num(m, "dmi"),
      .overall = num(m, "overall"),
      .salary = num(m, "salary"),
      .bestPosition = str(m, "bestPosition"),
      .face = PlayerFaceParts::fromJson(m),
      .skills = MarketPlayerSkills::fromJson(jsonField(m, "skills")),
      .totalSkillPoints = num(m, "totalSkillPoints"),
      .positionRatings = listOrNullWhenAbsent(jsonField(m, "positionRatings"), jsonNum),
      .styles = listOrNullWhenAbsent(jsonField(m, "styles"), ApiPlayerStyle::fromJson),
  };
}

TransferProtection TransferProtection::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .enforced = boolean(m, "enforced"),
      .affordable = boolean(m, "affordable"),
      .estimated = boolean(m, "estimated"),
      .tierEnabled = boolean(m, "tierEnabled"),
      .hasObservedGate = boolean(m, "hasObservedGate"),
      .evaluatedAmount = num(m, "evaluatedAmount"),
      .reserve = num(m, "reserve"),
      .minimumCash = num(m, "minimumCash"),
      .stressMinimumCash = num(m, "stressMinimumCash"),
      .weeklySalary = num(m, "weeklySalary"),
      .nextSeasonSalary = num(m, "nextSeasonSalary"),
      .revenueStressDrop = num(m, "revenueStressDrop"),
      .maximumBid = numOrNull(m, "maximumBid"),
      .currentTier = jsonInt(jsonField(m, "currentTier")),
      .requiredTier = jsonInt(jsonField(m, "requiredTier")),
      .quoteFingerprint = str(m, "quoteFingerprint"),
      .evaluatedAt = str(m, "evaluatedAt"),
      .horizonEndsAt = str(m, "horizonEndsAt"),
      .stressShortfallAt = strOrNull(m, "stressShortfallAt"),
  };
}

ui::Json TransferProtection::toJson() const {
  return {
      {"enforced", enforced},
      {"affordable", affordable},
      {"estimated", estimated},
      {"evaluatedAmount", evaluatedAmount},
      {"maximumBid", orNull(maximumBid)},
      {"reserve", reserve},
      {"minimumCash", minimumCash},
      {"stressMinimumCash", stressMinimumCash},
      {"stressShortfallAt", orNull(stressShortfallAt)},
      {"currentTier", currentTier},
      {"requiredTier", requiredTier},
      {"tierEnabled", tierEnabled},
      {"quoteFingerprint", quoteFingerprint},
      {"evaluatedAt", evaluatedAt},
      {"horizonEndsAt", horizonEndsAt},
      {"weeklySalary", weeklySalary},
      {"nextSeasonSalary", nextSeasonSalary},
      {"hasObservedGate", hasObservedGate},
      {"revenueStressDrop", revenueStressDrop},
  };
}

MarketPlayer MarketPlayer::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .id = str(m, "id"),
      .currentPrice = num(m, "currentPrice"),
      .endsOn = str(m, "endsOn"),
      .lastBidder = jsonObjectOrNull(jsonField(m, "lastBidder"), MarketBidder::fromJson),
      .player = MarketPlayerData::fromJson(jsonField(m, "player")),
      .transferProtection =
          jsonObjectOrNull(jsonField(m, "transferProtection"), TransferProtection::fromJson),
  };
}

MarketPlayerPage MarketPlayerPage::fromJson(const ui::Json& value) {
  return MarketPlayerPage(jsonListField(value, "players", MarketPlayer::fromJson),
                          tryJsonInt(jsonField(value, "totalCount")));
}

}  // namespace hf
