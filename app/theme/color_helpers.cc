#include "app/theme/color_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/regexp.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

int to8(double v) { return std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255); }
double q8(double v) { return to8(v) / 255.0; }

double parseDecimal(const std::string& text) {
  static const ui::RegExp kNumber(R"(^[+-]?(\d+\.?\d*|\.\d+)$)");
  if (!kNumber.test(text)) throw ui::FormatException("Invalid double: " + text);
  return std::strtod(text.c_str(), nullptr);
}

int hexPair(std::string_view text, std::size_t at) {
  return static_cast<int>(std::strtol(std::string(text.substr(at, 2)).c_str(), nullptr, 16));
}

HfColorValue fromHsl(double hue, double saturation, double lightness, double alpha) {
  const auto channel = [](double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
  };
  double r = lightness, g = lightness, b = lightness;
  if (saturation != 0) {
    const double q = lightness < 0.5 ? lightness * (1 + saturation)
                                     : lightness + saturation - lightness * saturation;
    const double p = 2 * lightness - q;
    r = channel(p, q, hue + 1.0 / 3);
    g = channel(p, q, hue);
    b = channel(p, q, hue - 1.0 / 3);
  }
  return {q8(alpha), q8(r), q8(g), q8(b)};
}

Hsl hslOf(const HfColorValue& c) {
  return rgbToHsl(c.red8(), c.green8(), c.blue8());
}

double measure(const HfColorValue& candidate, const std::vector<HfColorValue>& backgrounds) {
  double smallest = INFINITY;
  for (const HfColorValue& background : backgrounds) {
    smallest = std::min(smallest, contrastRatio(alphaBlend(candidate, background), background));
  }
  return smallest;
}

bool passes(const HfColorValue& candidate, const std::vector<HfColorValue>& backgrounds,
            double minRatio) {
  const double m = measure(candidate, backgrounds);
  return !std::isnan(m) && m >= minRatio;
}

}  // namespace

HfColorValue HfColorValue::fromArgb8(int alpha, int red, int green, int blue) {
  return {(alpha & 0xFF) / 255.0, (red & 0xFF) / 255.0, (green & 0xFF) / 255.0, (blue & 0xFF) / 255.0};
}
int HfColorValue::alpha8() const { return to8(alpha); }
int HfColorValue::red8() const { return to8(red); }
int HfColorValue::green8() const { return to8(green); }
int HfColorValue::blue8() const { return to8(blue); }
HfColorValue HfColorValue::withAlpha(double a) const { return {a, red, green, blue}; }

std::optional<HfColorValue> parseHexColor(std::optional<std::string_view> input) {
  if (!input) return std::nullopt;
  const std::string text = ui::trim(*input);
  if (ui::toLowerCase(text) == "transparent") return HfColorValue{0, 0, 0, 0};
  static const ui::RegExp kHex("^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$", "i");
  if (const auto match = kHex.firstMatch(text)) {
    std::string digits = *match->group(1);
    if (digits.size() <= 4) {
      std::string doubled;
      for (char c : digits) doubled += {c, c};
      digits = doubled;
    }
    const int alpha = digits.size() == 8 ? hexPair(digits, 6) : 255;
    return HfColorValue::fromArgb8(alpha, hexPair(digits, 0), hexPair(digits, 2), hexPair(digits, 4));
  }
  static const ui::RegExp kRgb(
      R"(^rgba?\(\s*([-+0-9.]+)\s*,\s*([-+0-9.]+)\s*,\s*([-+0-9.]+)\s*(?:,\s*([-+0-9.]+%?)\s*)?\)$)", "i");
  if (const auto match = kRgb.firstMatch(text)) {
    const auto channel = [&](std::size_t group) {
      return std::clamp(static_cast<int>(std::lround(parseDecimal(*match->group(group)))), 0, 255);
    };
    double alpha = 1;
    if (const auto a = match->group(4)) {
      alpha = a->back() == '%' ? parseDecimal(a->substr(0, a->size() - 1)) / 100 : parseDecimal(*a);
    }
    HfColorValue color = HfColorValue::fromArgb8(255, channel(1), channel(2), channel(3));
    color.alpha = std::clamp(alpha, 0.0, 1.0);
    return color;
  }
  return std::nullopt;
}

std::optional<std::array<int, 3>> parseColorChannels(std::string_view text) {
  static const ui::RegExp kPrefix(R"(^rgba?\(\s*(\d+)[, ]+\s*(\d+)[, ]+\s*(\d+))");
  if (const auto match = kPrefix.firstMatch(text)) {
    return std::array<int, 3>{std::atoi(match->group(1)->c_str()), std::atoi(match->group(2)->c_str()),
                              std::atoi(match->group(3)->c_str())};
  }
  static const ui::RegExp kHex36("^#?([0-9a-f]{3}|[0-9a-f]{6})$", "i");
  const auto match = kHex36.firstMatch(ui::trim(text));
  if (!match) return std::nullopt;
  std::string digits = *match->group(1);
  if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
  return std::array<int, 3>{hexPair(digits, 0), hexPair(digits, 2), hexPair(digits, 4)};
}

HfColorValue mixColorsGamma(const HfColorValue& a, const HfColorValue& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  const double alpha = std::floor((a.alpha8() / 255.0 + t * (b.alpha8() / 255.0 - a.alpha8() / 255.0)) * 1000 + 0.5) / 1000;
  const auto channel = [t](int x, int y) {
    const double lx = std::pow(x / 255.0, 2.2);
    const double ly = std::pow(y / 255.0, 2.2);
    return static_cast<int>(std::floor(std::pow(lx + (ly - lx) * t, 1 / 2.2) * 255 + 0.5));
  };
  HfColorValue mixed = HfColorValue::fromArgb8(255, channel(a.red8(), b.red8()),
                                               channel(a.green8(), b.green8()), channel(a.blue8(), b.blue8()));
  mixed.alpha = alpha;
  return mixed;
}

double relativeLuminance(const HfColorValue& c) {
  const auto linear = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double contrastRatio(const HfColorValue& a, const HfColorValue& b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

HfColorValue alphaBlend(const HfColorValue& fg, const HfColorValue& bg) {
  const double outAlpha = fg.alpha + bg.alpha * (1 - fg.alpha);
  if (outAlpha <= 0) return {0, 0, 0, 0};
  const auto mix = [&](double f, double b) { return (f * fg.alpha + b * bg.alpha * (1 - fg.alpha)) / outAlpha; };
  return {outAlpha, mix(fg.red, bg.red), mix(fg.green, bg.green), mix(fg.blue, bg.blue)};
}

HfColorValue ensureContrast(const HfColorValue& color, const std::vector<HfColorValue>& backgrounds,
                            double minRatio) {
  if (backgrounds.empty() || passes(color, backgrounds, minRatio)) return color;
  const Hsl hsl = hslOf(color.withAlpha(1));
  const HfColorValue black = fromHsl(hsl.hue, hsl.saturation, 0, 1);
  const HfColorValue white = fromHsl(hsl.hue, hsl.saturation, 1, 1);
  const HfColorValue target = measure(white, backgrounds) <= measure(black, backgrounds) ? black : white;
  double alpha = color.alpha;
  if (!passes(target.withAlpha(alpha), backgrounds, minRatio)) {
    double low = alpha, high = 1;
    for (int i = 0; i < 12; ++i) {
      const double middle = (low + high) / 2;
      (passes(target.withAlpha(middle), backgrounds, minRatio) ? high : low) = middle;
    }
    alpha = high;
  }
  const double targetLightness = hslOf(target).lightness;
  const auto candidate = [&](double f) {
    return fromHsl(hsl.hue, hsl.saturation, hsl.lightness + (targetLightness - hsl.lightness) * f, 1)
        .withAlpha(alpha);
  };
  double low = 0, high = 1;
  for (int i = 0; i < 12; ++i) {
    const double middle = (low + high) / 2;
    (passes(candidate(middle), backgrounds, minRatio) ? high : low) = middle;
  }
  return candidate(high);
}

std::optional<std::string> competitionKindColor(std::string_view kind) {
  if (kind == "League") return "#E9BA55";
  if (kind == "Championship" || kind == "World") return "#17B0A6";
  if (kind == "Consolation") return "#D7A3E8";
  if (kind == "PrivateLeague") return "#70D1D0";
  if (kind == "Madness") return "#E0533A";
  if (kind == "Best") return "#E6CF7A";
  if (kind == "Cup") return "#70B4FF";
  return std::nullopt;
}

std::optional<std::pair<HfColorValue, HfColorValue>> competitionAccentPair(std::string_view kind) {
  if (kind == "Continental") return std::pair(*parseHexColor("#9EB4FF"), *parseHexColor("#4D579B"));
  if (kind == "AllStar") return std::pair(*parseHexColor("#E7B5DF"), *parseHexColor("#85507C"));
  const auto base = competitionKindColor(kind);
  if (!base) return std::nullopt;
  const HfColorValue color = *parseHexColor(*base);
  return std::pair(ensureContrast(color, {*parseHexColor("#13191D")}, 4.6),
                   ensureContrast(color, {*parseHexColor("#F5F6F7")}, 4.6));
}

std::optional<std::string> normalizeTeamHex(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string value = ui::trim(*text);
  if (value.empty()) return std::nullopt;
  if (value[0] == '#') value.erase(0, 1);
  static const ui::RegExp kTeamHex("^[0-9a-f]{3}$|^[0-9a-f]{6}$", "i");
  if (!kTeamHex.test(value)) return std::nullopt;
  if (value.size() == 3) value = {value[0], value[0], value[1], value[1], value[2], value[2]};
  return "#" + ui::toUpperCase(value);
}

Hsl rgbToHsl(int red, int green, int blue) {
  const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hsl hsl;
  hsl.lightness = (mx + mn) / 2;
  if (mx == mn) return hsl;
  const double d = mx - mn;
  hsl.saturation = hsl.lightness > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  if (mx == r) {
    hsl.hue = (g - b) / d + (g < b ? 6 : 0);
  } else if (mx == g) {
    hsl.hue = (b - r) / d + 2;
  } else {
    hsl.hue = (r - g) / d + 4;
  }
  hsl.hue /= 6;
  return hsl;
}

std::string hslToHex(double hue, double saturation, double lightness) {
  const HfColorValue c = fromHsl(hue, saturation, lightness, 1);
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.red8(), c.green8(), c.blue8());
  return buffer;
}

std::string ensureMinLightness(std::string_view colorText, double minLightness) {
  const auto channels = parseColorChannels(colorText);
  if (!channels) return std::string(colorText);
  const Hsl hsl = rgbToHsl((*channels)[0], (*channels)[1], (*channels)[2]);
  if (hsl.lightness >= minLightness) return std::string(colorText);
  return hslToHex(hsl.hue, hsl.saturation, minLightness);
}

std::string teamAccentColor(std::optional<std::string_view> primary,
                            std::optional<std::string_view> jersey,
                            std::optional<std::string_view> courtHomeShot) {
  for (const auto& source : {primary, jersey, courtHomeShot}) {
    if (auto hex = normalizeTeamHex(source)) return ensureMinLightness(*hex, 0.4);
  }
  return kFallbackTeamAccent;
}

namespace {
constexpr const char* kSkillBase[20] = {
    "#000000", "#121263", "#221385", "#30139F", "#700BA2", "#910B9D", "#AD0B88",
    "#B70B5A", "#9C0B32", "#A70B00", "#BD2600", "#CB3100", "#D93C00", "#DB6E04",
    "#E5A64B", "#AC860A", "#8E9800", "#498E00", "#0EAE28", "#0EB366"};
}  // namespace

const std::vector<HfColorValue>& darkPlayerSkillColors() {
  static const std::vector<HfColorValue> colors = [] {
    std::vector<HfColorValue> list;
    for (const char* base : kSkillBase) list.push_back(*parseHexColor(ensureMinLightness(base, 0.72)));
    return list;
  }();
  return colors;
}

const std::vector<HfColorValue>& lightPlayerSkillColors() {
  static const std::vector<HfColorValue> colors = [] {
    const HfColorValue white{1, 1, 1, 1};
    const std::vector<HfColorValue> backgrounds = {white, white, *parseHexColor("#F0F2F4")};
    std::vector<HfColorValue> list;
    for (const char* base : kSkillBase) {
      const std::string lifted = std::string_view(base) == "#000000" ? base : ensureMinLightness(base, 0.44);
      list.push_back(ensureContrast(*parseHexColor(lifted), backgrounds));
    }
    return list;
  }();
  return colors;
}

HfColorValue skillColor(double level, bool lightBase, const HfColorValue& textMuted) {
  if (!std::isfinite(level) || level < 1) return textMuted;
  const int index = std::min(20, static_cast<int>(std::floor(level))) - 1;
  return (lightBase ? lightPlayerSkillColors() : darkPlayerSkillColors())[static_cast<std::size_t>(index)];
}

}  // namespace hf
