#include "app/hooks/team_jersey_controller.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/hooks/hooks_test_support.h"
#include "app/state/team_profiles.h"

namespace hf {
namespace {

using testing::flush;

CharacterTeamJersey kit(std::string main, std::string secondary = "", int design = 0) {
  CharacterTeamJersey k;
  k.main = std::move(main);
  k.secondary = std::move(secondary);
  k.design = design;
  return k;
}

TEST(CharacterTeamJersey, ClashesWhenTheSceneCannotTellKitsApart) {
  struct Case {
    const char* name;
    CharacterTeamJersey a, b;
    bool clash;
  };
  const Case cases[] = {
      {"black in 3 and 6 digits", kit("#000"), kit("000000"), true},
      {"white against black", kit("#FFFFFF"), kit("#000000"), false},
      {"unreadable main colour", kit("#12345"), kit("#FFFFFF"), true},
      {"close reds", kit("#CC0000"), kit("#DD1111"), true},
      // Mains far apart; half of the black secondary pulls the white kit onto the grey one.
      {"dark secondary of a weight-0.5 design", kit("#FFFFFF", "#000000", 8), kit("#505050", "#505050", 0),
       true},
      {"same pair with design 0", kit("#FFFFFF", "#000000", 0), kit("#505050", "#505050", 0), false},
      {"unreadable secondary counts as the main", kit("#FFFFFF", "nope", 8), kit("#505050", "", 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.clashesWith(c.b), c.clash);
    EXPECT_EQ(c.b.clashesWith(c.a), c.clash);
  }
  const CharacterTeamJersey plain = kit("#E8622A", "#161A20").plainVariant(kPlainLightKit, kPlainDarkKit);
  EXPECT_EQ(plain.toJson()["secondary"], kPlainLightKit);
  EXPECT_EQ(plain.toJson()["outlineColor"], kPlainLightKit);
  EXPECT_EQ(plain.toJson()["textColor"], kPlainDarkKit);
}

TEST(TeamJerseyAppearance, BuildsEachSideFromTheJersey) {
  const ManagedTeamInfoJersey jersey = ManagedTeamInfoJersey::fromJson(ui::Json{
      {"design", 4},
      {"classicColors", {{"a", "#111111"}}},
      {"textColor", "#000000"},
      {"textBorderColor", "#222222"},
      {"awayTextColor", ""},
      {"homeMainColor", "#AA0000"},
      {"awaySecondaryColor", "#00AA00"},
      {"textSize", 44},
      {"frontTextSize", 22},
      {"frontText", "HF"},
      {"logo", " https://img/kit.png "},
      {"extras", {{"patternScaleX", 80}, {"awayPatternScaleY", 50}, {"frontArc", "arc"}}},
  });
  JerseyStyleRules rules;
  rules.classicPatternColors = [](int design, const ui::Json&) {
    return std::optional<std::vector<std::string>>({"classic-" + std::to_string(design)});
  };
  rules.fontFamily = [](std::optional<int> index) { return "font-" + std::to_string(index.value_or(14)); };

  const TeamJerseyAppearance home = buildTeamJerseyAppearance("t1", JerseySide::home, jersey, rules);
  EXPECT_EQ(home.jersey.toJson(),
            (ui::Json{{"main", "#AA0000"}, {"secondary", "#161A20"}, {"tertiary", "#FFFFFF"},
                      {"design", 4}, {"classicColors", {"classic-4"}}, {"patternScaleX", 80},
                      {"patternScaleY", 100}, {"frontArc", "arc"}, {"backArc", "none"},
                      {"layers", ui::Json::array()}, {"textColor", "#000000"},
                      {"outlineColor", "#222222"}, {"font", "font-14"}, {"frontText", "HF"},
                      {"hasLogo", true}, {"backTextScale", 40.0 / 22},
                      {"numberScale", 40.0 / 22}}));
  EXPECT_EQ(home.logo, std::optional<std::string>("https://img/kit.png"));

  // No "awayDesign": the away side keeps the design and its classic colours.
  const TeamJerseyAppearance away = buildTeamJerseyAppearance("t1", JerseySide::away, jersey, rules);
  EXPECT_EQ(away.jersey.main, "#12151B");
  EXPECT_EQ(away.jersey.secondary, "#00AA00");
  EXPECT_EQ(away.jersey.design, 4);
  EXPECT_EQ(away.jersey.classicColors, std::optional<std::vector<std::string>>({"classic-4"}));
  EXPECT_EQ(away.jersey.patternScaleY, 50);
  EXPECT_EQ(away.jersey.textColor, "#000000");  // empty away text colour falls back

  ManagedTeamInfoJersey noLogo = jersey;
  noLogo.hasLogo = false;
  EXPECT_FALSE(buildTeamJerseyAppearance("t1", JerseySide::home, noLogo, rules).jersey.hasLogo);
}

TEST(JerseyTextScale, ClampsAroundTheBaseSize) {
  const std::pair<std::optional<double>, double> cases[] = {
      {std::nullopt, 1}, {0, 1}, {11, 0.6}, {33, 1.5}, {88, 40.0 / 22}};
  for (const auto& [size, scale] : cases) EXPECT_DOUBLE_EQ(jerseyTextScale(size), scale);
  EXPECT_DOUBLE_EQ(jerseyTextScale(88, 60), 60.0 / 22);
}

struct JerseyFixture {
  testing::ManualLoader<std::optional<ManagedTeamInfoJersey>> loader;
  std::vector<bool> national;
  TeamJerseyController controller{{.loader = [this](std::string id, bool n) {
    national.push_back(n);
    return loader(std::move(id));
  }}};
  int notifications = 0;
  ui::Subscription counting = controller.addListener([this] { ++notifications; });
};

ManagedTeamInfoJersey jerseyWithMain(const std::string& main) {
  return ManagedTeamInfoJersey::fromJson(ui::Json{{"homeMainColor", main}});
}

TEST(TeamJerseyController, LoadsPerTeamAndKindAndKeepsAppearancesUntilANewJersey) {
  JerseyFixture f;
  f.controller.setTeam("nt-1", "SeniorNationalTeam");
  f.controller.setTeam("nt-1", "JuniorNationalTeam");  // same kind of read: nothing new
  EXPECT_EQ(f.national, std::vector<bool>{true});
  EXPECT_TRUE(f.controller.appearanceFor(JerseySide::home).isPending());
  f.loader.complete(0, jerseyWithMain("#123456"));
  flush();
  const auto first = f.controller.appearanceFor(JerseySide::home);
  ASSERT_TRUE(first.isReady());
  EXPECT_EQ((*first.value())->jersey.main, "#123456");
  EXPECT_EQ(f.controller.appearanceFor(JerseySide::home).value()->get(), first.value()->get());

  f.controller.setTeam("club-1", "Club");
  EXPECT_EQ(f.national.back(), false);
  f.loader.complete(1, std::nullopt);
  flush();
  EXPECT_EQ(f.controller.appearanceFor(JerseySide::away),
            (SceneInput<std::shared_ptr<const TeamJerseyAppearance>>::ready()));

  f.controller.setTeam("club-2");
  f.loader.fail(2);  // a failed read settles as no kit
  flush();
  EXPECT_EQ(f.controller.jerseyState(),
            (SceneInput<std::shared_ptr<const ManagedTeamInfoJersey>>::ready()));

  f.controller.setTeam("");
  EXPECT_TRUE(f.controller.jerseyState().isReady());
  EXPECT_EQ(f.loader.calls(), 3u);
}

TEST(TeamJerseyController, ReloadsOnlyForItsOwnTeamsRevisionWithoutTurningPending) {
  JerseyFixture f;
  f.controller.setTeam("club-a");
  f.loader.complete(0, jerseyWithMain("#111111"));
  flush();
  const auto before = f.controller.appearanceFor(JerseySide::home);

  bumpJerseyRevision("club-other");
  EXPECT_EQ(f.loader.calls(), 1u);
  bumpJerseyRevision("club-a");
  ASSERT_EQ(f.loader.calls(), 2u);
  EXPECT_EQ(f.controller.appearanceFor(JerseySide::home), before);  // still shown
  f.loader.complete(1, jerseyWithMain("#222222"));
  flush();
  EXPECT_EQ((*f.controller.appearanceFor(JerseySide::home).value())->jersey.main, "#222222");
  EXPECT_EQ(f.notifications, 2);

  f.controller.dispose();
  bumpJerseyRevision("club-a");
  EXPECT_EQ(f.loader.calls(), 2u);
}

}  // namespace
}  // namespace hf
