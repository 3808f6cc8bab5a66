#include "toolkit/painting/paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

Color ColorFilter::apply(Color c) const {
  if (kind == Kind::matrix) {
    const double in[4] = {double(c.red()), double(c.green()), double(c.blue()), double(c.alpha())};
    int out[4];
    for (int row = 0; row < 4; ++row) {
      const float* m = &matrix[std::size_t(row) * 5];
      const double v = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
      out[row] = std::clamp(int(std::lround(v)), 0, 255);
    }
    return Color::fromARGB(out[3], out[0], out[1], out[2]);
  }
  // Mode filters: the constant colour is the source, the input colour the destination.
  const double sa = color.opacity(), da = c.opacity();
  auto ch = [](int v) { return v / 255.0; };
  auto make = [](double a, double r, double g, double b) {
    auto q = [](double v) { return std::clamp(int(std::lround(v * 255)), 0, 255); };
    return Color::fromARGB(q(a), q(r), q(g), q(b));
  };
  switch (blendMode) {
    case BlendMode::clear: return Color(0);
    case BlendMode::src: return color;
    case BlendMode::dst: return c;
    case BlendMode::srcIn: return color.withAlpha(int(std::lround(sa * da * 255)));
    case BlendMode::dstIn: return c.withAlpha(int(std::lround(sa * da * 255)));
    case BlendMode::srcATop: {
      // Result alpha = da; colour = src over dst.
      const Color over = Color::alphaBlend(color, c.withAlpha(255));
      return over.withAlpha(c.alpha());
    }
    case BlendMode::modulate:
    case BlendMode::multiply: {
      if (blendMode == BlendMode::modulate) {
        return make(sa * da, ch(color.red()) * ch(c.red()), ch(color.green()) * ch(c.green()),
                    ch(color.blue()) * ch(c.blue()));
      }
      const double a = sa + da - sa * da;
      if (a <= 0) return Color(0);
      auto blend = [&](int s, int d) {
        const double cs = ch(s) * sa, cd = ch(d) * da;
        return (cs * cd + cs * (1 - da) + cd * (1 - sa)) / a;
      };
      return make(a, blend(color.red(), c.red()), blend(color.green(), c.green()), blend(color.blue(), c.blue()));
    }
    case BlendMode::srcOver:
    default:
      return Color::alphaBlend(color, c);
  }
}

std::string ColorFilter::toString() const {
  if (kind == Kind::mode) return "ColorFilter.mode(" + color.toString() + ", " + ui::toString(blendMode) + ")";
  return "ColorFilter.matrix(...)";
}

std::string Paint::toString() const {
  std::string s = "Paint(" + color.toString();
  if (style == PaintingStyle::stroke) {
    char buf[48];
    std::snprintf(buf, sizeof buf, ", stroke %.1f", strokeWidth);
    s += buf;
  }
  if (blendMode != BlendMode::srcOver) s += std::string(", ") + ui::toString(blendMode);
  if (shader) s += ", " + shader->toString();
  if (colorFilter) s += ", " + colorFilter->toString();
  if (maskFilter) {
    char buf[48];
    std::snprintf(buf, sizeof buf, ", blur %.1f", maskFilter->sigma);
    s += buf;
  }
  return s + ")";
}

}  // namespace ui
