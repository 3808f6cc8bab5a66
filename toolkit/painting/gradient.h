// Gradients as decoration values: described relative to a box (alignments, fractions of the
// shortest side) and turned into a Shader for a concrete rectangle with createShader().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/painting/color.h"
#include "toolkit/painting/geometry.h"
#include "toolkit/painting/shader.h"

namespace ui {

// A transform applied to a gradient after it is laid out in its box.
class GradientTransform {
 public:
  virtual ~GradientTransform() = default;
  virtual Matrix4 transform(const Rect& bounds, TextDirection direction) const = 0;
  virtual bool equals(const GradientTransform& other) const = 0;
};

// Rotates the gradient by `radians` around the centre of its box.
class GradientRotation final : public GradientTransform {
 public:
  explicit GradientRotation(double radians) : radians_(radians) {}
  Matrix4 transform(const Rect& bounds, TextDirection direction) const override;
  bool equals(const GradientTransform& other) const override;
  double radians() const { return radians_; }

 private:
  double radians_;
};

class Gradient {
 public:
  Gradient(std::vector<Color> colors, std::vector<double> stops,
           std::shared_ptr<const GradientTransform> transform)
      : colors_(std::move(colors)), stops_(std::move(stops)), transform_(std::move(transform)) {}
  virtual ~Gradient() = default;

  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<double>& stops() const { return stops_; }
  const std::shared_ptr<const GradientTransform>& transform() const { return transform_; }

  virtual ShaderRef createShader(const Rect& rect, TextDirection direction = TextDirection::ltr) const = 0;
  // The same gradient with every colour's opacity scaled by `factor` (geometry unchanged).
  virtual std::shared_ptr<const Gradient> scale(double factor) const = 0;
  virtual bool equals(const Gradient& other) const = 0;
  virtual std::string toString() const = 0;

  // Interpolates two gradients of the same kind stop by stop; different kinds switch at 0.5.
  static std::shared_ptr<const Gradient> lerp(const std::shared_ptr<const Gradient>& a,
                                              const std::shared_ptr<const Gradient>& b, double t);

 protected:
  // Stops given, or evenly spread when empty.
  std::vector<double> resolvedStops() const;
  std::optional<Matrix4> resolveTransform(const Rect& rect, TextDirection direction) const;

  std::vector<Color> colors_;
  std::vector<double> stops_;
  std::shared_ptr<const GradientTransform> transform_;
};

using GradientRef = std::shared_ptr<const Gradient>;

class LinearGradient final : public Gradient {
 public:
  struct Props {
    Alignment begin = Alignment::centerLeft();
    Alignment end = Alignment::centerRight();
    std::vector<Color> colors;
    std::vector<double> stops;
    TileMode tileMode = TileMode::clamp;
    std::shared_ptr<const GradientTransform> transform;
  };
  explicit LinearGradient(Props p);
  static GradientRef make(Props p) { return std::make_shared<LinearGradient>(std::move(p)); }

  Alignment begin() const { return begin_; }
  Alignment end() const { return end_; }
  TileMode tileMode() const { return tileMode_; }
  ShaderRef createShader(const Rect& rect, TextDirection direction = TextDirection::ltr) const override;
  GradientRef scale(double factor) const override;
  bool equals(const Gradient& other) const override;
  std::string toString() const override;

 private:
  Alignment begin_, end_;
  TileMode tileMode_;
};

// Radius is a fraction of the shortest side of the box.
class RadialGradient final : public Gradient {
 public:
  struct Props {
    Alignment center = Alignment::center();
    double radius = 0.5;
    std::vector<Color> colors;
    std::vector<double> stops;
    TileMode tileMode = TileMode::clamp;
    std::optional<Alignment> focal;
    double focalRadius = 0;
    std::shared_ptr<const GradientTransform> transform;
  };
  explicit RadialGradient(Props p);
  static GradientRef make(Props p) { return std::make_shared<RadialGradient>(std::move(p)); }

  ShaderRef createShader(const Rect& rect, TextDirection direction = TextDirection::ltr) const override;
  GradientRef scale(double factor) const override;
  bool equals(const Gradient& other) const override;
  std::string toString() const override;

 private:
  Alignment center_;
  double radius_;
  TileMode tileMode_;
  std::optional<Alignment> focal_;
  double focalRadius_;
};

class SweepGradient final : public Gradient {
 public:
  struct Props {
    Alignment center = Alignment::center();
    double startAngle = 0;
    double endAngle = 6.283185307179586;
    std::vector<Color> colors;
    std::vector<double> stops;
    TileMode tileMode = TileMode::clamp;
    std::shared_ptr<const GradientTransform> transform;
  };
  explicit SweepGradient(Props p);
  static GradientRef make(Props p) { return std::make_shared<SweepGradient>(std::move(p)); }

  ShaderRef createShader(const Rect& rect, TextDirection direction = TextDirection::ltr) const override;
  GradientRef scale(double factor) const override;
  bool equals(const Gradient& other) const override;
  std::string toString() const override;

 private:
  Alignment center_;
  double startAngle_, endAngle_;
  TileMode tileMode_;
};

}  // namespace ui
