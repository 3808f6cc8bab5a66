// Internals shared by the painting sources (not part of the public API).
#pragma once

#include <cairo.h>

#include <cstdint>

#include "toolkit/painting/canvas.h"
#include "toolkit/painting/color.h"
#include "toolkit/painting/paint.h"
#include "toolkit/painting/shader.h"

namespace ui {

class Paragraph;

// Cairo objects a shader keeps after its first draw (loop thread only).
struct Shader::Cache {
  cairo_pattern_t* pattern = nullptr;
  // Sweep gradients: the raster for the last device placement.
  cairo_surface_t* raster = nullptr;
  std::uint64_t rasterKey = 0;
  ~Cache() {
    if (pattern) cairo_pattern_destroy(pattern);
    if (raster) cairo_surface_destroy(raster);
  }
};

namespace detail {

cairo_operator_t toCairoOperator(BlendMode mode);
cairo_filter_t toCairoFilter(FilterQuality quality, double scale);
cairo_extend_t toCairoExtend(TileMode mode);
void setSourceColor(cairo_t* cr, Color color);
// Premultiplied ARGB word of a colour.
std::uint32_t premultiply(Color c);
Color unpremultiply(std::uint32_t argb);

// Blurs an A8 surface in place with three box passes per axis (a Gaussian of `sigma`).
void blurAlphaSurface(cairo_surface_t* a8, double sigma);

// Draws a laid-out paragraph with its top left at `offset` (text_painter.cc).
void paintParagraph(cairo_t* cr, const Paragraph& paragraph, Offset offset, double deviceScale);
Rect paragraphBounds(const Paragraph& paragraph);

}  // namespace detail
}  // namespace ui
