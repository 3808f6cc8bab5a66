// Colour texts to colours, gamma-correct mixing, WCAG contrast enforcement, team accent
// colours and the player skill colour ladders. Pure functions; shared tables are built once.
//
// HfColorValue carries four channels in 0..1 (sRGB). The painting layer's colour type
// (ARGB, 32-bit) takes over where views draw these values.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hf {

struct HfColorValue {
  double alpha = 1;
  double red = 0;
  double green = 0;
  double blue = 0;

  // From 8-bit channels (each taken modulo 256).
  static HfColorValue fromArgb8(int alpha, int red, int green, int blue);
  int alpha8() const;
  int red8() const;
  int green8() const;
  int blue8() const;
  HfColorValue withAlpha(double alpha) const;
  bool operator==(const HfColorValue&) const = default;
};

// "#abc", "#abcd", "#aabbcc", "#aabbccdd", "rgb(...)", "rgba(...)" (alpha as 0..1 or a
// percentage) or "transparent"; nullopt for anything else. Throws ui::FormatException for an
// rgb() group that matches the shape but is not a number ("1.2.3").
std::optional<HfColorValue> parseHexColor(std::optional<std::string_view> text);
// Red, green and blue as integers from an "rgb(" prefix (unclamped) or 3/6 hex digits.
std::optional<std::array<int, 3>> parseColorChannels(std::string_view text);
// Mix in linear light (gamma 2.2); t is clamped to 0..1.
HfColorValue mixColorsGamma(const HfColorValue& a, const HfColorValue& b, double t);
// WCAG 2 relative luminance and contrast ratio.
double relativeLuminance(const HfColorValue& color);
double contrastRatio(const HfColorValue& a, const HfColorValue& b);
// `foreground` drawn source-over onto `background`.
HfColorValue alphaBlend(const HfColorValue& foreground, const HfColorValue& background);
// `color` moved towards black or white (same hue and saturation, alpha raised first when
// needed) until it reaches `minRatio` against every background; unchanged when it already
// does or when there are no backgrounds.
HfColorValue ensureContrast(const HfColorValue& color, const std::vector<HfColorValue>& backgrounds,
                            double minRatio = 4.5);

// The calendar accent of a competition kind: (dark-surface colour, light-surface colour);
// nullopt for a kind without a colour.
std::optional<std::pair<HfColorValue, HfColorValue>> competitionAccentPair(std::string_view kind);
// The base colour of a competition kind ("World" takes "Championship"'s).
std::optional<std::string> competitionKindColor(std::string_view kind);

// Team accents.
inline constexpr const char* kFallbackTeamAccent = "#FF9508";
std::optional<std::string> normalizeTeamHex(std::optional<std::string_view> text);
struct Hsl {
  double hue = 0;
  double saturation = 0;
  double lightness = 0;
};
Hsl rgbToHsl(int red, int green, int blue);
std::string hslToHex(double hue, double saturation, double lightness);
// The colour text raised to `minLightness` when darker; unreadable or light-enough texts
// come back unchanged.
std::string ensureMinLightness(std::string_view colorText, double minLightness = 0.4);
// The first usable of the three colour texts, lightened to 0.4; "#FF9508" when none is.
std::string teamAccentColor(std::optional<std::string_view> primary,
                            std::optional<std::string_view> jersey,
                            std::optional<std::string_view> courtHomeShot = std::nullopt);

// The skill level colour (levels 1..20, capped) on dark or light surfaces; `textMuted` for
// a level below 1 or not finite.
HfColorValue skillColor(double level, bool lightBase, const HfColorValue& textMuted);
const std::vector<HfColorValue>& darkPlayerSkillColors();
const std::vector<HfColorValue>& lightPlayerSkillColors();

}  // namespace hf
