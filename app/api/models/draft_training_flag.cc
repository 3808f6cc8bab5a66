#include "app/api/models/draft_training_flag.h"

#include "app/api/models/model_json_private.h"

namespace hf {

using namespace model_json;

namespace {

double weeklyPointsOf(const ui::Json& value) {
  if (!value.is_string()) return 0;
  const auto& text = value.get_ref<const std::string&>();
  if (text == "Two") return 2;
  if (text == "Three") return 3;
  if (text == "Four") return 4;
  if (text == "Six") return 6;
  return 0;  // "None" and anything else
}

}  // namespace

DraftInfo DraftInfo::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const std::optional<std::string> deadline = strOrNull(m, "rankingDeadline");
  return {
      .rankingDeadline = deadline ? ui::DateTime::tryParse(*deadline) : std::nullopt,
      .scoutingPoints = num(m, "scoutingPoints"),
      .weeklyPoints = num(m, "weeklyPoints"),
      .combineUsed = boolean(m, "combineUsed"),
      .groupDemonstrationUsed = boolean(m, "groupDemonstrationUsed"),
      .gatherAndShootUsed = boolean(m, "gatherAndShootUsed"),
      .extraPassUsed = boolean(m, "extraPassUsed"),
      .cutInsideUsed = boolean(m, "cutInsideUsed"),
      .postUpDribbleUsed = boolean(m, "postUpDribbleUsed"),
      .onBallDefenseUsed = boolean(m, "onBallDefenseUsed"),
  };
}

ui::Json DraftInfo::toJson() const {
  return {
      {"rankingDeadline",
       rankingDeadline ? ui::Json(rankingDeadline->toUtc().toIso8601String()) : ui::Json(nullptr)},
      {"scoutingPoints", scoutingPoints},
      {"weeklyPoints", weeklyPoints},
      {"combineUsed", combineUsed},
      {"groupDemonstrationUsed", groupDemonstrationUsed},
      {"gatherAndShootUsed", gatherAndShootUsed},
      {"extraPassUsed", extraPassUsed},
      {"cutInsideUsed", cutInsideUsed},
      {"postUpDribbleUsed", postUpDribbleUsed},
      {"onBallDefenseUsed", onBallDefenseUsed},
  };
}

DraftInfo mapDraft(const ui::Json& teamDraft) {
  const ui::Json& m = jsonMap(teamDraft);
  ui::Json keys = ui::Json::object();
  for (const char* key : {"rankingDeadline", "scoutingPoints", "combineUsed",
                          "groupDemonstrationUsed", "gatherAndShootUsed", "extraPassUsed",
                          "cutInsideUsed", "postUpDribbleUsed", "onBallDefenseUsed"}) {
    keys[key] = jsonField(m, key);
  }
  keys["weeklyPoints"] = weeklyPointsOf(jsonField(m, "scoutingWeeklyPoints"));
  return DraftInfo::fromJson(keys);
}

TrainingHistoryFilters TrainingHistoryFilters::copyWith(std::optional<bool> stamina,
                                                        std::optional<bool> freeThrowPops,
                                                        std::optional<bool> skills) const {
  return {.staminaDrops = stamina.value_or(staminaDrops),
          .freeThrowStaminaPops = freeThrowPops.value_or(freeThrowStaminaPops),
          .skillDrops = skills.value_or(skillDrops)};
}

ui::Json TrainingHistoryFilters::toJson() const {
  return {{"staminaDrops", staminaDrops},
          {"freeThrowStaminaPops", freeThrowStaminaPops},
          {"skillDrops", skillDrops}};
}

Flag Flag::fromJson(const ui::Json& value) { return {.countryId = str(jsonMap(value), "countryId")}; }
ui::Json Flag::toJson() const { return {{"countryId", countryId}}; }

}  // namespace hf
