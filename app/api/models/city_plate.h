// What the illustrated sport city's plate (a 2200 x 1500 canvas) draws, back to front: the
// scenery's reference objects, surveyed on a 1518 x 1036 reference image and scaled to the
// plate, and the club's buildings. Props near a standing arena are left out so that decor
// never overlaps it. The views themselves are made by the city plate from these layers.
// Loop thread only (the scenery cache is process-wide and unguarded).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "toolkit/painting/geometry.h"

namespace hf {

inline constexpr double kCityPlateWidth = 2200;
inline constexpr double kCityPlateHeight = 1500;
inline constexpr double kCityReferenceWidth = 1518;
inline constexpr double kCityReferenceHeight = 1036;

// One object of the reference inventory.
struct ReferenceCityObject {
  std::string id;
  std::string kind;  // "props", ...
  std::string zone;
  int cell = 0;       // the inventory's grid cell
  ui::Offset anchor;  // the ground pivot (middle of the bottom edge), reference pixels
  ui::Size size;      // reference pixels

  // The rectangle on the reference image.
  ui::Rect sourceRect() const;
  // The source rectangle scaled to the plate.
  ui::Rect plateRect() const;
  // The scaled ground line: larger is nearer to the viewer.
  double depth() const;
  bool operator==(const ReferenceCityObject&) const = default;
};

// One thing the plate draws: a reference object (placed at its plate rectangle) or the
// building of a key. Layers are drawn in ascending depth.
struct CityPlateLayer {
  double depth = 0;
  std::variant<ReferenceCityObject, std::string> item;
};

using CityPlateLayers = std::shared_ptr<const std::vector<CityPlateLayer>>;
// The reference objects of a scenery, in inventory order (the shared ones, then its own).
using ReferenceObjectSource =
    std::function<std::vector<ReferenceCityObject>(const std::string& scenery)>;

// The layers of each scenery's reference objects, built once per (scenery, contrast, arena
// rectangle) and kept for the four keys used last (a hit counts as a use).
class SceneryLayerCache {
 public:
  static constexpr std::size_t kCapacity = 4;

  explicit SceneryLayerCache(ReferenceObjectSource objects);
  // The process-wide cache over the given inventory; the source is set on first use.
  static SceneryLayerCache& shared(ReferenceObjectSource objects);

  // Every object of the scenery except, when an arena stands, the props of cells 4 and 5
  // whose plate rectangle overlaps the arena rectangle grown by 24 on each side.
  CityPlateLayers layers(const std::string& scenery, const std::optional<ui::Rect>& arena,
                         double contrast);

  // The cached keys' sceneries, least recently used first.
  std::vector<std::string> cachedSceneries() const;

 private:
  struct Key {
    std::string scenery;
    double contrast = 0;
    std::optional<ui::Rect> arena;
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    CityPlateLayers layers;
  };

  ReferenceObjectSource objects_;
  std::vector<Entry> entries_;  // least recently used first
};

struct CityPlateBuilding {
  std::string key;
  std::vector<ui::Offset> footprint;  // plate coordinates
};

struct CityPlateScene {
  std::string scenery;
  double contrast = 1;
  bool showsReferenceObjects = true;
  std::vector<CityPlateBuilding> buildings;  // in the city geometry's order
  std::map<std::string, int> levels;         // absent: 0 (not built)
  std::string arenaKey = "arena";
  // The arena's rectangle on the plate; asked only while the arena stands.
  std::function<ui::Rect()> arenaRect;
};

// Every layer of the plate sorted by ascending depth: the scenery's reference objects (when
// shown) and each building above level 0, at the greatest vertical coordinate of its
// footprint. Layers of equal depth may come in either order.
std::vector<CityPlateLayer> cityPlateLayers(const CityPlateScene& scene,
                                            SceneryLayerCache& sceneries);

}  // namespace hf
