// Text styling values: TextStyle (merged down a span tree), font weights, features and
// variations, decorations, strut, text scaling. Plain values with designated initializers:
// `ui::TextStyle{.color = c, .fontSize = 12, .fontWeight = ui::FontWeight::w700}`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/painting/color.h"
#include "toolkit/painting/geometry.h"
#include "toolkit/painting/shadow.h"

namespace ui {

struct FontWeight {
  int value = 400;  // 100..900
  static const FontWeight w100, w200, w300, w400, w500, w600, w700, w800, w900, normal, bold;
  static FontWeight lerp(FontWeight a, FontWeight b, double t);
  bool operator==(const FontWeight&) const = default;
};

enum class FontStyle { normal, italic };
enum class TextBaseline { alphabetic, ideographic };
enum class TextAlign { left, right, center, justify, start, end };
enum class TextOverflow { clip, fade, ellipsis, visible };
enum class TextWidthBasis { parent, longestLine };
// How the extra space of a line height is split above and below the glyphs.
enum class TextLeadingDistribution { proportional, even };
enum class TextDecorationStyle { solid, double_, dotted, dashed, wavy };

// An OpenType feature such as {"tnum", 1}.
struct FontFeature {
  std::string feature;
  int value = 1;
  static FontFeature enable(std::string tag) { return {std::move(tag), 1}; }
  static FontFeature disable(std::string tag) { return {std::move(tag), 0}; }
  static FontFeature tabularFigures() { return {"tnum", 1}; }
  bool operator==(const FontFeature&) const = default;
};

// A variable-font axis setting such as {"wght", 900}.
struct FontVariation {
  std::string axis;
  double value = 0;
  static FontVariation weight(double w) { return {"wght", w}; }
  bool operator==(const FontVariation&) const = default;
};

// A set of lines drawn with the text (flags may combine).
struct TextDecoration {
  unsigned mask = 0;
  static constexpr unsigned kUnderline = 1, kOverline = 2, kLineThrough = 4;
  static TextDecoration none() { return {0}; }
  static TextDecoration underline() { return {kUnderline}; }
  static TextDecoration overline() { return {kOverline}; }
  static TextDecoration lineThrough() { return {kLineThrough}; }
  static TextDecoration combine(std::initializer_list<TextDecoration> list);
  bool contains(TextDecoration other) const { return (mask & other.mask) == other.mask; }
  bool operator==(const TextDecoration&) const = default;
};

struct Locale {
  std::string languageCode;
  std::string countryCode;
  std::string toLanguageTag() const { return countryCode.empty() ? languageCode : languageCode + "-" + countryCode; }
  bool operator==(const Locale&) const = default;
};

// Scales font sizes for the user's text-size setting.
class TextScaler {
 public:
  constexpr TextScaler() = default;
  static constexpr TextScaler noScaling() { return TextScaler(); }
  static TextScaler linear(double factor);
  double scale(double fontSize) const { return fontSize * factor_; }
  double textScaleFactor() const { return factor_; }
  // A scaler whose results stay within [minScaleFactor, maxScaleFactor] x the font size.
  TextScaler clamp(double minScaleFactor = 0, double maxScaleFactor = 1e9) const;
  bool operator==(const TextScaler&) const = default;

 private:
  double factor_ = 1.0;
};

struct TextStyle {
  // A style that does not inherit replaces the styles above it instead of merging.
  bool inherit = true;
  std::optional<Color> color;
  std::optional<Color> backgroundColor;
  std::optional<double> fontSize;
  std::optional<FontWeight> fontWeight;
  std::optional<FontStyle> fontStyle;
  std::optional<double> letterSpacing;
  std::optional<double> wordSpacing;
  std::optional<TextBaseline> textBaseline;
  // Line height as a multiple of the font size.
  std::optional<double> height;
  std::optional<TextLeadingDistribution> leadingDistribution;
  std::optional<Locale> locale;
  std::optional<std::vector<Shadow>> shadows;
  std::optional<std::vector<FontFeature>> fontFeatures;
  std::optional<std::vector<FontVariation>> fontVariations;
  std::optional<TextDecoration> decoration;
  std::optional<Color> decorationColor;
  std::optional<TextDecorationStyle> decorationStyle;
  std::optional<double> decorationThickness;
  std::optional<std::string> fontFamily;
  std::optional<std::vector<std::string>> fontFamilyFallback;
  std::optional<TextOverflow> overflow;

  // `other`'s set fields win; an `other` that does not inherit replaces this style.
  TextStyle merge(const TextStyle& other) const;
  // Interpolation: numbers and colours blend; other fields switch at t = 0.5.
  static TextStyle lerp(const TextStyle& a, const TextStyle& b, double t);
  bool operator==(const TextStyle&) const = default;
  std::string toString() const;
};

// Minimum line metrics for every line of a paragraph.
struct StrutStyle {
  std::optional<std::string> fontFamily;
  std::optional<double> fontSize;
  std::optional<double> height;
  std::optional<TextLeadingDistribution> leadingDistribution;
  std::optional<FontWeight> fontWeight;
  // When true every line has exactly the strut's height.
  bool forceStrutHeight = false;
  bool operator==(const StrutStyle&) const = default;
};

// Whether a style's height applies to the first line's ascent and the last line's descent.
struct TextHeightBehavior {
  bool applyHeightToFirstAscent = true;
  bool applyHeightToLastDescent = true;
  TextLeadingDistribution leadingDistribution = TextLeadingDistribution::proportional;
  bool operator==(const TextHeightBehavior&) const = default;
};

}  // namespace ui
