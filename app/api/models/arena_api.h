// The arena writes of TeamApi (seats, prices, name, designs; implemented in arena_api.cc) and
// the sport-city writes (SportCityApi): each posts, then drops the reads it made stale, then
// tells its listeners; a failed write drops nothing and tells nobody. Stateless endpoint
// objects; loop thread only.
#pragma once

#include <cstdint>
#include <string>

#include "app/api/models/arena_records.h"
#include "app/api/models/city_appearance.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/json.h"

namespace hf {

// An arena's seats per section, sent as "bleachers", "lowerTier", "courtside", "luxuryBox".
using ArenaSeats = ArenaSectionFigures;

// An arena's ticket prices.
struct ArenaPrices {
  double bleachersPrice = 0;
  double lowerTierPrice = 0;
  double courtsidePrice = 0;
  double luxuryBoxPrice = 0;
  ui::Json toJson() const;  // the four keys in this order
};

// Raised by one after every building level or city appearance change of this process, so
// sport-city views redraw. Process-wide; loop thread only.
ui::ValueNotifier<std::int64_t>& sportCityRevision();

class SportCityApi {
 public:
  // Drops "/sportcity/GetBuildings", raises sportCityRevision, invalidates the economy.
  ui::Future<void> updateBuildingLevel(std::string teamId, std::string building,
                                       std::int64_t targetLevel) const;
  // Drops "/sportcity/GetCityAppearance", raises sportCityRevision.
  ui::Future<void> updateCityAppearance(std::string teamId, CityAppearance appearance) const;
};

}  // namespace hf
