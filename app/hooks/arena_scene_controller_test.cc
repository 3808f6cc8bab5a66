#include "app/hooks/arena_scene_controller.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/hooks/hooks_test_support.h"

namespace hf {
namespace {

using testing::flush;

ArenaSceneData scene(const std::string& sig) {
  return std::make_shared<const ui::Json>(ui::Json{{"sig", sig}});
}

struct Fixture {
  testing::ManualLoader<ArenaSceneData> loader;
  std::vector<ArenaSceneOverrides> overrides;
  ui::ValueNotifier<bool> focus{true};
  ArenaSceneController controller{{
      .focus = &focus,
      .loader =
          [this](std::string teamId, ArenaSceneOverrides o) {
            overrides.push_back(o);
            return loader(std::move(teamId));
          },
  }};
  int notifications = 0;
  ui::Subscription counting = controller.addListener([this] { ++notifications; });
};

TEST(ArenaSceneOverrides, KeyHoldsTheSetFieldsInTableOrder) {
  EXPECT_EQ(ArenaSceneOverrides().key(), "{}");
  ArenaSceneOverrides o;
  o.transform = ArenaTransform{.x = 8, .y = 0.78, .z = 5, .scale = 0.085, .rotationY = 0};
  o.includeRoof = true;
  o.maxCrowd = 30;
  o.crowdDensity = 0.12;
  EXPECT_EQ(o.key(),
            R"({"crowdDensity":0.12,"maxCrowd":30,"includeRoof":true,)"
            R"("transform":{"x":8,"y":0.78,"z":5,"scale":0.085,"rotationY":0}})");
}

TEST(ArenaSceneController, SameRequestTwiceFetchesOnceAndSettles) {
  Fixture f;
  EXPECT_TRUE(f.controller.sceneState().isPending());  // unconfigured
  ArenaSceneOverrides o;
  o.includeCourt = true;
  f.controller.load("team-1", o);
  f.controller.load("team-1", o);
  EXPECT_EQ(f.loader.calls(), 1u);
  EXPECT_EQ(f.controller.requestKey(), R"(team-1|{"includeCourt":true})");
  EXPECT_TRUE(f.controller.sceneState().isPending());
  const ArenaSceneData data = scene("hall:1");
  f.loader.complete(0, data);
  flush();
  EXPECT_EQ(f.controller.sceneState(), SceneInput<ArenaSceneData>::ready(data));
  EXPECT_EQ(f.notifications, 1);
}

TEST(ArenaSceneController, EmptyTeamSettlesEmptyAtOnceWithoutARead) {
  Fixture f;
  f.controller.load("");
  EXPECT_EQ(f.controller.sceneState(), SceneInput<ArenaSceneData>::ready());
  f.controller.load(std::nullopt, ArenaSceneOverrides{.maxCrowd = 3});
  EXPECT_TRUE(f.controller.sceneState().isReady());
  EXPECT_EQ(f.loader.calls(), 0u);
  EXPECT_EQ(f.notifications, 0);
}

TEST(ArenaSceneController, InitialDataShowsWithoutARead) {
  Fixture f;
  const ArenaSceneData data = scene("a");
  f.controller.load("team-1", {}, [&] { return data; });
  EXPECT_EQ(f.controller.sceneState().value(), std::optional<ArenaSceneData>(data));
  EXPECT_EQ(f.loader.calls(), 0u);
}

TEST(ArenaSceneController, AppearanceBumpRefreshesWithoutPendingAndKeepsEqualSig) {
  Fixture f;
  f.controller.load("team-1");
  const ArenaSceneData shown = scene("hall:abc");
  f.loader.complete(0, shown);
  flush();
  ASSERT_EQ(f.notifications, 1);

  arenaAppearanceRevisions().bump();
  ASSERT_EQ(f.loader.calls(), 2u);
  EXPECT_TRUE(f.controller.sceneState().isReady());  // stays on screen meanwhile
  f.loader.complete(1, scene("hall:abc"));  // same look, new object
  flush();
  EXPECT_EQ(f.controller.sceneState().value()->get(), shown.get());
  EXPECT_EQ(f.notifications, 1);

  f.focus.setValue(false);
  f.focus.setValue(true);  // regained focus refreshes too
  ASSERT_EQ(f.loader.calls(), 3u);
  const ArenaSceneData repainted = scene("hall:def");
  f.loader.complete(2, repainted);
  flush();
  EXPECT_EQ(f.controller.sceneState().value()->get(), repainted.get());
  EXPECT_EQ(f.notifications, 2);
}

TEST(ArenaSceneController, FailuresSettleEmptyButARefreshKeepsTheData) {
  Fixture f;
  f.controller.load("team-1");
  f.loader.fail(0);
  flush();
  EXPECT_EQ(f.controller.sceneState(), SceneInput<ArenaSceneData>::ready());
  EXPECT_EQ(f.notifications, 1);

  f.controller.load("team-2");
  const ArenaSceneData data = scene("x");
  f.loader.complete(1, data);
  flush();
  f.controller.refresh();
  f.loader.fail(2);
  flush();
  EXPECT_EQ(f.controller.sceneState().value(), std::optional<ArenaSceneData>(data));
  EXPECT_EQ(f.notifications, 2);
}

TEST(ArenaSceneController, LateResultsAfterATeamChangeOrDisposeChangeNothing) {
  Fixture f;
  f.controller.load("team-1");
  f.controller.load("team-2");
  f.loader.complete(0, scene("old"));
  flush();
  EXPECT_TRUE(f.controller.sceneState().isPending());
  EXPECT_EQ(f.notifications, 0);

  f.controller.dispose();
  f.loader.complete(1, scene("new"));
  arenaAppearanceRevisions().bump();
  f.focus.setValue(false);
  f.focus.setValue(true);
  flush();
  EXPECT_EQ(f.loader.calls(), 2u);
  EXPECT_TRUE(f.controller.sceneState().isPending());
}

}  // namespace
}  // namespace hf
