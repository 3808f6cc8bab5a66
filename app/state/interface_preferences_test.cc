#include "app/state/interface_preferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/state/current_team.h"
#include "app/state/providers_test_support.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

using ui::Json;

constexpr const char* kTeam = "0a1b2c3d-0000-4000-8000-00000000abcd";
constexpr const char* kOtherTeam = "0a1b2c3d-0000-4000-8000-00000000ffff";

SitePreferences withSelections(const Json& selections) {
  SitePreferences p;
  p.uiCustomization = ui::jsonEncode(selections);
  return p;
}

TEST(InterfaceSelections, ReadsThemesComplexityAndTeamThemesWithTheirFallbacks) {
  EXPECT_TRUE(isValidTeamId(kTeam));
  EXPECT_TRUE(isValidTeamId("0A1B2C3D-0000-4000-8000-00000000ABCD"));
  EXPECT_FALSE(isValidTeamId("00000000-0000-0000-0000-000000000000"));
  EXPECT_FALSE(isValidTeamId("0a1b2c3d-0000-4000-8000-00000000abc"));
  EXPECT_FALSE(isValidTeamId("0a1b2c3d00000-4000-8000-00000000abcd"));

  const SitePreferences p = withSelections(
      {{"teamThemes",
        {{kTeam, "classic-green"}, {"00000000-0000-0000-0000-000000000000", "classic-red"},
         {"not-a-team", "classic-red"}, {kOtherTeam, "Bad Theme"}}}});
  EXPECT_EQ(teamThemesOf(p), (std::map<std::string, std::string>{{kTeam, "classic-green"}}));

  SitePreferences legacy;
  legacy.portraitStyle = "classic";
  legacy.skin = "red";
  EXPECT_EQ(themeIdOf(legacy), "legacy-modern-classic-red");
  EXPECT_EQ(themeIdOf(withSelections({{"theme", "classic-blue"}})), "classic-blue");
  EXPECT_EQ(themeIdOf(withSelections({{"theme", "nope"}})), "modern-dark");

  SitePreferences classic = withSelections({{"complexity", "nope"}});
  classic.interfaceLayout = "classic";
  classic.interfaceLevel = "rookie";
  EXPECT_EQ(complexityIdOf(classic), "allstar");
  classic.interfaceLayout = "modern";
  EXPECT_EQ(complexityIdOf(classic), "rookie");
  EXPECT_EQ(complexityIdOf(withSelections({{"complexity", "veteran"}})), "veteran");
}

TEST(InterfaceSelections, ATeamThemeNeverChangesTheSiteTheme) {
  const SitePreferences p = withSelections(
      {{"theme", "classic-blue"}, {"controls", {{"sliders", true}}}, {"extra", 1}});
  const Json next = ui::jsonDecode(uiCustomizationWith(p, {.theme = "modern-red", .teamId = kTeam}));
  EXPECT_EQ(next, (Json{{"theme", "classic-blue"},
                        {"complexity", "allstar"},
                        {"teamThemes", {{kTeam, "modern-red"}}},
                        {"controls", {{"sliders", true}}}}));
}

TEST(TeamThemePreferences, AppliesOnlyAKnownThemeOfTheCurrentTeamThatDiffersFromTheSiteTheme) {
  struct Case {
    const char* name;
    Json teamThemes;
    std::optional<std::string> teamId;
    bool unchanged;
  };
  const Case cases[] = {
      {"no team themes", Json::object(), kTeam, true},
      {"another team's theme", {{kOtherTeam, "classic-green"}}, kTeam, true},
      {"unknown theme", {{kTeam, "no-such-theme"}}, kTeam, true},
      {"equal to the site theme", {{kTeam, "modern-dark"}}, kTeam, true},
      {"no team", {{kTeam, "classic-green"}}, std::nullopt, true},
      {"own flat green theme", {{kTeam, "classic-green"}}, kTeam, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SitePreferences p = withSelections({{"theme", "modern-dark"}, {"teamThemes", c.teamThemes}});
    const SitePreferences result = withTeamTheme(p, c.teamId);
    if (c.unchanged) {
      EXPECT_EQ(result.toJson(), p.toJson());
      continue;
    }
    EXPECT_EQ(result.skin, "green");
    EXPECT_EQ(result.interfaceLayout, "classic");
    EXPECT_EQ(result.portraitStyle, "classic");
    const Json selections = ui::jsonDecode(result.uiCustomization);
    EXPECT_EQ(selections["theme"], "classic-green");
    EXPECT_EQ(selections["teamThemes"], c.teamThemes);
  }
  EXPECT_EQ(skinForPaletteKey("siteBeige"), "beige");
  EXPECT_EQ(skinForPaletteKey("light"), "light");
  EXPECT_EQ(skinForPaletteKey("purple"), "dark");
}

class InterfaceProvidersTest : public ::testing::Test {
 protected:
  void start(SitePreferences prefs, std::optional<std::string> themeTeam = std::nullopt) {
    auto overrides = testing::baseOverrides(connection.get(), std::move(prefs));
    overrides.push_back(selectedThemeTeamIdProvider.overrideWithValue(std::move(themeTeam)));
    container = std::make_unique<ui::ProviderContainer>(std::move(overrides));
  }
  std::shared_ptr<StateConnection> connection = testing::offlineStateConnection();
  std::unique_ptr<ui::ProviderContainer> container;
};

TEST_F(InterfaceProvidersTest, HeightUnitResolvesAutoWithTheLanguageOnly) {
  SitePreferences p;
  p.heightUnit = "furlongs";
  start(p);
  EXPECT_EQ(container->read(heightUnitProvider), HeightUnit::imperial);  // English: en-US
  p.heightUnit = "metric";
  testing::preferences(*container).set(p);
  EXPECT_EQ(container->read(heightUnitProvider), HeightUnit::metric);
}

TEST_F(InterfaceProvidersTest, ClassicLayoutFollowsTheThemeInEffect) {
  start(withSelections({{"theme", "modern-dark"}, {"teamThemes", {{kTeam, "classic-green"}}}}), kTeam);
  EXPECT_TRUE(container->read(classicLayoutProvider));
  testing::preferences(*container).set(withSelections({{"theme", "no-such-theme"}}));
  EXPECT_FALSE(container->read(classicLayoutProvider));  // falls back to modern-dark: cut
}

TEST_F(InterfaceProvidersTest, InterfaceLevelIsTheLevelOfTheSelectedComplexity) {
  SitePreferences p = withSelections({{"complexity", "rookie"}});
  start(p);
  EXPECT_EQ(container->read(uiComplexityProvider)->id, "rookie");
  EXPECT_EQ(container->read(interfaceLevelProvider), InterfaceLevel::rookie);
  p.uiCustomization.clear();
  p.interfaceLayout = "classic";
  testing::preferences(*container).set(p);
  EXPECT_EQ(container->read(interfaceLevelProvider), InterfaceLevel::allstar);
}

}  // namespace
}  // namespace hf
