// CairoCanvas: the Canvas that draws into a Cairo image surface in device pixels. The initial
// transform is the device scale; painters work in logical units. Draws that fall outside the
// clip are skipped before any work; blurred masks, gradient rasters and text layouts come from
// caches, so a repaint costs little more than the blits. Loop thread only.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/painting/canvas.h"
#include "toolkit/painting/image.h"

typedef struct _cairo cairo_t;

namespace ui {

class CairoCanvas final : public Canvas {
 public:
  // Draws on `target` (an ARGB32 image surface; a reference is taken), with logical units
  // mapped to device pixels by `deviceScale`.
  CairoCanvas(cairo_surface_t* target, double deviceScale = 1.0);
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  cairo_t* context() const { return cr_; }
  double deviceScale() const { return deviceScale_; }

  void save() override;
  void saveLayer(const Rect* bounds, const Paint& paint) override;
  void restore() override;
  int getSaveCount() const override { return int(states_.size()); }
  void translate(double dx, double dy) override;
  void scale(double sx, double sy) override;
  using Canvas::scale;
  void rotate(double radians) override;
  void skew(double sx, double sy) override;
  void transform(const Matrix4& matrix) override;
  Matrix4 getTransform() const override;
  void clipRect(const Rect& rect, ClipOp op = ClipOp::intersect, bool antiAlias = true) override;
  void clipRRect(const RRect& rrect, bool antiAlias = true) override;
  void clipPath(const Path& path, bool antiAlias = true) override;
  Rect getLocalClipBounds() const override;
  void drawColor(Color color, BlendMode blendMode = BlendMode::srcOver) override;
  void drawPaint(const Paint& paint) override;
  void drawRect(const Rect& rect, const Paint& paint) override;
  void drawRRect(const RRect& rrect, const Paint& paint) override;
  void drawDRRect(const RRect& outer, const RRect& inner, const Paint& paint) override;
  void drawCircle(Offset center, double radius, const Paint& paint) override;
  void drawOval(const Rect& rect, const Paint& paint) override;
  void drawArc(const Rect& rect, double startAngle, double sweepAngle, bool useCenter, const Paint& paint) override;
  void drawLine(Offset p1, Offset p2, const Paint& paint) override;
  void drawPoints(PointMode mode, const std::vector<Offset>& points, const Paint& paint) override;
  void drawPath(const Path& path, const Paint& paint) override;
  void drawImage(const Image& image, Offset offset, const Paint& paint) override;
  void drawImageRect(const Image& image, const Rect& src, const Rect& dst, const Paint& paint) override;
  void drawImageNine(const Image& image, const Rect& center, const Rect& dst, const Paint& paint) override;
  void drawParagraph(const Paragraph& paragraph, Offset offset) override;
  void drawPicture(const Picture& picture) override;

  struct State;

 private:
  enum class Shape { rect, rrect, drrect, oval, path, arc };
  struct ShapeArgs;
  void drawShape(const ShapeArgs& shape, const Paint& paint);
  // Draws a small anti-aliased solid fill or stroke through a cached coverage mask; false when
  // the shape is too large for the cache (the caller then draws it directly).
  bool drawCoverageMask(const ShapeArgs& shape, const Paint& paint, Color color, const Rect& bounds,
                        double halfStroke);
  bool quickReject(const Rect& localBounds) const;
  Rect deviceClipBounds() const { return clipDevice_; }
  void updateClipBounds();

  cairo_t* cr_;
  double deviceScale_;
  std::vector<std::unique_ptr<State>> states_;
  Rect clipDevice_;
};

// A blank ARGB32 image surface of the given device size (transparent), for CairoCanvas.
// The caller owns the reference.
cairo_surface_t* createImageSurface(int width, int height);

// An owned ARGB32 image surface: the frame buffer a canvas draws into.
class RasterSurface {
 public:
  RasterSurface(int width, int height);
  ~RasterSurface();
  RasterSurface(const RasterSurface&) = delete;
  RasterSurface& operator=(const RasterSurface&) = delete;
  cairo_surface_t* surface() const { return surface_; }
  int width() const;
  int height() const;
  // Finishes pending drawing so the pixels can be read or presented.
  void flush();
  // A snapshot of the current pixels.
  ImageRef toImage() const;

 private:
  cairo_surface_t* surface_;
};

}  // namespace ui
