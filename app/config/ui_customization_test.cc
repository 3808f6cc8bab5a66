#include "app/config/ui_customization.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/services/asset_bundle.h"

namespace hf {
namespace {

namespace fs = std::filesystem;
using R = HfPaletteRole;

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

fs::path shippedAssets() {
  const char* source = std::getenv("HF_SOURCE_DIR");
  return fs::path(source ? source : ".") / "assets";
}

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A small valid pair of files: three levels, one palette, one skill palette, two themes.
ui::Json validComplexity() {
  ui::Json levels = ui::Json::array();
  for (const char* id : {"rookie", "veteran", "allstar"}) {
    levels.push_back({{"id", id}, {"labelKey", "team.x"}, {"hintKey", "other.x"},
                      {"baseLevel", id}});
  }
  return {{"levels", levels}};
}

ui::Json validThemes() {
  ui::Json palette = ui::Json::object();
  for (const char* role : HfPalette::roleNames()) palette[role] = "#FF102030";
  ui::Json ladder = ui::Json::array();
  for (int i = 0; i < 20; ++i) ladder.push_back("#FF0000" + std::to_string(10 + i));
  ui::Json themes = ui::Json::array();
  themes.push_back({{"id", "night"}, {"palette", "p"}, {"surface", "cut"}, {"avatar", "modern"},
                    {"washRgb", {1, 2, 3}}});
  themes.push_back({{"id", "paper"}, {"palette", "p"}, {"surface", "flat"},
                    {"avatar", "classic"}, {"skillPalette", "ladder"}, {"base", "light"},
                    {"washRgb", {0, 0, 255}}, {"accentHueRotate", -14.5},
                    {"selectable", false}, {"labelKey", "Paper"}});
  return {{"palettes", {{"p", palette}}}, {"skillPalettes", {{"ladder", ladder}}},
          {"themes", themes}};
}

TEST(UiCustomization, BuiltInDefaults) {
  UiCustomization catalogue;
  const auto levels = catalogue.levelList();
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0]->id, "rookie");
  EXPECT_EQ(levels[0]->hintKey, "other.interfaceLevelRookieHint");
  EXPECT_EQ(levels[0]->features,
            (std::map<std::string, bool>{{"eagerPlayerCards", false},
                                         {"marketAuctionFirst", false},
                                         {"matchCourtToggle", true}}));
  EXPECT_FALSE(levels[0]->showsPanel("Home.clubPulse"));
  EXPECT_FALSE(levels[0]->showsSidebarItem("statistics"));
  EXPECT_TRUE(levels[0]->showsScreen("Club.Statistics"));
  EXPECT_EQ(levels[2]->labelKey, "team.allStar");
  EXPECT_TRUE(levels[2]->features.at("eagerPlayerCards"));
  EXPECT_FALSE(levels[2]->showsScreen("Overview.OverviewStatistics"));

  const auto themes = catalogue.themeList();
  ASSERT_EQ(themes.size(), 32u);
  EXPECT_EQ(themes[0]->id, "modern-dark");
  EXPECT_EQ(themes[1]->id, "legacy-modern-classic-dark");
  EXPECT_EQ(themes[2]->id, "classic-dark");
  EXPECT_EQ(themes[31]->id, "legacy-classic-modern-beige");

  const auto legacy = catalogue.themeFor("legacy-classic-modern-dark");
  ASSERT_TRUE(legacy);
  EXPECT_EQ(legacy->labelKey, "classic-dark");
  EXPECT_EQ(legacy->surface, "flat");
  EXPECT_EQ(legacy->avatar, "modern");
  EXPECT_FALSE(legacy->selectable);
  EXPECT_EQ(legacy->skillColors, UiCustomization::builtInSkillLadder());
  EXPECT_EQ(legacy->skillColors[13], ui::Color(0xFFDB6E04));
  EXPECT_EQ(legacy->palette[R::injuredBg], ui::Color(0x1FFF301F));
  EXPECT_EQ(legacy->palette[R::overlay], ui::Color(0x80000000));
  EXPECT_TRUE(catalogue.themeFor("modern-dark")->skillColors.empty());

  const auto gray = catalogue.themeFor("modern-gray");
  EXPECT_EQ(gray->siteTheme.base, SiteBase::light);
  EXPECT_EQ(gray->palette[R::bg], ui::Color(0xFFE3E6EA));
  EXPECT_EQ(gray->palette[R::bgTabActive], ui::Color(0xFF46688F));
  EXPECT_EQ(gray->palette[R::hfgreen], ui::Color(0xFF16813C));
  EXPECT_EQ(gray->artwork[R::orange], ui::Color(0xFF7FA3CC));  // the slate-accent dark palette
  EXPECT_EQ(gray->siteTheme.accentHueRotate, 177);
  EXPECT_EQ(gray->siteTheme.wash, (std::array<int, 3>{70, 104, 143}));
  EXPECT_EQ(catalogue.themeFor("classic-green")->palette[R::green], ui::Color(0xFF8BD448));
  EXPECT_EQ(catalogue.themeFor("classic-black")->palette[R::gold], ui::Color(0xFFFFE89A));
  EXPECT_EQ(catalogue.themeFor("nope"), nullptr);
}

TEST(UiCustomization, ShippedAssetsHoldTheBuiltInCatalogue) {
  UiCustomization catalogue;
  catalogue.loadFromTexts(readText(shippedAssets() / "config/ui_complexity.json"),
                          readText(shippedAssets() / "config/ui_themes.json"));
  const UiCustomization builtIn;
  ASSERT_EQ(catalogue.levelList().size(), builtIn.levelList().size());
  for (size_t i = 0; i < builtIn.levelList().size(); ++i) {
    EXPECT_EQ(*catalogue.levelList()[i], *builtIn.levelList()[i]) << builtIn.levelList()[i]->id;
  }
  ASSERT_EQ(catalogue.themeList().size(), builtIn.themeList().size());
  for (size_t i = 0; i < builtIn.themeList().size(); ++i) {
    EXPECT_EQ(*catalogue.themeList()[i], *builtIn.themeList()[i]) << builtIn.themeList()[i]->id;
  }
}

TEST(UiCustomization, ReadsThemesAndLevelsFromFiles) {
  UiCustomization catalogue;
  ui::Json complexity = validComplexity();
  complexity["levels"].push_back({{"id", "pro"}, {"labelKey", "a"}, {"hintKey", "b"},
                                  {"baseLevel", "allstar"},
                                  {"features", {{"eagerPlayerCards", true}}},
                                  {"hiddenScreens", {"A", "B", "A"}}});
  catalogue.loadFromTexts(ui::jsonEncode(complexity), ui::jsonEncode(validThemes()));

  ASSERT_EQ(catalogue.levelList().size(), 4u);
  const auto pro = catalogue.complexityFor("pro");
  EXPECT_EQ(pro->baseLevel, InterfaceLevel::allstar);
  EXPECT_EQ(pro->hiddenScreens, (std::set<std::string>{"A", "B"}));
  EXPECT_EQ(catalogue.complexityFor("expert"), catalogue.complexityFor("veteran"));

  const auto night = catalogue.themeFor("night");
  ASSERT_TRUE(night);
  EXPECT_EQ(night->labelKey, "night");
  EXPECT_TRUE(night->selectable);
  EXPECT_EQ(night->artwork, night->palette);  // no "artwork": the page palette
  EXPECT_EQ(night->palette[R::slate], ui::Color(0xFF102030));
  EXPECT_EQ(night->siteTheme.base, SiteBase::dark);
  EXPECT_EQ(night->siteTheme.accentHueRotate, 0);
  const auto paper = catalogue.themeFor("paper");
  EXPECT_EQ(paper->labelKey, "Paper");
  EXPECT_FALSE(paper->selectable);
  ASSERT_EQ(paper->skillColors.size(), 20u);
  EXPECT_EQ(paper->skillColors[0], ui::Color(0xFF000010));
  EXPECT_EQ(paper->siteTheme.base, SiteBase::light);
  EXPECT_EQ(paper->siteTheme.accentHueRotate, -14.5);
  EXPECT_EQ(paper->siteTheme.wash, (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(catalogue.themeFor("modern-dark"), nullptr);  // replaced as a whole
}

TEST(UiCustomization, ABrokenFileChangesNothing) {
  enum class Kind { format, type, argument };
  struct Case {
    const char* name;
    std::function<void(ui::Json& complexity, ui::Json& themes)> mutate;
    Kind kind;
    const char* message;  // exact, for the file's own rules
  };
  const Case cases[] = {
      {"no rookie level", [](ui::Json& c, ui::Json&) { c["levels"].erase(0); }, Kind::format,
       "Missing level rookie"},
      {"level twice",
       [](ui::Json& c, ui::Json&) {
         for (int i = 0; i < 2; ++i) {
           c["levels"].push_back(
               {{"id", "pro"}, {"labelKey", "a"}, {"hintKey", "b"}, {"baseLevel", "rookie"}});
         }
       },
       Kind::format, "Duplicate level pro"},
      {"short palette colour",
       [](ui::Json&, ui::Json& t) { t["palettes"]["p"]["bgCard"] = "#102030"; }, Kind::format,
       "Invalid palette color bgCard"},
      {"missing palette role", [](ui::Json&, ui::Json& t) { t["palettes"]["p"].erase("slate"); },
       Kind::format, "Invalid palette color slate"},
      {"19-colour skill palette",
       [](ui::Json&, ui::Json& t) { t["skillPalettes"]["ladder"].erase(0); }, Kind::format,
       "Invalid skill palette ladder"},
      {"explicit ladder replaces the palette's",
       [](ui::Json&, ui::Json& t) {
         t["themes"][1]["skillColors"] = {"#FF000000", "#FF000001", "#FF000002"};
       },
       Kind::format, "Skill ladder must have 20 colors"},
      {"bad skill colour",
       [](ui::Json&, ui::Json& t) { t["themes"][0]["skillColors"] = {"red"}; }, Kind::format,
       "Invalid skill color"},
      {"wash above 255", [](ui::Json&, ui::Json& t) { t["themes"][0]["washRgb"] = {0, 0, 256}; },
       Kind::format, "Invalid theme wash color"},
      {"no wash", [](ui::Json&, ui::Json& t) { t["themes"][0].erase("washRgb"); }, Kind::format,
       "Invalid theme wash color"},
      {"unknown palette", [](ui::Json&, ui::Json& t) { t["themes"][0]["palette"] = "q"; },
       Kind::format, "Unknown palette q"},
      {"unknown artwork", [](ui::Json&, ui::Json& t) { t["themes"][0]["artwork"] = "q"; },
       Kind::format, "Unknown artwork q"},
      {"unknown skill palette",
       [](ui::Json&, ui::Json& t) { t["themes"][0]["skillPalette"] = "q"; }, Kind::format,
       "Unknown skill palette q"},
      {"odd surface", [](ui::Json&, ui::Json& t) { t["themes"][0]["surface"] = "round"; },
       Kind::format, "Invalid theme component"},
      {"odd base", [](ui::Json&, ui::Json& t) { t["themes"][0]["base"] = "dim"; }, Kind::format,
       "Invalid theme base"},
      {"theme twice", [](ui::Json&, ui::Json& t) { t["themes"].push_back(t["themes"][0]); },
       Kind::format, "Duplicate theme night"},
      {"feature not a bool",
       [](ui::Json& c, ui::Json&) { c["levels"][0]["features"] = {{"x", "yes"}}; }, Kind::type,
       nullptr},
      {"levels not a list", [](ui::Json& c, ui::Json&) { c["levels"] = "all"; }, Kind::type,
       nullptr},
      {"selectable not a bool",
       [](ui::Json&, ui::Json& t) { t["themes"][0]["selectable"] = "no"; }, Kind::type, nullptr},
      {"unknown base level",
       [](ui::Json& c, ui::Json&) { c["levels"][0]["baseLevel"] = "expert"; }, Kind::argument,
       "No enum value with that name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiCustomization catalogue;
    ui::Json complexity = validComplexity();
    ui::Json themes = validThemes();
    c.mutate(complexity, themes);
    try {
      catalogue.loadFromTexts(ui::jsonEncode(complexity), ui::jsonEncode(themes));
      ADD_FAILURE() << "loaded";
    } catch (const ui::FormatException& e) {
      EXPECT_EQ(c.kind, Kind::format);
      EXPECT_STREQ(e.what(), c.message);
    } catch (const UiCustomizationTypeError&) {
      EXPECT_EQ(c.kind, Kind::type);
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(c.kind, Kind::argument);
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(catalogue.themeList().size(), 32u);
    EXPECT_EQ(catalogue.levelList().size(), 3u);
    EXPECT_TRUE(catalogue.themeFor("modern-dark"));
  }
}

TEST(UiCustomization, LoadsFromTheAssetBundle) {
  char pattern[] = "/tmp/hf-assets-XXXXXX";
  const fs::path root = ::mkdtemp(pattern);
  fs::create_directories(root / "config");
  std::ofstream(root / "config/ui_complexity.json") << ui::jsonEncode(validComplexity());
  auto previous = ui::setRootBundle(std::make_unique<ui::FileAssetBundle>(root));

  UiCustomization catalogue;
  auto missing = catalogue.loadAssets();  // no themes file yet
  missing.ignore();
  loop().flushMicrotasks();
  ASSERT_TRUE(missing.hasError());
  EXPECT_THROW(std::rethrow_exception(missing.errorOrNull()), ui::AssetLoadException);
  EXPECT_EQ(catalogue.themeList().size(), 32u);

  std::ofstream(root / "config/ui_themes.json") << ui::jsonEncode(validThemes());
  auto loaded = catalogue.loadAssets();
  loop().flushMicrotasks();
  EXPECT_FALSE(loaded.hasError());
  EXPECT_EQ(catalogue.themeList().size(), 2u);

  ui::setRootBundle(std::move(previous));
  fs::remove_all(root);
}

TEST(UiCustomization, DefaultThemeIds) {
  struct Case {
    const char* layout;
    const char* portrait;
    const char* skin;
    const char* id;
  };
  const Case cases[] = {
      {"modern", "modern", "dark", "modern-dark"},
      {"classic", "classic", "beige", "classic-beige"},
      {"modern", "classic", "red", "legacy-modern-classic-red"},
      {"classic", "modern", "dark", "legacy-classic-modern-dark"},
      {"", "", "blue", "legacy-modern-classic-blue"},
  };
  const UiCustomization catalogue;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(UiCustomization::defaultThemeId(c.layout, c.portrait, c.skin), c.id);
    EXPECT_TRUE(catalogue.themeFor(c.id));
  }
}

}  // namespace
}  // namespace hf
