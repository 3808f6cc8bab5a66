// Decoding images from bytes: raster formats through gdk-pixbuf (PNG, JPEG, GIF, WebP, with
// every frame of animated GIF and WebP) and SVG through librsvg. Pure functions, safe on
// worker threads. SVG data is rendered without a base location, so it cannot reference files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/foundation/duration.h"
#include "toolkit/painting/image.h"

namespace ui {

class ImageCodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ImageFrame {
  ImageRef image;
  Duration duration{0};  // how long the frame shows (0 for still images)
};

struct DecodedImage {
  std::vector<ImageFrame> frames;  // at least one
  int repetitionCount = 0;         // -1: forever; 0: still or play once
  bool isAnimated() const { return frames.size() > 1; }
};

// Decodes a raster image. `targetWidth`/`targetHeight` (both optional) scale a still image
// at decode time, keeping the aspect ratio when only one is given.
// Throws ImageCodecError for unknown formats and corrupt data.
DecodedImage decodeImage(const std::vector<std::uint8_t>& bytes, std::optional<int> targetWidth = std::nullopt,
                         std::optional<int> targetHeight = std::nullopt);

// Renders an SVG document at its intrinsic size times `scale`, or into width x height when
// given. Throws ImageCodecError on invalid documents.
ImageRef decodeSvg(const std::vector<std::uint8_t>& bytes, double scale = 1.0, std::optional<int> width = std::nullopt,
                   std::optional<int> height = std::nullopt);

// True when the bytes look like an SVG document rather than a raster format.
bool looksLikeSvg(const std::vector<std::uint8_t>& bytes);

}  // namespace ui
