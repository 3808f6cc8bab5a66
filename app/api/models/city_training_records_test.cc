// City appearance, sport-city buildings, training plan, overview and history records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/city_appearance.h"
#include "app/api/models/model_read_error.h"
#include "app/api/models/model_test_support.h"
#include "app/api/models/training_records.h"

namespace hf {
namespace {

using testing::readWrite;

CityAppearance appearance(const char* json) { return CityAppearance::fromJson(ui::Json::parse(json)); }

TEST(CityAppearance, ReadsOnlyItsVocabularies) {
  testing::runRecordCases({
      {"scenery alone", readWrite<CityAppearance>(), R"({"scenery": "park"})",
       {{"/scenery", R"("park")"}, {"/buildingDesigns", "{}"}}},
      {"classic and unknown keys are dropped", readWrite<CityAppearance>(),
       R"({"scenery": "urban", "buildingDesigns": {"store": "nature", "gym": "classic",
                                                   "arena": "dome", "pool": "nature"}})",
       {{"/buildingDesigns", R"({"arena": "dome", "store": "nature"})"}}},
      {"designs that are not an object", readWrite<CityAppearance>(),
       R"({"scenery": "coastal", "buildingDesigns": [1]})", {{"/buildingDesigns", "{}"}}},
  });
  // The canonical order, not the wire order.
  EXPECT_EQ(appearance(R"({"scenery": "urban", "buildingDesigns": {"store": "nature",
                                                                   "arena": "dome"}})")
                .buildingDesigns()
                .front()
                .first,
            "arena");
  const char* refused[] = {
      R"({"scenery": "Park"})",
      R"({})",
      R"([])",
      R"({"scenery": null})",
      R"({"scenery": "urban", "buildingDesigns": {"gym": "dome"}})",
      R"({"scenery": "urban", "buildingDesigns": {"pool": "dome"}})",
      R"({"scenery": "urban", "buildingDesigns": {"arena": null}})",
      R"({"scenery": "urban", "buildingDesigns": {"arena": 3}})",
  };
  for (const char* json : refused) {
    SCOPED_TRACE(json);
    try {
      appearance(json);
      ADD_FAILURE() << "read";
    } catch (const ModelReadError& e) {
      EXPECT_EQ(e.path(), "$");
      EXPECT_NE(std::string(e.what()).find("Invalid city appearance"), std::string::npos);
    }
  }
}

TEST(CityAppearance, CopiesKeepOrderAndDropClassic) {
  const CityAppearance base =
      appearance(R"({"scenery": "park", "buildingDesigns": {"arena": "dome", "store": "nature"}})");
  EXPECT_EQ(base.designOf("gym"), "classic");
  EXPECT_EQ(base.withDesign("gym", "sculpted").toJson()["buildingDesigns"].dump(),
            R"({"arena":"dome","store":"nature","gym":"sculpted"})");
  EXPECT_EQ(base.withDesign("arena", "classic").toJson()["buildingDesigns"].dump(),
            R"({"store":"nature"})");
  EXPECT_EQ(base.withDesign("arena", "ring").buildingDesigns().front().second, "ring");
  EXPECT_EQ(base.withScenery("oriental").scenery(), "oriental");

  struct Case {
    const char* name;
    std::optional<double> number;
    const char* design;
  };
  const Case cases[] = {{"in range", 3, "sponsored-3"},     {"zero", 0, "sponsored-1"},
                        {"too big", 16, "sponsored-1"},     {"fraction", 2.5, "sponsored-1"},
                        {"null", std::nullopt, "sponsored-1"}, {"whole real", 4.0, "sponsored-4"},
                        {"top", 15, "sponsored-15"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(base.withArena(c.number).designOf("arena"), c.design);
  }
}

TEST(CityAppearance, EqualityLooksAtTheSevenBuildings) {
  const CityAppearance plain = appearance(R"({"scenery": "park"})");
  EXPECT_EQ(plain, CityAppearance("park", {{"gym", "classic"}}));
  EXPECT_EQ(plain, CityAppearance("park", {{"pool", "nature"}}));
  EXPECT_FALSE(plain == plain.withScenery("urban"));
  EXPECT_FALSE(plain == plain.withDesign("hq", "nature"));
}

TEST(CityAppearance, RebaseKeepsTheUsersEditsOnTheNewerCopy) {
  const CityAppearance base = appearance(R"({"scenery": "park", "buildingDesigns": {"arena": "dome"}})");
  const CityAppearance edited =
      appearance(R"({"scenery": "park", "buildingDesigns": {"arena": "ring"}})");
  const CityAppearance latest =
      appearance(R"({"scenery": "coastal", "buildingDesigns": {"gym": "nature"}})");
  const CityAppearance rebased = rebaseCityAppearance(edited, base, latest);
  EXPECT_EQ(rebased.toJson().dump(),
            R"({"scenery":"coastal","buildingDesigns":{"gym":"nature","arena":"ring"}})");
  EXPECT_EQ(rebaseCityAppearance(base, base, latest).toJson(), latest.toJson());
  // A changed scenery and a building set back to classic both win over the server.
  const CityAppearance back = rebaseCityAppearance(
      base.withScenery("oriental").withDesign("arena", "classic"), base,
      appearance(R"({"scenery": "urban", "buildingDesigns": {"arena": "crown"}})"));
  EXPECT_EQ(back.toJson().dump(), R"({"scenery":"oriental","buildingDesigns":{}})");
}

TEST(SportCityAndTrainingRecords, ReadLenientlyAndRoundTrip) {
  testing::runRecordCases({
      {"building costs", readWrite<BuildingList>(),
       R"({"buildings": [{"type": "gym", "costToLevel": [100, "250", "x"]},
                         {"costToLevel": "none", "upgradeCost": "5"}]})",
       {{"/buildings/0/costToLevel", "[100, 250, 0]"}, {"/buildings/1/costToLevel", "null"},
        {"/buildings/1/upgradeCost", "5"}, {"/buildings/1/downgradeRefund", "null"},
        {"/totalWeeklyUpkeep", "0"}}},
      {"empty plan", readWrite<Training>(), R"({})",
       {{"/trainingType", "null"}, {"/trainingPositions", "null"}}},
      {"plan positions", readWrite<Training>(), R"({"trainingPositions": ["PointGuard", 5, null]})",
       {{"/trainingPositions", R"(["PointGuard", "5", ""])"}}},
      {"empty overview", readWrite<TrainingOverview>(), R"({})",
       {{"/currentTraining", R"({"type": null, "positions": []})"},
        {"/lastTrainingPlayers", "null"}}},
      {"overview players", readWrite<TrainingOverview>(),
       R"({"lastTrainingPlayers": [{"isTrainingDone": "true", "minutes": "38"}]})",
       {{"/lastTrainingPlayers/0/isTrainingDone", "false"},
        {"/lastTrainingPlayers/0/minutes", "38"}}},
      {"no players is an empty list", readWrite<TrainingOverview>(),
       R"({"lastTrainingPlayers": []})", {{"/lastTrainingPlayers", "[]"}}},
      {"history entry", readWrite<TrainingHistory>(),
       R"({"trainings": [{"players": null, "isOffseason": "false", "gymLevel": "4",
                          "trainingCourtLevel": "high",
                          "participants": [{"timePlayed": {"pointGuard": 12, "center": "8",
                                                           "bench": 5}, "age": "19.7"}]},
                         {"isOffseason": true, "breakthroughs": [{"kinds": ["Pop", 2]}]}]})",
       {{"/trainings/0/players", "[]"}, {"/trainings/0/breakthroughs", "null"},
        {"/trainings/0/isOffseason", "null"}, {"/trainings/0/gymLevel", "4"},
        {"/trainings/0/trainingCourtLevel", "null"},
        {"/trainings/0/participants/0/timePlayed",
         R"({"pointGuard": 12, "shootingGuard": 0, "smallForward": 0, "powerForward": 0,
             "center": 8})"},
        {"/trainings/0/participants/0/age", "19"},
        {"/trainings/1/isOffseason", "true"},
        {"/trainings/1/breakthroughs/0/kinds", R"(["Pop", "2"])"},
        {"/trainings/1/breakthroughs/0/player", R"({"id": "", "firstName": "", "lastName": ""})"}}},
      {"national team change", readWrite<NationalTeamTrainingHistory>(),
       R"({"changes": [{"skill": "Passing", "fromLevel": "3"}]})",
       {{"/changes/0/club", R"({"id": "", "name": ""})"}, {"/changes/0/fromLevel", "3"},
        {"/changes/0/toLevel", "null"}}},
  });
}

}  // namespace
}  // namespace hf
