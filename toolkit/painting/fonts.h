// The app's fonts: the asset TTFs registered with fontconfig for this process only (never
// installed on the system), under the family names the app uses, with Debian's Noto, Noto
// Color Emoji and DejaVu as the fallback for other scripts, symbols and emoji.
// Loop thread only; the first text layout registers the fonts if nobody did before.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace ui {

namespace fonts {
inline constexpr const char* kRedHatDisplay = "RedHatDisplay";     // interface text (default)
inline constexpr const char* kBigShoulders = "BigShoulders";       // display figures
inline constexpr const char* kPlayfairDisplay = "PlayfairDisplay"; // newspaper headings
inline constexpr const char* kIonicons = "Ionicons";               // icon glyphs by code point
inline constexpr const char* kFeather = "Feather";
inline constexpr const char* kHfSymbols = "HfSymbols";             // symbol fallback
inline constexpr const char* kMonospace = "HfMono";
}  // namespace fonts

// Thrown when the font directory lacks a family the app needs.
class FontLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FontRegistry {
 public:
  // Registers every font file of `directory` (assets/fonts) under the app's family names.
  // Throws FontLoadError when one of the required families has no file. Idempotent per
  // directory. Afterwards new Pango layouts see the fonts.
  static void registerAssetFonts(const std::string& directory);
  // The directory used when layout needs fonts before anyone registered them: $HF_FONT_DIR,
  // else the build tree's assets/fonts, else the installed share/hoopforge/assets/fonts.
  static std::string defaultFontDirectory();
  static bool isRegistered();
  // The font file fontconfig picks for a family at a weight (tests and diagnostics).
  static std::string resolveFile(const std::string& family, int weight = 400, bool italic = false);
  // Families the app requires (each must resolve to an asset file).
  static std::vector<std::string> requiredFamilies();
};

}  // namespace ui
