// Paint: how a shape, image or layer is drawn. A plain value written with designated
// initializers: `ui::Paint{.color = c, .style = ui::PaintingStyle::stroke, .strokeWidth = 1}`.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "toolkit/painting/color.h"
#include "toolkit/painting/shader.h"
#include "toolkit/painting/shadow.h"

namespace ui {

enum class PaintingStyle { fill, stroke };
enum class StrokeCap { butt, round, square };
enum class StrokeJoin { miter, round, bevel };

// A filter applied to each source colour before blending.
struct ColorFilter {
  enum class Kind { mode, matrix };
  Kind kind = Kind::mode;
  Color color;                          // mode: the constant colour blended with the source
  BlendMode blendMode = BlendMode::srcIn;
  std::array<float, 20> matrix{};       // matrix: 4x5 row-major over 0..255 channels

  static ColorFilter mode(Color color, BlendMode blendMode) { return {Kind::mode, color, blendMode, {}}; }
  static ColorFilter fromMatrix(const std::array<float, 20>& m) { return {Kind::matrix, {}, BlendMode::srcOver, m}; }
  // The filtered form of one non-premultiplied colour.
  Color apply(Color c) const;
  bool operator==(const ColorFilter&) const = default;
  std::string toString() const;
};

// A blur applied to the coverage of what is drawn (shadows).
struct MaskFilter {
  BlurStyle style = BlurStyle::normal;
  double sigma = 0;
  static MaskFilter blur(BlurStyle style, double sigma) { return {style, sigma}; }
  bool operator==(const MaskFilter&) const = default;
};

struct Paint {
  Color color = Color(0xFF000000);
  PaintingStyle style = PaintingStyle::fill;
  double strokeWidth = 0;  // 0 is a hairline: one device pixel
  StrokeCap strokeCap = StrokeCap::butt;
  StrokeJoin strokeJoin = StrokeJoin::miter;
  double strokeMiterLimit = 4;
  bool isAntiAlias = true;
  BlendMode blendMode = BlendMode::srcOver;
  ShaderRef shader;  // replaces the colour (its alpha still applies)
  std::optional<ColorFilter> colorFilter;
  std::optional<MaskFilter> maskFilter;
  FilterQuality filterQuality = FilterQuality::none;

  bool operator==(const Paint&) const = default;
  std::string toString() const;
};

}  // namespace ui
