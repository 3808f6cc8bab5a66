#include "toolkit/painting/image.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "toolkit/foundation/check.h"
#include "toolkit/painting/image_codec.h"

namespace ui {

Image::Image(cairo_surface_t* surface)
    : surface_(surface),
      width_(cairo_image_surface_get_width(surface)),
      height_(cairo_image_surface_get_height(surface)) {}

Image::~Image() {
  for (cairo_surface_t* m : mips_) cairo_surface_destroy(m);
  cairo_surface_destroy(surface_);
}

ImageRef Image::adoptSurface(cairo_surface_t* surface) {
  HF_DCHECK(cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE);
  cairo_surface_flush(surface);
  return ImageRef(new Image(cairo_surface_reference(surface)));
}

ImageRef Image::fromPixels(int width, int height, const std::uint8_t* pixels, int stride) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
  const int dstStride = cairo_image_surface_get_stride(s);
  std::uint8_t* dst = cairo_image_surface_get_data(s);
  for (int y = 0; y < height; ++y) std::memcpy(dst + y * dstStride, pixels + y * stride, std::size_t(width) * 4);
  cairo_surface_mark_dirty(s);
  return ImageRef(new Image(s));
}

ImageRef Image::solid(int width, int height, std::uint32_t argb) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
  const int stride = cairo_image_surface_get_stride(s);
  std::uint8_t* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < height; ++y) std::fill_n(reinterpret_cast<std::uint32_t*>(data + y * stride), width, argb);
  cairo_surface_mark_dirty(s);
  return ImageRef(new Image(s));
}

int Image::stride() const { return cairo_image_surface_get_stride(surface_); }
const std::uint8_t* Image::pixels() const { return cairo_image_surface_get_data(surface_); }

std::uint32_t Image::pixelAt(int x, int y) const {
  HF_DCHECK(x >= 0 && y >= 0 && x < width_ && y < height_);
  return reinterpret_cast<const std::uint32_t*>(pixels() + y * stride())[x];
}

cairo_surface_t* Image::mipLevel(int level) const {
  if (level <= 0) return surface_;
  while (int(mips_.size()) < level) {
    cairo_surface_t* prev = mips_.empty() ? surface_ : mips_.back();
    const int pw = cairo_image_surface_get_width(prev), ph = cairo_image_surface_get_height(prev);
    const int w = std::max(1, (pw + 1) / 2), h = std::max(1, (ph + 1) / 2);
    cairo_surface_t* next = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Average 2x2 blocks (premultiplied channels average correctly).
    const std::uint8_t* src = cairo_image_surface_get_data(prev);
    const int ss = cairo_image_surface_get_stride(prev);
    std::uint8_t* dst = cairo_image_surface_get_data(next);
    const int ds = cairo_image_surface_get_stride(next);
    for (int y = 0; y < h; ++y) {
      const int y0 = std::min(2 * y, ph - 1), y1 = std::min(2 * y + 1, ph - 1);
      for (int x = 0; x < w; ++x) {
        const int x0 = std::min(2 * x, pw - 1), x1 = std::min(2 * x + 1, pw - 1);
        for (int c = 0; c < 4; ++c) {
          const int sum = src[y0 * ss + x0 * 4 + c] + src[y0 * ss + x1 * 4 + c] + src[y1 * ss + x0 * 4 + c] +
                          src[y1 * ss + x1 * 4 + c];
          dst[y * ds + x * 4 + c] = std::uint8_t((sum + 2) / 4);
        }
      }
    }
    cairo_surface_mark_dirty(next);
    mips_.push_back(next);
  }
  return mips_[std::size_t(level - 1)];
}

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::vector<std::uint8_t> Image::encodePng() const {
  std::vector<std::uint8_t> out;
  if (cairo_surface_write_to_png_stream(surface_, appendBytes, &out) != CAIRO_STATUS_SUCCESS) {
    throw ImageCodecError("PNG encoding failed");
  }
  return out;
}

}  // namespace ui
