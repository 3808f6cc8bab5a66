// The current training row: names and age come from the roster record it carries.
#include "app/api/models/current_training.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

TEST(CurrentTrainingPlayer, TakesNamesAndAgeFromTheRosterRecord) {
  const ApiPlayer player = ApiPlayer::fromJson(nlohmann::ordered_json::parse(
      R"({"id": "p1", "firstName": "Ada", "lastName": "Stone", "age": 23, "faceType": 4})"));
  const CurrentTrainingPlayer row = CurrentTrainingPlayer::of(player, 42.5, true);
  const TrainingOverviewPlayer& overview = row;  // shown wherever an overview row is
  EXPECT_EQ(overview.toJson(), nlohmann::ordered_json::parse(
                                   R"({"firstName": "Ada", "lastName": "Stone", "age": 23,
                                       "minutes": 42.5, "isTrainingDone": true})"));
  EXPECT_EQ(row.player.id, "p1");
  EXPECT_EQ(row.player.face.faceType, 4);
}

}  // namespace
}  // namespace hf
