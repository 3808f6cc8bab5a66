// Display lists. RecordingCanvas records every Canvas call as a DrawOp; PictureRecorder turns a
// recording into an immutable Picture that replays onto any canvas, reports its bounds and
// rasterises into an Image. Tests of painters use RecordingCanvas directly and assert the ops.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/painting/canvas.h"
#include "toolkit/painting/image.h"

namespace ui {

enum class DrawOpKind {
  save,
  saveLayer,
  restore,
  translate,
  scale,
  rotate,
  skew,
  transform,
  clipRect,
  clipRRect,
  clipPath,
  drawColor,
  drawPaint,
  drawRect,
  drawRRect,
  drawDRRect,
  drawCircle,
  drawOval,
  drawArc,
  drawLine,
  drawPoints,
  drawPath,
  drawImage,
  drawImageRect,
  drawImageNine,
  drawParagraph,
  drawPicture,
};

const char* toString(DrawOpKind kind);

// One recorded call. Fields not used by the kind keep their defaults:
// rect: clip/draw rect, oval, saveLayer bounds, image dst; rect2: image src or nine centre;
// rrect/rrect2: outer/inner; p1/p2: offsets, centre, line ends; a/b: radius, angles, scale,
// translation; flag: anti-alias, useCenter, hasBounds.
struct DrawOp {
  DrawOpKind kind;
  Rect rect;
  Rect rect2;
  RRect rrect;
  RRect rrect2;
  Offset p1;
  Offset p2;
  double a = 0;
  double b = 0;
  bool flag = false;
  ClipOp clipOp = ClipOp::intersect;
  PointMode pointMode = PointMode::points;
  BlendMode blendMode = BlendMode::srcOver;
  Color color;
  std::optional<Paint> paint;
  std::optional<Path> path;
  std::optional<Matrix4> matrix;
  std::vector<Offset> points;
  ImageRef image;
  std::shared_ptr<const Paragraph> paragraph;
  std::shared_ptr<const Picture> picture;

  // A one-line description such as "drawRect(Rect.fromLTRB(0.0, 0.0, 4.0, 4.0), Color(0xff000000))".
  std::string toString() const;
};

class RecordingCanvas final : public Canvas {
 public:
  // `cullRect` bounds the recording (the clip starts there).
  explicit RecordingCanvas(const Rect& cullRect = Rect::largest());
  ~RecordingCanvas() override;

  const std::vector<DrawOp>& ops() const { return ops_; }
  std::vector<DrawOp> takeOps();
  // Ops of the given kind, in order.
  std::vector<const DrawOp*> opsOfKind(DrawOpKind kind) const;
  // One line per op (tests compare against a listing).
  std::string describe() const;
  // Bounds of everything drawn so far in the recording's coordinates (strokes, blurs and
  // clips accounted for; text by its layout box).
  Rect drawnBounds() const { return bounds_; }

  void save() override;
  void saveLayer(const Rect* bounds, const Paint& paint) override;
  void restore() override;
  int getSaveCount() const override { return int(stack_.size()); }
  void translate(double dx, double dy) override;
  void scale(double sx, double sy) override;
  using Canvas::scale;
  void rotate(double radians) override;
  void skew(double sx, double sy) override;
  void transform(const Matrix4& matrix) override;
  Matrix4 getTransform() const override { return stack_.back().matrix; }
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

 private:
  struct State {
    Matrix4 matrix;
    Rect clip;  // device-space bounds of the clip
  };
  DrawOp& push(DrawOpKind kind);
  void addBounds(const Rect& local, const Paint* paint);

  std::vector<DrawOp> ops_;
  std::vector<State> stack_;
  Rect bounds_ = {0, 0, 0, 0};
  bool hasBounds_ = false;
};

class Picture : public std::enable_shared_from_this<Picture> {
 public:
  Picture(std::vector<DrawOp> ops, Rect cullRect, Rect bounds);
  const std::vector<DrawOp>& ops() const { return ops_; }
  Rect cullRect() const { return cullRect_; }
  // Bounds of what the picture draws (within the cull rect).
  Rect approximateBounds() const { return bounds_; }
  // Replays every op onto `canvas` (balanced: the save count is restored).
  void playback(Canvas& canvas) const;
  // Rasterises the picture's (0, 0, width, height) region at scale 1, synchronously.
  ImageRef toImage(int width, int height) const;
  std::size_t approximateBytesUsed() const;

 private:
  std::vector<DrawOp> ops_;
  Rect cullRect_;
  Rect bounds_;
};

using PictureRef = std::shared_ptr<const Picture>;

// Records one picture: canvas() until endRecording(), which may be called once.
class PictureRecorder {
 public:
  explicit PictureRecorder(const Rect& cullRect = Rect::largest());
  Canvas& canvas() { return *canvas_; }
  bool isRecording() const { return static_cast<bool>(canvas_); }
  PictureRef endRecording();

 private:
  Rect cullRect_;
  std::unique_ptr<RecordingCanvas> canvas_;
};

}  // namespace ui
