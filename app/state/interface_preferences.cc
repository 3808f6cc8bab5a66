#include "app/state/interface_preferences.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <vector>

#include "app/i18n/i18n.h"
#include "app/state/current_team.h"
#include "app/state/preferences_store.h"
#include "app/utils/interface_level.h"
#include "toolkit/foundation/json_codec.h"

namespace hf {

using ui::Json;

ui::Json uiSelectionsOf(const SitePreferences& preferences) {
  if (preferences.uiCustomization.empty()) return Json::object();
  try {
    Json decoded = ui::jsonDecode(preferences.uiCustomization);
    if (decoded.is_object()) return decoded;
  } catch (...) {
  }
  return Json::object();
}

bool isValidTeamId(std::string_view id) {
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  std::size_t at = 0;
  bool allZero = true;
  for (int g = 0; g < 5; ++g) {
    if (g > 0) {
      if (at >= id.size() || id[at] != '-') return false;
      ++at;
    }
    for (int i = 0; i < kGroups[g]; ++i, ++at) {
      if (at >= id.size() || !std::isxdigit(static_cast<unsigned char>(id[at]))) return false;
      if (id[at] != '0') allZero = false;
    }
  }
  return at == id.size() && !allZero;
}

namespace {

bool isManifestId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    const bool lowerOrDigit = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!lowerOrDigit && !(i > 0 && c == '-')) return false;
  }
  return true;
}

std::map<std::string, std::string> teamThemesIn(const Json& selections) {
  std::map<std::string, std::string> out;
  const auto found = selections.find("teamThemes");
  if (found == selections.end() || !found->is_object()) return out;
  for (const auto& [key, value] : found->items()) {
    if (isValidTeamId(key) && value.is_string() && isManifestId(value.get<std::string>())) {
      out[key] = value.get<std::string>();
    }
  }
  return out;
}

}  // namespace

std::map<std::string, std::string> teamThemesOf(const SitePreferences& preferences) {
  return teamThemesIn(uiSelectionsOf(preferences));
}

std::string themeIdOf(const SitePreferences& preferences, const UiCustomization& catalogue) {
  const Json selections = uiSelectionsOf(preferences);
  const auto theme = selections.find("theme");
  if (theme != selections.end() && theme->is_string() &&
      catalogue.themeFor(theme->get<std::string>())) {
    return theme->get<std::string>();
  }
  return UiCustomization::defaultThemeId(preferences.interfaceLayout, preferences.portraitStyle,
                                         preferences.skin);
}

std::string complexityIdOf(const SitePreferences& preferences, const UiCustomization& catalogue) {
  const Json selections = uiSelectionsOf(preferences);
  const auto complexity = selections.find("complexity");
  if (complexity != selections.end() && complexity->is_string()) {
    const std::string id = complexity->get<std::string>();
    for (const UiComplexityPtr& level : catalogue.levelList()) {
      if (level->id == id) return id;
    }
  }
  if (preferences.interfaceLayout == "classic") return "allstar";
  return preferences.interfaceLevel;
}

std::string uiCustomizationWith(const SitePreferences& preferences, const UiSelectionChanges& changes,
                                const UiCustomization& catalogue) {
  const Json selections = uiSelectionsOf(preferences);
  std::map<std::string, std::string> teamThemes = teamThemesIn(selections);
  const bool forTeam = changes.teamId && isValidTeamId(*changes.teamId);
  if (forTeam && changes.theme) teamThemes[*changes.teamId] = *changes.theme;
  Json out = Json::object();
  out["theme"] = (forTeam || !changes.theme) ? themeIdOf(preferences, catalogue) : *changes.theme;
  out["complexity"] = changes.complexity ? *changes.complexity : complexityIdOf(preferences, catalogue);
  if (!teamThemes.empty()) {
    Json themes = Json::object();
    for (const auto& [team, theme] : teamThemes) themes[team] = theme;
    out["teamThemes"] = std::move(themes);
  }
  const auto controls = selections.find("controls");
  if (controls != selections.end() && controls->is_object()) out["controls"] = *controls;
  const auto scrollbar = selections.find("showSidebarScrollbar");
  if (scrollbar != selections.end()) out["showSidebarScrollbar"] = *scrollbar;
  return ui::jsonEncode(out);
}

std::string skinForPaletteKey(std::string_view key) {
  struct Row {
    const char* a;
    const char* b;
    const char* skin;
  };
  static constexpr Row kRows[] = {{"siteRed", "red", "red"},       {"siteBlue", "blue", "blue"},
                                  {"siteGreen", "green", "green"}, {"siteBlack", "black", "black"},
                                  {"siteGray", "gray", "gray"},    {"siteBeige", "beige", "beige"},
                                  {"light", "light", "light"}};
  for (const Row& row : kRows) {
    if (key == row.a || key == row.b) return row.skin;
  }
  return "dark";
}

SitePreferences withTeamTheme(const SitePreferences& preferences,
                              const std::optional<std::string>& teamId,
                              const UiCustomization& catalogue) {
  const std::map<std::string, std::string> themes = teamThemesOf(preferences);
  const std::string globalId = themeIdOf(preferences, catalogue);
  std::string themeId = globalId;
  if (teamId) {
    const auto found = themes.find(*teamId);
    if (found != themes.end() && catalogue.themeFor(found->second)) themeId = found->second;
  }
  const UiThemePtr theme = catalogue.themeFor(themeId);
  if (!theme || themeId == globalId) return preferences;
  SitePreferences next = preferences;
  next.uiCustomization = uiCustomizationWith(preferences, {.theme = themeId}, catalogue);
  next.skin = skinForPaletteKey(theme->paletteName);
  next.interfaceLayout = theme->surface == "flat" ? "classic" : "modern";
  next.portraitStyle = theme->avatar;
  return next;
}

// ---- Providers ------------------------------------------------------------------------------

const ui::Provider<AppLanguage> appLanguageProvider(
    [](ui::Ref& ref) {
      auto subscription = std::make_shared<ui::Subscription>(
          I18n::instance().addListener([ref]() mutable {
            if (ref.mounted()) ref.invalidateSelf();
          }));
      ref.onDispose([subscription] { subscription->reset(); });
      return I18n::instance().currentLanguage();
    },
    {.name = "appLanguage"});

const ui::Provider<HeightUnit> heightUnitProvider(
    [](ui::Ref& ref) {
      const std::string text = ref.watch(
          preferencesProvider.select([](const SitePreferences& p) { return p.heightUnit; }));
      const HeightUnit unit = parseHeightUnit(Json(text));
      if (unit != HeightUnit::autoUnit) return unit;
      const AppLanguage language = ref.watch(appLanguageProvider);
      return resolveHeightUnit(unit, languageDefinition(language).locale, false);
    },
    {.name = "heightUnit"});

const ui::Provider<SitePreferences> teamThemePreferencesProvider(
    [](ui::Ref& ref) {
      const SitePreferences& preferences = ref.watch(preferencesProvider);
      if (teamThemesOf(preferences).empty()) return preferences;
      const SitePreferences copy = preferences;  // the watch below may replace the reference
      return withTeamTheme(copy, ref.watch(selectedThemeTeamIdProvider));
    },
    {.name = "teamThemePreferences"});

const ui::Provider<bool> classicLayoutProvider(
    [](ui::Ref& ref) {
      const std::string themeId = ref.watch(teamThemePreferencesProvider.select(
          [](const SitePreferences& p) { return themeIdOf(p); }));
      const UiThemePtr theme = UiCustomization::instance().themeFor(themeId);
      return theme && theme->surface == "flat";
    },
    {.name = "classicLayout"});

const ui::Provider<UiComplexityPtr> uiComplexityProvider(
    [](ui::Ref& ref) {
      const std::string id = ref.watch(
          preferencesProvider.select([](const SitePreferences& p) { return complexityIdOf(p); }));
      return UiCustomization::instance().complexityFor(id);
    },
    {.name = "uiComplexity"});

const ui::Provider<InterfaceLevel> interfaceLevelProvider(
    [](ui::Ref& ref) { return ref.watch(uiComplexityProvider)->baseLevel; },
    {.name = "interfaceLevel"});

namespace {
ui::Future<void> storeAll(std::vector<PreferenceEdit> edits) {
  std::vector<ui::Future<void>> sent;
  for (auto& [key, value] : edits) sent.push_back(writePreference(key, value));
  std::exception_ptr first;
  for (ui::Future<void>& f : sent) {
    try {
      co_await f;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}
}  // namespace

ui::Future<void> selectUiComplexity(std::string id) {
  const UiCustomization& catalogue = UiCustomization::instance();
  std::vector<PreferenceEdit> edits = interfaceComplexityEdits(
      id, currentSitePreferences(), catalogue,
      [&catalogue](const SitePreferences& p, const UiComplexity& level) {
        return uiCustomizationWith(p, {.complexity = level.id}, catalogue);
      });
  return storeAll(std::move(edits));
}

}  // namespace hf
