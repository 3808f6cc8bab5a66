#include "toolkit/painting/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

Color Color::fromRGBO(int r, int g, int b, double opacity) {
  return fromARGB(0xff, r, g, b).withOpacity(opacity);
}

Color Color::withOpacity(double opacity) const {
  if (std::isnan(opacity)) opacity = 1;
  opacity = std::clamp(opacity, 0.0, 1.0);
  return withAlpha(int(std::lround(opacity * 255)));
}

double Color::computeLuminance() const {
  auto linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(red()) + 0.7152 * linear(green()) + 0.0722 * linear(blue());
}

Color Color::lerp(Color a, Color b, double t) {
  auto ch = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
  return fromARGB(ch(a.alpha(), b.alpha()), ch(a.red(), b.red()), ch(a.green(), b.green()),
                  ch(a.blue(), b.blue()));
}

Color Color::alphaBlend(Color fg, Color bg) {
  const int a = fg.alpha();
  if (a == 0) return bg;
  const int invA = 0xff - a;
  int backA = bg.alpha();
  if (backA == 0xff) {
    return fromARGB(0xff, (a * fg.red() + invA * bg.red()) / 0xff, (a * fg.green() + invA * bg.green()) / 0xff,
                    (a * fg.blue() + invA * bg.blue()) / 0xff);
  }
  backA = (backA * invA) / 0xff;
  const int outA = backA + a;
  return fromARGB(outA, (fg.red() * a + bg.red() * backA) / outA, (fg.green() * a + bg.green() * backA) / outA,
                  (fg.blue() * a + bg.blue() * backA) / outA);
}

std::string Color::toString() const {
  char buf[24];
  std::snprintf(buf, sizeof buf, "Color(0x%08x)", value_);
  return buf;
}

const char* toString(BlendMode mode) {
  static const char* const kNames[] = {
      "clear",    "src",       "dst",        "srcOver",   "dstOver",   "srcIn",      "dstIn",
      "srcOut",   "dstOut",    "srcATop",    "dstATop",   "xor",       "plus",       "modulate",
      "screen",   "overlay",   "darken",     "lighten",   "colorDodge", "colorBurn", "hardLight",
      "softLight", "difference", "exclusion", "multiply", "hue",       "saturation", "color",
      "luminosity"};
  return kNames[int(mode)];
}

}  // namespace ui
