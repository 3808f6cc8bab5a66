// The layer tree that painting produces and the compositor that turns it into pixels.
//
// Layers are shared (std::shared_ptr): a repaint boundary keeps its layer between frames and a
// render object may keep a handle on the layer it pushed last time (LayerHandle) to reuse it.
// A layer belongs to at most one parent at a time. Loop thread only.
//
// The compositor keeps the frame buffer between frames and redraws only the damage: the areas
// where a picture appeared, disappeared or changed, or where a layer above it changed its
// offset, transform, clip or opacity. Pictures that survive frames unchanged are kept as
// rasters (see LayerCompositor), so re-compositing a damaged area mostly blits.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "toolkit/painting/geometry.h"
#include "toolkit/painting/path.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class Canvas;
class ContainerLayer;
class Image;
class Picture;

enum class Clip { none, hardEdge, antiAlias, antiAliasWithSaveLayer };

class Layer : public std::enable_shared_from_this<Layer> {
 public:
  Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;
  virtual ~Layer();

  ContainerLayer* parent() const { return parent_; }
  // Unique for the life of the process; the compositor tracks layers by it.
  std::uint64_t id() const { return id_; }
  // Removes this layer from its parent (if any).
  void remove();
  virtual const char* kind() const = 0;

 private:
  friend class ContainerLayer;
  ContainerLayer* parent_ = nullptr;
  std::uint64_t id_;
};

// A recorded picture. `canvasBounds` is where the picture may draw (its paint bounds).
class PictureLayer final : public Layer {
 public:
  explicit PictureLayer(const Rect& canvasBounds) : canvasBounds_(canvasBounds) {}
  const char* kind() const override { return "PictureLayer"; }
  const Rect& canvasBounds() const { return canvasBounds_; }
  const std::shared_ptr<const Picture>& picture() const { return picture_; }
  void setPicture(std::shared_ptr<const Picture> picture) { picture_ = std::move(picture); }

 private:
  Rect canvasBounds_;
  std::shared_ptr<const Picture> picture_;
};

class ContainerLayer : public Layer {
 public:
  // Children may outlive this layer (a repaint boundary keeps its own); they are detached so
  // none is left pointing at a destroyed parent.
  ~ContainerLayer() override;
  const char* kind() const override { return "ContainerLayer"; }
  void append(std::shared_ptr<Layer> child);
  void removeChild(Layer& child);
  void removeAllChildren();
  const std::vector<std::shared_ptr<Layer>>& children() const { return children_; }
  bool hasChildren() const { return !children_.empty(); }
  // Walks this subtree depth-first (this layer first).
  void visit(const std::function<void(Layer&)>& visitor);

 private:
  std::vector<std::shared_ptr<Layer>> children_;
};

// Moves its children by `offset`. The layer of every repaint boundary.
class OffsetLayer : public ContainerLayer {
 public:
  explicit OffsetLayer(Offset offset = {}) : offset_(offset) {}
  const char* kind() const override { return "OffsetLayer"; }
  Offset offset() const { return offset_; }
  void setOffset(Offset offset) { offset_ = offset; }

 private:
  Offset offset_;
};

// Draws its children as one group at `alpha` (0..255), moved by its offset.
class OpacityLayer final : public OffsetLayer {
 public:
  explicit OpacityLayer(int alpha = 255, Offset offset = {}) : OffsetLayer(offset), alpha_(alpha) {}
  const char* kind() const override { return "OpacityLayer"; }
  int alpha() const { return alpha_; }
  void setAlpha(int alpha) { alpha_ = alpha; }

 private:
  int alpha_;
};

// Applies `transform` (then its offset) to its children.
class TransformLayer final : public OffsetLayer {
 public:
  explicit TransformLayer(Matrix4 transform = {}, Offset offset = {}) : OffsetLayer(offset), transform_(transform) {}
  const char* kind() const override { return "TransformLayer"; }
  const Matrix4& transform() const { return transform_; }
  void setTransform(const Matrix4& transform) { transform_ = transform; }

 private:
  Matrix4 transform_;
};

class ClipRectLayer final : public ContainerLayer {
 public:
  ClipRectLayer(const Rect& clipRect = {}, Clip clip = Clip::hardEdge) : clipRect_(clipRect), clip_(clip) {}
  const char* kind() const override { return "ClipRectLayer"; }
  const Rect& clipRect() const { return clipRect_; }
  void setClipRect(const Rect& rect) { clipRect_ = rect; }
  Clip clipBehavior() const { return clip_; }
  void setClipBehavior(Clip clip) { clip_ = clip; }

 private:
  Rect clipRect_;
  Clip clip_;
};

class ClipRRectLayer final : public ContainerLayer {
 public:
  ClipRRectLayer(const RRect& clipRRect = {}, Clip clip = Clip::antiAlias) : clipRRect_(clipRRect), clip_(clip) {}
  const char* kind() const override { return "ClipRRectLayer"; }
  const RRect& clipRRect() const { return clipRRect_; }
  void setClipRRect(const RRect& rrect) { clipRRect_ = rrect; }
  Clip clipBehavior() const { return clip_; }
  void setClipBehavior(Clip clip) { clip_ = clip; }

 private:
  RRect clipRRect_;
  Clip clip_;
};

class ClipPathLayer final : public ContainerLayer {
 public:
  ClipPathLayer(Path path = {}, Clip clip = Clip::antiAlias) : path_(std::move(path)), clip_(clip) {}
  const char* kind() const override { return "ClipPathLayer"; }
  const Path& clipPath() const { return path_; }
  // Paths are compared by identity of the call: setting one always counts as a change.
  void setClipPath(Path path) {
    path_ = std::move(path);
    ++generation_;
  }
  Clip clipBehavior() const { return clip_; }
  void setClipBehavior(Clip clip) { clip_ = clip; }
  std::uint64_t generation() const { return generation_; }

 private:
  Path path_;
  Clip clip_;
  std::uint64_t generation_ = 0;
};

// A render object's hold on a layer it may reuse next paint.
template <class T>
class LayerHandle {
 public:
  T* get() const { return layer_.get(); }
  const std::shared_ptr<T>& shared() const { return layer_; }
  void set(std::shared_ptr<T> layer) { layer_ = std::move(layer); }
  void reset() { layer_.reset(); }
  explicit operator bool() const { return static_cast<bool>(layer_); }
  T* operator->() const { return layer_.get(); }

 private:
  std::shared_ptr<T> layer_;
};

// A rectangle of device pixels.
struct DeviceRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DeviceRect&) const = default;
};

// What one composite did (tests and benchmarks read it).
struct CompositeStats {
  int picturesDrawn = 0;       // replayed from their display lists
  int picturesBlitted = 0;     // drawn from a cached raster
  int picturesRasterized = 0;  // rasters made this frame
  int picturesSkipped = 0;     // outside the damage
  std::vector<DeviceRect> damage;
};

// Turns a layer tree into pixels in a frame buffer it keeps between frames.
//
// Raster cache: a picture that was composited unchanged in an earlier frame, is complex
// (text, images, paths or many ops) and sits under a scale + translate transform is rasterised
// once at device resolution and blitted afterwards while its fractional device offset stays the
// same. The raster dies with the picture (a repaint makes a new picture).
class LayerCompositor {
 public:
  LayerCompositor();
  ~LayerCompositor();
  LayerCompositor(const LayerCompositor&) = delete;
  LayerCompositor& operator=(const LayerCompositor&) = delete;

  // Composites `root` (logical units, scaled by `devicePixelRatio`) into a frame buffer of
  // `width` x `height` device pixels. A size change redraws everything.
  const CompositeStats& composite(ContainerLayer& root, int width, int height, double devicePixelRatio);
  // The next composite redraws the whole frame.
  void invalidateAll() { fullDamage_ = true; }

  // The frame buffer (ARGB32 premultiplied); null before the first composite.
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const CompositeStats& lastStats() const { return stats_; }
  // A copy of the current frame buffer.
  std::shared_ptr<const Image> snapshot() const;
  std::size_t rasterCacheEntries() const { return rasters_.size(); }

 private:
  struct Record;
  struct Raster;
  struct Walk;
  void collect(Layer& layer, Walk& walk);
  void draw(Layer& layer, Canvas& canvas, const Rect& damageBounds, const Matrix4& deviceTransform);
  void drawPicture(PictureLayer& layer, Canvas& canvas, const Rect& damageBounds, const Matrix4& deviceTransform);

  cairo_surface_t* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  double dpr_ = 1;
  bool fullDamage_ = true;
  std::unordered_map<std::uint64_t, std::shared_ptr<Record>> records_;
  std::unordered_map<const Picture*, std::shared_ptr<Raster>> rasters_;
  CompositeStats stats_;
};

}  // namespace ui
