#include "toolkit/rendering/layer.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "toolkit/foundation/check.h"
#include "toolkit/painting/cairo_canvas.h"
#include "toolkit/painting/image.h"
#include "toolkit/painting/picture.h"

namespace ui {
namespace {

std::atomic<std::uint64_t> gNextLayerId{1};

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
std::uint64_t mixDouble(std::uint64_t h, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return mix(h, bits);
}

Rect roundOut(const Rect& r) {
  return {std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom)};
}

bool isComplex(const Picture& picture) {
  if (picture.ops().size() >= 8) return true;
  for (const DrawOp& op : picture.ops()) {
    switch (op.kind) {
      case DrawOpKind::drawParagraph:
      case DrawOpKind::drawImage:
      case DrawOpKind::drawImageRect:
      case DrawOpKind::drawImageNine:
      case DrawOpKind::drawPath:
      case DrawOpKind::drawPicture:
        return true;
      default:
        if (op.paint && (op.paint->maskFilter || op.paint->shader)) return true;
    }
  }
  return false;
}

constexpr double kMaxRasterPixels = 2048.0 * 2048.0;

}  // namespace

// ---- Layers ----------------------------------------------------------------------------------

Layer::Layer() : id_(gNextLayerId.fetch_add(1)) {}
Layer::~Layer() = default;

void Layer::remove() {
  if (parent_) parent_->removeChild(*this);
}

void ContainerLayer::append(std::shared_ptr<Layer> child) {
  HF_DCHECK(child && child.get() != this);
  if (child->parent_) child->parent_->removeChild(*child);
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void ContainerLayer::removeChild(Layer& child) {
  HF_DCHECK(child.parent_ == this);
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == &child) {
      child.parent_ = nullptr;
      children_.erase(it);
      return;
    }
  }
}

ContainerLayer::~ContainerLayer() { removeAllChildren(); }

void ContainerLayer::removeAllChildren() {
  for (auto& child : children_) child->parent_ = nullptr;
  children_.clear();
}

void ContainerLayer::visit(const std::function<void(Layer&)>& visitor) {
  visitor(*this);
  for (auto& child : children_) {
    if (auto* container = dynamic_cast<ContainerLayer*>(child.get())) {
      container->visit(visitor);
    } else {
      visitor(*child);
    }
  }
}

// ---- Compositor ------------------------------------------------------------------------------

// What a picture looked like on screen last frame.
struct LayerCompositor::Record {
  const Picture* picture = nullptr;
  std::uint64_t signature = 0;  // transform, opacity and clips above it
  Rect deviceBounds;            // rounded out, clipped to the clips above it
  int stableFrames = 0;         // composites in a row with the same picture and signature
  bool seen = false;
};

struct LayerCompositor::Raster {
  std::weak_ptr<const Picture> picture;
  ImageRef image;
  double sx = 1, sy = 1;   // device scale it was made at
  double tx = 0, ty = 0;   // device translation it was made at
  int originX = 0, originY = 0;
};

struct LayerCompositor::Walk {
  Matrix4 transform;
  double alpha = 1.0;
  Rect clip;
  std::uint64_t signature = 0;
  std::vector<Rect> damage;
  std::unordered_map<std::uint64_t, std::shared_ptr<Record>> next;
};

LayerCompositor::LayerCompositor() = default;

LayerCompositor::~LayerCompositor() {
  if (surface_) cairo_surface_destroy(surface_);
}

void LayerCompositor::collect(Layer& layer, Walk& walk) {
  if (auto* picture = dynamic_cast<PictureLayer*>(&layer)) {
    if (!picture->picture()) return;
    Rect local = picture->picture()->approximateBounds().intersect(picture->canvasBounds());
    Rect device = roundOut(walk.transform.transformRect(local).inflate(1)).intersect(walk.clip);
    if (device.isEmpty()) device = Rect::zero();
    std::uint64_t signature = walk.signature;
    for (double v : walk.transform.storage()) signature = mixDouble(signature, v);
    signature = mixDouble(signature, walk.alpha);
    auto old = records_.find(layer.id());
    auto record = std::make_shared<Record>();
    record->picture = picture->picture().get();
    record->signature = signature;
    record->deviceBounds = device;
    if (old == records_.end()) {
      walk.damage.push_back(device);
    } else {
      Record& before = *old->second;
      before.seen = true;
      if (before.picture != record->picture || before.signature != signature || !(before.deviceBounds == device)) {
        walk.damage.push_back(before.deviceBounds);
        walk.damage.push_back(device);
      } else {
        record->stableFrames = before.stableFrames + 1;
      }
    }
    walk.next[layer.id()] = std::move(record);
    return;
  }
  auto* container = dynamic_cast<ContainerLayer*>(&layer);
  if (!container) return;
  const Matrix4 savedTransform = walk.transform;
  const double savedAlpha = walk.alpha;
  const Rect savedClip = walk.clip;
  const std::uint64_t savedSignature = walk.signature;
  if (auto* offsetLayer = dynamic_cast<OffsetLayer*>(container)) {
    const Offset o = offsetLayer->offset();
    if (o != Offset::zero()) walk.transform = walk.transform * Matrix4::translationValues(o.dx, o.dy);
    if (auto* transform = dynamic_cast<TransformLayer*>(container)) {
      walk.transform = walk.transform * transform->transform();
    }
    if (auto* opacity = dynamic_cast<OpacityLayer*>(container)) {
      walk.alpha *= opacity->alpha() / 255.0;
      if (opacity->alpha() == 0) {
        walk.transform = savedTransform;
        walk.alpha = savedAlpha;
        return;  // draws nothing; its pictures count as gone
      }
    }
  } else if (auto* clipRect = dynamic_cast<ClipRectLayer*>(container)) {
    if (clipRect->clipBehavior() != Clip::none) {
      walk.clip = walk.clip.intersect(roundOut(walk.transform.transformRect(clipRect->clipRect())));
      walk.signature = mix(walk.signature, layer.id());
      for (double v : {clipRect->clipRect().left, clipRect->clipRect().top, clipRect->clipRect().right,
                       clipRect->clipRect().bottom}) {
        walk.signature = mixDouble(walk.signature, v);
      }
    }
  } else if (auto* clipRRect = dynamic_cast<ClipRRectLayer*>(container)) {
    if (clipRRect->clipBehavior() != Clip::none) {
      const RRect& r = clipRRect->clipRRect();
      walk.clip = walk.clip.intersect(roundOut(walk.transform.transformRect(r.outerRect())));
      walk.signature = mix(walk.signature, layer.id());
      for (double v : {r.left, r.top, r.right, r.bottom, r.tlRadius.x, r.tlRadius.y, r.trRadius.x, r.trRadius.y,
                       r.brRadius.x, r.brRadius.y, r.blRadius.x, r.blRadius.y}) {
        walk.signature = mixDouble(walk.signature, v);
      }
    }
  } else if (auto* clipPath = dynamic_cast<ClipPathLayer*>(container)) {
    if (clipPath->clipBehavior() != Clip::none) {
      walk.clip = walk.clip.intersect(roundOut(walk.transform.transformRect(clipPath->clipPath().getBounds())));
      walk.signature = mix(mix(walk.signature, layer.id()), clipPath->generation());
    }
  }
  if (!walk.clip.isEmpty()) {
    for (auto& child : container->children()) collect(*child, walk);
  }
  walk.transform = savedTransform;
  walk.alpha = savedAlpha;
  walk.clip = savedClip;
  walk.signature = savedSignature;
}

const CompositeStats& LayerCompositor::composite(ContainerLayer& root, int width, int height, double dpr) {
  stats_ = CompositeStats{};
  width = std::max(1, width);
  height = std::max(1, height);
  if (!surface_ || width != width_ || height != height_ || dpr != dpr_) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    width_ = width;
    height_ = height;
    dpr_ = dpr;
    fullDamage_ = true;
  }
  const Rect frame = Rect::fromLTWH(0, 0, width, height);

  Walk walk;
  walk.transform = Matrix4::diagonal3Values(dpr, dpr);
  walk.clip = frame;
  for (auto& [id, record] : records_) record->seen = false;
  collect(root, walk);
  for (auto& [id, record] : records_) {
    if (!record->seen) walk.damage.push_back(record->deviceBounds);
  }
  records_ = std::move(walk.next);

  // Damage: whole device pixels inside the frame; many small rects collapse into one.
  std::vector<Rect> damage;
  if (fullDamage_) {
    damage.push_back(frame);
    fullDamage_ = false;
  } else {
    for (const Rect& r : walk.damage) {
      Rect clipped = roundOut(r).intersect(frame);
      if (clipped.isEmpty()) continue;
      bool merged = false;
      for (Rect& existing : damage) {
        if (existing.overlaps(clipped) || existing == clipped) {
          existing = existing.expandToInclude(clipped);
          merged = true;
          break;
        }
      }
      if (!merged) damage.push_back(clipped);
    }
    if (damage.size() > 8) {
      Rect all = damage.front();
      for (const Rect& r : damage) all = all.expandToInclude(r);
      damage = {all};
    }
  }
  for (const Rect& r : damage) {
    stats_.damage.push_back({int(r.left), int(r.top), int(r.width()), int(r.height())});
  }
  if (damage.empty()) return stats_;

  Rect damageBounds = damage.front();
  for (const Rect& r : damage) damageBounds = damageBounds.expandToInclude(r);
  {
    CairoCanvas canvas(surface_, 1.0);
    cairo_t* cr = canvas.context();
    for (const Rect& r : damage) cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
    canvas.clipRect(damageBounds, ClipOp::intersect, false);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    canvas.scale(dpr, dpr);
    draw(root, canvas, damageBounds, Matrix4::diagonal3Values(dpr, dpr));
  }
  cairo_surface_flush(surface_);
  std::erase_if(rasters_, [](const auto& entry) { return entry.second->picture.expired(); });
  return stats_;
}

void LayerCompositor::draw(Layer& layer, Canvas& canvas, const Rect& damageBounds, const Matrix4& m) {
  if (auto* picture = dynamic_cast<PictureLayer*>(&layer)) {
    drawPicture(*picture, canvas, damageBounds, m);
    return;
  }
  auto* container = dynamic_cast<ContainerLayer*>(&layer);
  if (!container || !container->hasChildren()) return;
  Matrix4 transform = m;
  int saves = 0;
  if (auto* offsetLayer = dynamic_cast<OffsetLayer*>(container)) {
    const Offset o = offsetLayer->offset();
    auto* opacity = dynamic_cast<OpacityLayer*>(container);
    if (opacity && opacity->alpha() == 0) return;
    if (o != Offset::zero() || dynamic_cast<TransformLayer*>(container) || (opacity && opacity->alpha() < 255)) {
      canvas.save();
      ++saves;
    }
    if (o != Offset::zero()) {
      canvas.translate(o.dx, o.dy);
      transform = transform * Matrix4::translationValues(o.dx, o.dy);
    }
    if (auto* t = dynamic_cast<TransformLayer*>(container)) {
      canvas.transform(t->transform());
      transform = transform * t->transform();
    }
    if (opacity && opacity->alpha() < 255) {
      canvas.saveLayer(nullptr, Paint{.color = Color::fromARGB(opacity->alpha(), 0, 0, 0)});
      ++saves;
    }
  } else if (auto* clipRect = dynamic_cast<ClipRectLayer*>(container)) {
    if (clipRect->clipBehavior() != Clip::none) {
      canvas.save();
      ++saves;
      canvas.clipRect(clipRect->clipRect(), ClipOp::intersect, clipRect->clipBehavior() != Clip::hardEdge);
    }
  } else if (auto* clipRRect = dynamic_cast<ClipRRectLayer*>(container)) {
    if (clipRRect->clipBehavior() != Clip::none) {
      canvas.save();
      ++saves;
      canvas.clipRRect(clipRRect->clipRRect(), clipRRect->clipBehavior() != Clip::hardEdge);
    }
  } else if (auto* clipPath = dynamic_cast<ClipPathLayer*>(container)) {
    if (clipPath->clipBehavior() != Clip::none) {
      canvas.save();
      ++saves;
      canvas.clipPath(clipPath->clipPath(), clipPath->clipBehavior() != Clip::hardEdge);
    }
  }
  for (auto& child : container->children()) draw(*child, canvas, damageBounds, transform);
  for (int i = 0; i < saves; ++i) canvas.restore();
}

void LayerCompositor::drawPicture(PictureLayer& layer, Canvas& canvas, const Rect& damageBounds, const Matrix4& m) {
  const auto& picture = layer.picture();
  if (!picture) return;
  auto found = records_.find(layer.id());
  if (found != records_.end() && !found->second->deviceBounds.overlaps(damageBounds)) {
    ++stats_.picturesSkipped;
    return;
  }
  const bool scaleTranslate = m.isScaleTranslate();
  const bool stable = found != records_.end() && found->second->stableFrames >= 1;
  if (scaleTranslate && stable && isComplex(*picture)) {
    const double sx = m.entry(0, 0), sy = m.entry(1, 1), tx = m.entry(0, 3), ty = m.entry(1, 3);
    auto& raster = rasters_[picture.get()];
    const bool reusable = raster && raster->picture.lock() == picture && raster->sx == sx && raster->sy == sy &&
                          std::fabs((tx - raster->tx) - std::round(tx - raster->tx)) < 1e-6 &&
                          std::fabs((ty - raster->ty) - std::round(ty - raster->ty)) < 1e-6;
    if (!reusable) {
      const Rect device = roundOut(m.transformRect(picture->approximateBounds().intersect(layer.canvasBounds())).inflate(1));
      if (device.isEmpty() || device.width() * device.height() > kMaxRasterPixels) {
        rasters_.erase(picture.get());
        picture->playback(canvas);
        ++stats_.picturesDrawn;
        return;
      }
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(device.width()), int(device.height()));
      {
        CairoCanvas rasterCanvas(surface, 1.0);
        rasterCanvas.translate(-device.left, -device.top);
        rasterCanvas.transform(m);
        picture->playback(rasterCanvas);
      }
      raster = std::make_shared<Raster>();
      raster->picture = picture;
      raster->image = Image::adoptSurface(surface);
      cairo_surface_destroy(surface);
      raster->sx = sx;
      raster->sy = sy;
      raster->tx = tx;
      raster->ty = ty;
      raster->originX = int(device.left);
      raster->originY = int(device.top);
      ++stats_.picturesRasterized;
    }
    const auto inverse = m.inverted();
    if (inverse) {
      canvas.save();
      canvas.transform(*inverse);
      canvas.drawImage(*raster->image,
                       Offset(raster->originX + std::round(tx - raster->tx), raster->originY + std::round(ty - raster->ty)),
                       Paint{});
      canvas.restore();
      ++stats_.picturesBlitted;
      return;
    }
  }
  picture->playback(canvas);
  ++stats_.picturesDrawn;
}

std::shared_ptr<const Image> LayerCompositor::snapshot() const {
  if (!surface_) return nullptr;
  cairo_surface_flush(surface_);
  return Image::fromPixels(width_, height_, cairo_image_surface_get_data(surface_),
                           cairo_image_surface_get_stride(surface_));
}

}  // namespace ui
