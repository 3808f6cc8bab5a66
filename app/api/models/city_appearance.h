// A team's sport city: the city appearance ("/sportcity/GetCityAppearance": the scenery and
// the design each of the seven buildings wears) and the building list
// ("/sportcity/GetBuildings": levels, upgrade costs, upkeep). The appearance reader checks
// its vocabularies and refuses anything outside them; the building readers are lenient.
// Immutable values: every change of an appearance makes a new one.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

// "park", "urban", "coastal", "oriental", "outskirts", "middleEastern".
const std::vector<std::string>& citySceneries();
// The canonical building order: "arena", "hq", "gym", "health", "store", "tvRadio",
// "trainingCourt".
const std::array<std::string_view, 7>& cityBuildingKeys();
// The ten arena designs for "arena"; the three common designs for every other key.
const std::vector<std::string>& cityDesignsOf(std::string_view building);
inline constexpr std::string_view kClassicDesign = "classic";
// "sponsored-" followed by the decimal digits of n.
std::string sponsoredArenaDesign(long long n);

class CityAppearance {
 public:
  using Designs = std::vector<std::pair<std::string, std::string>>;

  // Precondition (not checked): `designs` holds no "classic" entry and no key twice.
  CityAppearance(std::string scenery, Designs designs);

  // Throws ModelReadError("Invalid city appearance") when the scenery is not one of the six
  // texts (exact, case-sensitive) or a design is not in its key's list (null and non-texts
  // included; unknown keys take the common list and are dropped after the check).
  static CityAppearance fromJson(const ui::Json& value);
  // {"scenery", "buildingDesigns"}; never a "classic" entry.
  ui::Json toJson() const;

  const std::string& scenery() const { return scenery_; }
  // Only buildings not wearing "classic", in the order they were added.
  const Designs& buildingDesigns() const { return designs_; }
  // The stored design, or "classic".
  std::string designOf(std::string_view building) const;

  // Sets one building's design (an existing key keeps its place, a new one goes last) and
  // drops every "classic" entry.
  CityAppearance withDesign(std::string_view building, std::string_view design) const;
  CityAppearance withScenery(std::string scenery) const;
  // The arena wears sponsored design n; anything but a whole number from 1 to 15 picks 1.
  CityAppearance withArena(std::optional<double> number) const;

  // Same scenery and the same designOf for the seven building keys.
  bool operator==(const CityAppearance& other) const;

 private:
  std::string scenery_;
  Designs designs_;
};

// Re-applies the edits of `edited` (made against `base`) onto the newer server copy `latest`:
// the scenery when the user changed it, and every building whose design the user changed.
CityAppearance rebaseCityAppearance(const CityAppearance& edited, const CityAppearance& base,
                                    const CityAppearance& latest);

struct SportCityBuilding {
  std::string type;
  double level = 0;
  double maxLevel = 0;
  std::optional<double> upgradeCost;
  std::optional<double> downgradeRefund;
  std::optional<std::vector<double>> costToLevel;
  double weeklyUpkeep = 0;
  static SportCityBuilding fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct BuildingList {
  std::vector<SportCityBuilding> buildings;
  double totalWeeklyUpkeep = 0;
  static BuildingList fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
