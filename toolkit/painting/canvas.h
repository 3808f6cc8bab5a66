// Canvas: the drawing interface every painter writes to. CairoCanvas draws into pixels;
// RecordingCanvas (picture.h) records a display list, for pictures and for unit tests of
// painters. Coordinates are logical; the canvas's transform maps them to device pixels.
// Loop thread only.
#pragma once

#include <vector>

#include "toolkit/painting/geometry.h"
#include "toolkit/painting/paint.h"
#include "toolkit/painting/path.h"

namespace ui {

class Image;
class Paragraph;
class Picture;

enum class ClipOp { intersect, difference };
enum class PointMode { points, lines, polygon };

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void save() = 0;
  // Draws everything until the matching restore() into an offscreen group, then composites it
  // with the paint's alpha, blend mode and colour filter. `bounds` (local) limits the group.
  virtual void saveLayer(const Rect* bounds, const Paint& paint) = 0;
  virtual void restore() = 0;
  virtual int getSaveCount() const = 0;
  void restoreToCount(int count);

  virtual void translate(double dx, double dy) = 0;
  virtual void scale(double sx, double sy) = 0;
  void scale(double s) { scale(s, s); }
  virtual void rotate(double radians) = 0;
  virtual void skew(double sx, double sy) = 0;
  virtual void transform(const Matrix4& matrix) = 0;
  // The current local-to-device transform.
  virtual Matrix4 getTransform() const = 0;

  virtual void clipRect(const Rect& rect, ClipOp op = ClipOp::intersect, bool antiAlias = true) = 0;
  virtual void clipRRect(const RRect& rrect, bool antiAlias = true) = 0;
  virtual void clipPath(const Path& path, bool antiAlias = true) = 0;
  // Bounds of the current clip in local coordinates (conservative).
  virtual Rect getLocalClipBounds() const = 0;

  virtual void drawColor(Color color, BlendMode blendMode = BlendMode::srcOver) = 0;
  virtual void drawPaint(const Paint& paint) = 0;
  virtual void drawRect(const Rect& rect, const Paint& paint) = 0;
  virtual void drawRRect(const RRect& rrect, const Paint& paint) = 0;
  // The area between two rounded rectangles (`inner` inside `outer`).
  virtual void drawDRRect(const RRect& outer, const RRect& inner, const Paint& paint) = 0;
  virtual void drawCircle(Offset center, double radius, const Paint& paint) = 0;
  virtual void drawOval(const Rect& rect, const Paint& paint) = 0;
  virtual void drawArc(const Rect& rect, double startAngle, double sweepAngle, bool useCenter,
                       const Paint& paint) = 0;
  virtual void drawLine(Offset p1, Offset p2, const Paint& paint) = 0;
  virtual void drawPoints(PointMode mode, const std::vector<Offset>& points, const Paint& paint) = 0;
  virtual void drawPath(const Path& path, const Paint& paint) = 0;
  // Images are shared objects (created by make_shared); recording keeps a reference.
  virtual void drawImage(const Image& image, Offset offset, const Paint& paint) = 0;
  virtual void drawImageRect(const Image& image, const Rect& src, const Rect& dst, const Paint& paint) = 0;
  // Draws the image scaled into `dst` with `center` (in image pixels) stretched and the
  // corners kept at their size.
  virtual void drawImageNine(const Image& image, const Rect& center, const Rect& dst, const Paint& paint) = 0;
  virtual void drawParagraph(const Paragraph& paragraph, Offset offset) = 0;
  virtual void drawPicture(const Picture& picture) = 0;
};

}  // namespace ui
