// Golden images of the drawing primitives. Each case paints into a fresh surface and is
// compared with toolkit/painting/goldens/<name>.png with a small tolerance (anti-aliasing may
// differ by a level or two between library builds). `tools/update-goldens` rewrites them.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "toolkit/painting/cairo_canvas.h"
#include "toolkit/painting/fonts.h"
#include "toolkit/painting/gradient.h"
#include "toolkit/painting/image_codec.h"
#include "toolkit/painting/text_painter.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

fs::path goldenDir() {
  const char* source = std::getenv("HF_SOURCE_DIR");
  return fs::path(source ? source : ".") / "toolkit/painting/goldens";
}

ImageRef render(int w, int h, double scale, const std::function<void(Canvas&)>& paint) {
  cairo_surface_t* s = createImageSurface(int(w * scale), int(h * scale));
  {
    CairoCanvas canvas(s, scale);
    canvas.drawColor(Color(0xFF101518));
    paint(canvas);
  }
  ImageRef image = Image::adoptSurface(s);
  cairo_surface_destroy(s);
  return image;
}

void matchesGolden(const ImageRef& image, const std::string& name) {
  const fs::path file = goldenDir() / (name + ".png");
  if (std::getenv("HF_UPDATE_GOLDENS")) {
    fs::create_directories(file.parent_path());
    const auto png = image->encodePng();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return;
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "missing golden " << file << " (run tools/update-goldens)";
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ImageRef golden = decodeImage(bytes).frames.at(0).image;
  ASSERT_EQ(golden->width(), image->width());
  ASSERT_EQ(golden->height(), image->height());
  int differing = 0;
  int worst = 0;
  for (int y = 0; y < image->height(); ++y) {
    for (int x = 0; x < image->width(); ++x) {
      const std::uint32_t a = image->pixelAt(x, y), b = golden->pixelAt(x, y);
      int d = 0;
      for (int shift = 0; shift < 32; shift += 8) d = std::max(d, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
      worst = std::max(worst, d);
      if (d > 3) ++differing;
    }
  }
  // At most 0.5% of the pixels may differ by more than 3 levels, none by more than 64.
  EXPECT_LE(differing, image->width() * image->height() / 200) << name << ": worst difference " << worst;
  EXPECT_LE(worst, 64) << name;
}

Path cutCorner(const Rect& r, double cut) {
  Path p;
  p.addPolygon({{r.left + cut, r.top}, {r.right, r.top}, {r.right, r.bottom - cut}, {r.right - cut, r.bottom},
                {r.left, r.bottom}, {r.left, r.top + cut}},
               true);
  return p;
}

void shapes(Canvas& c) {
  c.drawRRect(RRect::fromRectAndRadius(Rect::fromLTWH(10, 10, 60, 30), Radius::circular(8)),
              Paint{.color = Color(0xFF1D2125)});
  c.drawRRect(RRect::fromRectAndRadius(Rect::fromLTWH(10.5, 10.5, 59, 29), Radius::circular(7.5)),
              Paint{.color = Color(0xFF2A2B38), .style = PaintingStyle::stroke, .strokeWidth = 1});
  c.drawPath(cutCorner(Rect::fromLTWH(80, 10, 60, 30), 8), Paint{.color = Color(0xFFFF9508)});
  c.drawPath(cutCorner(Rect::fromLTWH(80.75, 50.75, 58.5, 28.5), 8),
             Paint{.color = Color(0xFFFFFFFF), .style = PaintingStyle::stroke, .strokeWidth = 1.5});
  c.drawCircle({30, 70}, 15, Paint{.color = Color(0xFF4CAF50)});
  c.drawArc(Rect::fromLTWH(150, 10, 40, 40), -M_PI / 2, M_PI * 1.5, false,
            Paint{.color = Color(0xFF1DCFF1), .style = PaintingStyle::stroke, .strokeWidth = 4, .strokeCap = StrokeCap::round});
  c.drawDRRect(RRect::fromRectAndRadius(Rect::fromLTWH(150, 55, 40, 30), Radius::circular(6)),
               RRect::fromRectAndRadius(Rect::fromLTWH(155, 60, 30, 20), Radius::circular(3)),
               Paint{.color = Color(0xFFF941CE)});
  c.drawOval(Rect::fromLTWH(55, 55, 20, 30), Paint{.color = Color(0x80FFFFFF)});
}

void gradients(Canvas& c) {
  const Rect a = Rect::fromLTWH(10, 10, 80, 40);
  c.drawRect(a, Paint{.shader = LinearGradient::make({.begin = Alignment::topLeft(), .end = Alignment::bottomRight(),
                                                       .colors = {Color(0xFFFF9508), Color(0xFF1C64E1)}})
                                   ->createShader(a)});
  const Rect b = Rect::fromLTWH(100, 10, 80, 40);
  c.drawRRect(RRect::fromRectAndRadius(b, Radius::circular(6)),
              Paint{.shader = RadialGradient::make({.center = Alignment::center(), .radius = 0.9,
                                                    .colors = {Color(0xFFFFFFFF), Color(0x00FFFFFF)},
                                                    .focal = Alignment{-0.3, -0.3}, .focalRadius = 0.05})
                                  ->createShader(b)});
  const Rect s = Rect::fromLTWH(10, 60, 60, 60);
  c.drawCircle(s.center(), 30, Paint{.shader = SweepGradient::make({.colors = {Color(0xFFFF301F), Color(0xFFFFFA4D), Color(0xFFFF301F)}})
                                                 ->createShader(s)});
  const Rect r = Rect::fromLTWH(100, 60, 80, 20);
  c.drawRect(r, Paint{.shader = LinearGradient::make({.colors = {Color(0xFF000000), Color(0xFFFFFFFF)},
                                                       .tileMode = TileMode::mirror,
                                                       .transform = std::make_shared<GradientRotation>(0)})
                                   ->createShader(Rect::fromLTWH(100, 60, 20, 20))});
}

void shadowsAndClips(Canvas& c) {
  c.drawRRect(RRect::fromRectAndRadius(Rect::fromLTWH(20, 24, 60, 40), Radius::circular(6)),
              Paint{.color = Color(0x99000000), .maskFilter = MaskFilter::blur(BlurStyle::normal, Shadow::convertRadiusToSigma(10))});
  c.drawRRect(RRect::fromRectAndRadius(Rect::fromLTWH(20, 20, 60, 40), Radius::circular(6)), Paint{.color = Color(0xFF2A2F38)});
  c.save();
  c.clipRRect(RRect::fromRectAndRadius(Rect::fromLTWH(100, 20, 80, 60), Radius::circular(20)));
  c.drawColor(Color(0xFF1C64E1));
  c.rotate(0.3);
  c.drawRect(Rect::fromLTWH(120, -20, 20, 120), Paint{.color = Color(0xFFFFFFFF)});
  c.restore();
  c.saveLayer(nullptr, Paint{.color = Color(0x80000000)});
  c.drawCircle({40, 90}, 12, Paint{.color = Color(0xFFFF9508)});
  c.drawCircle({55, 90}, 12, Paint{.color = Color(0xFFFF9508)});
  c.restore();
  // A dashed cut-corner outline from path metrics.
  const Path outline = cutCorner(Rect::fromLTWH(100.5, 85.5, 80, 10), 4);
  Path dashes;
  for (const PathMetric& m : outline.computeMetrics())
    for (double d = 0; d < m.length(); d += 8) dashes.addPath(m.extractPath(d, d + 4), {});
  c.drawPath(dashes, Paint{.color = Color(0xFFA0A0B0), .style = PaintingStyle::stroke, .strokeWidth = 1});
}

void text(Canvas& c) {
  FontRegistry::registerAssetFonts(FontRegistry::defaultFontDirectory());
  auto paintText = [&c](const std::string& s, TextStyle style, Offset at, double maxWidth = 1e9,
                        std::optional<int> maxLines = std::nullopt) {
    TextPainter p({.text = TextSpan::make({.text = s, .style = style}), .maxLines = maxLines,
                   .ellipsis = maxLines ? std::optional<std::string>("\u2026") : std::nullopt});
    p.layout(0, maxWidth);
    p.paint(c, at);
  };
  paintText("ROSTER", {.color = Color(0xFFFFFFFF), .fontSize = 16, .fontWeight = FontWeight::w800, .letterSpacing = 0.3}, {10, 8});
  paintText("98-87", {.color = Color(0xFFFF9508), .fontSize = 28, .fontFamily = std::string("BigShoulders")}, {110, 4});
  paintText("The Daily Zevodo", {.color = Color(0xFFFFFFFF), .fontSize = 14, .fontWeight = FontWeight::w900,
                                  .fontFamily = std::string("PlayfairDisplay")}, {10, 36});
  paintText("A long player name that is cut", {.color = Color(0xFFA0A0B0), .fontSize = 11}, {10, 60}, 120, 1);
  paintText("\uEB4B \uEA28", {.color = Color(0xFFFFFFFF), .fontSize = 20, .fontFamily = std::string("Ionicons")}, {140, 56});
  paintText("Glow", {.color = Color(0xFFFFFFFF), .fontSize = 18, .shadows = std::vector{Shadow{Color(0xFFFF9508), {0, 0}, 6}},
                     .decoration = TextDecoration::underline()}, {10, 80});
}

TEST(Golden, Shapes) { matchesGolden(render(200, 100, 1, shapes), "shapes"); }
TEST(Golden, ShapesAtScaleTwo) { matchesGolden(render(200, 100, 2, shapes), "shapes_2x"); }
TEST(Golden, Gradients) { matchesGolden(render(190, 130, 1, gradients), "gradients"); }
TEST(Golden, ShadowsClipsLayersAndDashes) { matchesGolden(render(200, 110, 1, shadowsAndClips), "shadows_clips"); }
TEST(Golden, Text) { matchesGolden(render(200, 110, 1, text), "text"); }
TEST(Golden, TextAtScaleTwo) { matchesGolden(render(200, 110, 2, text), "text_2x"); }

}  // namespace
}  // namespace ui
