#include "toolkit/painting/shader.h"

#include <algorithm>
#include <cmath>

#include "toolkit/foundation/check.h"
#include "toolkit/painting/image.h"
#include "toolkit/painting/painting_private.h"

namespace ui {

Shader::Shader(Kind kind) : kind_(kind) {}
Shader::~Shader() = default;

Shader::Cache& Shader::cache() const {
  if (!cache_) cache_ = std::make_unique<Cache>();
  return *cache_;
}

void Shader::normalizeStops() {
  if (colors_.empty()) colors_ = {Color(0), Color(0)};
  if (colors_.size() == 1) colors_.push_back(colors_[0]);
  if (stops_.size() != colors_.size()) {
    HF_DCHECK(stops_.empty());
    stops_.clear();
    for (std::size_t i = 0; i < colors_.size(); ++i) stops_.push_back(double(i) / double(colors_.size() - 1));
  }
  double last = 0;
  for (double& s : stops_) {
    s = std::clamp(std::isnan(s) ? 0.0 : s, last, 1.0);
    last = s;
  }
}

ShaderRef Shader::linear(Offset from, Offset to, std::vector<Color> colors, std::vector<double> stops,
                         TileMode tileMode, std::optional<Matrix4> matrix) {
  std::shared_ptr<Shader> s(new Shader(Kind::linear));
  s->from_ = from;
  s->to_ = to;
  s->colors_ = std::move(colors);
  s->stops_ = std::move(stops);
  s->tileX_ = s->tileY_ = tileMode;
  s->matrix_ = std::move(matrix);
  s->normalizeStops();
  return s;
}

ShaderRef Shader::radial(Offset center, double radius, std::vector<Color> colors, std::vector<double> stops,
                         TileMode tileMode, std::optional<Matrix4> matrix, std::optional<Offset> focal,
                         double focalRadius) {
  std::shared_ptr<Shader> s(new Shader(Kind::radial));
  s->from_ = center;
  s->radius_ = std::max(0.0, radius);
  s->colors_ = std::move(colors);
  s->stops_ = std::move(stops);
  s->tileX_ = s->tileY_ = tileMode;
  s->matrix_ = std::move(matrix);
  s->focal_ = focal;
  s->focalRadius_ = std::max(0.0, focalRadius);
  s->normalizeStops();
  return s;
}

ShaderRef Shader::sweep(Offset center, std::vector<Color> colors, std::vector<double> stops, TileMode tileMode,
                        double startAngle, double endAngle, std::optional<Matrix4> matrix) {
  std::shared_ptr<Shader> s(new Shader(Kind::sweep));
  s->from_ = center;
  s->colors_ = std::move(colors);
  s->stops_ = std::move(stops);
  s->tileX_ = s->tileY_ = tileMode;
  s->startAngle_ = startAngle;
  s->endAngle_ = endAngle;
  s->matrix_ = std::move(matrix);
  s->normalizeStops();
  return s;
}

ShaderRef Shader::image(std::shared_ptr<const Image> image, TileMode tileX, TileMode tileY,
                        std::optional<Matrix4> matrix, FilterQuality filterQuality) {
  HF_DCHECK(image);
  std::shared_ptr<Shader> s(new Shader(Kind::image));
  s->image_ = std::move(image);
  s->tileX_ = tileX;
  s->tileY_ = tileY;
  s->matrix_ = std::move(matrix);
  s->filterQuality_ = filterQuality;
  return s;
}

bool Shader::isOpaque() const {
  if (kind_ == Kind::image) return false;
  if (tileX_ == TileMode::decal) return false;
  return std::all_of(colors_.begin(), colors_.end(), [](Color c) { return c.isOpaque(); });
}

Color Shader::colorAt(double t) const {
  if (colors_.empty()) return Color(0);
  if (t <= stops_.front()) return colors_.front();
  if (t >= stops_.back()) return colors_.back();
  for (std::size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i]) {
      const double span = stops_[i] - stops_[i - 1];
      if (span <= 0) return colors_[i];
      return Color::lerp(colors_[i - 1], colors_[i], (t - stops_[i - 1]) / span);
    }
  }
  return colors_.back();
}

std::string Shader::toString() const {
  static const char* const kKinds[] = {"linear", "radial", "sweep", "image"};
  std::string s = std::string("Shader.") + kKinds[int(kind_)] + "(";
  if (kind_ == Kind::linear) s += from_.toString() + ", " + to_.toString();
  else if (kind_ == Kind::image) s += "image";
  else s += from_.toString();
  for (Color c : colors_) s += ", " + c.toString();
  return s + ")";
}

}  // namespace ui
