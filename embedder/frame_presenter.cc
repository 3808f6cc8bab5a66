#include "embedder/frame_presenter.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace hf::embedder {

FramePresenter::~FramePresenter() {
  if (surface_) cairo_surface_destroy(surface_);
}

bool FramePresenter::present(const uint8_t* pixels, int32_t width, int32_t height,
                             int32_t stride, const HfRect* damage, size_t damageCount,
                             std::vector<HfRect>* copied) {
  if (copied) copied->clear();
  if (!pixels || width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  if (stride < width * 4) return false;
  if (damageCount > 0 && !damage) return false;

  bool whole = damageCount == 0;
  if (!surface_ || width != width_ || height != height_) {
    cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(fresh) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(fresh);
      return false;
    }
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = fresh;
    width_ = width;
    height_ = height;
    whole = true;
  }

  const HfRect all{0, 0, width, height};
  const HfRect* rects = whole ? &all : damage;
  const size_t count = whole ? 1 : damageCount;

  cairo_surface_flush(surface_);
  uint8_t* target = cairo_image_surface_get_data(surface_);
  const int targetStride = cairo_image_surface_get_stride(surface_);
  for (size_t i = 0; i < count; ++i) {
    const int64_t x0 = std::clamp<int64_t>(rects[i].x, 0, width);
    const int64_t y0 = std::clamp<int64_t>(rects[i].y, 0, height);
    const int64_t x1 = std::clamp<int64_t>(int64_t{rects[i].x} + rects[i].width, 0, width);
    const int64_t y1 = std::clamp<int64_t>(int64_t{rects[i].y} + rects[i].height, 0, height);
    if (x1 <= x0 || y1 <= y0) continue;
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
    for (int64_t y = y0; y < y1; ++y) {
      std::memcpy(target + y * targetStride + x0 * 4, pixels + y * stride + x0 * 4, rowBytes);
    }
    if (copied) {
      copied->push_back(HfRect{static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                               static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0)});
    }
  }
  cairo_surface_mark_dirty(surface_);
  return true;
}

void FramePresenter::paint(cairo_t* cr, int scale, const double background[3]) const {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, background[0], background[1], background[2]);
  cairo_paint(cr);
  if (surface_) {
    // Device pixels of the frame land 1:1 on device pixels of the target.
    cairo_surface_set_device_scale(surface_, scale, scale);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, static_cast<double>(width_) / scale,
                    static_cast<double>(height_) / scale);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace hf::embedder
