#include "toolkit/painting/cairo_canvas.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/painting/gradient.h"
#include "toolkit/painting/image.h"

namespace ui {
namespace {

// A canvas over a fresh transparent surface, read back as colours.
class Raster {
 public:
  Raster(int w, int h, double scale = 1.0) : surface_(createImageSurface(w, h)), canvas_(surface_, scale) {}
  ~Raster() { cairo_surface_destroy(surface_); }
  CairoCanvas& canvas() { return canvas_; }
  std::uint32_t at(int x, int y) {
    cairo_surface_flush(surface_);
    const auto* data = cairo_image_surface_get_data(surface_);
    return reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface_))[x];
  }
  int alphaAt(int x, int y) { return int(at(x, y) >> 24); }

 private:
  cairo_surface_t* surface_;
  CairoCanvas canvas_;
};

TEST(CairoCanvas, FillsStrokesAndDeviceScale) {
  Raster r(40, 40, 2.0);
  r.canvas().drawRect(Rect::fromLTWH(1, 1, 5, 5), Paint{.color = Color(0xFFFF0000)});
  EXPECT_EQ(r.at(2, 2), 0xFFFF0000u);    // logical (1, 1) is device (2, 2)
  EXPECT_EQ(r.at(11, 11), 0xFFFF0000u);  // logical 5.5
  EXPECT_EQ(r.at(12, 12), 0u);
  r.canvas().drawRect(Rect::fromLTWH(10, 10, 8, 8),
                      Paint{.color = Color(0xFF00FF00), .style = PaintingStyle::stroke, .strokeWidth = 1});
  EXPECT_EQ(r.at(20, 25), 0xFF00FF00u);  // the left edge, one device pixel either side of x = 20
  EXPECT_EQ(r.at(26, 26), 0u);           // inside stays empty
}

// Small solid shapes are drawn through process-wide cached coverage masks; each case must match
// what Cairo rasterises directly, so a mask cached by an earlier case (same shape, another
// sub-pixel position or transform) must not be reused.
TEST(CairoCanvas, CachedShapeCoverageMatchesDirectRasterisation) {
  struct Case {
    const char* name;
    Offset at;
    double scale;
    bool stroke;
    bool clipped;
  };
  const Case cases[] = {
      {"whole pixels", {4, 4}, 1, false, false},
      {"same shape, half-pixel phase (must not reuse the first mask)", {4.5, 4.25}, 1, false, false},
      {"stroke, half-pixel phase", {4.5, 4.5}, 1, true, false},
      {"stroke at scale 1.5", {3.3, 2.7}, 1.5, true, false},
      {"fill under a clip", {4.5, 4.5}, 1, false, true},
  };
  Path cut;
  cut.addPolygon({{6, 0}, {30, 0}, {30, 14}, {24, 20}, {0, 20}, {0, 6}}, true);
  const RRect rrect = RRect::fromRectAndRadius(Rect::fromLTWH(0, 0, 30, 20), Radius::circular(5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int shape = 0; shape < 2; ++shape) {
      Raster mine(48, 48);
      cairo_surface_t* ref = createImageSurface(48, 48);
      cairo_t* cr = cairo_create(ref);
      cairo_set_tolerance(cr, 0.25);
      {
        mine.canvas().save();
        if (c.clipped) mine.canvas().clipRect(Rect::fromLTWH(0, 0, 20, 48), ClipOp::intersect, false);
        mine.canvas().scale(c.scale);
        mine.canvas().translate(c.at.dx, c.at.dy);
        const Paint paint{.color = Color(0x80FF8000),
                          .style = c.stroke ? PaintingStyle::stroke : PaintingStyle::fill,
                          .strokeWidth = 1.5};
        if (shape == 0) mine.canvas().drawPath(cut, paint);
        else mine.canvas().drawRRect(rrect, paint);
        mine.canvas().restore();
      }
      {
        cairo_save(cr);
        if (c.clipped) {
          cairo_rectangle(cr, 0, 0, 20, 48);
          cairo_clip(cr);
        }
        cairo_scale(cr, c.scale, c.scale);
        cairo_translate(cr, c.at.dx, c.at.dy);
        Path reference = cut;
        if (shape == 1) {
          reference.reset();
          reference.addRRect(rrect);
        }
        const auto& p = reference.points();
        std::size_t k = 0;
        for (PathVerb verb : reference.verbs()) {
          switch (verb) {
            case PathVerb::move: cairo_move_to(cr, p[k].dx, p[k].dy); k += 1; break;
            case PathVerb::line: cairo_line_to(cr, p[k].dx, p[k].dy); k += 1; break;
            case PathVerb::cubic:
              cairo_curve_to(cr, p[k].dx, p[k].dy, p[k + 1].dx, p[k + 1].dy, p[k + 2].dx, p[k + 2].dy);
              k += 3;
              break;
            case PathVerb::quad: FAIL(); break;
            case PathVerb::close: cairo_close_path(cr); break;
          }
        }
        cairo_set_source_rgba(cr, 1, 128 / 255.0, 0, 128 / 255.0);
        if (c.stroke) {
          cairo_set_line_width(cr, 1.5);
          cairo_stroke(cr);
        } else {
          cairo_fill(cr);
        }
        cairo_restore(cr);
      }
      cairo_destroy(cr);
      cairo_surface_flush(ref);
      const auto* data = cairo_image_surface_get_data(ref);
      const int stride = cairo_image_surface_get_stride(ref);
      int worst = 0;
      for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
          const std::uint32_t a = mine.at(x, y);
          const std::uint32_t b = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
          for (int sh = 0; sh < 32; sh += 8) worst = std::max(worst, std::abs(int((a >> sh) & 0xff) - int((b >> sh) & 0xff)));
        }
      }
      EXPECT_LE(worst, 3) << (shape == 0 ? "path" : "rrect");
      cairo_surface_destroy(ref);
    }
  }
}

TEST(CairoCanvas, ClipsAndRestores) {
  Raster r(20, 20);
  r.canvas().save();
  r.canvas().clipRect(Rect::fromLTWH(0, 0, 10, 20));
  r.canvas().drawColor(Color(0xFF0000FF));
  r.canvas().restore();
  EXPECT_EQ(r.at(5, 5), 0xFF0000FFu);
  EXPECT_EQ(r.at(15, 5), 0u);
  r.canvas().save();
  r.canvas().clipRect(Rect::fromLTWH(0, 0, 10, 10), ClipOp::difference);
  r.canvas().drawColor(Color(0xFFFFFFFF));
  r.canvas().restore();
  EXPECT_EQ(r.at(5, 5), 0xFF0000FFu);
  EXPECT_EQ(r.at(15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(r.canvas().getSaveCount(), 0);
}

TEST(CairoCanvas, BlendModes) {
  struct Case {
    const char* name;
    BlendMode mode;
    Color source;
    std::uint32_t expected;  // over an opaque 0xFF808080 destination
  };
  const Case cases[] = {
      {"srcOver", BlendMode::srcOver, Color(0xFFFF0000), 0xFFFF0000},
      {"clear", BlendMode::clear, Color(0xFFFF0000), 0x00000000},
      {"srcIn keeps the destination alpha", BlendMode::srcIn, Color(0xFFFF0000), 0xFFFF0000},
      {"dstIn with half alpha", BlendMode::dstIn, Color(0x80FF0000), 0x80404040},
      {"srcATop", BlendMode::srcATop, Color(0xFF00FF00), 0xFF00FF00},
      {"modulate multiplies channels", BlendMode::modulate, Color(0xFFFF8000), 0xFF804000},
      {"multiply", BlendMode::multiply, Color(0xFF0000FF), 0xFF000080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Raster r(4, 4);
    r.canvas().drawColor(Color(0xFF808080));
    r.canvas().drawRect(Rect::fromLTWH(0, 0, 2, 4), Paint{.color = c.source, .blendMode = c.mode});
    const std::uint32_t got = r.at(0, 0);
    for (int shift = 0; shift < 32; shift += 8) {
      EXPECT_NEAR(int((got >> shift) & 0xff), int((c.expected >> shift) & 0xff), 2) << std::hex << got;
    }
    EXPECT_EQ(r.at(3, 0), 0xFF808080u);  // outside the shape nothing changes
  }
}

TEST(CairoCanvas, SaveLayerAppliesOpacityOnceToTheGroup) {
  Raster r(10, 10);
  r.canvas().saveLayer(nullptr, Paint{.color = Color(0x80000000)});
  r.canvas().drawRect(Rect::fromLTWH(0, 0, 10, 10), Paint{.color = Color(0xFFFF0000)});
  r.canvas().drawRect(Rect::fromLTWH(0, 0, 5, 10), Paint{.color = Color(0xFFFF0000)});
  r.canvas().restore();
  // Overlapping draws inside the layer do not darken each other.
  EXPECT_EQ(r.alphaAt(2, 2), r.alphaAt(7, 2));
  EXPECT_NEAR(r.alphaAt(2, 2), 128, 1);
}

TEST(CairoCanvas, GradientsHitTheirEndColours) {
  Raster r(100, 100);
  const auto linear = LinearGradient::make({.colors = {Color(0xFFFF0000), Color(0xFF0000FF)}});
  r.canvas().drawRect(Rect::fromLTWH(0, 0, 100, 50),
                      Paint{.shader = linear->createShader(Rect::fromLTWH(0, 0, 100, 50))});
  EXPECT_GT((r.at(1, 10) >> 16) & 0xff, 240u);
  EXPECT_GT(r.at(98, 10) & 0xff, 240u);
  // A sweep starting at 0 rad (pointing right): red to the right of the centre, blue above it.
  const auto sweep = Shader::sweep({50, 75}, {Color(0xFFFF0000), Color(0xFF00FF00), Color(0xFF0000FF)});
  r.canvas().drawRect(Rect::fromLTWH(0, 50, 100, 50), Paint{.shader = sweep});
  EXPECT_GT((r.at(99, 76) >> 16) & 0xff, 200u);   // just below the 0 angle
  EXPECT_GT((r.at(50, 99) >> 8) & 0xff, 100u);    // pi / 2, a quarter of the way: red to green
  EXPECT_GT(r.at(60, 51) & 0xff, 150u);           // near 3 pi / 2: blue
}

TEST(CairoCanvas, BlurredShadowIsSymmetricAndCached) {
  Raster a(60, 60), b(60, 60);
  const Paint shadow{.color = Color(0xFF000000), .maskFilter = MaskFilter::blur(BlurStyle::normal, 4)};
  a.canvas().drawRRect(RRect::fromRectAndRadius(Rect::fromLTWH(20, 20, 20, 20), Radius::circular(4)), shadow);
  b.canvas().translate(0.3, 0.2);  // sub-pixel offsets land on whole pixels
  b.canvas().drawRRect(RRect::fromRectAndRadius(Rect::fromLTWH(20, 20, 20, 20), Radius::circular(4)), shadow);
  EXPECT_GT(a.alphaAt(30, 30), 240);
  EXPECT_GT(a.alphaAt(17, 30), 20);  // the blur spreads outside the box
  EXPECT_EQ(a.alphaAt(17, 30), a.alphaAt(42, 30));
  EXPECT_EQ(a.alphaAt(30, 17), a.alphaAt(30, 42));
  EXPECT_EQ(a.alphaAt(0, 0), 0);
  for (int x = 10; x < 50; x += 3) EXPECT_EQ(a.at(x, 25), b.at(x, 25));
}

TEST(CairoCanvas, ImagesBlitAndTint) {
  const ImageRef image = Image::solid(4, 4, 0x80800000);  // half-transparent dark red
  Raster r(20, 20);
  r.canvas().drawImage(*image, {2, 2}, Paint{});
  EXPECT_EQ(r.at(2, 2), 0x80800000u);
  EXPECT_EQ(r.at(6, 6), 0u);
  r.canvas().drawImageRect(*image, Rect::fromLTWH(0, 0, 4, 4), Rect::fromLTWH(10, 10, 8, 8),
                           Paint{.colorFilter = ColorFilter::mode(Color(0xFF00FF00), BlendMode::srcIn)});
  EXPECT_NEAR(int(r.at(12, 12) >> 24), 128, 1);
  EXPECT_EQ((r.at(12, 12) >> 16) & 0xff, 0u);
  EXPECT_NEAR(int((r.at(12, 12) >> 8) & 0xff), 128, 1);  // premultiplied green
}

TEST(CairoCanvas, GetTransformAndDrawsOutsideTheClipAreSkipped) {
  Raster r(10, 10, 2.0);
  r.canvas().translate(3, 4);
  const Matrix4 m = r.canvas().getTransform();
  EXPECT_EQ(m[0], 2);
  EXPECT_EQ(m[12], 6);
  EXPECT_EQ(m[13], 8);
  r.canvas().drawRect(Rect::fromLTWH(100, 100, 5, 5), Paint{});
  EXPECT_EQ(r.at(9, 9), 0u);
}

}  // namespace
}  // namespace ui
