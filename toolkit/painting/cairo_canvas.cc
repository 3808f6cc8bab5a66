#include "toolkit/painting/cairo_canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

#include "toolkit/foundation/check.h"
#include "toolkit/painting/painting_private.h"
#include "toolkit/painting/picture.h"
#include "toolkit/painting/text_painter.h"

namespace ui {

// ---------------------------------------------------------------------------------------------
// Shared helpers

namespace detail {

cairo_operator_t toCairoOperator(BlendMode mode) {
  switch (mode) {
    case BlendMode::clear: return CAIRO_OPERATOR_CLEAR;
    case BlendMode::src: return CAIRO_OPERATOR_SOURCE;
    case BlendMode::dst: return CAIRO_OPERATOR_DEST;
    case BlendMode::srcOver: return CAIRO_OPERATOR_OVER;
    case BlendMode::dstOver: return CAIRO_OPERATOR_DEST_OVER;
    case BlendMode::srcIn: return CAIRO_OPERATOR_IN;
    case BlendMode::dstIn: return CAIRO_OPERATOR_DEST_IN;
    case BlendMode::srcOut: return CAIRO_OPERATOR_OUT;
    case BlendMode::dstOut: return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::srcATop: return CAIRO_OPERATOR_ATOP;
    case BlendMode::dstATop: return CAIRO_OPERATOR_DEST_ATOP;
    case BlendMode::xor_: return CAIRO_OPERATOR_XOR;
    case BlendMode::plus: return CAIRO_OPERATOR_ADD;
    case BlendMode::modulate: return CAIRO_OPERATOR_MULTIPLY;  // see drawShape: emulated
    case BlendMode::screen: return CAIRO_OPERATOR_SCREEN;
    case BlendMode::overlay: return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::darken: return CAIRO_OPERATOR_DARKEN;
    case BlendMode::lighten: return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::colorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case BlendMode::colorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case BlendMode::hardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case BlendMode::softLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case BlendMode::difference: return CAIRO_OPERATOR_DIFFERENCE;
    case BlendMode::exclusion: return CAIRO_OPERATOR_EXCLUSION;
    case BlendMode::multiply: return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::hue: return CAIRO_OPERATOR_HSL_HUE;
    case BlendMode::saturation: return CAIRO_OPERATOR_HSL_SATURATION;
    case BlendMode::color: return CAIRO_OPERATOR_HSL_COLOR;
    case BlendMode::luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
  }
  return CAIRO_OPERATOR_OVER;
}

cairo_filter_t toCairoFilter(FilterQuality quality, double scale) {
  // An unscaled blit takes pixman's copy path whatever the filter; nearest keeps it there.
  if (std::fabs(scale - 1.0) < 1e-9) return CAIRO_FILTER_NEAREST;
  switch (quality) {
    case FilterQuality::none: return CAIRO_FILTER_NEAREST;
    case FilterQuality::low:
    case FilterQuality::medium: return CAIRO_FILTER_BILINEAR;
    case FilterQuality::high: return scale > 1.0 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR;
  }
  return CAIRO_FILTER_BILINEAR;
}

cairo_extend_t toCairoExtend(TileMode mode) {
  switch (mode) {
    case TileMode::clamp: return CAIRO_EXTEND_PAD;
    case TileMode::repeated: return CAIRO_EXTEND_REPEAT;
    case TileMode::mirror: return CAIRO_EXTEND_REFLECT;
    case TileMode::decal: return CAIRO_EXTEND_NONE;
  }
  return CAIRO_EXTEND_PAD;
}

void setSourceColor(cairo_t* cr, Color c) {
  cairo_set_source_rgba(cr, c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.alpha() / 255.0);
}

std::uint32_t premultiply(Color c) {
  const unsigned a = unsigned(c.alpha());
  auto m = [a](int v) { return (unsigned(v) * a + 127) / 255; };
  return (a << 24) | (m(c.red()) << 16) | (m(c.green()) << 8) | m(c.blue());
}

Color unpremultiply(std::uint32_t argb) {
  const unsigned a = argb >> 24;
  if (a == 0) return Color(0);
  auto u = [a](unsigned v) { return int(std::min(255u, (v * 255 + a / 2) / a)); };
  return Color::fromARGB(int(a), u((argb >> 16) & 0xff), u((argb >> 8) & 0xff), u(argb & 0xff));
}

namespace {
// One box pass of width 2r+1 along a row or column of `n` samples with stride `step`.
void boxPass(std::uint8_t* data, int n, int step, int r, std::vector<std::uint8_t>& tmp) {
  if (r <= 0 || n <= 0) return;
  tmp.resize(std::size_t(n));
  for (int i = 0; i < n; ++i) tmp[std::size_t(i)] = data[i * step];
  const int window = 2 * r + 1;
  int sum = 0;
  for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? tmp[std::size_t(i)] : 0;
  for (int i = 0; i < n; ++i) {
    data[i * step] = std::uint8_t((sum + window / 2) / window);
    const int out = i - r;
    const int in = i + r + 1;
    if (out >= 0) sum -= tmp[std::size_t(out)];
    if (in < n) sum += tmp[std::size_t(in)];
  }
}
}  // namespace

void blurAlphaSurface(cairo_surface_t* a8, double sigma) {
  if (sigma <= 0) return;
  cairo_surface_flush(a8);
  std::uint8_t* data = cairo_image_surface_get_data(a8);
  const int w = cairo_image_surface_get_width(a8);
  const int h = cairo_image_surface_get_height(a8);
  const int stride = cairo_image_surface_get_stride(a8);
  // Three box blurs approximate a Gaussian; widths from the W3C filter effects formula.
  const int d = std::max(1, int(std::floor(sigma * 3.0 * std::sqrt(2.0 * 3.14159265358979) / 4.0 + 0.5)));
  const int r = d / 2;
  std::vector<std::uint8_t> tmp;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) boxPass(data + y * stride, w, 1, r, tmp);
    for (int x = 0; x < w; ++x) boxPass(data + x, h, stride, r, tmp);
  }
  cairo_surface_mark_dirty(a8);
}

}  // namespace detail

cairo_surface_t* createImageSurface(int width, int height) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
}

RasterSurface::RasterSurface(int width, int height) : surface_(createImageSurface(width, height)) {}
RasterSurface::~RasterSurface() { cairo_surface_destroy(surface_); }
int RasterSurface::width() const { return cairo_image_surface_get_width(surface_); }
int RasterSurface::height() const { return cairo_image_surface_get_height(surface_); }
void RasterSurface::flush() { cairo_surface_flush(surface_); }
ImageRef RasterSurface::toImage() const {
  cairo_surface_flush(surface_);
  const int w = width(), h = height();
  return Image::fromPixels(w, h, cairo_image_surface_get_data(surface_), cairo_image_surface_get_stride(surface_));
}

// ---------------------------------------------------------------------------------------------
// Caches (process-wide, loop thread only)

namespace {

using detail::toCairoOperator;

// A small LRU of Cairo surfaces keyed by a 64-bit digest, bounded by total bytes.
class SurfaceCache {
 public:
  explicit SurfaceCache(std::size_t maxBytes) : maxBytes_(maxBytes) {}
  ~SurfaceCache() {
    for (auto& e : list_) cairo_surface_destroy(e.surface);
  }
  cairo_surface_t* find(std::uint64_t key) {
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    list_.splice(list_.begin(), list_, it->second);
    return it->second->surface;
  }
  void insert(std::uint64_t key, cairo_surface_t* surface) {
    const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(surface)) *
                              std::size_t(cairo_image_surface_get_height(surface));
    list_.push_front({key, surface, bytes});
    map_[key] = list_.begin();
    bytes_ += bytes;
    while (bytes_ > maxBytes_ && list_.size() > 1) {
      auto& last = list_.back();
      bytes_ -= last.bytes;
      map_.erase(last.key);
      cairo_surface_destroy(last.surface);
      list_.pop_back();
    }
  }

 private:
  struct Entry {
    std::uint64_t key;
    cairo_surface_t* surface;
    std::size_t bytes;
  };
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::list<Entry> list_;
  std::unordered_map<std::uint64_t, std::list<Entry>::iterator> map_;
};

SurfaceCache& shadowMasks() {
  static auto* cache = new SurfaceCache(32u << 20);
  return *cache;
}

// Coverage of small solid shapes (fills and strokes of rounded rectangles, ovals and paths):
// rasterising such a shape costs several times more than blending its mask, and the same
// panels repaint every frame.
SurfaceCache& coverageMasks() {
  static auto* cache = new SurfaceCache(16u << 20);
  return *cache;
}

SurfaceCache& filteredImages() {
  static auto* cache = new SurfaceCache(16u << 20);
  return *cache;
}

// A 64-bit digest for cache keys (word-wise multiply-xorshift; not cryptographic).
struct Hasher {
  std::uint64_t h = 1469598103934665603ull;
  Hasher& addInt(std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return *this;
  }
  Hasher& add(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t v;
      std::memcpy(&v, b + i, 8);
      addInt(v);
    }
    std::uint64_t tail = n;
    for (; i < n; ++i) tail = (tail << 8) | b[i];
    return addInt(tail);
  }
  Hasher& add(double v) {
    // Quantise so that values equal to 1/256 share a key.
    return addInt(std::uint64_t(std::llround(v * 256.0)));
  }
};

// Blends `color` through the A8 `mask` placed at whole device pixels (x, y).
void blitMask(cairo_t* cr, cairo_surface_t* mask, int x, int y, Color color, BlendMode mode) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, detail::toCairoOperator(mode));
  detail::setSourceColor(cr, color);
  cairo_mask_surface(cr, mask, x, y);
  cairo_restore(cr);
}

cairo_matrix_t toCairoMatrix(const Matrix4& m) {
  cairo_matrix_t c;
  cairo_matrix_init(&c, m[0], m[1], m[4], m[5], m[12], m[13]);
  return c;
}

void appendPath(cairo_t* cr, const Path& path) {
  const auto& pts = path.points();
  std::size_t pi = 0;
  for (PathVerb v : path.verbs()) {
    switch (v) {
      case PathVerb::move:
        cairo_move_to(cr, pts[pi].dx, pts[pi].dy);
        pi += 1;
        break;
      case PathVerb::line:
        cairo_line_to(cr, pts[pi].dx, pts[pi].dy);
        pi += 1;
        break;
      case PathVerb::quad: {
        double x0, y0;
        cairo_get_current_point(cr, &x0, &y0);
        const Offset c = pts[pi], e = pts[pi + 1];
        cairo_curve_to(cr, x0 + 2.0 / 3.0 * (c.dx - x0), y0 + 2.0 / 3.0 * (c.dy - y0), e.dx + 2.0 / 3.0 * (c.dx - e.dx),
                       e.dy + 2.0 / 3.0 * (c.dy - e.dy), e.dx, e.dy);
        pi += 2;
        break;
      }
      case PathVerb::cubic:
        cairo_curve_to(cr, pts[pi].dx, pts[pi].dy, pts[pi + 1].dx, pts[pi + 1].dy, pts[pi + 2].dx, pts[pi + 2].dy);
        pi += 3;
        break;
      case PathVerb::close:
        cairo_close_path(cr);
        break;
    }
  }
}

void appendRRect(cairo_t* cr, const RRect& input) {
  const RRect r = input.scaleRadii();
  if (r.isRect()) {
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    return;
  }
  const double k = 0.5522847498307936;
  cairo_move_to(cr, r.left + r.tlRadius.x, r.top);
  cairo_line_to(cr, r.right - r.trRadius.x, r.top);
  if (r.trRadius.x > 0)
    cairo_curve_to(cr, r.right - r.trRadius.x * (1 - k), r.top, r.right, r.top + r.trRadius.y * (1 - k), r.right,
                   r.top + r.trRadius.y);
  cairo_line_to(cr, r.right, r.bottom - r.brRadius.y);
  if (r.brRadius.x > 0)
    cairo_curve_to(cr, r.right, r.bottom - r.brRadius.y * (1 - k), r.right - r.brRadius.x * (1 - k), r.bottom,
                   r.right - r.brRadius.x, r.bottom);
  cairo_line_to(cr, r.left + r.blRadius.x, r.bottom);
  if (r.blRadius.x > 0)
    cairo_curve_to(cr, r.left + r.blRadius.x * (1 - k), r.bottom, r.left, r.bottom - r.blRadius.y * (1 - k), r.left,
                   r.bottom - r.blRadius.y);
  cairo_line_to(cr, r.left, r.top + r.tlRadius.y);
  if (r.tlRadius.x > 0)
    cairo_curve_to(cr, r.left, r.top + r.tlRadius.y * (1 - k), r.left + r.tlRadius.x * (1 - k), r.top,
                   r.left + r.tlRadius.x, r.top);
  cairo_close_path(cr);
}

void appendOval(cairo_t* cr, const Rect& r) {
  if (r.isEmpty()) return;
  cairo_save(cr);
  cairo_translate(cr, r.center().dx, r.center().dy);
  cairo_scale(cr, r.width() / 2, r.height() / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shader patterns


namespace {

void addStops(cairo_pattern_t* p, const Shader& s) {
  const auto& colors = s.colors();
  const auto& stops = s.stops();
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const Color c = colors[i];
    cairo_pattern_add_color_stop_rgba(p, stops[i], c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0,
                                      c.alpha() / 255.0);
  }
}

void applyShaderMatrix(cairo_pattern_t* p, const Shader& s) {
  if (!s.matrix()) return;
  auto inv = s.matrix()->inverted();
  if (!inv) return;
  cairo_matrix_t m = toCairoMatrix(*inv);
  cairo_pattern_set_matrix(p, &m);
}

// The pattern of a linear, radial or image shader (built once per shader).
cairo_pattern_t* shaderPattern(const Shader& s) {
  Shader::Cache& cache = s.cache();
  if (cache.pattern) return cache.pattern;
  cairo_pattern_t* p = nullptr;
  switch (s.kind()) {
    case Shader::Kind::linear:
      p = cairo_pattern_create_linear(s.from().dx, s.from().dy, s.to().dx, s.to().dy);
      addStops(p, s);
      cairo_pattern_set_extend(p, detail::toCairoExtend(s.tileMode()));
      break;
    case Shader::Kind::radial: {
      const Offset f = s.focal().value_or(s.from());
      const double fr = s.focal() ? s.focalRadius() : 0;
      p = cairo_pattern_create_radial(f.dx, f.dy, fr, s.from().dx, s.from().dy, s.radius());
      addStops(p, s);
      cairo_pattern_set_extend(p, detail::toCairoExtend(s.tileMode()));
      break;
    }
    case Shader::Kind::image:
      p = cairo_pattern_create_for_surface(s.imageSource()->surface());
      cairo_pattern_set_extend(p, detail::toCairoExtend(s.tileMode()));
      cairo_pattern_set_filter(p, detail::toCairoFilter(s.filterQuality(), 2.0));
      break;
    case Shader::Kind::sweep:
      return nullptr;
  }
  applyShaderMatrix(p, s);
  cache.pattern = p;
  return p;
}

// Sets a sweep gradient over `deviceBounds` as the source: a raster computed on the CPU for
// the device placement and kept until the placement changes.
void setSweepSource(cairo_t* cr, const Shader& s, const Rect& deviceBounds) {
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  const int x0 = int(std::floor(deviceBounds.left)), y0 = int(std::floor(deviceBounds.top));
  const int w = std::max(1, int(std::ceil(deviceBounds.right)) - x0);
  const int h = std::max(1, int(std::ceil(deviceBounds.bottom)) - y0);
  Hasher key;
  key.add(ctm.xx).add(ctm.yx).add(ctm.xy).add(ctm.yy).add(ctm.x0 - x0).add(ctm.y0 - y0).addInt(std::uint64_t(w)).addInt(
      std::uint64_t(h));
  Shader::Cache& cache = s.cache();
  if (!cache.raster || cache.rasterKey != key.h) {
    if (cache.raster) cairo_surface_destroy(cache.raster);
    cache.raster = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cache.rasterKey = key.h;
    // device -> local -> shader space
    Matrix4 toLocal = Matrix4::affine(ctm.xx, ctm.yx, ctm.xy, ctm.yy, ctm.x0, ctm.y0);
    Matrix4 full = s.matrix() ? toLocal * *s.matrix() : toLocal;
    auto inv = full.inverted().value_or(Matrix4());
    std::uint32_t ramp[1024];
    for (int i = 0; i < 1024; ++i) ramp[i] = detail::premultiply(s.colorAt(i / 1023.0));
    cairo_surface_flush(cache.raster);
    auto* data = cairo_image_surface_get_data(cache.raster);
    const int stride = cairo_image_surface_get_stride(cache.raster);
    const double start = s.startAngle(), span = s.endAngle() - s.startAngle();
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
      for (int x = 0; x < w; ++x) {
        const Offset p = inv.transformPoint({x0 + x + 0.5, y0 + y + 0.5});
        double a = std::atan2(p.dy - s.from().dy, p.dx - s.from().dx);
        if (a < 0) a += 2 * M_PI;
        double t = span != 0 ? (a - start) / span : 0;
        if (s.tileMode() == TileMode::clamp) {
          t = std::clamp(t, 0.0, 1.0);
        } else if (s.tileMode() == TileMode::decal && (t < 0 || t > 1)) {
          row[x] = 0;
          continue;
        } else if (s.tileMode() == TileMode::repeated) {
          t -= std::floor(t);
        } else if (s.tileMode() == TileMode::mirror) {
          t = std::fabs(std::fmod(t, 2.0));
          if (t > 1) t = 2 - t;
        }
        row[x] = ramp[std::clamp(int(t * 1023 + 0.5), 0, 1023)];
      }
    }
    cairo_surface_mark_dirty(cache.raster);
  }
  // Pattern space is the raster's pixels: device position minus the raster's origin.
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cache.raster);
  cairo_matrix_t toRaster, shift;
  cairo_matrix_init_translate(&shift, -x0, -y0);
  cairo_matrix_multiply(&toRaster, &ctm, &shift);
  cairo_pattern_set_matrix(pattern, &toRaster);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CairoCanvas

struct CairoCanvas::State {
  bool isLayer = false;
  Paint layerPaint;
  Rect clipDevice;
};

struct CairoCanvas::ShapeArgs {
  Shape kind;
  Rect rect;        // rect, oval, arc oval; bounds for the others
  RRect rrect;      // rrect, drrect outer
  RRect inner;      // drrect inner
  const Path* path = nullptr;
  double start = 0, sweep = 0;
  bool useCenter = false;
};

CairoCanvas::CairoCanvas(cairo_surface_t* target, double deviceScale) : deviceScale_(deviceScale) {
  cr_ = cairo_create(target);
  cairo_scale(cr_, deviceScale, deviceScale);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_set_tolerance(cr_, 0.25);
  const double w = cairo_image_surface_get_width(target);
  const double h = cairo_image_surface_get_height(target);
  clipDevice_ = {0, 0, w, h};
}

CairoCanvas::~CairoCanvas() {
  while (!states_.empty()) restore();
  cairo_destroy(cr_);
}

void CairoCanvas::save() {
  cairo_save(cr_);
  auto s = std::make_unique<State>();
  s->clipDevice = clipDevice_;
  states_.push_back(std::move(s));
}

void CairoCanvas::saveLayer(const Rect* bounds, const Paint& paint) {
  cairo_save(cr_);
  auto s = std::make_unique<State>();
  s->clipDevice = clipDevice_;
  s->isLayer = true;
  s->layerPaint = paint;
  if (bounds) {
    cairo_rectangle(cr_, bounds->left, bounds->top, bounds->width(), bounds->height());
    cairo_clip(cr_);
    updateClipBounds();
  }
  cairo_push_group(cr_);
  states_.push_back(std::move(s));
}

namespace {
// Applies a colour filter to every pixel of an ARGB32 surface in place.
void filterSurface(cairo_surface_t* surface, const ColorFilter& filter) {
  cairo_surface_flush(surface);
  auto* data = cairo_image_surface_get_data(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::uint32_t lastIn = 0, lastOut = detail::premultiply(filter.apply(Color(0)));
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      if (row[x] != lastIn) {
        lastIn = row[x];
        lastOut = detail::premultiply(filter.apply(detail::unpremultiply(row[x])));
      }
      row[x] = lastOut;
    }
  }
  cairo_surface_mark_dirty(surface);
}
}  // namespace

void CairoCanvas::restore() {
  if (states_.empty()) return;
  std::unique_ptr<State> s = std::move(states_.back());
  states_.pop_back();
  if (s->isLayer) {
    cairo_pattern_t* group = cairo_pop_group(cr_);
    if (s->layerPaint.colorFilter) {
      cairo_surface_t* surface = nullptr;
      if (cairo_pattern_get_surface(group, &surface) == CAIRO_STATUS_SUCCESS && surface &&
          cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        filterSurface(surface, *s->layerPaint.colorFilter);
      }
    }
    cairo_set_source(cr_, group);
    cairo_set_operator(cr_, toCairoOperator(s->layerPaint.blendMode));
    const int alpha = s->layerPaint.color.alpha();
    if (alpha >= 255) {
      cairo_paint(cr_);
    } else if (alpha > 0) {
      cairo_paint_with_alpha(cr_, alpha / 255.0);
    }
    cairo_pattern_destroy(group);
  }
  cairo_restore(cr_);
  clipDevice_ = s->clipDevice;
}

void Canvas::restoreToCount(int count) {
  while (getSaveCount() > count && getSaveCount() > 0) restore();
}

void CairoCanvas::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }
void CairoCanvas::scale(double sx, double sy) {
  if (sx == 0 || sy == 0) {
    // A degenerate transform draws nothing; keep Cairo's matrix invertible.
    clipDevice_ = Rect::zero();
    cairo_rectangle(cr_, 0, 0, 0, 0);
    cairo_clip(cr_);
    return;
  }
  cairo_scale(cr_, sx, sy);
}
void CairoCanvas::rotate(double radians) { cairo_rotate(cr_, radians); }
void CairoCanvas::skew(double sx, double sy) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, 1, sy, sx, 1, 0, 0);
  cairo_transform(cr_, &m);
}

void CairoCanvas::transform(const Matrix4& matrix) {
  cairo_matrix_t m = toCairoMatrix(matrix);
  if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) {
    clipDevice_ = Rect::zero();
    cairo_rectangle(cr_, 0, 0, 0, 0);
    cairo_clip(cr_);
    return;
  }
  m = toCairoMatrix(matrix);
  cairo_transform(cr_, &m);
}

Matrix4 CairoCanvas::getTransform() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return Matrix4::affine(m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
}

void CairoCanvas::updateClipBounds() {
  double x1, y1, x2, y2;
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
  cairo_restore(cr_);
  clipDevice_ = {x1, y1, x2, y2};
}

void CairoCanvas::clipRect(const Rect& rect, ClipOp op, bool antiAlias) {
  cairo_set_antialias(cr_, antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_new_path(cr_);
  if (op == ClipOp::difference) {
    const Rect big = getLocalClipBounds().inflate(1).expandToInclude(rect.inflate(1));
    cairo_rectangle(cr_, big.left, big.top, big.width(), big.height());
    cairo_rectangle(cr_, rect.left, rect.top, rect.width(), rect.height());
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  } else {
    cairo_rectangle(cr_, rect.left, rect.top, rect.width(), rect.height());
    cairo_clip(cr_);
  }
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
  updateClipBounds();
}

void CairoCanvas::clipRRect(const RRect& rrect, bool antiAlias) {
  cairo_set_antialias(cr_, antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_new_path(cr_);
  appendRRect(cr_, rrect);
  cairo_clip(cr_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
  updateClipBounds();
}

void CairoCanvas::clipPath(const Path& path, bool antiAlias) {
  cairo_set_antialias(cr_, antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_new_path(cr_);
  appendPath(cr_, path);
  cairo_set_fill_rule(cr_, path.fillType() == PathFillType::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr_);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
  updateClipBounds();
}

Rect CairoCanvas::getLocalClipBounds() const {
  double x1, y1, x2, y2;
  cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
  return {x1, y1, x2, y2};
}

bool CairoCanvas::quickReject(const Rect& local) const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  double x1 = local.left, y1 = local.top, x2 = local.right, y2 = local.bottom;
  if (m.xy == 0 && m.yx == 0) {
    const double ax = m.xx * x1 + m.x0, bx = m.xx * x2 + m.x0;
    const double ay = m.yy * y1 + m.y0, by = m.yy * y2 + m.y0;
    const Rect d = {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    return !(d.left < clipDevice_.right && clipDevice_.left < d.right && d.top < clipDevice_.bottom &&
             clipDevice_.top < d.bottom);
  }
  const Rect d = Matrix4::affine(m.xx, m.yx, m.xy, m.yy, m.x0, m.y0).transformRect(local);
  return !d.overlaps(clipDevice_);
}

void CairoCanvas::drawColor(Color color, BlendMode blendMode) {
  cairo_save(cr_);
  cairo_set_operator(cr_, toCairoOperator(blendMode));
  detail::setSourceColor(cr_, color);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void CairoCanvas::drawPaint(const Paint& paint) {
  Paint fill = paint;
  fill.style = PaintingStyle::fill;
  fill.maskFilter.reset();
  ShapeArgs args{Shape::rect, getLocalClipBounds()};
  drawShape(args, fill);
}

void CairoCanvas::drawRect(const Rect& rect, const Paint& paint) { drawShape({Shape::rect, rect}, paint); }

void CairoCanvas::drawRRect(const RRect& rrect, const Paint& paint) {
  ShapeArgs a{Shape::rrect, rrect.outerRect()};
  a.rrect = rrect;
  drawShape(a, paint);
}

void CairoCanvas::drawDRRect(const RRect& outer, const RRect& inner, const Paint& paint) {
  ShapeArgs a{Shape::drrect, outer.outerRect()};
  a.rrect = outer;
  a.inner = inner;
  drawShape(a, paint);
}

void CairoCanvas::drawCircle(Offset c, double radius, const Paint& paint) {
  drawShape({Shape::oval, Rect::fromCircle(c, radius)}, paint);
}

void CairoCanvas::drawOval(const Rect& rect, const Paint& paint) { drawShape({Shape::oval, rect}, paint); }

void CairoCanvas::drawArc(const Rect& rect, double startAngle, double sweepAngle, bool useCenter, const Paint& paint) {
  ShapeArgs a{Shape::arc, rect};
  a.start = startAngle;
  a.sweep = sweepAngle;
  a.useCenter = useCenter;
  drawShape(a, paint);
}

void CairoCanvas::drawLine(Offset p1, Offset p2, const Paint& paint) {
  Path path;
  path.moveTo(p1.dx, p1.dy);
  path.lineTo(p2.dx, p2.dy);
  Paint stroke = paint;
  stroke.style = PaintingStyle::stroke;
  ShapeArgs a{Shape::path, path.getBounds()};
  a.path = &path;
  drawShape(a, stroke);
}

void CairoCanvas::drawPoints(PointMode mode, const std::vector<Offset>& points, const Paint& paint) {
  if (points.empty()) return;
  Path path;
  Paint stroke = paint;
  stroke.style = PaintingStyle::stroke;
  switch (mode) {
    case PointMode::points:
      // Each point is a zero-length segment: round caps draw dots, square caps squares.
      if (stroke.strokeCap == StrokeCap::butt) stroke.strokeCap = StrokeCap::square;
      for (const Offset& p : points) {
        path.moveTo(p.dx, p.dy);
        path.lineTo(p.dx, p.dy);
      }
      break;
    case PointMode::lines:
      for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        path.moveTo(points[i].dx, points[i].dy);
        path.lineTo(points[i + 1].dx, points[i + 1].dy);
      }
      break;
    case PointMode::polygon:
      path.addPolygon(points, false);
      break;
  }
  ShapeArgs a{Shape::path, path.getBounds()};
  a.path = &path;
  drawShape(a, stroke);
}

void CairoCanvas::drawPath(const Path& path, const Paint& paint) {
  ShapeArgs a{Shape::path, path.getBounds()};
  a.path = &path;
  drawShape(a, paint);
}

namespace {

void appendShape(cairo_t* cr, const CairoCanvas::State*, int kind, const Rect& rect, const RRect& rrect,
                 const RRect& inner, const Path* path, double start, double sweep, bool useCenter) {
  switch (kind) {
    case 0:
      cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
      break;
    case 1:
      appendRRect(cr, rrect);
      break;
    case 2:
      appendRRect(cr, rrect);
      appendRRect(cr, inner);
      break;
    case 3:
      appendOval(cr, rect);
      break;
    case 4:
      appendPath(cr, *path);
      break;
    case 5: {
      if (rect.isEmpty()) break;
      cairo_save(cr);
      cairo_translate(cr, rect.center().dx, rect.center().dy);
      cairo_scale(cr, rect.width() / 2, rect.height() / 2);
      if (useCenter) cairo_move_to(cr, 0, 0);
      else cairo_new_sub_path(cr);
      if (sweep >= 0) cairo_arc(cr, 0, 0, 1, start, start + sweep);
      else cairo_arc_negative(cr, 0, 0, 1, start, start + sweep);
      if (useCenter) cairo_close_path(cr);
      cairo_restore(cr);
      break;
    }
  }
}

bool isUnbounded(BlendMode mode) {
  return mode == BlendMode::srcIn || mode == BlendMode::dstIn || mode == BlendMode::srcOut ||
         mode == BlendMode::dstATop || mode == BlendMode::src;
}

cairo_line_cap_t toCap(StrokeCap c) {
  switch (c) {
    case StrokeCap::butt: return CAIRO_LINE_CAP_BUTT;
    case StrokeCap::round: return CAIRO_LINE_CAP_ROUND;
    case StrokeCap::square: return CAIRO_LINE_CAP_SQUARE;
  }
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t toJoin(StrokeJoin j) {
  switch (j) {
    case StrokeJoin::miter: return CAIRO_LINE_JOIN_MITER;
    case StrokeJoin::round: return CAIRO_LINE_JOIN_ROUND;
    case StrokeJoin::bevel: return CAIRO_LINE_JOIN_BEVEL;
  }
  return CAIRO_LINE_JOIN_MITER;
}

void setStrokeParameters(cairo_t* cr, const Paint& paint) {
  double width = paint.strokeWidth;
  if (width <= 0) {
    // Hairline: one device pixel whatever the transform.
    double dx = 1, dy = 0;
    cairo_device_to_user_distance(cr, &dx, &dy);
    width = std::hypot(dx, dy);
  }
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, toCap(paint.strokeCap));
  cairo_set_line_join(cr, toJoin(paint.strokeJoin));
  cairo_set_miter_limit(cr, paint.strokeMiterLimit);
}

}  // namespace

void CairoCanvas::drawShape(const ShapeArgs& shape, const Paint& paint) {
  const bool stroke = paint.style == PaintingStyle::stroke;
  const double halfStroke = stroke ? std::max(paint.strokeWidth, 1.0 / deviceScale_) / 2 *
                                         (paint.strokeJoin == StrokeJoin::miter ? paint.strokeMiterLimit : 1.5)
                                   : 0;
  const double blurPad = paint.maskFilter ? paint.maskFilter->sigma * 3 : 0;
  Rect bounds = shape.rect;
  if (bounds.right < bounds.left) std::swap(bounds.left, bounds.right);
  if (bounds.bottom < bounds.top) std::swap(bounds.top, bounds.bottom);
  if (quickReject(bounds.inflate(halfStroke + blurPad + 1))) return;
  if (paint.blendMode == BlendMode::dst) return;

  const int kind = int(shape.kind);
  cairo_t* cr = cr_;
  Color color = paint.color;
  if (paint.colorFilter && !paint.shader) color = paint.colorFilter->apply(color);

  // Blurred coverage (shadows): a cached A8 mask blitted at whole device pixels.
  if (paint.maskFilter && paint.maskFilter->sigma > 0 && !paint.shader) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
    const double sigmaDev = paint.maskFilter->sigma * scale;
    const int pad = int(std::ceil(sigmaDev * 3)) + 1;
    // Geometry relative to the bounds' top left, under the 2x2 part of the transform.
    const Offset origin = bounds.topLeft();
    const Matrix4 linear = Matrix4::affine(m.xx, m.yx, m.xy, m.yy, 0, 0);
    const Rect local0 = bounds.shift(-origin).inflate(halfStroke);
    const Rect dev0 = linear.transformRect(local0);
    const int mw = int(std::ceil(dev0.width())) + 2 * pad;
    const int mh = int(std::ceil(dev0.height())) + 2 * pad;
    if (mw > 4096 || mh > 4096) return;  // absurd blur sizes draw nothing
    Hasher key;
    key.addInt(std::uint64_t(kind)).add(m.xx).add(m.yx).add(m.xy).add(m.yy).add(sigmaDev);
    key.add(shape.rect.width()).add(shape.rect.height()).addInt(stroke ? 1 : 0).add(paint.strokeWidth);
    if (shape.kind == Shape::rrect || shape.kind == Shape::drrect) {
      const RRect r = shape.rrect.shift(-origin);
      key.add(&r, sizeof r);
      const RRect in = shape.inner.shift(-origin);
      if (shape.kind == Shape::drrect) key.add(&in, sizeof in);
    } else if (shape.kind == Shape::path) {
      key.addInt(shape.path->shift(-origin).contentHash());
    } else if (shape.kind == Shape::arc) {
      key.add(shape.start).add(shape.sweep).addInt(shape.useCenter);
    }
    cairo_surface_t* mask = shadowMasks().find(key.h);
    if (!mask) {
      mask = cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh);
      cairo_t* mc = cairo_create(mask);
      cairo_translate(mc, pad - dev0.left, pad - dev0.top);
      cairo_matrix_t noTranslate = m;
      noTranslate.x0 = noTranslate.y0 = 0;
      cairo_transform(mc, &noTranslate);
      cairo_translate(mc, -origin.dx, -origin.dy);
      appendShape(mc, nullptr, kind, shape.rect, shape.rrect, shape.inner, shape.path, shape.start, shape.sweep,
                  shape.useCenter);
      if (shape.kind == Shape::drrect) cairo_set_fill_rule(mc, CAIRO_FILL_RULE_EVEN_ODD);
      if (shape.path && shape.path->fillType() == PathFillType::evenOdd) cairo_set_fill_rule(mc, CAIRO_FILL_RULE_EVEN_ODD);
      if (stroke) {
        cairo_set_line_width(mc, paint.strokeWidth > 0 ? paint.strokeWidth : 1.0 / scale);
        cairo_stroke(mc);
      } else {
        cairo_fill(mc);
      }
      cairo_destroy(mc);
      detail::blurAlphaSurface(mask, sigmaDev);
      shadowMasks().insert(key.h, mask);
    }
    // Device position of the mask's top left, snapped to whole pixels.
    const double ox = m.xx * origin.dx + m.xy * origin.dy + m.x0 + dev0.left - pad;
    const double oy = m.yx * origin.dx + m.yy * origin.dy + m.y0 + dev0.top - pad;
    blitMask(cr, mask, int(std::round(ox)), int(std::round(oy)), color, paint.blendMode);
    return;
  }

  if (!paint.shader && paint.blendMode == BlendMode::srcOver && paint.isAntiAlias && shape.kind != Shape::rect &&
      drawCoverageMask(shape, paint, color, bounds, halfStroke)) {
    return;
  }

  cairo_save(cr);
  cairo_new_path(cr);
  appendShape(cr, nullptr, kind, shape.rect, shape.rrect, shape.inner, shape.path, shape.start, shape.sweep,
              shape.useCenter);
  if (shape.kind == Shape::drrect || (shape.path && shape.path->fillType() == PathFillType::evenOdd)) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  }
  cairo_set_antialias(cr, paint.isAntiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  if (stroke) setStrokeParameters(cr, paint);

  // Source.
  bool groupForAlpha = false;
  if (paint.shader) {
    const Shader& s = *paint.shader;
    if (s.kind() == Shader::Kind::sweep) {
      double x1, y1, x2, y2;
      if (stroke) cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
      else cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
      cairo_matrix_t m;
      cairo_get_matrix(cr, &m);
      Rect dev = Matrix4::affine(m.xx, m.yx, m.xy, m.yy, m.x0, m.y0).transformRect({x1, y1, x2, y2});
      dev = dev.intersect(clipDevice_);
      if (dev.isEmpty()) {
        cairo_restore(cr);
        return;
      }
      setSweepSource(cr, s, dev);
    } else if (cairo_pattern_t* p = shaderPattern(s)) {
      cairo_set_source(cr, p);
    }
    groupForAlpha = paint.color.alpha() < 255;
  } else {
    detail::setSourceColor(cr, color);
  }

  if (paint.blendMode == BlendMode::modulate) {
    // Source times destination inside the shape: lerp(white, source, coverage) multiplied in.
    double x1, y1, x2, y2;
    if (stroke) cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
    else cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_pattern_t* source = cairo_get_source(cr);
    cairo_pattern_reference(source);
    cairo_new_path(cr);
    cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
    cairo_clip(cr);
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(cr, source);
    cairo_append_path(cr, path);
    if (stroke) cairo_stroke(cr);
    else cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_paint(cr);
    cairo_pattern_destroy(source);
    cairo_path_destroy(path);
    cairo_restore(cr);
    return;
  }

  cairo_set_operator(cr, toCairoOperator(paint.blendMode));
  if (groupForAlpha) {
    if (stroke) {
      cairo_path_t* path = cairo_copy_path(cr);
      cairo_pattern_t* source = cairo_get_source(cr);
      cairo_pattern_reference(source);
      cairo_push_group(cr);
      cairo_set_source(cr, source);
      cairo_append_path(cr, path);
      cairo_stroke(cr);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, paint.color.alpha() / 255.0);
      cairo_pattern_destroy(source);
      cairo_path_destroy(path);
    } else {
      cairo_clip(cr);
      cairo_paint_with_alpha(cr, paint.color.alpha() / 255.0);
    }
  } else if (isUnbounded(paint.blendMode)) {
    // Cairo applies these operators to the whole clip; the canvas contract limits every
    // draw to its shape, so clip to the shape first.
    if (stroke) {
      double x1, y1, x2, y2;
      cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
      cairo_new_path(cr);
      cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
    }
    cairo_clip(cr);
    cairo_paint(cr);
  } else if (stroke) {
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

namespace {

// Masks larger than this (device pixels) are drawn directly: for big shapes the scan
// conversion is cheap next to the pixels, and their masks would crowd the cache.
constexpr double kMaxCoverageMaskArea = 128.0 * 1024;

}  // namespace

bool CairoCanvas::drawCoverageMask(const ShapeArgs& shape, const Paint& paint, Color color, const Rect& bounds,
                                   double halfStroke) {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  const Offset origin = bounds.topLeft();
  const Matrix4 linear = Matrix4::affine(m.xx, m.yx, m.xy, m.yy, 0, 0);
  const bool stroke = paint.style == PaintingStyle::stroke;
  // A hairline is one device pixel wide whatever the transform; pad for its joins in pixels.
  const double hairlinePad = stroke && paint.strokeWidth <= 0 ? std::max(paint.strokeMiterLimit, 1.5) : 0;
  const Rect dev0 = linear.transformRect(bounds.shift(-origin).inflate(halfStroke)).inflate(hairlinePad);
  if (!(dev0.width() * dev0.height() <= kMaxCoverageMaskArea) || dev0.width() > 2048 || dev0.height() > 2048) {
    return false;
  }
  // The mask is rendered for the sub-pixel phase of the shape's device position (quantised to
  // 1/256 px) and placed at whole pixels, so a hit draws what rasterising in place would, to
  // within 1/512 px.
  const double ox = m.xx * origin.dx + m.xy * origin.dy + m.x0;
  const double oy = m.yx * origin.dx + m.yy * origin.dy + m.y0;
  const double ix = std::floor(ox), iy = std::floor(oy);
  const double fx = std::round((ox - ix) * 256) / 256, fy = std::round((oy - iy) * 256) / 256;
  const int left = int(std::floor(fx + dev0.left)) - 1, top = int(std::floor(fy + dev0.top)) - 1;
  const int w = int(std::ceil(fx + dev0.right)) + 1 - left, h = int(std::ceil(fy + dev0.bottom)) + 1 - top;

  Hasher key;
  key.addInt(0xC0DE0000u + unsigned(shape.kind)).add(m.xx).add(m.yx).add(m.xy).add(m.yy).add(fx).add(fy);
  key.addInt(std::uint64_t(left)).addInt(std::uint64_t(top)).addInt(std::uint64_t(w)).addInt(std::uint64_t(h));
  key.add(shape.rect.width()).add(shape.rect.height());
  if (stroke) {
    key.addInt(1).add(paint.strokeWidth).add(paint.strokeMiterLimit);
    key.addInt(std::uint64_t(paint.strokeCap) * 8 + std::uint64_t(paint.strokeJoin));
  }
  switch (shape.kind) {
    case Shape::rrect:
    case Shape::drrect: {
      const RRect r = shape.rrect.shift(-origin);
      key.add(&r, sizeof r);
      if (shape.kind == Shape::drrect) {
        const RRect in = shape.inner.shift(-origin);
        key.add(&in, sizeof in);
      }
      break;
    }
    case Shape::path: {
      key.addInt(std::uint64_t(shape.path->fillType()));
      key.add(shape.path->verbs().data(), shape.path->verbs().size());
      for (const Offset& p : shape.path->points()) key.add(p.dx - origin.dx).add(p.dy - origin.dy);
      break;
    }
    case Shape::arc:
      key.add(shape.start).add(shape.sweep).addInt(shape.useCenter);
      break;
    case Shape::rect:
    case Shape::oval:
      break;
  }

  cairo_surface_t* mask = coverageMasks().find(key.h);
  if (!mask) {
    mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* mc = cairo_create(mask);
    cairo_set_tolerance(mc, cairo_get_tolerance(cr_));
    cairo_matrix_t toMask = m;
    toMask.x0 = fx - left;
    toMask.y0 = fy - top;
    cairo_set_matrix(mc, &toMask);
    cairo_translate(mc, -origin.dx, -origin.dy);
    appendShape(mc, nullptr, int(shape.kind), shape.rect, shape.rrect, shape.inner, shape.path, shape.start,
                shape.sweep, shape.useCenter);
    if (shape.kind == Shape::drrect || (shape.path && shape.path->fillType() == PathFillType::evenOdd)) {
      cairo_set_fill_rule(mc, CAIRO_FILL_RULE_EVEN_ODD);
    }
    if (stroke) {
      setStrokeParameters(mc, paint);
      cairo_stroke(mc);
    } else {
      cairo_fill(mc);
    }
    cairo_destroy(mc);
    coverageMasks().insert(key.h, mask);
  }
  blitMask(cr_, mask, int(ix) + left, int(iy) + top, color, BlendMode::srcOver);
  return true;
}

// ---- images ----

namespace {

// The image's pixels with a colour filter applied, cached per (image, filter).
cairo_surface_t* filteredSurface(const Image& image, const ColorFilter& filter) {
  Hasher key;
  key.addInt(reinterpret_cast<std::uintptr_t>(image.surface()));
  key.addInt(int(filter.kind)).addInt(filter.color.value()).addInt(int(filter.blendMode));
  key.add(filter.matrix.data(), sizeof(float) * filter.matrix.size());
  if (cairo_surface_t* s = filteredImages().find(key.h)) return s;
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
  cairo_t* c = cairo_create(copy);
  cairo_set_source_surface(c, image.surface(), 0, 0);
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_paint(c);
  cairo_destroy(c);
  filterSurface(copy, filter);
  filteredImages().insert(key.h, copy);
  return copy;
}

}  // namespace

void CairoCanvas::drawImage(const Image& image, Offset offset, const Paint& paint) {
  drawImageRect(image, Rect::fromLTWH(0, 0, image.width(), image.height()),
                Rect::fromLTWH(offset.dx, offset.dy, image.width(), image.height()), paint);
}

void CairoCanvas::drawImageRect(const Image& image, const Rect& src, const Rect& dst, const Paint& paint) {
  if (dst.isEmpty() || src.isEmpty() || paint.color.alpha() == 0) return;
  if (quickReject(dst)) return;
  cairo_t* cr = cr_;
  cairo_save(cr);
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  const double sx = dst.width() / src.width(), sy = dst.height() / src.height();
  // Device-space scale of image pixels.
  const double devScale = std::sqrt(std::fabs((ctm.xx * ctm.yy - ctm.xy * ctm.yx) * sx * sy));
  cairo_surface_t* surface = image.surface();
  double srcScale = 1.0;
  if (paint.colorFilter && !(paint.colorFilter->kind == ColorFilter::Kind::mode &&
                             paint.colorFilter->blendMode == BlendMode::srcIn)) {
    surface = filteredSurface(image, *paint.colorFilter);
  } else if (paint.filterQuality == FilterQuality::medium && devScale < 0.5) {
    // Shrinking by more than two: sample a pre-halved copy instead of skipping pixels.
    int level = 0;
    double s = devScale;
    while (s < 0.5 && level < 8) {
      s *= 2;
      ++level;
    }
    surface = image.mipLevel(level);
    srcScale = double(cairo_image_surface_get_width(surface)) / image.width();
  }
  // Whole-pixel placement when the transform is a translation: pixman's copy path.
  cairo_rectangle(cr, dst.left, dst.top, dst.width(), dst.height());
  cairo_clip(cr);
  cairo_translate(cr, dst.left, dst.top);
  cairo_scale(cr, sx / srcScale, sy / srcScale);
  cairo_translate(cr, -src.left * srcScale, -src.top * srcScale);
  cairo_matrix_t now;
  cairo_get_matrix(cr, &now);
  if (now.xx == 1 && now.yy == 1 && now.xy == 0 && now.yx == 0) {
    now.x0 = std::round(now.x0);
    now.y0 = std::round(now.y0);
    cairo_set_matrix(cr, &now);
  }
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_pattern_set_filter(pattern, detail::toCairoFilter(paint.filterQuality, devScale / srcScale));
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, toCairoOperator(paint.blendMode == BlendMode::modulate ? BlendMode::multiply : paint.blendMode));
  if (paint.colorFilter && paint.colorFilter->kind == ColorFilter::Kind::mode &&
      paint.colorFilter->blendMode == BlendMode::srcIn) {
    // Tinting: the colour shaped by the image's alpha.
    Color tint = paint.colorFilter->color;
    tint = tint.withAlpha(tint.alpha() * paint.color.alpha() / 255);
    detail::setSourceColor(cr, tint);
    cairo_mask(cr, pattern);
  } else {
    cairo_set_source(cr, pattern);
    if (paint.color.alpha() < 255) cairo_paint_with_alpha(cr, paint.color.alpha() / 255.0);
    else cairo_paint(cr);
  }
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
}

void CairoCanvas::drawImageNine(const Image& image, const Rect& center, const Rect& dst, const Paint& paint) {
  const double w = image.width(), h = image.height();
  const double xs[4] = {0, center.left, center.right, w};
  const double ys[4] = {0, center.top, center.bottom, h};
  const double left = center.left, right = w - center.right, top = center.top, bottom = h - center.bottom;
  const double dxs[4] = {dst.left, dst.left + left, dst.right - right, dst.right};
  const double dys[4] = {dst.top, dst.top + top, dst.bottom - bottom, dst.bottom};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const Rect s{xs[j], ys[i], xs[j + 1], ys[i + 1]};
      const Rect d{dxs[j], dys[i], dxs[j + 1], dys[i + 1]};
      if (!s.isEmpty() && !d.isEmpty()) drawImageRect(image, s, d, paint);
    }
  }
}

void CairoCanvas::drawParagraph(const Paragraph& paragraph, Offset offset) {
  const Rect b = detail::paragraphBounds(paragraph).shift(offset);
  if (quickReject(b)) return;
  detail::paintParagraph(cr_, paragraph, offset, deviceScale_);
}

void CairoCanvas::drawPicture(const Picture& picture) {
  if (quickReject(picture.approximateBounds())) return;
  picture.playback(*this);
}

}  // namespace ui
