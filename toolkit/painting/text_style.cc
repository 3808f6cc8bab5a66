#include "toolkit/painting/text_style.h"

#include <algorithm>
#include <cmath>

namespace ui {

const FontWeight FontWeight::w100{100}, FontWeight::w200{200}, FontWeight::w300{300}, FontWeight::w400{400},
    FontWeight::w500{500}, FontWeight::w600{600}, FontWeight::w700{700}, FontWeight::w800{800},
    FontWeight::w900{900}, FontWeight::normal{400}, FontWeight::bold{700};

FontWeight FontWeight::lerp(FontWeight a, FontWeight b, double t) {
  const double v = a.value + (b.value - a.value) * t;
  return {std::clamp(int(std::lround(v / 100.0)) * 100, 100, 900)};
}

TextDecoration TextDecoration::combine(std::initializer_list<TextDecoration> list) {
  unsigned mask = 0;
  for (const TextDecoration& d : list) mask |= d.mask;
  return {mask};
}

TextScaler TextScaler::linear(double factor) {
  TextScaler s;
  s.factor_ = std::isfinite(factor) && factor > 0 ? factor : 1.0;
  return s;
}

TextScaler TextScaler::clamp(double minScaleFactor, double maxScaleFactor) const {
  return linear(std::clamp(factor_, minScaleFactor, maxScaleFactor));
}

TextStyle TextStyle::merge(const TextStyle& o) const {
  if (!o.inherit) return o;
  TextStyle r = *this;
  auto take = [](auto& dst, const auto& src) {
    if (src) dst = src;
  };
  take(r.color, o.color);
  take(r.backgroundColor, o.backgroundColor);
  take(r.fontSize, o.fontSize);
  take(r.fontWeight, o.fontWeight);
  take(r.fontStyle, o.fontStyle);
  take(r.letterSpacing, o.letterSpacing);
  take(r.wordSpacing, o.wordSpacing);
  take(r.textBaseline, o.textBaseline);
  take(r.height, o.height);
  take(r.leadingDistribution, o.leadingDistribution);
  take(r.locale, o.locale);
  take(r.shadows, o.shadows);
  take(r.fontFeatures, o.fontFeatures);
  take(r.fontVariations, o.fontVariations);
  take(r.decoration, o.decoration);
  take(r.decorationColor, o.decorationColor);
  take(r.decorationStyle, o.decorationStyle);
  take(r.decorationThickness, o.decorationThickness);
  take(r.fontFamily, o.fontFamily);
  take(r.fontFamilyFallback, o.fontFamilyFallback);
  take(r.overflow, o.overflow);
  return r;
}

TextStyle TextStyle::lerp(const TextStyle& a, const TextStyle& b, double t) {
  TextStyle r = t < 0.5 ? a : b;
  auto num = [t](const std::optional<double>& x, const std::optional<double>& y) -> std::optional<double> {
    if (x && y) return *x + (*y - *x) * t;
    return t < 0.5 ? x : y;
  };
  auto col = [t](const std::optional<Color>& x, const std::optional<Color>& y) -> std::optional<Color> {
    if (x && y) return Color::lerp(*x, *y, t);
    return t < 0.5 ? x : y;
  };
  r.color = col(a.color, b.color);
  r.backgroundColor = col(a.backgroundColor, b.backgroundColor);
  r.decorationColor = col(a.decorationColor, b.decorationColor);
  r.fontSize = num(a.fontSize, b.fontSize);
  r.letterSpacing = num(a.letterSpacing, b.letterSpacing);
  r.wordSpacing = num(a.wordSpacing, b.wordSpacing);
  r.height = num(a.height, b.height);
  r.decorationThickness = num(a.decorationThickness, b.decorationThickness);
  if (a.fontWeight && b.fontWeight) r.fontWeight = FontWeight::lerp(*a.fontWeight, *b.fontWeight, t);
  return r;
}

std::string TextStyle::toString() const {
  std::string s = "TextStyle(";
  if (!inherit) s += "inherit: false, ";
  if (fontFamily) s += "family: " + *fontFamily + ", ";
  if (fontSize) s += "size: " + std::to_string(*fontSize) + ", ";
  if (fontWeight) s += "weight: " + std::to_string(fontWeight->value) + ", ";
  if (color) s += "color: " + color->toString() + ", ";
  if (s.size() > 2 && s.substr(s.size() - 2) == ", ") s.resize(s.size() - 2);
  return s + ")";
}

}  // namespace ui
