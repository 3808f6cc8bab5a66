// Colour and the compositing vocabulary: 32-bit ARGB colours, blend modes, filter qualities.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// A non-premultiplied 32-bit colour, 0xAARRGGBB.
class Color {
 public:
  constexpr Color() = default;
  constexpr explicit Color(std::uint32_t argb) : value_(argb) {}
  static constexpr Color fromARGB(int a, int r, int g, int b) {
    return Color((std::uint32_t(a & 0xff) << 24) | (std::uint32_t(r & 0xff) << 16) |
                 (std::uint32_t(g & 0xff) << 8) | std::uint32_t(b & 0xff));
  }
  // Opacity 0..1 becomes the alpha channel rounded to the nearest integer.
  static Color fromRGBO(int r, int g, int b, double opacity);
  static constexpr Color transparent() { return Color(0); }
  static constexpr Color black() { return Color(0xFF000000); }
  static constexpr Color white() { return Color(0xFFFFFFFF); }

  constexpr std::uint32_t value() const { return value_; }
  constexpr int alpha() const { return int(value_ >> 24); }
  constexpr int red() const { return int((value_ >> 16) & 0xff); }
  constexpr int green() const { return int((value_ >> 8) & 0xff); }
  constexpr int blue() const { return int(value_ & 0xff); }
  constexpr double opacity() const { return alpha() / 255.0; }
  constexpr bool isOpaque() const { return alpha() == 0xff; }
  constexpr bool isTransparent() const { return alpha() == 0; }

  Color withAlpha(int a) const { return fromARGB(a, red(), green(), blue()); }
  // Opacity is clamped to 0..1; NaN counts as 1.
  Color withOpacity(double opacity) const;
  Color withRed(int r) const { return fromARGB(alpha(), r, green(), blue()); }
  Color withGreen(int g) const { return fromARGB(alpha(), red(), g, blue()); }
  Color withBlue(int b) const { return fromARGB(alpha(), red(), green(), b); }
  // Relative luminance (WCAG) of the colour's channels, ignoring alpha.
  double computeLuminance() const;

  // Per-channel linear interpolation (t is not clamped; channels are).
  static Color lerp(Color a, Color b, double t);
  // `foreground` composited over `background` (source-over, non-premultiplied result).
  static Color alphaBlend(Color foreground, Color background);

  constexpr bool operator==(const Color&) const = default;
  std::string toString() const;  // "Color(0xaarrggbb)"

 private:
  std::uint32_t value_ = 0;
};

// How a source is combined with what is already drawn. The first modes map to Cairo operators;
// `modulate` (source times destination, channel by channel) is emulated.
enum class BlendMode {
  clear,
  src,
  dst,
  srcOver,
  dstOver,
  srcIn,
  dstIn,
  srcOut,
  dstOut,
  srcATop,
  dstATop,
  xor_,
  plus,
  modulate,
  screen,
  overlay,
  darken,
  lighten,
  colorDodge,
  colorBurn,
  hardLight,
  softLight,
  difference,
  exclusion,
  multiply,
  hue,
  saturation,
  color,
  luminosity,
};

// Sampling of scaled images. none: nearest pixel; low: bilinear; medium: bilinear from a
// pre-halved copy when shrinking by more than two; high: Cairo's convolution filter (slow, for
// magnification and final-quality output only).
enum class FilterQuality { none, low, medium, high };

const char* toString(BlendMode mode);

}  // namespace ui
