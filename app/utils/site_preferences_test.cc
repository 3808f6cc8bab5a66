#include "app/utils/site_preferences.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "toolkit/foundation/json_codec.h"

namespace hf {
namespace {

using Texts = std::vector<std::string>;

TEST(SitePreferences, ReadRulesApplyDefaultsAndBounds) {
  SitePreferences fresh = SitePreferences::fromJson(ui::Json::object());
  EXPECT_EQ(fresh, SitePreferences());
  EXPECT_EQ(fresh.portraitStyle, "modern");
  EXPECT_EQ(fresh.interfaceLevel, "allstar");

  SitePreferences legacy = SitePreferences::fromJson(ui::jsonDecode(R"({"skin":"red"})"));
  EXPECT_EQ(legacy.skin, "red");
  EXPECT_EQ(legacy.portraitStyle, "classic");
  EXPECT_EQ(legacy.interfaceLevel, "veteran");

  SitePreferences odd = SitePreferences::fromJson(ui::jsonDecode(R"({
      "language":"xx","skin":"pink","matchViewerVolume":0.4,"prefer3DScenes":"yes",
      "tacticAutosave":1,"headlineSources":["GameWide","MyTeam"],"cardSize":3,
      "listPreferences":7,"homeDashboard":"","dismissedTips":"x"})"));
  EXPECT_EQ(odd.language, "en");
  EXPECT_EQ(odd.skin, "dark");
  EXPECT_EQ(odd.matchViewerVolume, 1);
  EXPECT_FALSE(odd.prefer3DScenes);
  EXPECT_EQ(odd.tacticAutosave, std::nullopt);
  EXPECT_EQ(odd.headlineSources, (Texts{"MyTeam", "GameWide"}));
  EXPECT_EQ(odd.cardSize, "medium");
  EXPECT_EQ(odd.listPreferences, "{}");
  EXPECT_TRUE(odd.dismissedTips.empty());

  const std::pair<double, int> volumes[] = {{150, 100}, {50.5, 51}, {50.49, 50}, {-3, 1}};
  for (const auto& [stored, read] : volumes) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(SitePreferences::fromJson(ui::Json{{"matchViewerVolume", stored}}).matchViewerVolume,
              read);
  }

  SitePreferences custom = fresh;
  custom.language = "zh-Hant";
  custom.tacticAutosave = false;
  custom.sidebarItems = {{"home", {"page:roster"}}};
  EXPECT_EQ(SitePreferences::fromJson(custom.toJson()), custom);
}

TEST(SitePreferences, HeadlineSourcesAreCanonicalOrNull) {
  EXPECT_EQ(parseHeadlineSources(ui::Json{"GameWide", "MyTeam"}), (Texts{"MyTeam", "GameWide"}));
  EXPECT_EQ(parseHeadlineSources(ui::Json::array()), Texts{});
  EXPECT_EQ(parseHeadlineSources(ui::Json{"MyTeam", "MyTeam"}), std::nullopt);
  EXPECT_EQ(parseHeadlineSources(ui::Json{"Other"}), std::nullopt);
  EXPECT_EQ(parseHeadlineSources(ui::Json{1}), std::nullopt);
  EXPECT_EQ(parseHeadlineSources(ui::Json("MyTeam")), std::nullopt);
}

TEST(PreferenceDefinitions, ConvertBothWays) {
  EXPECT_EQ(preferenceDefinitions().size(), 28u);
  EXPECT_EQ(preferenceDefinition("LegacyTheme"), nullptr);
  const SitePreferences current;
  struct Case {
    const char* name;
    const char* key;
    UserPreference server;
    ui::Json local;
  };
  const Case cases[] = {
      {"skin", "SiteSkin", {"SiteSkin", "Blue", {}}, "blue"},
      {"unknown skin keeps the local one", "SiteSkin", {"SiteSkin", "Neon", {}}, "dark"},
      {"unknown layout falls back", "InterfaceLayout", {"InterfaceLayout", "Retro", {}}, "modern"},
      {"language", "DefaultLanguage", {"DefaultLanguage", "EuropeanPortuguese", {}}, "pt-PT"},
      {"flag", "SoundEffects", {"SoundEffects", "Disabled", {}}, false},
      {"headline order", "HeadlineSources",
       {"HeadlineSources", "Text", R"(["GameWide","MyTeam"])"}, ui::Json{"MyTeam", "GameWide"}},
      {"repeated headline gives the default", "HeadlineSources",
       {"HeadlineSources", "Text", R"(["MyTeam","MyTeam"])"},
       SitePreferences::defaultHeadlineSources()},
      {"tips not a list keep the local", "DismissedTips", {"DismissedTips", "Text", "{}"},
       ui::Json::array()},
      {"tips", "DismissedTips", {"DismissedTips", "Text", R"(["a"])"}, ui::Json{"a"}},
      {"sidebar parse failure", "SidebarOrder", {"SidebarOrder", "Text", "{"},
       defaultSidebarSections()},
      {"list preferences normalised", "ListPreferences",
       {"ListPreferences", "Text", R"({"t":{"pageSize":0}})"}, "{}"},
      {"missing text", "MatchViewerSettings", {"MatchViewerSettings", "Text", {}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(localValueFromServer(*preferenceDefinition(c.key), c.server, current), c.local);
  }

  EXPECT_EQ(serverValueFor(*preferenceDefinition("SiteSkin"), "beige"),
            (ServerPreferenceValue{"Beige", std::nullopt}));
  EXPECT_EQ(serverValueFor(*preferenceDefinition("TacticAutosave"), nullptr),
            (ServerPreferenceValue{"Disabled", std::nullopt}));
  EXPECT_EQ(serverValueFor(*preferenceDefinition("DismissedTips"), "x"),
            (ServerPreferenceValue{"Text", "[]"}));
  EXPECT_EQ(serverValueFor(*preferenceDefinition("HeadlineSources"), ui::Json{"GameWide"}),
            (ServerPreferenceValue{"Text", R"(["GameWide"])"}));
  try {
    serverValueFor(*preferenceDefinition("HeadlineSources"), ui::Json{"Nope"});
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid headline sources");
  }
}

std::vector<std::string> stepKeys(const PreferenceReconcileResult& r) {
  std::vector<std::string> keys;
  for (const PreferenceSyncStep& s : r.steps) keys.push_back(s.key());
  return keys;
}

TEST(ReconcileUserPreferences, NewAccountResetsInterfaceWithoutUploading) {
  PreferenceReconcileInput input;
  input.current.skin = "red";
  input.current.interfaceLevel = "rookie";
  input.current.portraitStyle = "classic";
  input.current.soundEffectsEnabled = false;
  input.current.dismissedTips = {"tip"};
  PreferenceReconcileResult r = reconcileUserPreferences(input);
  EXPECT_FALSE(r.interfaceChoiceKnown);
  EXPECT_EQ(r.record.skin, "dark");
  EXPECT_EQ(r.record.portraitStyle, "modern");
  EXPECT_EQ(r.record.interfaceLevel, "allstar");
  EXPECT_TRUE(r.record.dismissedTips.empty());
  // Flags and choices the server lacks are uploaded from the local record.
  const auto keys = stepKeys(r);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "SiteSkin"), 0);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "SoundEffects"), 1);
  for (const PreferenceSyncStep& s : r.steps) {
    if (s.key() == "SoundEffects") {
      EXPECT_EQ(s.request.value, "Disabled");
    }
  }
}

TEST(ReconcileUserPreferences, KnownInterfaceUploadsTheLegacyBaseAndDerivesCustomization) {
  PreferenceReconcileInput input;
  input.current.skin = "red";
  input.server = {{"InterfaceLevel", "Rookie", {}}, {"SoundEffects", "Disabled", {}}};
  input.deriveUiCustomization = [](const SitePreferences& p) {
    return "derived:" + p.skin + ":" + p.interfaceLevel;
  };
  PreferenceReconcileResult r = reconcileUserPreferences(input);
  EXPECT_TRUE(r.interfaceChoiceKnown);
  EXPECT_EQ(r.record.skin, "dark");
  EXPECT_EQ(r.record.interfaceLevel, "rookie");
  EXPECT_FALSE(r.record.soundEffectsEnabled);
  EXPECT_EQ(r.record.uiCustomization, "derived:dark:rookie");
  ASSERT_FALSE(r.steps.empty());
  EXPECT_EQ(r.steps.back().request,
            (SetPreferenceRequest{"UiCustomization", "Text", "derived:dark:rookie"}));
  bool skinUploaded = false;
  for (const PreferenceSyncStep& s : r.steps) {
    if (s.key() == "SiteSkin") {
      skinUploaded = true;
      EXPECT_EQ(s.request.value, "Dark");
    }
    EXPECT_NE(s.key(), "SoundEffects");
  }
  EXPECT_TRUE(skinUploaded);
}

TEST(ReconcileUserPreferences, LocalEditsWinAndLegacyValuesMigrate) {
  PreferenceReconcileInput input;
  input.current.skin = "green";
  input.current.hideGameScores = false;
  input.server = {{"SiteSkin", "Blue", {}}};
  input.skippedKeys = {"SiteSkin"};
  input.interfaceEditedLocally = true;
  input.legacyMatchViewerAppearance = R"({"speed":2})";
  input.legacyHideGameScores = "false";
  PreferenceReconcileResult r = reconcileUserPreferences(input);
  EXPECT_TRUE(r.interfaceChoiceKnown);
  EXPECT_EQ(r.record.skin, "green");
  EXPECT_EQ(r.record.matchViewerSettings, R"({"speed":2})");
  EXPECT_TRUE(r.record.hideGameScores);
  bool migrated = false;
  bool viewerUploaded = false;
  for (const PreferenceSyncStep& s : r.steps) {
    if (s.kind == PreferenceSyncStep::Kind::migrateScoreProtection) {
      migrated = true;
      EXPECT_FALSE(s.hideGameScores);
    }
    if (s.key() == "MatchViewerSettings") {
      viewerUploaded = true;
      EXPECT_EQ(s.request.additionalText, R"({"speed":2})");
    }
  }
  EXPECT_TRUE(migrated);
  EXPECT_TRUE(viewerUploaded);

  input.legacyHideGameScores = "yes";
  for (const PreferenceSyncStep& s : reconcileUserPreferences(input).steps) {
    EXPECT_NE(s.kind, PreferenceSyncStep::Kind::migrateScoreProtection);
  }
}

}  // namespace
}  // namespace hf
