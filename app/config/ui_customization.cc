#include "app/config/ui_customization.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <utility>

#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/services/asset_bundle.h"

namespace hf {

namespace {

constexpr const char* kComplexityAsset = "config/ui_complexity.json";
constexpr const char* kThemesAsset = "config/ui_themes.json";

const char* jsonTypeName(const ui::Json& value) {
  switch (value.type()) {
    case ui::Json::value_t::null: return "null";
    case ui::Json::value_t::object: return "an object";
    case ui::Json::value_t::array: return "an array";
    case ui::Json::value_t::string: return "a text";
    case ui::Json::value_t::boolean: return "a bool";
    default: return "a number";
  }
}

[[noreturn]] void typeError(std::string_view what, std::string_view expected,
                            const ui::Json* value) {
  throw UiCustomizationTypeError(std::string(what) + ": expected " + std::string(expected) +
                                 ", found " + (value ? jsonTypeName(*value) : "nothing"));
}

const ui::Json* member(const ui::Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

const ui::Json& requireObject(const ui::Json& value, std::string_view what) {
  if (!value.is_object()) typeError(what, "an object", &value);
  return value;
}

std::string requireText(const ui::Json& object, const char* key) {
  const ui::Json* value = member(object, key);
  if (!value || !value->is_string()) typeError(key, "a text", value);
  return value->get<std::string>();
}

std::optional<std::string> optionalText(const ui::Json& object, const char* key) {
  const ui::Json* value = member(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) typeError(key, "a text", value);
  return value->get<std::string>();
}

const ui::Json* optionalArray(const ui::Json& object, const char* key) {
  const ui::Json* value = member(object, key);
  if (value && !value->is_array()) typeError(key, "an array", value);
  return value;
}

std::set<std::string> textSet(const ui::Json& object, const char* key) {
  std::set<std::string> out;
  if (const ui::Json* array = optionalArray(object, key)) {
    for (const auto& entry : *array) {
      if (!entry.is_string()) typeError(key, "a text", &entry);
      out.insert(entry.get<std::string>());
    }
  }
  return out;
}

// "#AARRGGBB".
std::optional<ui::Color> parseColorText(const ui::Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() != 9 || text[0] != '#') return std::nullopt;
  std::uint32_t argb = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    argb = (argb << 4) | std::uint32_t(digit);
  }
  return ui::Color(argb);
}

// ---- Built-in defaults ------------------------------------------------------------------

using R = HfPaletteRole;

HfPalette darkPalette() {
  static constexpr std::uint32_t kDark[kHfPaletteRoleCount] = {
      0xFF080A0E, 0xFF1D2125, 0xFF2A2F38, 0xFF101518, 0xFF1A1C1F, 0xFF1E2230, 0xFF13191D,
      0xFF191C1F, 0xFF080A0E, 0xFFFF9508, 0xFF21252B, 0xFF0A0B10, 0xFF13191D, 0xFFFF9508,
      0xFFCC7A06, 0xFFFFB858, 0xFF080A0E, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFA0A0B0, 0xFF808080,
      0xFFFF9508, 0xFF4CAF50, 0xFF388E3C, 0xFF64FF6B, 0xFFFF301F, 0xFF1C64E1, 0xFF1DCFF1,
      0xFFF941CE, 0xFFFFFA4D, 0xFFFEE932,
      0x1FFF301F,  // injuredBg: red at opacity 0.12
      0xFF1E1F2C, 0xFF2A2B38, 0xFF1E1F2C, 0xFF494F57, 0xFF55B8CE, 0xFFC875BE, 0xFFDB7A68,
      0xFFD8C965, 0xFF76C991,
      0x80000000,  // overlay: black at opacity 0.5
      0x33000000,
  };
  HfPalette palette;
  for (int i = 0; i < kHfPaletteRoleCount; ++i) palette.colors[size_t(i)] = ui::Color(kDark[i]);
  return palette;
}

HfPalette accentVariant(std::uint32_t orange, std::uint32_t dark, std::uint32_t light,
                        std::uint32_t text) {
  HfPalette palette = darkPalette();
  palette[R::orange] = ui::Color(orange);
  palette[R::bgTabActive] = ui::Color(orange);
  palette[R::orangeDark] = ui::Color(dark);
  palette[R::orangeLight] = ui::Color(light);
  palette[R::textOrange] = ui::Color(text);
  return palette;
}

// The roles that differ between the site themes' page palettes, in this order.
constexpr R kVaryingRoles[] = {
    R::bg,          R::bgCard,      R::bgCardHover, R::bgPanel,        R::bgSidebar,
    R::bgSidebarActive, R::bgInput, R::bgTopBar,    R::bgExpanded,     R::bgLogoDark,
    R::bgBalance,   R::orange,      R::orangeDark,  R::orangeLight,    R::textOrange,
    R::ink,         R::textPrimary, R::textSecondary, R::textMuted,    R::skillBarTrack,
    R::border,      R::borderLight, R::slate,
};
constexpr size_t kVaryingCount = std::size(kVaryingRoles);

enum class PaletteFamily { dark, light };

HfPalette sitePalette(PaletteFamily family, const std::uint32_t (&values)[kVaryingCount]) {
  HfPalette palette = darkPalette();
  if (family == PaletteFamily::light) {
    palette[R::green] = ui::Color(0xFF187938);
    palette[R::greenDark] = ui::Color(0xFF14652E);
    palette[R::hfgreen] = ui::Color(0xFF16813C);
    palette[R::red] = ui::Color(0xFFC52D24);
    palette[R::hfazure] = ui::Color(0xFF08768D);
    palette[R::hfpink] = ui::Color(0xFFA92C87);
    palette[R::yellow] = ui::Color(0xFF856600);
    palette[R::gold] = ui::Color(0xFF8A6500);
    palette[R::overlay] = ui::Color(0x59141C28);
    palette[R::overlayLight] = ui::Color(0x17141C28);
  }
  for (size_t i = 0; i < kVaryingCount; ++i) palette[kVaryingRoles[i]] = ui::Color(values[i]);
  palette[R::bgTab] = palette[R::bg];
  palette[R::bgTabActive] = palette[R::orange];
  return palette;
}

struct BuiltInSiteTheme {
  const char* name;
  SiteThemeDefinition definition;
};

const std::vector<BuiltInSiteTheme>& builtInSiteThemes() {
  static const std::vector<BuiltInSiteTheme> themes = [] {
    const HfPalette dark = darkPalette();
    const HfPalette light = sitePalette(
        PaletteFamily::light,
        {0xFFF2F3F1, 0xFFFFFFFF, 0xFFE9EDF1, 0xFFFFFFFF, 0xFFECEEF0, 0xFFFFF1DC, 0xFFF5F6F7,
         0xFFFFFFFF, 0xFFF0F2F4, 0xFFF7F4EE, 0xFFFFF5E5, 0xFFFF9508, 0xFFCC7A06, 0xFFFFB858,
         0xFFA95000, 0xFF080A0E, 0xFF202833, 0xFF535E70, 0xFF5F6876, 0xFFE0E4EA, 0xFFD4DAE2,
         0xFFE5E8ED, 0xFFA6AFBC});
    const HfPalette red = sitePalette(
        PaletteFamily::dark,
        {0xFF0D090A, 0xFF241A1C, 0xFF352629, 0xFF150F10, 0xFF1D1416, 0xFF321A1E, 0xFF1A1113,
         0xFF1C1315, 0xFF2A1D20, 0xFF0A0607, 0xFF1A1113, 0xFFEE3A43, 0xFFBC2830, 0xFFFF7D82,
         0xFFFF6369, 0xFF0D090A, 0xFFFFFFFF, 0xFFBBA7AA, 0xFF948184, 0xFF2C1E21, 0xFF3D2B2F,
         0xFF2C1E21, 0xFF5E4A4E});
    const HfPalette blue = sitePalette(
        PaletteFamily::dark,
        {0xFF060A13, 0xFF152036, 0xFF203050, 0xFF0C1323, 0xFF101A2D, 0xFF16294A, 0xFF0E1628,
         0xFF0F192B, 0xFF1A2641, 0xFF050810, 0xFF0E1628, 0xFF3D8EFF, 0xFF2A6DD4, 0xFF86B8FF,
         0xFF62A3FF, 0xFF060A13, 0xFFFFFFFF, 0xFFA4B1C9, 0xFF7F8CA5, 0xFF1B2743, 0xFF27344F,
         0xFF1B2743, 0xFF46546F});
    HfPalette green = sitePalette(
        PaletteFamily::dark,
        {0xFF060E09, 0xFF14231A, 0xFF1E3427, 0xFF0B1710, 0xFF101F16, 0xFF163421, 0xFF0D1A12,
         0xFF0F1E15, 0xFF1A2C21, 0xFF050B07, 0xFF0D1A12, 0xFF27C96B, 0xFF1C9A51, 0xFF78E6A5,
         0xFF3FD880, 0xFF060E09, 0xFFFFFFFF, 0xFFA3B9AB, 0xFF7E9486, 0xFF1A2C21, 0xFF25392D,
         0xFF1A2C21, 0xFF435B4C});
    green[R::green] = ui::Color(0xFF8BD448);
    green[R::greenDark] = ui::Color(0xFF6DAE33);
    green[R::hfgreen] = ui::Color(0xFFB6F26B);
    HfPalette black = sitePalette(
        PaletteFamily::dark,
        {0xFF000000, 0xFF141414, 0xFF232323, 0xFF0A0A0A, 0xFF0F0F0F, 0xFF1F1B10, 0xFF0D0D0D,
         0xFF0B0B0B, 0xFF191919, 0xFF000000, 0xFF0D0D0D, 0xFFF2B705, 0xFFC29204, 0xFFFFD452,
         0xFFF5C02E, 0xFF000000, 0xFFFFFFFF, 0xFFAAAAAA, 0xFF878787, 0xFF1E1E1E, 0xFF2C2C2C,
         0xFF1E1E1E, 0xFF4B4B4B});
    black[R::yellow] = ui::Color(0xFFFFF27A);
    black[R::gold] = ui::Color(0xFFFFE89A);
    const HfPalette gray = sitePalette(
        PaletteFamily::light,
        {0xFFE3E6EA, 0xFFF8F9FA, 0xFFDCE0E5, 0xFFF8F9FA, 0xFFD7DBE1, 0xFFCCD6E3, 0xFFEEF0F3,
         0xFFF8F9FA, 0xFFE9ECEF, 0xFFEEF0F3, 0xFFE3E9F1, 0xFF46688F, 0xFF34506F, 0xFF8FA9C7,
         0xFF3B5A7D, 0xFFFFFFFF, 0xFF1B212D, 0xFF495262, 0xFF555E6E, 0xFFD6DBE1, 0xFFC7CDD5,
         0xFFDADFE5, 0xFF98A2AF});
    const HfPalette beige = sitePalette(
        PaletteFamily::light,
        {0xFFF0E7D6, 0xFFFCF8F0, 0xFFE9DDC7, 0xFFFCF8F0, 0xFFE7DBC5, 0xFFF2DBC0, 0xFFF6EFE2,
         0xFFFCF8F0, 0xFFF3EBDD, 0xFFF6EFE2, 0xFFF4E3CB, 0xFFB4531F, 0xFF8C3F17, 0xFFDA8C5D,
         0xFF9E4719, 0xFFFFFFFF, 0xFF2D2318, 0xFF5C4E3E, 0xFF695A48, 0xFFE4D8C3, 0xFFD9CAB0,
         0xFFE6DAC6, 0xFFA6977D});
    const HfPalette slateDark = accentVariant(0xFF7FA3CC, 0xFF5C80A8, 0xFFA9C4E2, 0xFF8FB0D6);
    const HfPalette copperDark = accentVariant(0xFFE07A3C, 0xFFB45F2B, 0xFFF2A777, 0xFFEC8A4E);
    using B = SiteBase;
    return std::vector<BuiltInSiteTheme>{
        {"dark", {B::dark, dark, dark, 0, {255, 149, 8}}},
        {"light", {B::light, light, dark, 0, {255, 149, 8}}},
        {"red", {B::dark, red, red, -38, {238, 58, 67}}},
        {"blue", {B::dark, blue, blue, 180, {61, 142, 255}}},
        {"green", {B::dark, green, green, 110, {39, 201, 107}}},
        {"black", {B::dark, black, black, 10, {242, 183, 5}}},
        {"gray", {B::light, gray, slateDark, 177, {70, 104, 143}}},
        {"beige", {B::light, beige, copperDark, -14, {180, 83, 31}}},
    };
  }();
  return themes;
}

UiComplexityPtr fallbackVeteran() {
  static const UiComplexityPtr level = std::make_shared<const UiComplexity>(UiComplexity{
      .id = "veteran",
      .labelKey = "team.veteran",
      .hintKey = "other.interfaceLevelVeteranHint",
      .baseLevel = InterfaceLevel::veteran,
  });
  return level;
}

bool containsText(const std::set<std::string>& set, std::string_view text) {
  return set.find(std::string(text)) != set.end();
}

}  // namespace

const char* interfaceLevelName(InterfaceLevel level) {
  switch (level) {
    case InterfaceLevel::rookie: return "rookie";
    case InterfaceLevel::veteran: return "veteran";
    case InterfaceLevel::allstar: return "allstar";
  }
  return "veteran";
}

InterfaceLevel interfaceLevelByName(std::string_view name) {
  for (InterfaceLevel level :
       {InterfaceLevel::rookie, InterfaceLevel::veteran, InterfaceLevel::allstar}) {
    if (name == interfaceLevelName(level)) return level;
  }
  throw std::invalid_argument("No enum value with that name");
}

const std::array<const char*, kHfPaletteRoleCount>& HfPalette::roleNames() {
  static const std::array<const char*, kHfPaletteRoleCount> names = {
      "bg",          "bgCard",        "bgCardHover", "bgPanel",     "bgSidebar",
      "bgSidebarActive", "bgInput",   "bgTopBar",    "bgTab",       "bgTabActive",
      "bgExpanded",  "bgLogoDark",    "bgBalance",   "orange",      "orangeDark",
      "orangeLight", "ink",           "onColor",     "textPrimary", "textSecondary",
      "textMuted",   "textOrange",    "green",       "greenDark",   "hfgreen",
      "red",         "blue",          "hfazure",     "hfpink",      "yellow",
      "gold",        "injuredBg",     "skillBarTrack", "border",    "borderLight",
      "slate",       "positionPG",    "positionSG",  "positionSF",  "positionPF",
      "positionC",   "overlay",       "overlayLight",
  };
  return names;
}

bool UiComplexity::showsScreen(std::string_view screen) const {
  return !containsText(hiddenScreens, screen);
}
bool UiComplexity::showsSidebarItem(std::string_view item) const {
  return !containsText(hiddenSidebarItems, item);
}
bool UiComplexity::showsPanel(std::string_view panel) const {
  return !containsText(hiddenPanels, panel);
}

UiComplexity UiComplexity::fromJson(const ui::Json& json) {
  requireObject(json, "level");
  UiComplexity level;
  level.id = requireText(json, "id");
  level.labelKey = requireText(json, "labelKey");
  level.hintKey = requireText(json, "hintKey");
  level.baseLevel = interfaceLevelByName(requireText(json, "baseLevel"));
  if (const ui::Json* features = member(json, "features")) {
    requireObject(*features, "features");
    for (auto it = features->begin(); it != features->end(); ++it) {
      if (!it->is_boolean()) typeError("features." + it.key(), "a bool", &*it);
      level.features[it.key()] = it->get<bool>();
    }
  }
  level.hiddenSidebarItems = textSet(json, "hiddenSidebarItems");
  level.hiddenScreens = textSet(json, "hiddenScreens");
  level.hiddenPanels = textSet(json, "hiddenPanels");
  return level;
}

UiThemeDefinition UiThemeDefinition::fromJson(const ui::Json& json, const Palettes& palettes,
                                              const SkillPalettes& skillPalettes) {
  requireObject(json, "theme");
  UiThemeDefinition theme;
  theme.paletteName = requireText(json, "palette");
  auto palette = palettes.find(theme.paletteName);
  if (palette == palettes.end()) throw ui::FormatException("Unknown palette " + theme.paletteName);
  const std::string artworkName = optionalText(json, "artwork").value_or(theme.paletteName);
  auto artwork = palettes.find(artworkName);
  if (artwork == palettes.end()) throw ui::FormatException("Unknown artwork " + artworkName);
  theme.surface = requireText(json, "surface");
  theme.avatar = requireText(json, "avatar");
  if ((theme.surface != "flat" && theme.surface != "cut") ||
      (theme.avatar != "classic" && theme.avatar != "modern")) {
    throw ui::FormatException("Invalid theme component");
  }
  if (auto name = optionalText(json, "skillPalette")) {
    auto skill = skillPalettes.find(*name);
    if (skill == skillPalettes.end()) throw ui::FormatException("Unknown skill palette " + *name);
    theme.skillColors = skill->second;
  }
  if (const ui::Json* colors = optionalArray(json, "skillColors"); colors && !colors->empty()) {
    std::vector<ui::Color> explicitColors;
    for (const auto& entry : *colors) {
      if (!entry.is_string()) typeError("skillColors", "a text", &entry);
      auto color = parseColorText(entry);
      if (!color) throw ui::FormatException("Invalid skill color");
      explicitColors.push_back(*color);
    }
    theme.skillColors = std::move(explicitColors);
  }
  if (!theme.skillColors.empty() && theme.skillColors.size() != 20) {
    throw ui::FormatException("Skill ladder must have 20 colors");
  }
  const std::string base = optionalText(json, "base").value_or("dark");
  if (base != "dark" && base != "light") throw ui::FormatException("Invalid theme base");
  std::vector<int> wash;
  if (const ui::Json* values = optionalArray(json, "washRgb")) {
    for (const auto& entry : *values) {
      if (!entry.is_number_integer()) typeError("washRgb", "an integer", &entry);
      const auto value = entry.get<std::int64_t>();
      wash.push_back(value < 0 || value > 255 ? -1 : int(value));
    }
  }
  if (wash.size() != 3 || wash[0] < 0 || wash[1] < 0 || wash[2] < 0) {
    throw ui::FormatException("Invalid theme wash color");
  }
  double hueRotate = 0;
  if (const ui::Json* value = member(json, "accentHueRotate")) {
    if (!value->is_number()) typeError("accentHueRotate", "a number", value);
    hueRotate = value->get<double>();
  }
  theme.id = requireText(json, "id");
  theme.labelKey = optionalText(json, "labelKey").value_or(theme.id);
  if (const ui::Json* value = member(json, "selectable")) {
    if (!value->is_boolean()) typeError("selectable", "a bool", value);
    theme.selectable = value->get<bool>();
  }
  theme.palette = palette->second;
  theme.artwork = artwork->second;
  theme.siteTheme = SiteThemeDefinition{
      .base = base == "light" ? SiteBase::light : SiteBase::dark,
      .palette = theme.palette,
      .artwork = theme.artwork,
      .accentHueRotate = hueRotate,
      .wash = {wash[0], wash[1], wash[2]},
  };
  return theme;
}

UiCustomization& UiCustomization::instance() {
  static UiCustomization* catalogue = new UiCustomization();
  return *catalogue;
}

UiCustomization::UiCustomization() {
  for (InterfaceLevel level :
       {InterfaceLevel::rookie, InterfaceLevel::veteran, InterfaceLevel::allstar}) {
    const bool rookie = level == InterfaceLevel::rookie;
    static const char* const kLabels[] = {"team.rookie", "team.veteran", "team.allStar"};
    static const char* const kHints[] = {"Rookie", "Veteran", "AllStar"};
    UiComplexity entry{
        .id = interfaceLevelName(level),
        .labelKey = kLabels[int(level)],
        .hintKey = std::string("other.interfaceLevel") + kHints[int(level)] + "Hint",
        .baseLevel = level,
        .features = {{"matchCourtToggle", true},
                     {"marketAuctionFirst", !rookie},
                     {"eagerPlayerCards", level == InterfaceLevel::allstar}},
    };
    if (rookie) {
      entry.hiddenSidebarItems = {"statistics"};
      entry.hiddenPanels = {"Home.clubPulse"};
    } else {
      entry.hiddenScreens = {"Club.Statistics", "Overview.OverviewStatistics"};
    }
    levels_.push_back(std::make_shared<const UiComplexity>(std::move(entry)));
  }
  for (const BuiltInSiteTheme& site : builtInSiteThemes()) {
    for (std::string style : {"modern", "classic"}) {
      const std::string other = style == "modern" ? "classic" : "modern";
      UiThemeDefinition theme{
          .id = style + "-" + site.name,
          .labelKey = style + "-" + site.name,
          .paletteName = site.name,
          .surface = style == "classic" ? "flat" : "cut",
          .avatar = style,
          .selectable = true,
          .skillColors = style == "classic" ? builtInSkillLadder() : std::vector<ui::Color>{},
          .palette = site.definition.palette,
          .artwork = site.definition.artwork,
          .siteTheme = site.definition,
      };
      UiThemeDefinition legacy = theme;
      legacy.id = "legacy-" + style + "-" + other + "-" + site.name;
      legacy.avatar = other;
      legacy.selectable = false;
      themes_.push_back(std::make_shared<const UiThemeDefinition>(std::move(theme)));
      themes_.push_back(std::make_shared<const UiThemeDefinition>(std::move(legacy)));
    }
  }
}

const std::vector<ui::Color>& UiCustomization::builtInSkillLadder() {
  static const std::vector<ui::Color> ladder = [] {
    static constexpr std::uint32_t kRgb[] = {
        0x000000, 0x121263, 0x221385, 0x30139F, 0x700BA2, 0x910B9D, 0xAD0B88,
        0xB70B5A, 0x9C0B32, 0xA70B00, 0xBD2600, 0xCB3100, 0xD93C00, 0xDB6E04,
        0xE5A64B, 0xAC860A, 0x8E9800, 0x498E00, 0x0EAE28, 0x0EB366,
    };
    std::vector<ui::Color> colors;
    for (std::uint32_t rgb : kRgb) colors.push_back(ui::Color(0xFF000000u | rgb));
    return colors;
  }();
  return ladder;
}

ui::Future<void> UiCustomization::loadAssets() {
  ui::AssetBundle& bundle = ui::rootBundle();
  ui::Future<std::string> complexity = bundle.loadString(kComplexityAsset, false);
  ui::Future<std::string> themes = bundle.loadString(kThemesAsset, false);
  themes.ignore();  // awaited below; a failure of the first read must not leave it unheard
  const std::string complexityText = co_await complexity;
  const std::string themesText = co_await themes;
  loadFromTexts(complexityText, themesText);
}

void UiCustomization::loadFromTexts(std::string_view complexityText,
                                    std::string_view themesText) {
  const ui::Json complexity = ui::jsonDecode(complexityText);
  requireObject(complexity, "complexity file");
  const ui::Json* levelArray = member(complexity, "levels");
  if (!levelArray || !levelArray->is_array()) typeError("levels", "an array", levelArray);

  const ui::Json themesFile = ui::jsonDecode(themesText);
  requireObject(themesFile, "themes file");
  const ui::Json* paletteObject = member(themesFile, "palettes");
  if (!paletteObject || !paletteObject->is_object()) {
    typeError("palettes", "an object", paletteObject);
  }
  const ui::Json* skillObject = member(themesFile, "skillPalettes");
  if (skillObject && !skillObject->is_object()) typeError("skillPalettes", "an object", skillObject);

  SkillPalettes skillPalettes;
  if (skillObject) {
    for (auto it = skillObject->begin(); it != skillObject->end(); ++it) {
      std::vector<ui::Color> colors;
      bool valid = it->is_array() && it->size() == 20;
      if (valid) {
        for (const auto& entry : *it) {
          auto color = parseColorText(entry);
          if (!color) {
            valid = false;
            break;
          }
          colors.push_back(*color);
        }
      }
      if (!valid) throw ui::FormatException("Invalid skill palette " + it.key());
      skillPalettes[it.key()] = std::move(colors);
    }
  }

  Palettes palettes;
  for (auto it = paletteObject->begin(); it != paletteObject->end(); ++it) {
    requireObject(*it, "palette " + it.key());
    HfPalette palette;
    for (int i = 0; i < kHfPaletteRoleCount; ++i) {
      const char* role = HfPalette::roleNames()[size_t(i)];
      const ui::Json* value = member(*it, role);
      auto color = value ? parseColorText(*value) : std::nullopt;
      if (!color) throw ui::FormatException(std::string("Invalid palette color ") + role);
      palette.colors[size_t(i)] = *color;
    }
    palettes[it.key()] = palette;
  }

  std::vector<UiComplexityPtr> levels;
  std::set<std::string> levelIds;
  for (const auto& entry : *levelArray) {
    UiComplexity level = UiComplexity::fromJson(entry);
    if (!levelIds.insert(level.id).second) throw ui::FormatException("Duplicate level " + level.id);
    levels.push_back(std::make_shared<const UiComplexity>(std::move(level)));
  }
  for (const char* required : {"allstar", "veteran", "rookie"}) {
    if (!levelIds.count(required)) throw ui::FormatException(std::string("Missing level ") + required);
  }

  const ui::Json* themeArray = member(themesFile, "themes");
  if (!themeArray || !themeArray->is_array()) typeError("themes", "an array", themeArray);
  std::vector<UiThemePtr> themes;
  std::set<std::string> themeIds;
  for (const auto& entry : *themeArray) {
    UiThemeDefinition theme = UiThemeDefinition::fromJson(entry, palettes, skillPalettes);
    if (!themeIds.insert(theme.id).second) throw ui::FormatException("Duplicate theme " + theme.id);
    themes.push_back(std::make_shared<const UiThemeDefinition>(std::move(theme)));
  }

  levels_ = std::move(levels);
  themes_ = std::move(themes);
}

UiComplexityPtr UiCustomization::complexityFor(std::string_view id) const {
  UiComplexityPtr veteran;
  for (const auto& level : levels_) {
    if (level->id == id) return level;
    if (level->id == "veteran") veteran = level;
  }
  return veteran ? veteran : fallbackVeteran();
}

UiThemePtr UiCustomization::themeFor(std::string_view id) const {
  for (const auto& theme : themes_) {
    if (theme->id == id) return theme;
  }
  return nullptr;
}

std::string UiCustomization::defaultThemeId(std::string_view layout, std::string_view portrait,
                                            std::string_view skin) {
  const std::string style = layout == "classic" ? "classic" : "modern";
  const std::string avatar = portrait == "modern" ? "modern" : "classic";
  if (style == avatar) return style + "-" + std::string(skin);
  return "legacy-" + style + "-" + avatar + "-" + std::string(skin);
}

}  // namespace hf
