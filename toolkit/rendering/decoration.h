// Box decorations: a background colour or gradient, an image, a border, corner radii and
// shadows, painted in that order (shadows first) by BoxDecorationPainter. Values compare with
// ==, so a setter can skip equal decorations.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "toolkit/painting/color.h"
#include "toolkit/painting/geometry.h"
#include "toolkit/painting/gradient.h"
#include "toolkit/painting/image.h"
#include "toolkit/painting/shader.h"
#include "toolkit/painting/shadow.h"

namespace ui {

class Canvas;

enum class BorderStyle { none, solid };

struct BorderSide {
  Color color = Color(0xFF000000);
  double width = 1.0;
  BorderStyle style = BorderStyle::solid;
  static BorderSide none() { return {Color(0xFF000000), 0.0, BorderStyle::none}; }
  bool operator==(const BorderSide&) const = default;
};

struct Border {
  BorderSide top = BorderSide::none();
  BorderSide right = BorderSide::none();
  BorderSide bottom = BorderSide::none();
  BorderSide left = BorderSide::none();
  static Border all(Color color = Color(0xFF000000), double width = 1.0) {
    const BorderSide side{color, width, BorderStyle::solid};
    return {side, side, side, side};
  }
  static Border fromSide(BorderSide side) { return {side, side, side, side}; }
  bool isUniform() const { return top == right && right == bottom && bottom == left; }
  EdgeInsets dimensions() const;
  bool operator==(const Border&) const = default;
};

enum class BoxShape { rectangle, circle };

enum class ImageRepeat { noRepeat, repeat, repeatX, repeatY };

struct DecorationImage {
  ImageRef image;
  double scale = 1.0;
  int fit = -1;  // a BoxFit (proxy_box.h) or -1 for the default (scaleDown)
  Alignment alignment = Alignment::center();
  double opacity = 1.0;
  FilterQuality filterQuality = FilterQuality::low;
  bool operator==(const DecorationImage& o) const {
    return image == o.image && scale == o.scale && fit == o.fit && alignment == o.alignment && opacity == o.opacity &&
           filterQuality == o.filterQuality;
  }
};

struct BoxDecoration {
  std::optional<Color> color;
  std::optional<DecorationImage> image;
  std::optional<Border> border;
  std::optional<BorderRadius> borderRadius;  // rectangles only
  std::vector<BoxShadow> boxShadow;
  GradientRef gradient;  // replaces the colour
  BlendMode backgroundBlendMode = BlendMode::srcOver;
  BoxShape shape = BoxShape::rectangle;

  // The insets the border takes (a child is padded by it in Container).
  EdgeInsets padding() const { return border ? border->dimensions() : EdgeInsets{}; }
  // Whether `position` (in a box of `size`) falls inside the decorated shape.
  bool hitTest(Size size, Offset position) const;
  bool operator==(const BoxDecoration& o) const;
};

// Paints a decoration into a rectangle; caches the gradient shader for the last rectangle.
class BoxDecorationPainter {
 public:
  void paint(const BoxDecoration& decoration, Canvas& canvas, const Rect& rect, TextDirection direction);

 private:
  ShaderRef shader_;
  GradientRef shaderGradient_;
  Rect shaderRect_;
};

// Draws `image` into `rect` (fit as BoxFit index, alignment), used by decorations and images.
void paintImage(Canvas& canvas, const Rect& rect, const Image& image, double scale, int fit, Alignment alignment,
                double opacity, FilterQuality filterQuality, const std::optional<Color>& color = std::nullopt,
                BlendMode colorBlendMode = BlendMode::srcIn);

}  // namespace ui
