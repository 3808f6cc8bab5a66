#include "app/api/models/arena_api.h"

#include "app/api/api_notifications.h"
#include "app/api/models/model_json_private.h"
#include "app/api/models/team_api.h"
#include "app/api/read_post.h"

namespace hf {

using namespace model_json;

namespace {

constexpr const char* kArena = "/sportcity/GetArena";

// "teamId" followed by the entries of `entries`.
ui::Json teamThen(const std::string& teamId, const ui::Json& entries) {
  ui::Json body{{"teamId", teamId}};
  for (const auto& [key, value] : entries.items()) body[key] = value;
  return body;
}

ui::Future<void> sportCityWrite(std::string path, ui::Json body,
                                std::vector<std::string> prefixes, bool economy,
                                bool cityRevision) {
  ui::Future<void> post = apiPost<void>(std::move(path), std::move(body));
  co_await post;
  invalidateReads(prefixes);
  if (cityRevision) sportCityRevision().setValue(sportCityRevision().value() + 1);
  if (economy) invalidateEconomy();
}

}  // namespace

ui::Json ArenaPrices::toJson() const {
  return {{"bleachersPrice", bleachersPrice},
          {"lowerTierPrice", lowerTierPrice},
          {"courtsidePrice", courtsidePrice},
          {"luxuryBoxPrice", luxuryBoxPrice}};
}

ui::ValueNotifier<std::int64_t>& sportCityRevision() {
  static auto* revision = new ui::ValueNotifier<std::int64_t>(0);
  return *revision;
}

ui::Future<void> TeamApi::confirmArenaContraction(std::string teamId, ArenaSeats seats) const {
  return sportCityWrite("/sportcity/ConfirmArenaContraction", teamThen(teamId, seats.toJson()),
                        {kArena}, false, false);
}

ui::Future<void> TeamApi::confirmArenaExpansion(std::string teamId, ArenaSeats seats) const {
  return sportCityWrite("/sportcity/ConfirmArenaExpansion", teamThen(teamId, seats.toJson()),
                        {kArena}, true, false);
}

ui::Future<void> TeamApi::cancelArenaContraction(std::string teamId) const {
  return sportCityWrite("/sportcity/CancelArenaContraction", ui::Json{{"teamId", teamId}},
                        {kArena}, false, false);
}

ui::Future<void> TeamApi::updateArenaPrices(std::string teamId, ArenaPrices prices) const {
  return sportCityWrite("/sportcity/UpdateArenaPrices", teamThen(teamId, prices.toJson()),
                        {kArena}, false, false);
}

ui::Future<void> TeamApi::updateArenaName(std::string teamId, std::string name) const {
  return sportCityWrite("/sportcity/UpdateArenaName", ui::Json{{"teamId", teamId}, {"name", name}},
                        {kArena}, true, false);
}

ui::Future<void> TeamApi::purchaseArenaDesign(std::string teamId, std::int64_t design) const {
  return sportCityWrite("/sportcity/PurchaseArenaDesign",
                        ui::Json{{"teamId", teamId}, {"design", design}},
                        {kArena, "/sportcity/GetArenaDesigns"}, true, false);
}

ui::Future<void> SportCityApi::updateBuildingLevel(std::string teamId, std::string building,
                                                   std::int64_t targetLevel) const {
  return sportCityWrite(
      "/sportcity/UpdateBuildingLevel",
      ui::Json{{"teamId", teamId}, {"building", building}, {"targetLevel", targetLevel}},
      {"/sportcity/GetBuildings"}, true, true);
}

ui::Future<void> SportCityApi::updateCityAppearance(std::string teamId,
                                                    CityAppearance appearance) const {
  return sportCityWrite("/sportcity/UpdateCityAppearance",
                        ui::Json{{"teamId", teamId}, {"appearance", appearance.toJson()}},
                        {"/sportcity/GetCityAppearance"}, false, true);
}

}  // namespace hf
