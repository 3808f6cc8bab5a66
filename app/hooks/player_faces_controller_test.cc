#include "app/hooks/player_faces_controller.h"

#include <gtest/gtest.h>

#include "app/api/read_failures.h"
#include "app/hooks/hooks_test_support.h"

namespace hf {
namespace {

using testing::flush;

FacedPlayer player(std::string id, double eyes) {
  PlayerFaceParts face;
  face.eyeType = eyes;
  return {std::move(id), face};
}

struct Fixture {
  testing::ManualLoader<std::vector<FacedPlayer>> reader;
  PlayerFacesController controller{[this](std::string id) { return reader(std::move(id)); }};
  int notifications = 0;
  ui::Subscription counting = controller.addListener([this] { ++notifications; });
};

TEST(PlayerFacesController, PublishesTheFacesOfEveryTeamEvenWhenOneFails) {
  clearRememberedReadFailures();
  Fixture f;
  f.controller.setTeams({"b", "a", "", "b"});
  EXPECT_TRUE(f.controller.loading());
  EXPECT_EQ(f.notifications, 1);
  EXPECT_EQ(f.reader.args, (std::vector<std::string>{"a", "b"}));
  f.controller.setTeams({"a", "b"});  // same teams in another order
  EXPECT_EQ(f.reader.calls(), 2u);

  f.reader.complete(0, {player("p1", 3), player("p2", 4)});
  f.reader.fail(1);
  flush();
  EXPECT_FALSE(f.controller.loading());
  EXPECT_EQ(f.controller.faces().size(), 2u);
  EXPECT_EQ(f.controller.faces().at("p2").face.eyeType, 4);
  EXPECT_EQ(f.notifications, 2);
  const auto remembered = rememberedReadFailures();
  ASSERT_FALSE(remembered.empty());
  EXPECT_EQ(remembered.back().label, "getTeamPlayers");
}

TEST(PlayerFacesController, ClearingNotifiesOnceAndLateResultsAreDropped) {
  Fixture f;
  f.controller.setTeams({"a"});
  f.reader.complete(0, {player("p1", 1)});
  flush();
  f.controller.setTeams({});
  EXPECT_TRUE(f.controller.faces().empty());
  f.controller.setTeams({""});
  EXPECT_EQ(f.notifications, 3);  // loading, loaded, cleared

  f.controller.setTeams({"b"});
  f.controller.setTeams({});  // clears a load in flight
  f.reader.complete(1, {player("p9", 9)});
  flush();
  EXPECT_TRUE(f.controller.faces().empty());
  EXPECT_FALSE(f.controller.loading());
}

}  // namespace
}  // namespace hf
