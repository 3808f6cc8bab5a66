// The arena appearance: the colours' JSON form, the "appearance" object the save sends, and
// the copy remembered on this device with its revision announcement.
#include "app/api/models/arena_appearance.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

#include "app/api/models/arena_appearance_test_support.h"
#include "app/config/storage.h"
#include "app/utils/scene_revisions.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

ArenaAppearance withDesign(const char* design) {
  return {.courtDesign = std::make_shared<const ui::Json>(Json::parse(design))};
}

TEST(ArenaColors, JsonFormKeepsTheEightPartsAndTheSetOptionalOnes) {
  ArenaColors colors;
  EXPECT_EQ(colors.toJson(), Json::parse(R"({"seat": "#C85A3A", "seatAlt": "#9A3F2E",
      "premium": "#E0A53A", "structure": "#3A4048", "roof": "#2B2F36", "accent": "#FF9508",
      "court": "#D68A44", "courtLine": "#F6EFE0"})"));
  colors.wall = "#111111";
  colors.shell = "#222222";
  const Json json = colors.toJson();
  EXPECT_EQ(json.size(), 10u);
  EXPECT_EQ(std::prev(json.end()).key(), "wall");  // "shell" comes before "wall"
  EXPECT_EQ(ArenaColors::fromJson(json), colors);

  Json missing = json;
  missing.erase("courtLine");
  EXPECT_EQ(ArenaColors::fromJson(missing), std::nullopt);
  Json loose = json;
  loose["seat"] = 5;
  EXPECT_EQ(ArenaColors::fromJson(loose), std::nullopt);
  loose = json;
  loose["deck"] = 7;
  EXPECT_EQ(ArenaColors::fromJson(loose)->deck, std::nullopt);
}

TEST(ArenaAppearanceJson, WithoutADesignSendsTheDefaults) {
  ArenaAppearance appearance;
  appearance.colors.trim = "#ABCDEF";
  EXPECT_EQ(arenaAppearanceJson(appearance), Json::parse(R"({
      "courtArtworkLayers": [], "courtLogoLayerIndex": 0,
      "seatColor": "#C85A3A", "seatAltColor": "#9A3F2E", "premiumColor": "#E0A53A",
      "structureColor": "#3A4048", "roofColor": "#2B2F36", "accentColor": "#FF9508",
      "courtColor": "#D68A44", "courtLineColor": "#F6EFE0", "shellColor": null,
      "pillarsColor": null, "trimColor": "#ABCDEF", "plinthColor": null, "wallColor": null,
      "deckColor": null, "walkwayColor": null, "entranceRoofColor": null,
      "courtWoodColor": null, "courtBaseColor": null, "courtZoneColor": null,
      "courtApronColor": null, "courtKeyColor": null, "courtBlueColor": null,
      "courtRestrictedColor": null, "courtLogoBackgroundColor": null, "courtMaterial": null,
      "isCourtMatte": null, "courtLogoX": 0.5, "courtLogoY": 0.5, "courtLogoScale": 1.0,
      "courtLogoRotation": 0, "isCourtLogoVisible": true, "courtLogoCrop": "None"})"));
}

TEST(ArenaAppearanceJson, SendsTheDesignWithLayerDefaults) {
  const Json body = arenaAppearanceJson(withDesign(R"({
      "artworkLayers": [
        {"id": "l1", "dataUri": "data:image/png;base64,AAAA"},
        "not a layer",
        {"id": "l2", "name": "Star", "image": "https://cdn/star.png", "dataUri": "data:x",
         "x": 0.2, "opacity": 0.5, "visible": false, "colorable": true, "color": "#FFFFFF"}],
      "logoLayerIndex": 1, "wood": "#111111", "logoBg": "#222222", "material": "flat",
      "matte": true, "logoTransform": {"x": 0.3, "rotation": 45, "visible": false},
      "logoCrop": "square"})"));
  EXPECT_EQ(body["courtArtworkLayers"], Json::parse(R"([
      {"id": "l1", "name": "", "image": "data:image/png;base64,AAAA", "naturalRatio": 1,
       "x": 0.5, "y": 0.5, "scale": 1, "rotation": 0, "opacity": 1, "visible": true,
       "locked": false, "mirrorHorizontal": false, "mirrorVertical": false, "colorable": false,
       "color": null},
      {"id": "l2", "name": "Star", "image": "https://cdn/star.png", "naturalRatio": 1,
       "x": 0.2, "y": 0.5, "scale": 1, "rotation": 0, "opacity": 0.5, "visible": false,
       "locked": false, "mirrorHorizontal": false, "mirrorVertical": false, "colorable": true,
       "color": "#FFFFFF"}])"));
  EXPECT_EQ(body["courtLogoLayerIndex"], 1);
  EXPECT_EQ(body["courtWoodColor"], "#111111");
  EXPECT_EQ(body["courtLogoBackgroundColor"], "#222222");
  EXPECT_EQ(body["courtBaseColor"], nullptr);
  EXPECT_EQ(body["courtMaterial"], "Flat");
  EXPECT_EQ(body["isCourtMatte"], true);
  EXPECT_EQ(body["courtLogoX"], 0.3);
  EXPECT_EQ(body["courtLogoY"], 0.5);
  EXPECT_EQ(body["courtLogoRotation"], 45);
  EXPECT_EQ(body["isCourtLogoVisible"], false);
  EXPECT_EQ(body["courtLogoCrop"], "Square");
  EXPECT_EQ(body.size(), 34u);
}

TEST(ArenaAppearanceJson, MapsMaterialCropAndClampsTheLogoScale) {
  struct Case {
    const char* name;
    const char* design;
    const char* key;
    Json sent;
  };
  const Case cases[] = {
      {"parquet", R"({"material": "parquet"})", "courtMaterial", "Parquet"},
      {"unknown material", R"({"material": "Parquet"})", "courtMaterial", nullptr},
      {"round", R"({"logoCrop": "round"})", "courtLogoCrop", "Round"},
      {"unknown crop", R"({"logoCrop": "hexagon"})", "courtLogoCrop", "None"},
      {"scale 3", R"({"logoTransform": {"scale": 3}})", "courtLogoScale", 1.1},
      {"scale 0.05", R"({"logoTransform": {"scale": 0.05}})", "courtLogoScale", 0.2},
      {"scale 0.7", R"({"logoTransform": {"scale": 0.7}})", "courtLogoScale", 0.7},
      {"scale as text", R"({"logoTransform": {"scale": "0.7"}})", "courtLogoScale", 1.0},
      {"no scale", R"({"logoTransform": {}})", "courtLogoScale", 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(arenaAppearanceJson(withDesign(c.design))[c.key], c.sent);
  }
}

TEST(ArenaAppearanceJson, RefusesLayersThatAreNoListAndATransformThatIsNoMap) {
  for (const char* design : {R"({"artworkLayers": {"id": "l1"}})",
                             R"({"artworkLayers": "data:x"})", R"({"logoTransform": 0.5})"}) {
    SCOPED_TRACE(design);
    EXPECT_THROW(checkArenaAppearanceForm(withDesign(design)), ui::FormatException);
    EXPECT_THROW(arenaAppearanceJson(withDesign(design)), ui::FormatException);
  }
  EXPECT_NO_THROW(arenaAppearanceJson(withDesign(R"({"artworkLayers": null})")));
}

class RememberArenaAppearanceTest : public ::testing::Test {
 protected:
  static void flush() {
    static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()).flushMicrotasks();
  }
  // The stored map, parsed; null when nothing is stored.
  static Json stored() {
    const auto text = testing::TemporaryPreferences::text("hf.arenaAppearance");
    return text ? Json::parse(*text) : Json();
  }

  testing::TemporaryPreferences preferences_;
};

TEST_F(RememberArenaAppearanceTest, StoresEachTeamsAppearanceAndAnnouncesOnlyChanges) {
  int announced = 0;
  const auto unsubscribe = arenaAppearanceRevisions().subscribe([&] { ++announced; });
  const std::int64_t revision = arenaAppearanceRevisions().revisionOf();
  ArenaAppearance appearance = withDesign(R"({"wood": "#111111"})");

  rememberArenaAppearance("t1", appearance);
  flush();
  EXPECT_EQ(stored(), Json({{"t1", appearance.toJson()}}));
  EXPECT_EQ(stored()["t1"]["courtDesign"], Json::parse(R"({"wood": "#111111"})"));
  EXPECT_EQ(announced, 1);

  rememberArenaAppearance("t1", withDesign(R"({"wood": "#111111"})"));
  EXPECT_EQ(announced, 1);

  ArenaAppearance recoloured = appearance;
  recoloured.colors.roof = "#000000";
  rememberArenaAppearance("t1", recoloured);
  flush();  // a written preference is read back once the loop has turned
  rememberArenaAppearance("t2", ArenaAppearance());
  flush();
  EXPECT_EQ(stored(), Json({{"t1", recoloured.toJson()}, {"t2", ArenaAppearance().toJson()}}));
  EXPECT_EQ(stored()["t2"]["courtDesign"], nullptr);
  EXPECT_EQ(announced, 3);
  EXPECT_EQ(arenaAppearanceRevisions().revisionOf(), revision + 3);
  unsubscribe();
}

TEST_F(RememberArenaAppearanceTest, AnUnreadableStoreCountsAsEmpty) {
  for (const char* text : {"not json", "[1, 2]"}) {
    SCOPED_TRACE(text);
    auto set = sharedPreferencesStore().setString("hf.arenaAppearance", text);
    flush();
    rememberArenaAppearance("t1", ArenaAppearance());
    flush();
    EXPECT_EQ(stored(), Json({{"t1", ArenaAppearance().toJson()}}));
  }
}

}  // namespace
}  // namespace hf
