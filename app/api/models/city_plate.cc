#include "app/api/models/city_plate.h"

#include <algorithm>

namespace hf {

namespace {

constexpr double kScaleX = kCityPlateWidth / kCityReferenceWidth;
constexpr double kScaleY = kCityPlateHeight / kCityReferenceHeight;
constexpr double kArenaMargin = 24;

bool hiddenByArena(const ReferenceCityObject& object, const std::optional<ui::Rect>& arena) {
  if (!arena || object.kind != "props" || (object.cell != 4 && object.cell != 5)) return false;
  return object.plateRect().overlaps(arena->inflate(kArenaMargin));
}

}  // namespace

ui::Rect ReferenceCityObject::sourceRect() const {
  const double left = anchor.dx - size.width / 2;
  const double top = anchor.dy - size.height;
  return ui::Rect::fromLTWH(left, top, size.width, size.height);
}

ui::Rect ReferenceCityObject::plateRect() const {
  const ui::Rect source = sourceRect();
  return ui::Rect::fromLTWH(source.left * kScaleX, source.top * kScaleY, size.width * kScaleX,
                            size.height * kScaleY);
}

double ReferenceCityObject::depth() const { return anchor.dy * kScaleY; }

SceneryLayerCache::SceneryLayerCache(ReferenceObjectSource objects)
    : objects_(std::move(objects)) {}

SceneryLayerCache& SceneryLayerCache::shared(ReferenceObjectSource objects) {
  static SceneryLayerCache* cache = new SceneryLayerCache(std::move(objects));
  return *cache;
}

CityPlateLayers SceneryLayerCache::layers(const std::string& scenery,
                                          const std::optional<ui::Rect>& arena,
                                          double contrast) {
  Key key{.scenery = scenery, .contrast = contrast, .arena = arena};
  CityPlateLayers found;
  const auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (it != entries_.end()) {
    found = it->layers;
    entries_.erase(it);
  } else {
    if (entries_.size() >= kCapacity) entries_.erase(entries_.begin());
    auto built = std::make_shared<std::vector<CityPlateLayer>>();
    if (objects_) {
      for (ReferenceCityObject& object : objects_(scenery)) {
        if (hiddenByArena(object, arena)) continue;
        const double depth = object.depth();
        built->push_back({.depth = depth, .item = std::move(object)});
      }
    }
    found = std::move(built);
  }
  entries_.push_back({.key = std::move(key), .layers = found});
  return found;
}

std::vector<std::string> SceneryLayerCache::cachedSceneries() const {
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.key.scenery);
  return out;
}

std::vector<CityPlateLayer> cityPlateLayers(const CityPlateScene& scene,
                                            SceneryLayerCache& sceneries) {
  const auto levelOf = [&](const std::string& key) {
    const auto it = scene.levels.find(key);
    return it == scene.levels.end() ? 0 : it->second;
  };
  std::optional<ui::Rect> arena;
  if (levelOf(scene.arenaKey) > 0 && scene.arenaRect) arena = scene.arenaRect();

  std::vector<CityPlateLayer> layers;
  if (scene.showsReferenceObjects) {
    const CityPlateLayers scenery = sceneries.layers(scene.scenery, arena, scene.contrast);
    layers.assign(scenery->begin(), scenery->end());
  }
  for (const CityPlateBuilding& building : scene.buildings) {
    if (levelOf(building.key) <= 0 || building.footprint.empty()) continue;
    double depth = building.footprint.front().dy;
    for (const ui::Offset& point : building.footprint) depth = std::max(depth, point.dy);
    layers.push_back({.depth = depth, .item = building.key});
  }
  const auto nearer = [](const CityPlateLayer& a, const CityPlateLayer& b) {
    return a.depth < b.depth;
  };
  std::stable_sort(layers.begin(), layers.end(), nearer);
  return layers;
}

}  // namespace hf
