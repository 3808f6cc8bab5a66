#include "toolkit/rendering/decoration.h"

#include <algorithm>
#include <cmath>

#include "toolkit/painting/canvas.h"
#include "toolkit/painting/paint.h"
#include "toolkit/rendering/proxy_box.h"

namespace ui {

EdgeInsets Border::dimensions() const {
  auto w = [](const BorderSide& s) { return s.style == BorderStyle::none ? 0.0 : s.width; };
  return {w(left), w(top), w(right), w(bottom)};
}

bool BoxDecoration::operator==(const BoxDecoration& o) const {
  const bool gradientsEqual = gradient == o.gradient || (gradient && o.gradient && gradient->equals(*o.gradient));
  return color == o.color && image == o.image && border == o.border && borderRadius == o.borderRadius &&
         boxShadow == o.boxShadow && gradientsEqual && backgroundBlendMode == o.backgroundBlendMode && shape == o.shape;
}

bool BoxDecoration::hitTest(Size size, Offset position) const {
  const Rect rect = Rect::fromOffsetSize({}, size);
  if (shape == BoxShape::circle) {
    const Offset center = size.center();
    return (position - center).distance() <= size.shortestSide() / 2;
  }
  if (borderRadius && !borderRadius->isZero()) return borderRadius->toRRect(rect).contains(position);
  return rect.contains(position);
}

void paintImage(Canvas& canvas, const Rect& rect, const Image& image, double scale, int fit, Alignment alignment,
                double opacity, FilterQuality filterQuality, const std::optional<Color>& color, BlendMode colorBlendMode) {
  if (rect.isEmpty() || image.width() <= 0 || image.height() <= 0) return;
  const Size input{image.width() / scale, image.height() / scale};
  const BoxFit boxFit = fit < 0 ? BoxFit::scaleDown : BoxFit(fit);
  const FittedSizes sizes = applyBoxFit(boxFit, input, rect.size());
  const Size sourceSize{sizes.source.width * scale, sizes.source.height * scale};
  const Size destination = sizes.destination;
  const Offset destOffset = alignment.alongOffset(Offset{rect.width() - destination.width, rect.height() - destination.height});
  const Rect dst = Rect::fromOffsetSize(rect.topLeft() + destOffset, destination);
  const Offset srcOffset = alignment.alongOffset(Offset{image.width() - sourceSize.width, image.height() - sourceSize.height});
  const Rect src = Rect::fromOffsetSize(srcOffset, sourceSize);
  Paint paint{.color = Color::fromARGB(int(std::lround(std::clamp(opacity, 0.0, 1.0) * 255)), 0, 0, 0),
              .filterQuality = filterQuality};
  if (color) paint.colorFilter = ColorFilter::mode(*color, colorBlendMode);
  canvas.save();
  canvas.clipRect(rect, ClipOp::intersect, false);
  canvas.drawImageRect(image, src, dst, paint);
  canvas.restore();
}

void BoxDecorationPainter::paint(const BoxDecoration& d, Canvas& canvas, const Rect& rect, TextDirection direction) {
  const bool circle = d.shape == BoxShape::circle;
  const bool rounded = !circle && d.borderRadius && !d.borderRadius->isZero();
  const RRect rrect = rounded ? d.borderRadius->toRRect(rect) : RRect{};
  auto fillShape = [&](const Rect& r, const RRect& rr, const Paint& paint) {
    if (circle) {
      canvas.drawCircle(r.center(), r.shortestSide() / 2, paint);
    } else if (rounded) {
      canvas.drawRRect(rr, paint);
    } else {
      canvas.drawRect(r, paint);
    }
  };
  for (const BoxShadow& shadow : d.boxShadow) {
    Paint paint{.color = shadow.color};
    if (shadow.blurRadius > 0) paint.maskFilter = MaskFilter::blur(shadow.blurStyle, shadow.blurSigma());
    const Rect r = rect.shift(shadow.offset).inflate(shadow.spreadRadius);
    fillShape(r, rounded ? rrect.shift(shadow.offset).inflate(shadow.spreadRadius) : RRect{}, paint);
  }
  if (d.gradient || d.color) {
    Paint paint{.color = d.color.value_or(Color(0xFF000000)), .blendMode = d.backgroundBlendMode};
    if (d.gradient) {
      if (!shader_ || shaderGradient_ != d.gradient || !(shaderRect_ == rect)) {
        shader_ = d.gradient->createShader(rect, direction);
        shaderGradient_ = d.gradient;
        shaderRect_ = rect;
      }
      paint.shader = shader_;
      paint.color = Color(0xFF000000);
    }
    fillShape(rect, rrect, paint);
  }
  if (d.image && d.image->image) {
    canvas.save();
    if (circle) {
      Path clip;
      clip.addOval(Rect::fromCircle(rect.center(), rect.shortestSide() / 2));
      canvas.clipPath(clip);
    } else if (rounded) {
      canvas.clipRRect(rrect);
    }
    paintImage(canvas, rect, *d.image->image, d.image->scale, d.image->fit, d.image->alignment, d.image->opacity,
               d.image->filterQuality);
    canvas.restore();
  }
  if (d.border) {
    const Border& b = *d.border;
    if (b.isUniform()) {
      if (b.top.style == BorderStyle::none || b.top.width <= 0) return;
      const double w = b.top.width;
      Paint paint{.color = b.top.color, .style = PaintingStyle::stroke, .strokeWidth = w};
      if (circle) {
        canvas.drawCircle(rect.center(), (rect.shortestSide() - w) / 2, paint);
      } else if (rounded) {
        canvas.drawRRect(rrect.deflate(w / 2), paint);
      } else {
        canvas.drawRect(rect.deflate(w / 2), paint);
      }
      return;
    }
    // Sides of different colours or widths: each side is a filled band (rectangles only).
    const EdgeInsets dims = b.dimensions();
    auto band = [&](const BorderSide& side, const Rect& r) {
      if (side.style != BorderStyle::none && side.width > 0) canvas.drawRect(r, Paint{.color = side.color});
    };
    band(b.top, {rect.left, rect.top, rect.right, rect.top + dims.top});
    band(b.bottom, {rect.left, rect.bottom - dims.bottom, rect.right, rect.bottom});
    band(b.left, {rect.left, rect.top + dims.top, rect.left + dims.left, rect.bottom - dims.bottom});
    band(b.right, {rect.right - dims.right, rect.top + dims.top, rect.right, rect.bottom - dims.bottom});
  }
}

}  // namespace ui
