// Image: shared, immutable decoded pixels (premultiplied ARGB32, Cairo's layout) with a width
// and a height. Created on any thread (decoding runs on workers); drawn on the loop thread.
// Held as `std::shared_ptr<const Image>`: a "clone" is another reference to the same pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/foundation/duration.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class Image;
using ImageRef = std::shared_ptr<const Image>;

class Image : public std::enable_shared_from_this<Image> {
 public:
  // Takes a reference to an ARGB32 image surface that nobody draws on any more.
  static ImageRef adoptSurface(cairo_surface_t* surface);
  // Copies premultiplied ARGB32 pixels (native-endian 32-bit words, `stride` bytes a row).
  static ImageRef fromPixels(int width, int height, const std::uint8_t* pixels, int stride);
  // A single-colour image (tests and placeholders).
  static ImageRef solid(int width, int height, std::uint32_t premultipliedArgb);

  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image();

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const;
  const std::uint8_t* pixels() const;
  // The premultiplied ARGB word at (x, y).
  std::uint32_t pixelAt(int x, int y) const;
  std::size_t byteSize() const { return std::size_t(stride()) * std::size_t(height_); }
  cairo_surface_t* surface() const { return surface_; }
  // Whether two references show the same decoded data.
  bool isCloneOf(const Image& other) const { return surface_ == other.surface_; }

  // A copy halved `level` times (at least 1x1), built once and kept (loop thread only).
  cairo_surface_t* mipLevel(int level) const;

  // PNG bytes of the image (unpremultiplied RGBA). Throws ImageCodecError on failure.
  std::vector<std::uint8_t> encodePng() const;

 private:
  explicit Image(cairo_surface_t* surface);
  cairo_surface_t* surface_;
  int width_;
  int height_;
  mutable std::vector<cairo_surface_t*> mips_;
};

}  // namespace ui
