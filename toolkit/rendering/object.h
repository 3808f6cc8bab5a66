// The render tree: RenderObject (layout, paint, hit testing and semantics of one node),
// PipelineOwner (the dirty lists a frame flushes) and PaintingContext (what paint() draws into).
//
// Ownership: a render object owns its children (std::unique_ptr); the element that created an
// object owns it while it is not in a parent. Objects attach to a PipelineOwner when their
// root does. Dirty marks: setters call the least of markNeedsLayout / markNeedsPaint /
// markNeedsCompositedLayerUpdate / markNeedsSemanticsUpdate; a frame then lays out from the
// nearest relayout boundaries and repaints from the nearest repaint boundaries only.
// Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/painting/geometry.h"
#include "toolkit/painting/path.h"
#include "toolkit/rendering/layer.h"

namespace ui {

class Canvas;
class HitTestResult;
class PaintingContext;
class PictureRecorder;
class PipelineOwner;
class RenderObject;
class SemanticsNode;
struct HitTestEntry;
struct PointerEvent;
struct SemanticsConfiguration;

// Data a parent keeps on each child (its offset, flex factor, ...). Created by the parent in
// setupParentData().
class ParentData {
 public:
  virtual ~ParentData() = default;
};

// Layout input from parent to child. Boxes use BoxConstraints (box.h).
class Constraints {
 public:
  virtual ~Constraints() = default;
  virtual bool isTight() const = 0;
};

using PaintingContextCallback = std::function<void(PaintingContext&, Offset)>;

class RenderObject {
 public:
  RenderObject();
  RenderObject(const RenderObject&) = delete;
  RenderObject& operator=(const RenderObject&) = delete;
  virtual ~RenderObject();

  RenderObject* parent() const { return parent_; }
  ParentData* parentData() const { return parentData_.get(); }
  int depth() const { return depth_; }
  PipelineOwner* owner() const { return owner_; }
  bool attached() const { return owner_ != nullptr; }

  // ---- Children (generic; the element tree uses these) ----
  // Inserts `child` after `after` (null: first). Returns the child. Objects without children
  // must not be asked.
  virtual RenderObject* insertChild(std::unique_ptr<RenderObject> child, RenderObject* after);
  virtual std::unique_ptr<RenderObject> removeChild(RenderObject& child);
  virtual void moveChild(RenderObject& child, RenderObject* after);
  virtual void visitChildren(const std::function<void(RenderObject&)>& visitor) const;

  // ---- Attachment ----
  virtual void attach(PipelineOwner& owner);
  virtual void detach();

  // ---- Layout ----
  void markNeedsLayout();
  // Marks this object and its parent (the parent's layout depends on this one's size).
  void markParentNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // Lays out with `constraints`; a clean object with equal constraints does nothing.
  void layoutWith(const Constraints& constraints, bool parentUsesSize);
  const Constraints* constraints() const { return constraints_.get(); }
  bool isRelayoutBoundary() const { return relayoutBoundary_ == this; }
  // Runs `callback` during this object's layout, allowing it to change the tree below
  // (LayoutBuilder). Precondition: this object is being laid out.
  void invokeLayoutCallback(const std::function<void()>& callback);

  // ---- Paint ----
  void markNeedsPaint();
  // For repaint boundaries: only the layer's properties changed (offset, opacity); the
  // recorded pictures are reused. Others fall back to markNeedsPaint.
  void markNeedsCompositedLayerUpdate();
  void markNeedsCompositingBitsUpdate();
  bool needsPaint() const { return needsPaint_; }
  bool needsCompositing() const { return needsCompositing_; }
  virtual bool isRepaintBoundary() const { return false; }
  // A subtree that needs a layer of its own (video, a composited opacity).
  virtual bool alwaysNeedsCompositing() const { return false; }
  virtual void paint(PaintingContext& context, Offset offset) noexcept;
  // The layer of a repaint boundary (or the layer a render object pushed last).
  ContainerLayer* layer() const { return layer_.get(); }
  const std::shared_ptr<ContainerLayer>& layerRef() const { return layer_; }
  void setLayer(std::shared_ptr<ContainerLayer> layer) { layer_ = std::move(layer); }
  // Repaint boundaries: makes or updates the boundary's own layer. The default keeps an
  // OffsetLayer; boundaries with an opacity or transform layer override it.
  virtual std::shared_ptr<OffsetLayer> updateCompositedLayer(std::shared_ptr<OffsetLayer> oldLayer);
  // Bounds of what paint() may draw, in local coordinates.
  virtual Rect paintBounds() const = 0;
  // The transform that maps `child`'s coordinates into this object's (paint order).
  virtual void applyPaintTransform(const RenderObject& child, Matrix4& transform) const;
  // The transform from this object's coordinates to `ancestor`'s (the root when null).
  Matrix4 getTransformTo(const RenderObject* ancestor) const;
  // Whether `child` is painted at all (an offstage child is not).
  virtual bool paintsChild(const RenderObject& child) const { (void)child; return true; }

  // ---- Hit testing ----
  // Called for every event of a pointer this object was hit by (deepest first).
  virtual void handleEvent(const PointerEvent& event, const HitTestEntry& entry);
  // Expires when this object is destroyed.
  std::weak_ptr<const void> lifetimeToken() const;

  // ---- Semantics ----
  void markNeedsSemanticsUpdate();
  virtual void describeSemantics(SemanticsConfiguration& config) const;
  // The children that contribute to semantics (all by default; offstage, invisible or
  // excluded subtrees visit none).
  virtual void visitChildrenForSemantics(const std::function<void(RenderObject&)>& visitor) const {
    visitChildren(visitor);
  }
  virtual Rect semanticBounds() const { return paintBounds(); }

  // ---- Diagnostics ----
  virtual const char* typeName() const = 0;
  // One line per object with its type and state, indented.
  std::string toStringDeep() const;
  virtual std::string describe() const;

 protected:
  // Prepares `child`'s parent data (called when it is adopted).
  virtual void setupParentData(RenderObject& child) const;
  void setParentData(RenderObject& child, std::unique_ptr<ParentData> data) const { child.parentData_ = std::move(data); }
  // Bookkeeping when a child joins or leaves (subclasses' child storage calls these).
  void adoptChild(RenderObject& child);
  void dropChild(RenderObject& child);
  void redepthChild(RenderObject& child);

  // Layout hooks. sizedByParent objects compute their size from the constraints alone in
  // performResize(); performLayout() lays out children (and sets the size otherwise).
  virtual bool sizedByParent() const { return false; }
  virtual void performResize() {}
  virtual void performLayout() = 0;
  // Remembers the constraints (subclasses hold their own concrete copy).
  virtual std::unique_ptr<Constraints> copyConstraints(const Constraints& c) const = 0;
  virtual bool constraintsEqual(const Constraints& a, const Constraints& b) const = 0;
  // Clears caches that depend on layout (intrinsics, dry layout); true if any was filled.
  virtual bool clearCachedLayoutData() { return false; }
  // For the root: makes this object its own relayout boundary and repaint root with
  // `rootLayer`, and queues the first layout and paint. Precondition: attached.
  void scheduleInitialFrame(std::shared_ptr<ContainerLayer> rootLayer);

 private:
  friend class PipelineOwner;
  friend class PaintingContext;
  void layoutWithoutResize();
  void paintWithContext(PaintingContext& context, Offset offset);
  void updateCompositingBits();
  void propagateRelayoutBoundary();
  void cleanRelayoutBoundary();
  void skippedPaintingOnLayer();

  RenderObject* parent_ = nullptr;
  std::unique_ptr<ParentData> parentData_;
  int depth_ = 0;
  PipelineOwner* owner_ = nullptr;
  std::unique_ptr<Constraints> constraints_;
  RenderObject* relayoutBoundary_ = nullptr;
  bool needsLayout_ = true;
  bool doingLayoutWithCallback_ = false;
  bool needsPaint_ = true;
  bool needsCompositedLayerUpdate_ = false;
  bool needsCompositingBitsUpdate_ = false;
  bool needsCompositing_ = false;
  bool wasRepaintBoundary_ = false;
  bool needsSemanticsUpdate_ = true;
  bool inLayoutList_ = false;
  bool inPaintList_ = false;
  bool inCompositingList_ = false;
  std::shared_ptr<ContainerLayer> layer_;
  mutable std::shared_ptr<char> lifetime_;
};

// Counters of what a flush did (tests and benchmarks read them).
struct PipelineStats {
  int layouts = 0;        // performLayout calls
  int paints = 0;         // paint calls
  int repaintedBoundaries = 0;
  int layerUpdates = 0;   // boundaries whose layer was updated without repainting
};

class PipelineOwner {
 public:
  explicit PipelineOwner(std::function<void()> onNeedVisualUpdate = {});
  ~PipelineOwner();
  PipelineOwner(const PipelineOwner&) = delete;
  PipelineOwner& operator=(const PipelineOwner&) = delete;

  // The root object (usually a RenderView); attaches it. Not owned.
  void setRootNode(RenderObject* root);
  RenderObject* rootNode() const { return root_; }
  void requestVisualUpdate();

  void flushLayout();
  void flushCompositingBits();
  void flushPaint();
  // Rebuilds the semantics tree when semantics are enabled and something changed.
  void flushSemantics();

  bool semanticsEnabled() const { return semanticsEnabled_; }
  void setSemanticsEnabled(bool enabled);
  const SemanticsNode* semanticsRoot() const { return semanticsRoot_.get(); }

  bool debugDoingLayout() const { return doingLayout_; }
  bool debugDoingPaint() const { return doingPaint_; }
  bool hasDirtyNodes() const;
  const PipelineStats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  friend class RenderObject;
  friend class PaintingContext;
  void forget(RenderObject& node);

  std::function<void()> onNeedVisualUpdate_;
  RenderObject* root_ = nullptr;
  std::vector<RenderObject*> nodesNeedingLayout_;
  std::vector<RenderObject*> nodesNeedingCompositingBits_;
  std::vector<RenderObject*> nodesNeedingPaint_;
  bool semanticsEnabled_ = false;
  bool semanticsDirty_ = true;
  std::unique_ptr<SemanticsNode> semanticsRoot_;
  bool doingLayout_ = false;
  bool doingPaint_ = false;
  PipelineStats stats_;
};

// What paint() draws into: a canvas recording into the current picture layer of the nearest
// repaint boundary's layer, plus operations that push layers (clips, opacity, transforms).
class PaintingContext {
 public:
  PaintingContext(ContainerLayer& containerLayer, const Rect& estimatedBounds, PipelineStats* stats = nullptr);
  ~PaintingContext();
  PaintingContext(const PaintingContext&) = delete;
  PaintingContext& operator=(const PaintingContext&) = delete;

  // The canvas of the current picture (started on first use).
  Canvas& canvas();
  // Paints `child` at `offset`: a repaint boundary is composited from its own layer (repainted
  // only if dirty), any other child paints into this context.
  void paintChild(RenderObject& child, Offset offset);
  void stopRecordingIfNeeded();
  void appendLayer(std::shared_ptr<Layer> layer);
  // Paints `painter` into `childLayer` appended at this point.
  void pushLayer(std::shared_ptr<ContainerLayer> childLayer, const PaintingContextCallback& painter, Offset offset,
                 const Rect* childPaintBounds = nullptr);

  // Clip helpers: with needsCompositing a layer is pushed (oldLayer reused when given) and
  // returned; otherwise the canvas clips and null is returned.
  std::shared_ptr<ClipRectLayer> pushClipRect(bool needsCompositing, Offset offset, const Rect& clipRect,
                                              const PaintingContextCallback& painter, Clip clip = Clip::hardEdge,
                                              std::shared_ptr<ClipRectLayer> oldLayer = nullptr);
  std::shared_ptr<ClipRRectLayer> pushClipRRect(bool needsCompositing, Offset offset, const Rect& bounds,
                                                const RRect& clipRRect, const PaintingContextCallback& painter,
                                                Clip clip = Clip::antiAlias,
                                                std::shared_ptr<ClipRRectLayer> oldLayer = nullptr);
  std::shared_ptr<ClipPathLayer> pushClipPath(bool needsCompositing, Offset offset, const Rect& bounds,
                                              const Path& clipPath, const PaintingContextCallback& painter,
                                              Clip clip = Clip::antiAlias,
                                              std::shared_ptr<ClipPathLayer> oldLayer = nullptr);
  // Always a layer: opacity groups are composited (alpha 0..255).
  std::shared_ptr<OpacityLayer> pushOpacity(Offset offset, int alpha, const PaintingContextCallback& painter,
                                            std::shared_ptr<OpacityLayer> oldLayer = nullptr);
  std::shared_ptr<TransformLayer> pushTransform(bool needsCompositing, Offset offset, const Matrix4& transform,
                                                const PaintingContextCallback& painter,
                                                std::shared_ptr<TransformLayer> oldLayer = nullptr);

  // Repaints a repaint boundary into its own layer (the pipeline's entry point).
  static void repaintCompositedChild(RenderObject& child, PipelineStats* stats = nullptr);
  static void updateLayerProperties(RenderObject& child, PipelineStats* stats = nullptr);

 private:
  friend class RenderObject;
  void compositeChild(RenderObject& child, Offset offset);
  void startRecording();

  ContainerLayer& containerLayer_;
  Rect estimatedBounds_;
  PipelineStats* stats_;
  std::shared_ptr<PictureLayer> currentLayer_;
  std::unique_ptr<PictureRecorder> recorder_;
  Canvas* canvas_ = nullptr;
};

}  // namespace ui
