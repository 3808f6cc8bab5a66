// The interface side of the site preferences: the interface selections document kept in
// `SitePreferences.uiCustomization` (site theme, complexity, per-team themes, controls), the
// providers that resolve it against the UI customisation catalogue (height unit, classic
// layout, complexity and level), and the view of the preferences in which the current team's
// own theme is applied. Providers live as long as the container. Loop thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/config/ui_customization.h"
#include "app/i18n/app_language.h"
#include "app/utils/display_labels.h"
#include "app/utils/site_preferences.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"
#include "toolkit/state/provider.h"

namespace hf {

// ---- Interface selections -------------------------------------------------------------------

// The decoded selections document; an empty object when the text is not a JSON object.
ui::Json uiSelectionsOf(const SitePreferences& preferences);
// A canonical team id ("8-4-4-4-12" hexadecimal groups), not the all-zero id.
bool isValidTeamId(std::string_view id);
// The document's "teamThemes" entries whose key is a valid team id and whose value is a
// theme id ("^[a-z0-9][a-z0-9-]{0,63}$"); empty for anything else.
std::map<std::string, std::string> teamThemesOf(const SitePreferences& preferences);
// The document's "theme" when the catalogue knows it, else the built-in theme of the
// preferences' layout, portrait style and skin.
std::string themeIdOf(const SitePreferences& preferences,
                      const UiCustomization& catalogue = UiCustomization::instance());
// The document's "complexity" when the catalogue lists it, else "allstar" for the classic
// layout, else `interfaceLevel`.
std::string complexityIdOf(const SitePreferences& preferences,
                           const UiCustomization& catalogue = UiCustomization::instance());

struct UiSelectionChanges {
  std::optional<std::string> complexity;
  std::optional<std::string> theme;
  // A valid id makes `theme` that team's theme; the site-wide theme is then kept.
  std::optional<std::string> teamId;
};
// The JSON text of the next selections document: "theme", "complexity", the per-team themes
// when any, and "controls" / "showSidebarScrollbar" when the document holds them.
std::string uiCustomizationWith(const SitePreferences& preferences, const UiSelectionChanges& changes,
                                const UiCustomization& catalogue = UiCustomization::instance());

// The skin word of a theme's palette key: "siteRed"/"red" -> "red" ... "light" -> "light",
// anything else "dark".
std::string skinForPaletteKey(std::string_view paletteKey);

// The preferences with the theme of `teamId` applied (skin, layout, portrait style and the
// selections' global theme follow it); `preferences` unchanged when that team has no known
// theme of its own or it equals the global one.
SitePreferences withTeamTheme(const SitePreferences& preferences,
                              const std::optional<std::string>& teamId,
                              const UiCustomization& catalogue = UiCustomization::instance());

// ---- Providers ------------------------------------------------------------------------------

// The language in effect; follows I18n::instance().
extern const ui::Provider<AppLanguage> appLanguageProvider;
// The preference, with auto resolved for the language's locale (never the device region).
extern const ui::Provider<HeightUnit> heightUnitProvider;
// The site preferences with the current team's theme applied (selectedThemeTeamIdProvider).
extern const ui::Provider<SitePreferences> teamThemePreferencesProvider;
// Whether the theme in effect is known and flat.
extern const ui::Provider<bool> classicLayoutProvider;
extern const ui::Provider<UiComplexityPtr> uiComplexityProvider;
extern const ui::Provider<InterfaceLevel> interfaceLevelProvider;

// Stores the preference edits that choosing the complexity `id` makes (nothing for an id the
// catalogue does not hold). Completes when every edit was sent; fails with the first refusal.
ui::Future<void> selectUiComplexity(std::string id);

}  // namespace hf
