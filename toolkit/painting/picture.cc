#include "toolkit/painting/picture.h"

#include <cairo.h>

#include <cstdio>

#include "toolkit/foundation/check.h"
#include "toolkit/painting/cairo_canvas.h"
#include "toolkit/painting/painting_private.h"
#include "toolkit/painting/text_painter.h"

namespace ui {

const char* toString(DrawOpKind kind) {
  static const char* const kNames[] = {
      "save",      "saveLayer",  "restore",    "translate",  "scale",      "rotate",      "skew",
      "transform", "clipRect",   "clipRRect",  "clipPath",   "drawColor",  "drawPaint",   "drawRect",
      "drawRRect", "drawDRRect", "drawCircle", "drawOval",   "drawArc",    "drawLine",    "drawPoints",
      "drawPath",  "drawImage",  "drawImageRect", "drawImageNine", "drawParagraph", "drawPicture"};
  return kNames[int(kind)];
}

namespace {
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}
}  // namespace

std::string DrawOp::toString() const {
  std::string s = std::string(ui::toString(kind)) + "(";
  auto paintText = [this] { return paint ? ", " + paint->toString() : std::string(); };
  switch (kind) {
    case DrawOpKind::save:
    case DrawOpKind::restore:
      break;
    case DrawOpKind::saveLayer:
      s += (flag ? rect.toString() : std::string("null")) + paintText();
      break;
    case DrawOpKind::translate:
    case DrawOpKind::scale:
    case DrawOpKind::skew:
      s += num(a) + ", " + num(b);
      break;
    case DrawOpKind::rotate:
      s += num(a);
      break;
    case DrawOpKind::transform:
      s += matrix->toString();
      break;
    case DrawOpKind::clipRect:
      s += rect.toString() + (clipOp == ClipOp::difference ? ", difference" : "") + (flag ? "" : ", hard");
      break;
    case DrawOpKind::clipRRect:
      s += rrect.toString() + (flag ? "" : ", hard");
      break;
    case DrawOpKind::clipPath:
      s += path->toString() + (flag ? "" : ", hard");
      break;
    case DrawOpKind::drawColor:
      s += color.toString() + ", " + ui::toString(blendMode);
      break;
    case DrawOpKind::drawPaint:
      s += paint->toString();
      break;
    case DrawOpKind::drawRect:
    case DrawOpKind::drawOval:
      s += rect.toString() + paintText();
      break;
    case DrawOpKind::drawRRect:
      s += rrect.toString() + paintText();
      break;
    case DrawOpKind::drawDRRect:
      s += rrect.toString() + ", " + rrect2.toString() + paintText();
      break;
    case DrawOpKind::drawCircle:
      s += p1.toString() + ", " + num(a) + paintText();
      break;
    case DrawOpKind::drawArc:
      s += rect.toString() + ", " + num(a) + ", " + num(b) + (flag ? ", useCenter" : "") + paintText();
      break;
    case DrawOpKind::drawLine:
      s += p1.toString() + ", " + p2.toString() + paintText();
      break;
    case DrawOpKind::drawPoints:
      s += std::to_string(points.size()) + " points" + paintText();
      break;
    case DrawOpKind::drawPath:
      s += path->toString() + paintText();
      break;
    case DrawOpKind::drawImage:
      s += std::to_string(image->width()) + "x" + std::to_string(image->height()) + ", " + p1.toString() + paintText();
      break;
    case DrawOpKind::drawImageRect:
    case DrawOpKind::drawImageNine:
      s += rect2.toString() + ", " + rect.toString() + paintText();
      break;
    case DrawOpKind::drawParagraph:
      s += p1.toString();
      break;
    case DrawOpKind::drawPicture:
      s += std::to_string(picture->ops().size()) + " ops";
      break;
  }
  return s + ")";
}

RecordingCanvas::RecordingCanvas(const Rect& cullRect) { stack_.push_back({Matrix4(), cullRect}); }
RecordingCanvas::~RecordingCanvas() = default;

std::vector<DrawOp> RecordingCanvas::takeOps() {
  std::vector<DrawOp> out = std::move(ops_);
  ops_.clear();
  return out;
}

std::vector<const DrawOp*> RecordingCanvas::opsOfKind(DrawOpKind kind) const {
  std::vector<const DrawOp*> out;
  for (const DrawOp& op : ops_)
    if (op.kind == kind) out.push_back(&op);
  return out;
}

std::string RecordingCanvas::describe() const {
  std::string s;
  for (const DrawOp& op : ops_) s += op.toString() + "\n";
  return s;
}

DrawOp& RecordingCanvas::push(DrawOpKind kind) {
  ops_.push_back(DrawOp{kind});
  return ops_.back();
}

void RecordingCanvas::addBounds(const Rect& local, const Paint* paint) {
  Rect r = local;
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  if (paint) {
    if (paint->style == PaintingStyle::stroke) r = r.inflate(std::max(paint->strokeWidth, 1.0) / 2 * paint->strokeMiterLimit);
    if (paint->maskFilter) r = r.inflate(paint->maskFilter->sigma * 3);
  }
  Rect device = stack_.back().matrix.transformRect(r).intersect(stack_.back().clip);
  if (device.isEmpty()) return;
  bounds_ = hasBounds_ ? bounds_.expandToInclude(device) : device;
  hasBounds_ = true;
}

void RecordingCanvas::save() {
  push(DrawOpKind::save);
  stack_.push_back(stack_.back());
}

void RecordingCanvas::saveLayer(const Rect* bounds, const Paint& paint) {
  DrawOp& op = push(DrawOpKind::saveLayer);
  op.paint = paint;
  if (bounds) {
    op.rect = *bounds;
    op.flag = true;
  }
  stack_.push_back(stack_.back());
  if (bounds) stack_.back().clip = stack_.back().clip.intersect(stack_.back().matrix.transformRect(*bounds));
}

void RecordingCanvas::restore() {
  if (stack_.size() <= 1) return;
  push(DrawOpKind::restore);
  stack_.pop_back();
}

void RecordingCanvas::translate(double dx, double dy) {
  DrawOp& op = push(DrawOpKind::translate);
  op.a = dx;
  op.b = dy;
  stack_.back().matrix.translate(dx, dy);
}

void RecordingCanvas::scale(double sx, double sy) {
  DrawOp& op = push(DrawOpKind::scale);
  op.a = sx;
  op.b = sy;
  stack_.back().matrix.scale(sx, sy);
}

void RecordingCanvas::rotate(double radians) {
  push(DrawOpKind::rotate).a = radians;
  stack_.back().matrix.rotateZ(radians);
}

void RecordingCanvas::skew(double sx, double sy) {
  DrawOp& op = push(DrawOpKind::skew);
  op.a = sx;
  op.b = sy;
  stack_.back().matrix = stack_.back().matrix * Matrix4::affine(1, sy, sx, 1, 0, 0);
}

void RecordingCanvas::transform(const Matrix4& matrix) {
  push(DrawOpKind::transform).matrix = matrix;
  stack_.back().matrix = stack_.back().matrix * matrix;
}

void RecordingCanvas::clipRect(const Rect& rect, ClipOp op, bool antiAlias) {
  DrawOp& d = push(DrawOpKind::clipRect);
  d.rect = rect;
  d.clipOp = op;
  d.flag = antiAlias;
  if (op == ClipOp::intersect) stack_.back().clip = stack_.back().clip.intersect(stack_.back().matrix.transformRect(rect));
}

void RecordingCanvas::clipRRect(const RRect& rrect, bool antiAlias) {
  DrawOp& d = push(DrawOpKind::clipRRect);
  d.rrect = rrect;
  d.flag = antiAlias;
  stack_.back().clip = stack_.back().clip.intersect(stack_.back().matrix.transformRect(rrect.outerRect()));
}

void RecordingCanvas::clipPath(const Path& path, bool antiAlias) {
  DrawOp& d = push(DrawOpKind::clipPath);
  d.path = path;
  d.flag = antiAlias;
  stack_.back().clip = stack_.back().clip.intersect(stack_.back().matrix.transformRect(path.getBounds()));
}

Rect RecordingCanvas::getLocalClipBounds() const {
  auto inv = stack_.back().matrix.inverted();
  if (!inv) return Rect::zero();
  return inv->transformRect(stack_.back().clip);
}

void RecordingCanvas::drawColor(Color color, BlendMode blendMode) {
  DrawOp& d = push(DrawOpKind::drawColor);
  d.color = color;
  d.blendMode = blendMode;
  bounds_ = hasBounds_ ? bounds_.expandToInclude(stack_.back().clip) : stack_.back().clip;
  hasBounds_ = true;
}

void RecordingCanvas::drawPaint(const Paint& paint) {
  push(DrawOpKind::drawPaint).paint = paint;
  bounds_ = hasBounds_ ? bounds_.expandToInclude(stack_.back().clip) : stack_.back().clip;
  hasBounds_ = true;
}

void RecordingCanvas::drawRect(const Rect& rect, const Paint& paint) {
  DrawOp& d = push(DrawOpKind::drawRect);
  d.rect = rect;
  d.paint = paint;
  addBounds(rect, &paint);
}

void RecordingCanvas::drawRRect(const RRect& rrect, const Paint& paint) {
  DrawOp& d = push(DrawOpKind::drawRRect);
  d.rrect = rrect;
  d.paint = paint;
  addBounds(rrect.outerRect(), &paint);
}

void RecordingCanvas::drawDRRect(const RRect& outer, const RRect& inner, const Paint& paint) {
  DrawOp& d = push(DrawOpKind::drawDRRect);
  d.rrect = outer;
  d.rrect2 = inner;
  d.paint = paint;
  addBounds(outer.outerRect(), &paint);
}

void RecordingCanvas::drawCircle(Offset center, double radius, const Paint& paint) {
  DrawOp& d = push(DrawOpKind::drawCircle);
  d.p1 = center;
  d.a = radius;
  d.paint = paint;
  addBounds(Rect::fromCircle(center, radius), &paint);
}

void RecordingCanvas::drawOval(const Rect& rect, const Paint& paint) {
  DrawOp& d = push(DrawOpKind::drawOval);
  d.rect = rect;
  d.paint = paint;
  addBounds(rect, &paint);
}

void RecordingCanvas::drawArc(const Rect& rect, double startAngle, double sweepAngle, bool useCenter,
                              const Paint& paint) {
  DrawOp& d = push(DrawOpKind::drawArc);
  d.rect = rect;
  d.a = startAngle;
  d.b = sweepAngle;
  d.flag = useCenter;
  d.paint = paint;
  addBounds(rect, &paint);
}

void RecordingCanvas::drawLine(Offset p1, Offset p2, const Paint& paint) {
  DrawOp& d = push(DrawOpKind::drawLine);
  d.p1 = p1;
  d.p2 = p2;
  d.paint = paint;
  Paint stroke = paint;
  stroke.style = PaintingStyle::stroke;
  addBounds(Rect::fromPoints(p1, p2), &stroke);
}

void RecordingCanvas::drawPoints(PointMode mode, const std::vector<Offset>& points, const Paint& paint) {
  DrawOp& d = push(DrawOpKind::drawPoints);
  d.pointMode = mode;
  d.points = points;
  d.paint = paint;
  if (points.empty()) return;
  Rect r{points[0].dx, points[0].dy, points[0].dx, points[0].dy};
  for (const Offset& p : points) r = r.expandToInclude({p.dx, p.dy, p.dx, p.dy});
  Paint stroke = paint;
  stroke.style = PaintingStyle::stroke;
  addBounds(r, &stroke);
}

void RecordingCanvas::drawPath(const Path& path, const Paint& paint) {
  DrawOp& d = push(DrawOpKind::drawPath);
  d.path = path;
  d.paint = paint;
  addBounds(path.getBounds(), &paint);
}

void RecordingCanvas::drawImage(const Image& image, Offset offset, const Paint& paint) {
  DrawOp& d = push(DrawOpKind::drawImage);
  d.image = image.shared_from_this();
  d.p1 = offset;
  d.paint = paint;
  addBounds(Rect::fromLTWH(offset.dx, offset.dy, image.width(), image.height()), nullptr);
}

void RecordingCanvas::drawImageRect(const Image& image, const Rect& src, const Rect& dst, const Paint& paint) {
  DrawOp& d = push(DrawOpKind::drawImageRect);
  d.image = image.shared_from_this();
  d.rect = dst;
  d.rect2 = src;
  d.paint = paint;
  addBounds(dst, nullptr);
}

void RecordingCanvas::drawImageNine(const Image& image, const Rect& center, const Rect& dst, const Paint& paint) {
  DrawOp& d = push(DrawOpKind::drawImageNine);
  d.image = image.shared_from_this();
  d.rect = dst;
  d.rect2 = center;
  d.paint = paint;
  addBounds(dst, nullptr);
}

void RecordingCanvas::drawParagraph(const Paragraph& paragraph, Offset offset) {
  DrawOp& d = push(DrawOpKind::drawParagraph);
  d.paragraph = paragraph.shared_from_this();
  d.p1 = offset;
  addBounds(detail::paragraphBounds(paragraph).shift(offset), nullptr);
}

void RecordingCanvas::drawPicture(const Picture& picture) {
  push(DrawOpKind::drawPicture).picture = picture.shared_from_this();
  addBounds(picture.approximateBounds(), nullptr);
}

// ---- Picture ----

Picture::Picture(std::vector<DrawOp> ops, Rect cullRect, Rect bounds)
    : ops_(std::move(ops)), cullRect_(cullRect), bounds_(bounds) {}

void Picture::playback(Canvas& canvas) const {
  const int saveCount = canvas.getSaveCount();
  canvas.save();
  for (const DrawOp& op : ops_) {
    switch (op.kind) {
      case DrawOpKind::save: canvas.save(); break;
      case DrawOpKind::saveLayer: canvas.saveLayer(op.flag ? &op.rect : nullptr, *op.paint); break;
      case DrawOpKind::restore: canvas.restore(); break;
      case DrawOpKind::translate: canvas.translate(op.a, op.b); break;
      case DrawOpKind::scale: canvas.scale(op.a, op.b); break;
      case DrawOpKind::rotate: canvas.rotate(op.a); break;
      case DrawOpKind::skew: canvas.skew(op.a, op.b); break;
      case DrawOpKind::transform: canvas.transform(*op.matrix); break;
      case DrawOpKind::clipRect: canvas.clipRect(op.rect, op.clipOp, op.flag); break;
      case DrawOpKind::clipRRect: canvas.clipRRect(op.rrect, op.flag); break;
      case DrawOpKind::clipPath: canvas.clipPath(*op.path, op.flag); break;
      case DrawOpKind::drawColor: canvas.drawColor(op.color, op.blendMode); break;
      case DrawOpKind::drawPaint: canvas.drawPaint(*op.paint); break;
      case DrawOpKind::drawRect: canvas.drawRect(op.rect, *op.paint); break;
      case DrawOpKind::drawRRect: canvas.drawRRect(op.rrect, *op.paint); break;
      case DrawOpKind::drawDRRect: canvas.drawDRRect(op.rrect, op.rrect2, *op.paint); break;
      case DrawOpKind::drawCircle: canvas.drawCircle(op.p1, op.a, *op.paint); break;
      case DrawOpKind::drawOval: canvas.drawOval(op.rect, *op.paint); break;
      case DrawOpKind::drawArc: canvas.drawArc(op.rect, op.a, op.b, op.flag, *op.paint); break;
      case DrawOpKind::drawLine: canvas.drawLine(op.p1, op.p2, *op.paint); break;
      case DrawOpKind::drawPoints: canvas.drawPoints(op.pointMode, op.points, *op.paint); break;
      case DrawOpKind::drawPath: canvas.drawPath(*op.path, *op.paint); break;
      case DrawOpKind::drawImage: canvas.drawImage(*op.image, op.p1, *op.paint); break;
      case DrawOpKind::drawImageRect: canvas.drawImageRect(*op.image, op.rect2, op.rect, *op.paint); break;
      case DrawOpKind::drawImageNine: canvas.drawImageNine(*op.image, op.rect2, op.rect, *op.paint); break;
      case DrawOpKind::drawParagraph: canvas.drawParagraph(*op.paragraph, op.p1); break;
      case DrawOpKind::drawPicture: canvas.drawPicture(*op.picture); break;
    }
  }
  canvas.restoreToCount(saveCount);
}

ImageRef Picture::toImage(int width, int height) const {
  cairo_surface_t* surface = createImageSurface(width, height);
  {
    CairoCanvas canvas(surface, 1.0);
    playback(canvas);
  }
  ImageRef image = Image::adoptSurface(surface);
  cairo_surface_destroy(surface);
  return image;
}

std::size_t Picture::approximateBytesUsed() const { return ops_.size() * sizeof(DrawOp); }

PictureRecorder::PictureRecorder(const Rect& cullRect)
    : cullRect_(cullRect), canvas_(std::make_unique<RecordingCanvas>(cullRect)) {}

PictureRef PictureRecorder::endRecording() {
  HF_DCHECK(canvas_);
  if (!canvas_) return nullptr;
  while (canvas_->getSaveCount() > 1) canvas_->restore();
  const Rect bounds = canvas_->drawnBounds();
  auto picture = std::make_shared<Picture>(canvas_->takeOps(), cullRect_, bounds);
  canvas_.reset();
  return picture;
}

}  // namespace ui
