// The arena and sport-city writes: bodies, the reads each drops, the economy and the
// sport-city revision, and nothing of that when the write fails.
#include "app/api/models/arena_api.h"

#include <gtest/gtest.h>

#include "app/api/api_notifications.h"
#include "app/api/models/community_test_support.h"
#include "app/api/models/team_api.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

const std::vector<std::string> kWatched = {
    "/sportcity/GetArena", "/sportcity/GetArenaDesigns", "/sportcity/GetBuildings",
    "/sportcity/GetCityAppearance", "/economy/GetOverview"};

class ArenaApiTest : public testing::CommunityEndpointTest {};

TEST_F(ArenaApiTest, EachWriteSendsItsBodyThenDropsAndTells) {
  int economy = 0;
  const auto economyListener = addEconomyListener([&] { ++economy; });
  int revisions = 0;
  const ui::Subscription revisionListener = sportCityRevision().addListener([&] { ++revisions; });
  const ArenaSeats seats{.bleachers = 1000, .lowerTier = 500, .courtside = 40, .luxuryBox = 8};
  struct Case {
    const char* name;
    std::function<ui::Future<void>()> call;
    const char* path;
    const char* body;
    std::vector<std::string> dropped;
    int economy;
    int revisions;
  };
  const Case cases[] = {
      {"contraction", [&] { return TeamApi().confirmArenaContraction("t1", seats); },
       "/sportcity/ConfirmArenaContraction",
       R"({"teamId": "t1", "bleachers": 1000, "lowerTier": 500, "courtside": 40,
           "luxuryBox": 8})",
       {"/sportcity/GetArena", "/sportcity/GetArenaDesigns"}, 0, 0},
      {"expansion", [&] { return TeamApi().confirmArenaExpansion("t1", seats); },
       "/sportcity/ConfirmArenaExpansion",
       R"({"teamId": "t1", "bleachers": 1000, "lowerTier": 500, "courtside": 40,
           "luxuryBox": 8})",
       {"/sportcity/GetArena", "/sportcity/GetArenaDesigns", "/economy/GetOverview"}, 1, 0},
      {"cancel contraction", [] { return TeamApi().cancelArenaContraction("t1"); },
       "/sportcity/CancelArenaContraction", R"({"teamId": "t1"})",
       {"/sportcity/GetArena", "/sportcity/GetArenaDesigns"}, 0, 0},
      {"prices",
       [] { return TeamApi().updateArenaPrices("t1", {.bleachersPrice = 10, .luxuryBoxPrice = 900}); },
       "/sportcity/UpdateArenaPrices",
       R"({"teamId": "t1", "bleachersPrice": 10, "lowerTierPrice": 0, "courtsidePrice": 0,
           "luxuryBoxPrice": 900})",
       {"/sportcity/GetArena", "/sportcity/GetArenaDesigns"}, 0, 0},
      {"name", [] { return TeamApi().updateArenaName("t1", "The Forge"); },
       "/sportcity/UpdateArenaName", R"({"teamId": "t1", "name": "The Forge"})",
       {"/sportcity/GetArena", "/sportcity/GetArenaDesigns", "/economy/GetOverview"}, 1, 0},
      {"design", [] { return TeamApi().purchaseArenaDesign("t1", 3); },
       "/sportcity/PurchaseArenaDesign", R"({"teamId": "t1", "design": 3})",
       {"/sportcity/GetArena", "/sportcity/GetArenaDesigns", "/economy/GetOverview"}, 1, 0},
      {"building level", [] { return SportCityApi().updateBuildingLevel("t1", "Gym", 2); },
       "/sportcity/UpdateBuildingLevel",
       R"({"teamId": "t1", "building": "Gym", "targetLevel": 2})",
       {"/sportcity/GetBuildings", "/economy/GetOverview"}, 1, 1},
      {"city appearance",
       [] {
         return SportCityApi().updateCityAppearance(
             "t1", CityAppearance::fromJson(Json::parse(R"({"scenery": "park",
                 "buildingDesigns": {"gym": "nature"}})")));
       },
       "/sportcity/UpdateCityAppearance",
       R"({"teamId": "t1", "appearance": {"scenery": "park",
           "buildingDesigns": {"gym": "nature"}}})",
       {"/sportcity/GetCityAppearance"}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holdReads(kWatched);
    http_->requests.clear();
    economy = revisions = 0;
    const std::int64_t revision = sportCityRevision().value();

    auto refused = c.call();
    refused.ignore();
    answerError({{"code", "NotEnoughMoney"}});
    EXPECT_TRUE(refused.hasError());
    EXPECT_TRUE(droppedOf(kWatched).empty());
    EXPECT_EQ(economy, 0);

    auto write = c.call();
    answer(nullptr);
    EXPECT_FALSE(write.hasError());
    EXPECT_EQ(path(1), c.path);
    EXPECT_EQ(body(1), Json::parse(c.body));
    EXPECT_EQ(droppedOf(kWatched), c.dropped);
    EXPECT_EQ(economy, c.economy);
    EXPECT_EQ(revisions, c.revisions);
    EXPECT_EQ(sportCityRevision().value(), revision + c.revisions);
  }
}

}  // namespace
}  // namespace hf
