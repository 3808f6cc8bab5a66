// Keeps the last frame the app presented and paints it onto the view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "embedder/hoopforge_embedder.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace hf::embedder {

// Owns one Cairo image surface in device pixels holding the latest frame. present() copies
// only the damaged rows of the app's pixels into it; paint() composites it at whole device
// pixels over the view's background. Loop thread only.
class FramePresenter {
 public:
  FramePresenter() = default;
  ~FramePresenter();
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;

  // Copies the damaged parts of a frame (see HfEmbedderApi.presentFrame for the contract).
  // Returns false, changing nothing, for invalid arguments. `copied` receives the rectangles
  // actually copied (clipped, non-empty), in device pixels.
  bool present(const uint8_t* pixels, int32_t width, int32_t height, int32_t stride,
               const HfRect* damage, size_t damageCount, std::vector<HfRect>* copied);

  // Paints the frame at the origin of `cr`, whose user space is logical pixels, for a view of
  // `scale` device pixels per logical pixel: `background` (opaque RGB in 0..1) first, then the
  // frame over it. Only the current clip of `cr` is touched.
  void paint(cairo_t* cr, int scale, const double background[3]) const;

  bool hasFrame() const { return surface_ != nullptr; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  cairo_surface_t* surface() const { return surface_; }

 private:
  cairo_surface_t* surface_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace hf::embedder
