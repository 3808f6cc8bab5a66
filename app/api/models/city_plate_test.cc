// City plate geometry, props hidden by a standing arena, the scenery cache's eviction and the
// depth order of the whole plate.
#include "app/api/models/city_plate.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

ReferenceCityObject object(std::string id, std::string kind, int cell, ui::Offset anchor,
                           ui::Size size = {100, 50}) {
  return {.id = std::move(id), .kind = std::move(kind), .zone = "z", .cell = cell,
          .anchor = anchor, .size = size};
}

std::vector<std::string> idsOf(const std::vector<CityPlateLayer>& layers) {
  std::vector<std::string> ids;
  for (const CityPlateLayer& layer : layers) {
    if (const auto* o = std::get_if<ReferenceCityObject>(&layer.item)) {
      ids.push_back(o->id);
    } else {
      ids.push_back(std::get<std::string>(layer.item));
    }
  }
  return ids;
}

TEST(CityPlate, ObjectGeometryScalesFromTheReferenceImage) {
  const auto o = object("tree", "trees", 1, {759, 1036});
  EXPECT_EQ(o.sourceRect(), ui::Rect::fromLTRB(709, 986, 809, 1036));
  const ui::Rect plate = o.plateRect();
  EXPECT_NEAR(plate.left, 1027.5, 0.05);
  EXPECT_NEAR(plate.top, 1427.6, 0.05);
  EXPECT_NEAR(plate.right, 1172.5, 0.05);
  EXPECT_NEAR(plate.bottom, 1500.0, 1e-9);
  EXPECT_NEAR(o.depth(), 1500.0, 1e-9);
}

TEST(CityPlate, PropsNearAStandingArenaAreHidden) {
  // A prop whose plate rectangle ends 20 to the left of the arena: inside the 24 margin.
  const auto prop4 = object("prop4", "props", 4, {500, 500});
  const double right = prop4.plateRect().right;
  const ui::Rect arena = ui::Rect::fromLTWH(right + 20, 0, 300, 2000);
  auto prop3 = prop4;
  prop3.id = "prop3";
  prop3.cell = 3;
  auto tree = prop4;
  tree.id = "tree";
  tree.kind = "trees";
  auto farProp = object("far", "props", 5, {100, 100});
  const std::vector<ReferenceCityObject> inventory = {prop4, prop3, tree, farProp};

  SceneryLayerCache cache([&](const std::string&) { return inventory; });
  const CityPlateScene standing{.scenery = "coast",
                                .levels = {{"arena", 1}},
                                .arenaRect = [&] { return arena; }};
  EXPECT_EQ(idsOf(cityPlateLayers(standing, cache)),
            (std::vector<std::string>{"far", "prop3", "tree"}));
  // Touching edges do not overlap: a margin of exactly 24 keeps the prop.
  const ui::Rect touching = ui::Rect::fromLTWH(right + 24, 0, 300, 2000);
  EXPECT_EQ(idsOf(*cache.layers("coast", touching, 1)).size(), 4u);

  CityPlateScene unbuilt = standing;
  unbuilt.levels = {{"arena", 0}};
  unbuilt.arenaRect = [] {
    ADD_FAILURE() << "no arena rectangle while the arena is not built";
    return ui::Rect();
  };
  EXPECT_EQ(idsOf(cityPlateLayers(unbuilt, cache)).size(), 4u);
}

TEST(CityPlate, SceneryCacheKeepsTheFourUsedLast) {
  int builds = 0;
  SceneryLayerCache cache([&](const std::string& scenery) {
    ++builds;
    return std::vector<ReferenceCityObject>{object(scenery, "trees", 1, {10, 10})};
  });
  for (const char* s : {"a", "b", "c", "d", "e"}) (void)cache.layers(s, std::nullopt, 1);
  EXPECT_EQ(cache.cachedSceneries(), (std::vector<std::string>{"b", "c", "d", "e"}));

  SceneryLayerCache lru([&](const std::string&) { return std::vector<ReferenceCityObject>{}; });
  for (const char* s : {"A", "B", "C", "D", "A", "E"}) (void)lru.layers(s, std::nullopt, 1);
  EXPECT_EQ(lru.cachedSceneries(), (std::vector<std::string>{"C", "D", "A", "E"}))
      << "a hit counts as a use, so B goes";

  builds = 0;
  const auto first = cache.layers("e", std::nullopt, 1);
  EXPECT_EQ(builds, 0) << "served from the cache";
  EXPECT_EQ(cache.layers("e", std::nullopt, 1), first);
  (void)cache.layers("e", std::nullopt, 0.5);
  EXPECT_EQ(builds, 1) << "another contrast is another key";
  (void)cache.layers("e", ui::Rect::fromLTWH(0, 0, 1, 1), 1);
  EXPECT_EQ(builds, 2) << "another arena rectangle is another key";
}

TEST(CityPlate, LayersAreSortedByDepthWithBuildingsAtTheirFootprintsBottom) {
  SceneryLayerCache cache([](const std::string&) {
    return std::vector<ReferenceCityObject>{object("near tree", "trees", 1, {100, 1000}),
                                            object("far tree", "trees", 1, {100, 100})};
  });
  CityPlateScene scene{
      .scenery = "hills",
      .buildings = {{"arena", {{0, 400}, {50, 900}, {100, 500}}},
                    {"shop", {{0, 200}, {10, 300}}},
                    {"school", {{0, 1400}}}},
      .levels = {{"arena", 2}, {"shop", 1}, {"school", 0}},
      .arenaRect = [] { return ui::Rect::fromLTWH(3000, 3000, 1, 1); }};
  // far tree 144.8, shop 300, arena 900, near tree 1447.9; the school is not built.
  EXPECT_EQ(idsOf(cityPlateLayers(scene, cache)),
            (std::vector<std::string>{"far tree", "shop", "arena", "near tree"}));

  scene.showsReferenceObjects = false;
  EXPECT_EQ(idsOf(cityPlateLayers(scene, cache)), (std::vector<std::string>{"shop", "arena"}));
}

}  // namespace
}  // namespace hf
