#include "app/api/models/arena_appearance.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/api/models/model_json_private.h"
#include "app/config/storage.h"
#include "app/utils/scene_revisions.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {

namespace {

constexpr const char* kStoreKey = "hf.arenaAppearance";

const ui::Json& designField(const ArenaAppearance& appearance, const char* key) {
  static const ui::Json none;
  return appearance.courtDesign ? jsonField(*appearance.courtDesign, key) : none;
}

// map[key], or `fallback` when the map has no value there.
ui::Json valueOr(const ui::Json& map, const char* key, ui::Json fallback) {
  const ui::Json& value = jsonField(map, key);
  return value.is_null() ? std::move(fallback) : value;
}

ui::Json layerJson(const ui::Json& layer) {
  const ui::Json& image = jsonField(layer, "image");
  return {{"id", jsonField(layer, "id")},
          {"name", valueOr(layer, "name", "")},
          {"image", image.is_null() ? jsonField(layer, "dataUri") : image},
          {"naturalRatio", valueOr(layer, "naturalRatio", 1)},
          {"x", valueOr(layer, "x", 0.5)},
          {"y", valueOr(layer, "y", 0.5)},
          {"scale", valueOr(layer, "scale", 1)},
          {"rotation", valueOr(layer, "rotation", 0)},
          {"opacity", valueOr(layer, "opacity", 1)},
          {"visible", valueOr(layer, "visible", true)},
          {"locked", valueOr(layer, "locked", false)},
          {"mirrorHorizontal", valueOr(layer, "mirrorHorizontal", false)},
          {"mirrorVertical", valueOr(layer, "mirrorVertical", false)},
          {"colorable", valueOr(layer, "colorable", false)},
          {"color", jsonField(layer, "color")}};
}

double logoScale(const ui::Json& transform) {
  const ui::Json& scale = jsonField(transform, "scale");
  const double value =
      scale.is_number() && std::isfinite(scale.get<double>()) ? scale.get<double>() : 1.0;
  return std::clamp(value, 0.2, 1.1);
}

ui::Json mapped(const ui::Json& value, const char* from1, const char* to1, const char* from2,
                const char* to2, ui::Json otherwise) {
  if (value == from1) return to1;
  if (value == from2) return to2;
  return otherwise;
}

}  // namespace

ui::Json ArenaColors::toJson() const {
  ui::Json out{{"seat", seat},         {"seatAlt", seatAlt},   {"premium", premium},
               {"structure", structure}, {"roof", roof},       {"accent", accent},
               {"court", court},       {"courtLine", courtLine}};
  const std::pair<const char*, const std::optional<std::string>*> optional[] = {
      {"shell", &shell}, {"pillars", &pillars}, {"trim", &trim},
      {"plinth", &plinth}, {"wall", &wall}, {"deck", &deck},
      {"walkway", &walkway}, {"entranceRoof", &entranceRoof}};
  for (const auto& [key, value] : optional) {
    if (*value) out[key] = **value;
  }
  return out;
}

std::optional<ArenaColors> ArenaColors::fromJson(const ui::Json& value) {
  const auto text = [&](const char* key) -> std::optional<std::string> {
    const ui::Json& field = jsonField(value, key);
    if (!field.is_string()) return std::nullopt;
    return field.get<std::string>();
  };
  ArenaColors colors;
  const std::pair<const char*, std::string*> mandatory[] = {
      {"seat", &colors.seat},   {"seatAlt", &colors.seatAlt},     {"premium", &colors.premium},
      {"structure", &colors.structure}, {"roof", &colors.roof},   {"accent", &colors.accent},
      {"court", &colors.court}, {"courtLine", &colors.courtLine}};
  for (const auto& [key, field] : mandatory) {
    std::optional<std::string> read = text(key);
    if (!read) return std::nullopt;
    *field = std::move(*read);
  }
  colors.shell = text("shell");
  colors.pillars = text("pillars");
  colors.trim = text("trim");
  colors.plinth = text("plinth");
  colors.wall = text("wall");
  colors.deck = text("deck");
  colors.walkway = text("walkway");
  colors.entranceRoof = text("entranceRoof");
  return colors;
}

ui::Json ArenaAppearance::toJson() const {
  return {{"colors", colors.toJson()},
          {"courtDesign", courtDesign ? *courtDesign : ui::Json(nullptr)}};
}

void checkArenaAppearanceForm(const ArenaAppearance& appearance) {
  const ui::Json& layers = designField(appearance, "artworkLayers");
  if (!layers.is_null() && !layers.is_array()) {
    throw ui::FormatException("artworkLayers is not a list");
  }
  const ui::Json& transform = designField(appearance, "logoTransform");
  if (!transform.is_null() && !transform.is_object()) {
    throw ui::FormatException("logoTransform is not a map");
  }
}

ui::Json arenaAppearanceJson(const ArenaAppearance& appearance) {
  checkArenaAppearanceForm(appearance);
  const auto design = [&](const char* key) -> const ui::Json& {
    return designField(appearance, key);
  };
  ui::Json layers = ui::Json::array();
  const ui::Json& given = design("artworkLayers");
  if (given.is_array()) {
    for (const ui::Json& layer : given) {
      if (layer.is_object()) layers.push_back(layerJson(layer));
    }
  }
  const ArenaColors& c = appearance.colors;
  const ui::Json& transform = design("logoTransform");
  return {{"courtArtworkLayers", std::move(layers)},
          {"courtLogoLayerIndex", design("logoLayerIndex").is_null() ? ui::Json(0)
                                                                     : design("logoLayerIndex")},
          {"seatColor", c.seat},
          {"seatAltColor", c.seatAlt},
          {"premiumColor", c.premium},
          {"structureColor", c.structure},
          {"roofColor", c.roof},
          {"accentColor", c.accent},
          {"courtColor", c.court},
          {"courtLineColor", c.courtLine},
          {"shellColor", model_json::orNull(c.shell)},
          {"pillarsColor", model_json::orNull(c.pillars)},
          {"trimColor", model_json::orNull(c.trim)},
          {"plinthColor", model_json::orNull(c.plinth)},
          {"wallColor", model_json::orNull(c.wall)},
          {"deckColor", model_json::orNull(c.deck)},
          {"walkwayColor", model_json::orNull(c.walkway)},
          {"entranceRoofColor", model_json::orNull(c.entranceRoof)},
          {"courtWoodColor", design("wood")},
          {"courtBaseColor", design("base")},
          {"courtZoneColor", design("zone")},
          {"courtApronColor", design("apron")},
          {"courtKeyColor", design("key")},
          {"courtBlueColor", design("blue")},
          {"courtRestrictedColor", design("restricted")},
          {"courtLogoBackgroundColor", design("logoBg")},
          {"courtMaterial",
           mapped(design("material"), "parquet", "Parquet", "flat", "Flat", nullptr)},
          {"isCourtMatte", design("matte")},
          {"courtLogoX", valueOr(transform, "x", 0.5)},
          {"courtLogoY", valueOr(transform, "y", 0.5)},
          {"courtLogoScale", logoScale(transform)},
          {"courtLogoRotation", valueOr(transform, "rotation", 0)},
          {"isCourtLogoVisible", valueOr(transform, "visible", true)},
          {"courtLogoCrop",
           mapped(design("logoCrop"), "round", "Round", "square", "Square", "None")}};
}

void rememberArenaAppearance(const std::string& teamId, const ArenaAppearance& appearance) {
  HfStorageSceneStore store;
  ui::Json stored = ui::Json::object();
  if (const std::optional<std::string> text = store.read(kStoreKey)) {
    std::optional<ui::Json> decoded = ui::tryJsonDecode(*text);
    if (decoded && decoded->is_object()) stored = std::move(*decoded);
  }
  ui::Json entry = appearance.toJson();
  const auto it = stored.find(teamId);
  if (it != stored.end() && *it == entry) return;
  stored[teamId] = std::move(entry);
  store.write(kStoreKey, ui::jsonEncode(stored));
  arenaAppearanceRevisions().bump();
}

}  // namespace hf
