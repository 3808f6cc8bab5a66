#include "app/api/models/city_appearance.h"

#include <algorithm>
#include <cmath>

#include "app/api/models/model_json_private.h"
#include "app/api/models/model_read_error.h"

namespace hf {

using namespace model_json;

namespace {

bool contains(const std::vector<std::string>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

[[noreturn]] void invalid() { throw ModelReadError("Invalid city appearance", "$"); }

}  // namespace

const std::vector<std::string>& citySceneries() {
  static const std::vector<std::string> list = {"park",     "urban",     "coastal",
                                                "oriental", "outskirts", "middleEastern"};
  return list;
}

const std::array<std::string_view, 7>& cityBuildingKeys() {
  static constexpr std::array<std::string_view, 7> keys = {
      "arena", "hq", "gym", "health", "store", "tvRadio", "trainingCourt"};
  return keys;
}

const std::vector<std::string>& cityDesignsOf(std::string_view building) {
  static const std::vector<std::string> arena = {"classic", "nature",   "sculpted", "barrel",
                                                 "dome",    "saddle",   "sawtooth", "octagon",
                                                 "crown",   "ring"};
  static const std::vector<std::string> common = {"classic", "nature", "sculpted"};
  return building == "arena" ? arena : common;
}

std::string sponsoredArenaDesign(long long n) { return "sponsored-" + std::to_string(n); }

CityAppearance::CityAppearance(std::string scenery, Designs designs)
    : scenery_(std::move(scenery)), designs_(std::move(designs)) {}

CityAppearance CityAppearance::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  const ui::Json& designs = jsonMap(jsonField(m, "buildingDesigns"));
  const ui::Json& scenery = jsonField(m, "scenery");
  if (!scenery.is_string() || !contains(citySceneries(), scenery.get<std::string>())) invalid();
  for (const auto& [key, design] : designs.items()) {
    if (!design.is_string() || !contains(cityDesignsOf(key), design.get<std::string>())) {
      invalid();
    }
  }
  Designs kept;
  for (std::string_view key : cityBuildingKeys()) {
    const ui::Json& design = jsonField(designs, key);
    if (design.is_string() && design.get<std::string>() != kClassicDesign) {
      kept.emplace_back(std::string(key), design.get<std::string>());
    }
  }
  return CityAppearance(jsonString(scenery), std::move(kept));
}

ui::Json CityAppearance::toJson() const {
  ui::Json designs = ui::Json::object();
  for (const auto& [key, design] : designs_) designs[key] = design;
  return {{"scenery", scenery_}, {"buildingDesigns", std::move(designs)}};
}

std::string CityAppearance::designOf(std::string_view building) const {
  for (const auto& [key, design] : designs_) {
    if (key == building) return design;
  }
  return std::string(kClassicDesign);
}

CityAppearance CityAppearance::withDesign(std::string_view building,
                                          std::string_view design) const {
  Designs next = designs_;
  bool found = false;
  for (auto& entry : next) {
    if (entry.first == building) {
      entry.second = std::string(design);
      found = true;
    }
  }
  if (!found) next.emplace_back(std::string(building), std::string(design));
  std::erase_if(next, [](const auto& entry) { return entry.second == kClassicDesign; });
  return CityAppearance(scenery_, std::move(next));
}

CityAppearance CityAppearance::withScenery(std::string scenery) const {
  return CityAppearance(std::move(scenery), designs_);
}

CityAppearance CityAppearance::withArena(std::optional<double> number) const {
  long long n = 1;
  if (number && std::isfinite(*number) && std::trunc(*number) == *number && *number >= 1 &&
      *number <= 15) {
    n = static_cast<long long>(*number);
  }
  return withDesign("arena", sponsoredArenaDesign(n));
}

bool CityAppearance::operator==(const CityAppearance& other) const {
  if (scenery_ != other.scenery_) return false;
  for (std::string_view key : cityBuildingKeys()) {
    if (designOf(key) != other.designOf(key)) return false;
  }
  return true;
}

CityAppearance rebaseCityAppearance(const CityAppearance& edited, const CityAppearance& base,
                                    const CityAppearance& latest) {
  CityAppearance result = latest.withScenery(
      edited.scenery() == base.scenery() ? latest.scenery() : edited.scenery());
  for (std::string_view key : cityBuildingKeys()) {
    const std::string mine = edited.designOf(key);
    if (mine != base.designOf(key)) result = result.withDesign(key, mine);
  }
  return result;
}

SportCityBuilding SportCityBuilding::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.type = str(m, "type"),
          .level = num(m, "level"),
          .maxLevel = num(m, "maxLevel"),
          .upgradeCost = numOrNull(m, "upgradeCost"),
          .downgradeRefund = numOrNull(m, "downgradeRefund"),
          .costToLevel = numListOrNull(jsonField(m, "costToLevel")),
          .weeklyUpkeep = num(m, "weeklyUpkeep")};
}
ui::Json SportCityBuilding::toJson() const {
  return {{"type", type},
          {"level", level},
          {"maxLevel", maxLevel},
          {"upgradeCost", orNull(upgradeCost)},
          {"downgradeRefund", orNull(downgradeRefund)},
          {"costToLevel", valuesOrNull(costToLevel)},
          {"weeklyUpkeep", weeklyUpkeep}};
}

BuildingList BuildingList::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.buildings = jsonList(jsonField(m, "buildings"), SportCityBuilding::fromJson),
          .totalWeeklyUpkeep = num(m, "totalWeeklyUpkeep")};
}
ui::Json BuildingList::toJson() const {
  return {{"buildings", listJson(buildings)}, {"totalWeeklyUpkeep", totalWeeklyUpkeep}};
}

}  // namespace hf
