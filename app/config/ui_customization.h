// The UI customisation catalogue: the interface complexity levels (which features, screens,
// sidebar items and panels a level shows) and the themes (palettes, surface and portrait
// style, skill-level colour ladder, site theme). It starts with built-in defaults; the boot
// step "UI customization" replaces them with "config/ui_complexity.json" and
// "config/ui_themes.json" from the app's assets, all or nothing. Levels and themes are
// immutable and shared; a scope compares them by identity. Loop thread only.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"
#include "toolkit/painting/color.h"

namespace hf {

// A value of the wrong JSON type in a customisation file.
class UiCustomizationTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class InterfaceLevel { rookie, veteran, allstar };
// "rookie", "veteran", "allstar".
const char* interfaceLevelName(InterfaceLevel level);
// Throws std::invalid_argument("No enum value with that name") for any other text.
InterfaceLevel interfaceLevelByName(std::string_view name);

// The 43 colour roles of a palette, in reading order.
enum class HfPaletteRole {
  bg, bgCard, bgCardHover, bgPanel, bgSidebar, bgSidebarActive, bgInput, bgTopBar, bgTab,
  bgTabActive, bgExpanded, bgLogoDark, bgBalance, orange, orangeDark, orangeLight, ink, onColor,
  textPrimary, textSecondary, textMuted, textOrange, green, greenDark, hfgreen, red, blue,
  hfazure, hfpink, yellow, gold, injuredBg, skillBarTrack, border, borderLight, slate,
  positionPG, positionSG, positionSF, positionPF, positionC, overlay, overlayLight,
};
inline constexpr int kHfPaletteRoleCount = 43;

// A palette: one colour per role. Compared by value.
struct HfPalette {
  std::array<ui::Color, kHfPaletteRoleCount> colors{};

  ui::Color operator[](HfPaletteRole role) const { return colors[size_t(role)]; }
  ui::Color& operator[](HfPaletteRole role) { return colors[size_t(role)]; }
  bool operator==(const HfPalette&) const = default;

  // The role names in reading order ("bg", "bgCard", ...).
  static const std::array<const char*, kHfPaletteRoleCount>& roleNames();
};

enum class SiteBase { dark, light };

struct SiteThemeDefinition {
  SiteBase base = SiteBase::dark;
  HfPalette palette;
  HfPalette artwork;
  double accentHueRotate = 0;
  std::array<int, 3> wash{};  // red, green, blue, 0..255
  bool operator==(const SiteThemeDefinition&) const = default;
};

// One interface complexity level.
struct UiComplexity {
  std::string id;
  std::string labelKey;
  std::string hintKey;
  InterfaceLevel baseLevel = InterfaceLevel::veteran;
  std::map<std::string, bool> features;
  std::set<std::string> hiddenSidebarItems;
  std::set<std::string> hiddenScreens;
  std::set<std::string> hiddenPanels;

  bool showsScreen(std::string_view screen) const;
  bool showsSidebarItem(std::string_view item) const;
  bool showsPanel(std::string_view panel) const;
  bool operator==(const UiComplexity&) const = default;

  // A level object of the complexity file. Throws UiCustomizationTypeError for a value of
  // the wrong type (or a missing required text) and std::invalid_argument for a "baseLevel"
  // outside the three levels.
  static UiComplexity fromJson(const ui::Json& json);
};

using SkillPalettes = std::map<std::string, std::vector<ui::Color>, std::less<>>;
using Palettes = std::map<std::string, HfPalette, std::less<>>;

// One theme.
struct UiThemeDefinition {
  std::string id;
  std::string labelKey;  // a translation key, or a plain label when it holds no dot
  std::string paletteName;
  std::string surface;  // "flat" or "cut"
  std::string avatar;   // "classic" or "modern"
  bool selectable = true;
  std::vector<ui::Color> skillColors;  // empty or exactly 20
  HfPalette palette;
  HfPalette artwork;
  SiteThemeDefinition siteTheme;

  bool operator==(const UiThemeDefinition&) const = default;

  // A theme object of the themes file, resolved against the file's palettes. Throws
  // ui::FormatException with the messages of the file's rules ("Unknown palette <name>",
  // "Invalid theme component", "Skill ladder must have 20 colors" ...) and
  // UiCustomizationTypeError for a value of the wrong type.
  static UiThemeDefinition fromJson(const ui::Json& json, const Palettes& palettes,
                                    const SkillPalettes& skillPalettes);
};

using UiComplexityPtr = std::shared_ptr<const UiComplexity>;
using UiThemePtr = std::shared_ptr<const UiThemeDefinition>;

class UiCustomization {
 public:
  // The process's catalogue, created on first use with the built-in defaults.
  static UiCustomization& instance();

  // A catalogue holding the built-in defaults.
  UiCustomization();

  // Reads both files from the root asset bundle and replaces the whole catalogue; on any
  // failure (asset read error, ui::FormatException, UiCustomizationTypeError,
  // std::invalid_argument) the future fails and nothing changes.
  ui::Future<void> loadAssets();
  // The same from the two files' texts (synchronous; throws on failure, changing nothing).
  void loadFromTexts(std::string_view complexityText, std::string_view themesText);

  // The level `id`, else "veteran", else a fixed veteran level. Never null.
  UiComplexityPtr complexityFor(std::string_view id) const;
  // The theme `id`, or null.
  UiThemePtr themeFor(std::string_view id) const;
  // In catalogue order.
  std::vector<UiComplexityPtr> levelList() const { return levels_; }
  std::vector<UiThemePtr> themeList() const { return themes_; }

  // The id of the built-in theme for a site preferences' layout ("classic" or other),
  // portrait style ("modern" or other) and skin: "modern-dark", "legacy-classic-modern-dark".
  static std::string defaultThemeId(std::string_view layout, std::string_view portrait,
                                    std::string_view skin);

  // The built-in skill-level colour ladder (20 colours) and the built-in site themes' palettes.
  static const std::vector<ui::Color>& builtInSkillLadder();

 private:
  std::vector<UiComplexityPtr> levels_;
  std::vector<UiThemePtr> themes_;
};

}  // namespace hf
