#include "toolkit/painting/fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "toolkit/foundation/log.h"
#include "toolkit/painting/text_private.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

struct FamilyFile {
  const char* prefix;  // file name prefix in assets/fonts
  const char* family;
};

// Which asset files carry which of the app's families.
constexpr FamilyFile kFamilies[] = {
    {"RedHatDisplay_", fonts::kRedHatDisplay},
    {"BigShouldersDisplay_", fonts::kBigShoulders},
    {"PlayfairDisplay_", fonts::kPlayfairDisplay},
    {"Ionicons.ttf", fonts::kIonicons},
    {"Feather.ttf", fonts::kFeather},
    {"HfSymbols", fonts::kHfSymbols},
    {"HfMono", fonts::kMonospace},
};

std::set<std::string>& registeredDirectories() {
  static auto* dirs = new std::set<std::string>();
  return *dirs;
}

PangoFontMap*& fontMapSlot() {
  static PangoFontMap* map = nullptr;
  return map;
}

}  // namespace

std::vector<std::string> FontRegistry::requiredFamilies() {
  std::vector<std::string> out;
  for (const FamilyFile& f : kFamilies) out.push_back(f.family);
  return out;
}

std::string FontRegistry::defaultFontDirectory() {
  if (const char* env = std::getenv("HF_FONT_DIR"); env && *env) return env;
#ifdef HF_BUILD_FONT_DIR
  if (fs::is_directory(HF_BUILD_FONT_DIR)) return HF_BUILD_FONT_DIR;
#endif
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = exe.parent_path().parent_path() / "share/hoopforge/assets/fonts";
    if (fs::is_directory(installed)) return installed.string();
  }
  return "assets/fonts";
}

bool FontRegistry::isRegistered() { return !registeredDirectories().empty(); }

void FontRegistry::registerAssetFonts(const std::string& directory) {
  const std::string dir = fs::weakly_canonical(fs::path(directory)).string();
  if (registeredDirectories().count(dir)) return;
  if (!fs::is_directory(dir)) throw FontLoadError("font directory missing: " + dir);
  FcConfig* config = FcConfigGetCurrent();
  std::vector<std::pair<std::string, const char*>> files;
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".ttf" && entry.path().extension() != ".otf") continue;
    for (const FamilyFile& f : kFamilies) {
      if (name.rfind(f.prefix, 0) == 0) {
        files.emplace_back(entry.path().string(), f.family);
        found.insert(f.family);
      }
    }
  }
  for (const FamilyFile& f : kFamilies) {
    if (!found.count(f.family)) throw FontLoadError(std::string("font family missing from ") + dir + ": " + f.family);
  }
  for (const auto& [file, family] : files) {
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))) {
      throw FontLoadError("cannot load font file " + file);
    }
  }
  // Give each file the app's family name first (its own name stays as an alias).
  FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcChar8* file = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
    for (const auto& [path, family] : files) {
      if (path != reinterpret_cast<const char*>(file)) continue;
      std::vector<std::string> names;
      FcChar8* name = nullptr;
      for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &name) == FcResultMatch; ++k) {
        names.emplace_back(reinterpret_cast<const char*>(name));
      }
      FcPatternDel(p, FC_FAMILY);
      FcPatternDel(p, FC_FAMILYLANG);
      FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
      FcPatternAddString(p, FC_FAMILYLANG, reinterpret_cast<const FcChar8*>("en"));
      for (const std::string& n : names) {
        if (n != family) FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(n.c_str()));
      }
    }
  }
  registeredDirectories().insert(dir);
  if (PangoFontMap* map = fontMapSlot()) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
  detail::fontsChanged();
  for (const FamilyFile& f : kFamilies) {
    const std::string resolved = resolveFile(f.family);
    if (resolved.rfind(dir, 0) != 0) {
      throw FontLoadError(std::string("font family ") + f.family + " resolves to " + resolved);
    }
  }
}

std::string FontRegistry::resolveFile(const std::string& family, int weight, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string out;
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) out = reinterpret_cast<const char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return out;
}

namespace detail {

PangoFontMap* fontMap() {
  PangoFontMap*& map = fontMapSlot();
  if (!map) {
    if (!FontRegistry::isRegistered()) {
      try {
        FontRegistry::registerAssetFonts(FontRegistry::defaultFontDirectory());
      } catch (const FontLoadError& e) {
        logTagged("fonts", e.what());
      }
    }
    map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  }
  return map;
}

}  // namespace detail
}  // namespace ui
