// Steady cost of presenting a frame whose damage is 10% of a 1280x800 view at scale 1: the copy
// of the damaged rows into the view's frame and its paint onto the window's buffer.
//   ImageTarget: onto a client-side image (the copy and compositing alone).
//   WindowTarget: onto the window's server-side buffer, flushed and synced with the X server as
//   GTK's double buffering does (needs a display; skipped without one).
// Target: 2 ms or less per frame.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <vector>

#include "embedder/frame_presenter.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// 405 x 253 = 102465 pixels, 10.0% of 1024000.
constexpr HfRect kDamage = {300, 200, 405, 253};

struct Frame {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight, 0xFF336699u);
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(pixels.data()); }
};

void presentAndPaint(hf::embedder::FramePresenter& presenter, Frame& frame, cairo_surface_t* target,
                     uint32_t tick) {
  frame.pixels[(kDamage.y + 10) * kWidth + kDamage.x + 10] = 0xFF000000u | tick;
  presenter.present(frame.data(), kWidth, kHeight, kWidth * 4, &kDamage, 1, nullptr);
  cairo_t* cr = cairo_create(target);
  cairo_rectangle(cr, kDamage.x, kDamage.y, kDamage.width, kDamage.height);
  cairo_clip(cr);
  const double background[3] = {8 / 255.0, 10 / 255.0, 14 / 255.0};
  presenter.paint(cr, 1, background);
  cairo_destroy(cr);
  cairo_surface_flush(target);
}

void BM_PresentDamage_ImageTarget(benchmark::State& state) {
  hf::embedder::FramePresenter presenter;
  Frame frame;
  presenter.present(frame.data(), kWidth, kHeight, kWidth * 4, nullptr, 0, nullptr);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  uint32_t tick = 0;
  for (auto _ : state) presentAndPaint(presenter, frame, target, ++tick);
  cairo_surface_destroy(target);
}
BENCHMARK(BM_PresentDamage_ImageTarget)->Unit(benchmark::kMicrosecond);

void BM_PresentDamage_WindowTarget(benchmark::State& state) {
  if (!gtk_init_check(nullptr, nullptr)) {
    state.SkipWithError("no display (run under bench/frame_present_bench.sh)");
    return;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
  gtk_widget_show(window);
  while (gtk_events_pending()) gtk_main_iteration();
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  cairo_surface_t* target =
      gdk_window_create_similar_surface(gdkWindow, CAIRO_CONTENT_COLOR, kWidth, kHeight);
  hf::embedder::FramePresenter presenter;
  Frame frame;
  presenter.present(frame.data(), kWidth, kHeight, kWidth * 4, nullptr, 0, nullptr);
  GdkDisplay* display = gdk_window_get_display(gdkWindow);
  uint32_t tick = 0;
  for (auto _ : state) {
    presentAndPaint(presenter, frame, target, ++tick);
    gdk_display_sync(display);
  }
  cairo_surface_destroy(target);
  gtk_widget_destroy(window);
}
BENCHMARK(BM_PresentDamage_WindowTarget)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
