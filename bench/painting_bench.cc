// The "busy screen": a full repaint of a dense hub screen through the toolkit's canvas and text
// API (150 rounded and cut-corner shapes with 1-2 px borders, 40 linear gradients, 20 box
// shadows, 400 short text runs, 30 scaled images, 10 clips), at 1280x800 at scales 1 and 2,
// and a 300x200 damaged region. Layout (text shaping, paths) happens once, outside the timing.
#include <benchmark/benchmark.h>

#include <random>

#include "toolkit/painting/cairo_canvas.h"
#include "toolkit/painting/fonts.h"
#include "toolkit/painting/gradient.h"
#include "toolkit/painting/image.h"
#include "toolkit/painting/text_painter.h"

namespace {

using namespace ui;

struct Scene {
  struct Shape {
    bool cut;
    Rect rect;
    Path path;
    double border;
    Color fill, stroke;
  };
  struct Grad {
    Rect rect;
    ShaderRef shader;
  };
  struct Text {
    TextPainter painter;
    Offset at;
  };
  struct Img {
    Rect dst;
    int index;
  };
  std::vector<Shape> shapes;
  std::vector<Grad> gradients;
  std::vector<RRect> shadows;
  std::vector<Text> texts;
  std::vector<ImageRef> images;
  std::vector<Img> placed;
  std::vector<Rect> clips;

  Scene() {
    FontRegistry::registerAssetFonts(FontRegistry::defaultFontDirectory());
    std::mt19937 rng(7);
    auto uni = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    for (int i = 0; i < 150; ++i) {
      Shape s;
      s.cut = i % 2 == 0;
      s.rect = Rect::fromLTWH(std::floor(uni(0, 1180)), std::floor(uni(0, 740)), std::floor(uni(40, 200)),
                              std::floor(uni(20, 60)));
      const double c = 8;
      const Rect r = s.rect;
      s.path.addPolygon({{r.left + c, r.top}, {r.right, r.top}, {r.right, r.bottom - c}, {r.right - c, r.bottom},
                         {r.left, r.bottom}, {r.left, r.top + c}},
                        true);
      s.border = i % 3 == 0 ? 2 : 1;
      s.fill = Color(0xFF1D2125);
      s.stroke = Color(0xFF2A2B38);
      shapes.push_back(std::move(s));
    }
    for (int i = 0; i < 40; ++i) {
      const Rect r = Rect::fromLTWH(std::floor(uni(0, 1100)), std::floor(uni(0, 700)), 160, 40);
      const bool vertical = i % 2 == 0;
      gradients.push_back({r, LinearGradient::make({.begin = vertical ? Alignment::topCenter() : Alignment::centerLeft(),
                                                    .end = vertical ? Alignment::bottomCenter() : Alignment::centerRight(),
                                                    .colors = {Color(0xFFFF9508), Color(0x00FF9508)}})
                                  ->createShader(r)});
    }
    for (int i = 0; i < 20; ++i) {
      shadows.push_back(RRect::fromRectAndRadius(
          Rect::fromLTWH(std::floor(uni(20, 1000)), std::floor(uni(20, 600)), 240, 140), Radius::circular(6)));
    }
    for (int i = 0; i < 400; ++i) {
      TextStyle style{.color = Color(0xFFFFFFFF), .fontSize = double(11 + (i * 7) % 18)};
      if (i % 3 == 0) style.fontWeight = FontWeight::w700;
      if (i % 4 == 0) style.letterSpacing = 0.5;
      const bool cut = i % 5 == 0;
      TextPainter p({.text = TextSpan::make({.text = cut ? "Long player name to be cut" : "PTS 21 REB 9",
                                             .style = style}),
                     .maxLines = cut ? std::optional<int>(1) : std::nullopt,
                     .ellipsis = cut ? std::optional<std::string>("\u2026") : std::nullopt});
      p.layout(0, cut ? 90 : 400);
      texts.push_back({std::move(p), {std::floor(uni(0, 1180)), std::floor(uni(0, 770))}});
    }
    for (int i = 0; i < 6; ++i) images.push_back(Image::solid(256, 256, 0xFF000000u | (0x203040u * unsigned(i + 1))));
    for (int i = 0; i < 30; ++i) {
      const double size = i % 2 ? 48 : 64;
      placed.push_back({Rect::fromLTWH(std::floor(uni(0, 1200)), std::floor(uni(0, 730)), size, size), i % 6});
    }
    for (int i = 0; i < 10; ++i) {
      clips.push_back(Rect::fromLTWH(std::floor(uni(0, 1000)), std::floor(uni(0, 600)), 260, 180));
    }
  }

  void paint(Canvas& c) const {
    c.drawColor(Color(0xFF080A0E));
    for (const RRect& s : shadows) {
      c.drawRRect(s.shift({0, 4}), Paint{.color = Color(0x66000000), .maskFilter = MaskFilter::blur(BlurStyle::normal, 8)});
    }
    for (const Shape& s : shapes) {
      const Paint fill{.color = s.fill};
      const Paint stroke{.color = s.stroke, .style = PaintingStyle::stroke, .strokeWidth = s.border};
      if (s.cut) {
        c.drawPath(s.path, fill);
        c.drawPath(s.path, stroke);
      } else {
        const RRect rr = RRect::fromRectAndRadius(s.rect, Radius::circular(6));
        c.drawRRect(rr, fill);
        c.drawRRect(rr.deflate(s.border / 2), stroke);
      }
    }
    for (const Grad& g : gradients) c.drawRect(g.rect, Paint{.shader = g.shader});
    for (std::size_t i = 0; i < clips.size(); ++i) {
      c.save();
      c.clipRect(clips[i]);
      for (std::size_t k = i * 40; k < i * 40 + 40; ++k) texts[k].painter.paint(c, texts[k].at);
      c.restore();
    }
    for (const Img& im : placed) {
      const ImageRef& image = images[std::size_t(im.index)];
      c.drawImageRect(*image, Rect::fromLTWH(0, 0, image->width(), image->height()), im.dst,
                      Paint{.filterQuality = FilterQuality::medium});
    }
  }
};

Scene& scene() {
  static Scene* s = new Scene();
  return *s;
}

void fullRepaint(benchmark::State& state, double scale) {
  Scene& s = scene();
  RasterSurface surface(int(1280 * scale), int(800 * scale));
  for (auto _ : state) {
    CairoCanvas canvas(surface.surface(), scale);
    s.paint(canvas);
    surface.flush();
  }
}

void BM_BusyScreenScale1(benchmark::State& state) { fullRepaint(state, 1); }
void BM_BusyScreenScale2(benchmark::State& state) { fullRepaint(state, 2); }

void BM_BusyScreenDamage300x200(benchmark::State& state) {
  Scene& s = scene();
  RasterSurface surface(1280, 800);
  for (auto _ : state) {
    CairoCanvas canvas(surface.surface(), 1);
    canvas.clipRect(Rect::fromLTWH(500, 300, 300, 200), ClipOp::intersect, false);
    s.paint(canvas);
    surface.flush();
  }
}

BENCHMARK(BM_BusyScreenScale1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BusyScreenScale2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BusyScreenDamage300x200)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
