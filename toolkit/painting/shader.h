// Shaders: what fills a painted shape instead of a solid colour. Immutable, shared between
// paints and display lists as `std::shared_ptr<const Shader>`; each keeps its Cairo pattern
// and colour ramp cached after the first draw (loop thread only).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/painting/color.h"
#include "toolkit/painting/geometry.h"

namespace ui {

class Image;

// What a gradient or image shader does outside its [0, 1] range.
enum class TileMode { clamp, repeated, mirror, decal };

class Shader {
 public:
  enum class Kind { linear, radial, sweep, image };

  // `stops` may be empty (colours spread evenly) or one per colour, ascending in 0..1.
  // `matrix` maps the shader's own space into the canvas's local space.
  static std::shared_ptr<const Shader> linear(Offset from, Offset to, std::vector<Color> colors,
                                              std::vector<double> stops = {}, TileMode tileMode = TileMode::clamp,
                                              std::optional<Matrix4> matrix = std::nullopt);
  // A two-point conical gradient when `focal` is given: it starts at `focal` with
  // `focalRadius` and ends at `center` with `radius`.
  static std::shared_ptr<const Shader> radial(Offset center, double radius, std::vector<Color> colors,
                                              std::vector<double> stops = {}, TileMode tileMode = TileMode::clamp,
                                              std::optional<Matrix4> matrix = std::nullopt,
                                              std::optional<Offset> focal = std::nullopt, double focalRadius = 0);
  // Angles in radians, clockwise from the positive x axis. Emulated on the CPU (Cairo has no
  // sweep gradient) with the raster cached for the device size it was drawn at.
  static std::shared_ptr<const Shader> sweep(Offset center, std::vector<Color> colors, std::vector<double> stops = {},
                                             TileMode tileMode = TileMode::clamp, double startAngle = 0,
                                             double endAngle = 6.283185307179586,
                                             std::optional<Matrix4> matrix = std::nullopt);
  static std::shared_ptr<const Shader> image(std::shared_ptr<const Image> image, TileMode tileX, TileMode tileY,
                                             std::optional<Matrix4> matrix = std::nullopt,
                                             FilterQuality filterQuality = FilterQuality::low);

  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;
  ~Shader();

  Kind kind() const { return kind_; }
  Offset from() const { return from_; }      // linear start, radial/sweep centre
  Offset to() const { return to_; }          // linear end
  double radius() const { return radius_; }  // radial end radius
  std::optional<Offset> focal() const { return focal_; }
  double focalRadius() const { return focalRadius_; }
  double startAngle() const { return startAngle_; }
  double endAngle() const { return endAngle_; }
  const std::vector<Color>& colors() const { return colors_; }
  // One stop per colour (filled in evenly when none were given).
  const std::vector<double>& stops() const { return stops_; }
  TileMode tileMode() const { return tileX_; }
  TileMode tileModeY() const { return tileY_; }
  const std::optional<Matrix4>& matrix() const { return matrix_; }
  const std::shared_ptr<const Image>& imageSource() const { return image_; }
  FilterQuality filterQuality() const { return filterQuality_; }
  // True when every colour is opaque and the tile mode never leaves pixels uncovered.
  bool isOpaque() const;
  // The colour at position t in 0..1 of the ramp (tile mode applied).
  Color colorAt(double t) const;

  std::string toString() const;

  struct Cache;  // Cairo pattern and rasters, built on first draw (cairo_canvas.cc)
  Cache& cache() const;

 private:
  explicit Shader(Kind kind);
  void normalizeStops();

  Kind kind_;
  Offset from_;
  Offset to_;
  double radius_ = 0;
  std::optional<Offset> focal_;
  double focalRadius_ = 0;
  double startAngle_ = 0;
  double endAngle_ = 0;
  std::vector<Color> colors_;
  std::vector<double> stops_;
  TileMode tileX_ = TileMode::clamp;
  TileMode tileY_ = TileMode::clamp;
  std::optional<Matrix4> matrix_;
  std::shared_ptr<const Image> image_;
  FilterQuality filterQuality_ = FilterQuality::low;
  mutable std::unique_ptr<Cache> cache_;
};

using ShaderRef = std::shared_ptr<const Shader>;

}  // namespace ui
