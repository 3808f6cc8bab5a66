#include "toolkit/rendering/object.h"

#include <algorithm>
#include <sstream>

#include "toolkit/foundation/check.h"
#include "toolkit/painting/picture.h"
#include "toolkit/rendering/hit_test.h"
#include "toolkit/rendering/semantics.h"

namespace ui {

// ---- RenderObject ----------------------------------------------------------------------------

RenderObject::RenderObject() = default;

RenderObject::~RenderObject() {
  // Children (owned by subclasses) are destroyed after this body; the owner must not keep
  // pointers to any of them.
  if (owner_) owner_->forget(*this);
}

RenderObject* RenderObject::insertChild(std::unique_ptr<RenderObject>, RenderObject*) {
  HF_CHECK(false && "this render object takes no children");
  return nullptr;
}

std::unique_ptr<RenderObject> RenderObject::removeChild(RenderObject&) {
  HF_CHECK(false && "this render object has no children");
  return nullptr;
}

void RenderObject::moveChild(RenderObject&, RenderObject*) { HF_CHECK(false && "this render object has no children"); }

void RenderObject::visitChildren(const std::function<void(RenderObject&)>&) const {}

void RenderObject::setupParentData(RenderObject& child) const {
  if (!child.parentData_) child.parentData_ = std::make_unique<ParentData>();
}

void RenderObject::redepthChild(RenderObject& child) {
  if (child.depth_ <= depth_) {
    child.depth_ = depth_ + 1;
    child.visitChildren([&child](RenderObject& grandchild) { child.redepthChild(grandchild); });
  }
}

void RenderObject::adoptChild(RenderObject& child) {
  HF_DCHECK(child.parent_ == nullptr);
  setupParentData(child);
  child.parent_ = this;
  markNeedsLayout();
  markNeedsCompositingBitsUpdate();
  markNeedsSemanticsUpdate();
  if (owner_) child.attach(*owner_);
  redepthChild(child);
}

void RenderObject::dropChild(RenderObject& child) {
  HF_DCHECK(child.parent_ == this);
  child.cleanRelayoutBoundary();
  child.parent_ = nullptr;
  if (owner_) child.detach();
  markNeedsLayout();
  markNeedsCompositingBitsUpdate();
  markNeedsSemanticsUpdate();
}

void RenderObject::attach(PipelineOwner& owner) {
  HF_DCHECK(owner_ == nullptr);
  owner_ = &owner;
  // Dirty marks made while detached are replayed now that there is an owner to tell.
  if (needsLayout_ && relayoutBoundary_ != nullptr) {
    needsLayout_ = false;
    markNeedsLayout();
  }
  if (needsCompositingBitsUpdate_) {
    needsCompositingBitsUpdate_ = false;
    markNeedsCompositingBitsUpdate();
  }
  if (needsPaint_ && layer_) {
    needsPaint_ = false;
    markNeedsPaint();
  }
  if (needsSemanticsUpdate_) owner.semanticsDirty_ = true;
  visitChildren([&owner](RenderObject& child) { child.attach(owner); });
}

void RenderObject::detach() {
  HF_DCHECK(owner_ != nullptr);
  owner_->forget(*this);
  owner_->semanticsDirty_ = true;
  owner_ = nullptr;
  visitChildren([](RenderObject& child) { child.detach(); });
}

void RenderObject::markNeedsLayout() {
  if (needsLayout_) return;
  if (clearCachedLayoutData() && parent_) {
    // The parent may have asked for our intrinsics or dry size: it lays out again too.
    markParentNeedsLayout();
    return;
  }
  if (relayoutBoundary_ == nullptr) {
    needsLayout_ = true;
    if (parent_) markParentNeedsLayout();
    return;
  }
  if (relayoutBoundary_ != this) {
    markParentNeedsLayout();
  } else {
    needsLayout_ = true;
    if (owner_) {
      if (!inLayoutList_) {
        inLayoutList_ = true;
        owner_->nodesNeedingLayout_.push_back(this);
      }
      owner_->requestVisualUpdate();
    }
  }
}

void RenderObject::markParentNeedsLayout() {
  needsLayout_ = true;
  clearCachedLayoutData();
  if (parent_ && !doingLayoutWithCallback_) parent_->markNeedsLayout();
}

void RenderObject::cleanRelayoutBoundary() {
  if (relayoutBoundary_ != this) {
    relayoutBoundary_ = nullptr;
    visitChildren([](RenderObject& child) { child.cleanRelayoutBoundary(); });
  }
}

void RenderObject::propagateRelayoutBoundary() {
  if (relayoutBoundary_ == this) return;
  RenderObject* parentBoundary = parent_ ? parent_->relayoutBoundary_ : nullptr;
  if (parentBoundary != relayoutBoundary_) {
    relayoutBoundary_ = parentBoundary;
    visitChildren([](RenderObject& child) { child.propagateRelayoutBoundary(); });
  }
}

void RenderObject::layoutWith(const Constraints& constraints, bool parentUsesSize) {
  const bool isBoundary = !parentUsesSize || sizedByParent() || constraints.isTight() || parent_ == nullptr;
  RenderObject* boundary = isBoundary ? this : parent_->relayoutBoundary_;
  if (!needsLayout_ && constraints_ && constraintsEqual(*constraints_, constraints)) {
    if (boundary != relayoutBoundary_) {
      relayoutBoundary_ = boundary;
      visitChildren([](RenderObject& child) { child.propagateRelayoutBoundary(); });
    }
    return;
  }
  constraints_ = copyConstraints(constraints);
  if (relayoutBoundary_ != nullptr && boundary != relayoutBoundary_) {
    visitChildren([](RenderObject& child) { child.cleanRelayoutBoundary(); });
  }
  relayoutBoundary_ = boundary;
  if (sizedByParent()) performResize();
  if (owner_) ++owner_->stats_.layouts;
  performLayout();
  needsLayout_ = false;
  markNeedsPaint();
}

void RenderObject::layoutWithoutResize() {
  if (owner_) ++owner_->stats_.layouts;
  performLayout();
  needsLayout_ = false;
  markNeedsPaint();
}

void RenderObject::invokeLayoutCallback(const std::function<void()>& callback) {
  doingLayoutWithCallback_ = true;
  try {
    callback();
  } catch (...) {
    doingLayoutWithCallback_ = false;
    throw;
  }
  doingLayoutWithCallback_ = false;
}

void RenderObject::markNeedsCompositingBitsUpdate() {
  if (needsCompositingBitsUpdate_) return;
  needsCompositingBitsUpdate_ = true;
  if (parent_) {
    if (parent_->needsCompositingBitsUpdate_) return;
    if (!isRepaintBoundary() && !parent_->isRepaintBoundary()) {
      parent_->markNeedsCompositingBitsUpdate();
      return;
    }
  }
  if (owner_ && !inCompositingList_) {
    inCompositingList_ = true;
    owner_->nodesNeedingCompositingBits_.push_back(this);
  }
}

void RenderObject::updateCompositingBits() {
  if (!needsCompositingBitsUpdate_) return;
  const bool old = needsCompositing_;
  needsCompositing_ = false;
  visitChildren([this](RenderObject& child) {
    child.updateCompositingBits();
    if (child.needsCompositing_) needsCompositing_ = true;
  });
  if (isRepaintBoundary() || alwaysNeedsCompositing()) needsCompositing_ = true;
  // A boundary that stops being one drops its layer; a new one needs a full repaint.
  if (!isRepaintBoundary() && wasRepaintBoundary_) {
    needsPaint_ = false;
    needsCompositedLayerUpdate_ = false;
    if (owner_) std::erase(owner_->nodesNeedingPaint_, this);
    inPaintList_ = false;
    markNeedsPaint();
  } else if (old != needsCompositing_) {
    markNeedsPaint();
  }
  needsCompositingBitsUpdate_ = false;
}

void RenderObject::markNeedsPaint() {
  if (needsPaint_) return;
  needsPaint_ = true;
  if (isRepaintBoundary() && wasRepaintBoundary_) {
    if (owner_) {
      if (!inPaintList_) {
        inPaintList_ = true;
        owner_->nodesNeedingPaint_.push_back(this);
      }
      owner_->requestVisualUpdate();
    }
  } else if (parent_) {
    parent_->markNeedsPaint();
  } else if (owner_) {
    // The root is always a repaint boundary of sorts.
    if (!inPaintList_) {
      inPaintList_ = true;
      owner_->nodesNeedingPaint_.push_back(this);
    }
    owner_->requestVisualUpdate();
  }
}

void RenderObject::markNeedsCompositedLayerUpdate() {
  if (needsCompositedLayerUpdate_ || needsPaint_) return;
  needsCompositedLayerUpdate_ = true;
  if (isRepaintBoundary() && wasRepaintBoundary_) {
    if (owner_) {
      if (!inPaintList_) {
        inPaintList_ = true;
        owner_->nodesNeedingPaint_.push_back(this);
      }
      owner_->requestVisualUpdate();
    }
  } else {
    needsCompositedLayerUpdate_ = false;
    markNeedsPaint();
  }
}

void RenderObject::skippedPaintingOnLayer() {
  // A dirty boundary whose layer is not in the tree: an ancestor has to repaint it.
  for (RenderObject* node = parent_; node; node = node->parent_) {
    if (node->isRepaintBoundary()) {
      if (!node->layer_ || !node->layer_->parent()) break;
      if (node->needsPaint_) break;
      node->needsPaint_ = true;
    }
  }
}

void RenderObject::paint(PaintingContext&, Offset) noexcept {}

void RenderObject::scheduleInitialFrame(std::shared_ptr<ContainerLayer> rootLayer) {
  HF_DCHECK(owner_ != nullptr);
  relayoutBoundary_ = this;
  needsLayout_ = true;
  if (!inLayoutList_) {
    inLayoutList_ = true;
    owner_->nodesNeedingLayout_.push_back(this);
  }
  layer_ = std::move(rootLayer);
  needsPaint_ = true;
  wasRepaintBoundary_ = true;
  if (!inPaintList_) {
    inPaintList_ = true;
    owner_->nodesNeedingPaint_.push_back(this);
  }
  owner_->requestVisualUpdate();
}

std::shared_ptr<OffsetLayer> RenderObject::updateCompositedLayer(std::shared_ptr<OffsetLayer> oldLayer) {
  return oldLayer ? std::move(oldLayer) : std::make_shared<OffsetLayer>();
}

void RenderObject::paintWithContext(PaintingContext& context, Offset offset) {
  if (needsLayout_) return;  // laid out later; the next frame paints it
  needsPaint_ = false;
  needsCompositedLayerUpdate_ = false;
  wasRepaintBoundary_ = isRepaintBoundary();
  if (context.stats_) ++context.stats_->paints;
  paint(context, offset);
}

void RenderObject::applyPaintTransform(const RenderObject&, Matrix4&) const {}

Matrix4 RenderObject::getTransformTo(const RenderObject* ancestor) const {
  Matrix4 transform;
  for (const RenderObject* node = this; node != ancestor && node->parent_; node = node->parent_) {
    Matrix4 step;
    node->parent_->applyPaintTransform(*node, step);
    transform = step * transform;
  }
  return transform;
}

void RenderObject::handleEvent(const PointerEvent&, const HitTestEntry&) {}

std::weak_ptr<const void> RenderObject::lifetimeToken() const {
  if (!lifetime_) lifetime_ = std::make_shared<char>(0);
  return std::shared_ptr<const void>(lifetime_);
}

void RenderObject::markNeedsSemanticsUpdate() {
  needsSemanticsUpdate_ = true;
  if (owner_) {
    owner_->semanticsDirty_ = true;
    if (owner_->semanticsEnabled_) owner_->requestVisualUpdate();
  }
}

void RenderObject::describeSemantics(SemanticsConfiguration&) const {}

std::string RenderObject::describe() const { return typeName(); }

std::string RenderObject::toStringDeep() const {
  std::ostringstream out;
  std::function<void(const RenderObject&, int)> walk = [&](const RenderObject& node, int indent) {
    out << std::string(indent * 2, ' ') << node.describe();
    if (node.needsLayout_) out << " NEEDS-LAYOUT";
    if (node.needsPaint_) out << " NEEDS-PAINT";
    out << "\n";
    node.visitChildren([&](RenderObject& child) { walk(child, indent + 1); });
  };
  walk(*this, 0);
  return out.str();
}

// ---- PipelineOwner ---------------------------------------------------------------------------

PipelineOwner::PipelineOwner(std::function<void()> onNeedVisualUpdate)
    : onNeedVisualUpdate_(std::move(onNeedVisualUpdate)) {}

PipelineOwner::~PipelineOwner() {
  if (root_ && root_->attached()) root_->detach();
}

void PipelineOwner::setRootNode(RenderObject* root) {
  if (root_ == root) return;
  if (root_ && root_->attached()) root_->detach();
  root_ = root;
  if (root_) root_->attach(*this);
}

void PipelineOwner::requestVisualUpdate() {
  if (onNeedVisualUpdate_) onNeedVisualUpdate_();
}

void PipelineOwner::forget(RenderObject& node) {
  if (node.inLayoutList_) std::erase(nodesNeedingLayout_, &node);
  if (node.inPaintList_) std::erase(nodesNeedingPaint_, &node);
  if (node.inCompositingList_) std::erase(nodesNeedingCompositingBits_, &node);
  node.inLayoutList_ = node.inPaintList_ = node.inCompositingList_ = false;
}

bool PipelineOwner::hasDirtyNodes() const {
  return !nodesNeedingLayout_.empty() || !nodesNeedingPaint_.empty() || !nodesNeedingCompositingBits_.empty();
}

void PipelineOwner::flushLayout() {
  doingLayout_ = true;
  while (!nodesNeedingLayout_.empty()) {
    auto dirty = std::move(nodesNeedingLayout_);
    nodesNeedingLayout_.clear();
    for (auto* node : dirty) node->inLayoutList_ = false;
    std::sort(dirty.begin(), dirty.end(), [](RenderObject* a, RenderObject* b) { return a->depth_ < b->depth_; });
    for (std::size_t i = 0; i < dirty.size(); ++i) {
      RenderObject* node = dirty[i];
      // Nodes laid out meanwhile are skipped; new dirt from layout callbacks waits its turn.
      if (node->needsLayout_ && node->owner_ == this) node->layoutWithoutResize();
      if (!nodesNeedingLayout_.empty()) {
        for (std::size_t j = i + 1; j < dirty.size(); ++j) {
          if (!dirty[j]->inLayoutList_) {
            dirty[j]->inLayoutList_ = true;
            nodesNeedingLayout_.push_back(dirty[j]);
          }
        }
        break;
      }
    }
  }
  doingLayout_ = false;
}

void PipelineOwner::flushCompositingBits() {
  auto dirty = std::move(nodesNeedingCompositingBits_);
  nodesNeedingCompositingBits_.clear();
  for (auto* node : dirty) node->inCompositingList_ = false;
  std::sort(dirty.begin(), dirty.end(), [](RenderObject* a, RenderObject* b) { return a->depth_ < b->depth_; });
  for (auto* node : dirty) {
    if (node->needsCompositingBitsUpdate_ && node->owner_ == this) node->updateCompositingBits();
  }
}

void PipelineOwner::flushPaint() {
  doingPaint_ = true;
  auto dirty = std::move(nodesNeedingPaint_);
  nodesNeedingPaint_.clear();
  for (auto* node : dirty) node->inPaintList_ = false;
  // Deepest first, so a boundary's repaint sees its child boundaries' fresh layers.
  std::sort(dirty.begin(), dirty.end(), [](RenderObject* a, RenderObject* b) { return a->depth_ > b->depth_; });
  for (auto* node : dirty) {
    if (node->owner_ != this) continue;
    if (!node->needsPaint_ && !node->needsCompositedLayerUpdate_) continue;
    if (node->layer_ && (node->layer_->parent() || node == root_)) {
      if (node->needsPaint_) {
        PaintingContext::repaintCompositedChild(*node, &stats_);
      } else {
        PaintingContext::updateLayerProperties(*node, &stats_);
      }
    } else {
      node->skippedPaintingOnLayer();
    }
  }
  doingPaint_ = false;
}

void PipelineOwner::setSemanticsEnabled(bool enabled) {
  if (semanticsEnabled_ == enabled) return;
  semanticsEnabled_ = enabled;
  semanticsDirty_ = true;
  if (!enabled) semanticsRoot_.reset();
  requestVisualUpdate();
}

namespace {

struct SemanticsBuilder {
  int nextId = 1;

  void build(const RenderObject& node, const Matrix4& toRoot, SemanticsNode& parent, SemanticsConfiguration* merge) {
    SemanticsConfiguration config;
    node.describeSemantics(config);
    SemanticsNode* target = &parent;
    SemanticsConfiguration* mergeInto = merge;
    if (merge) {
      merge->absorb(config);
    } else if (config.isSemanticBoundary || config.hasContent() || config.isMergingSemanticsOfDescendants) {
      auto child = std::make_unique<SemanticsNode>();
      child->id = nextId++;
      child->rect = toRoot.transformRect(node.semanticBounds());
      child->owner = &node;
      child->parent = &parent;
      child->config = std::move(config);
      target = child.get();
      parent.children.push_back(std::move(child));
      if (target->config.isMergingSemanticsOfDescendants) mergeInto = &target->config;
    }
    node.visitChildrenForSemantics([&](RenderObject& child) {
      Matrix4 childTransform;
      node.applyPaintTransform(child, childTransform);
      build(child, toRoot * childTransform, *target, mergeInto);
    });
  }
};

}  // namespace

void PipelineOwner::flushSemantics() {
  if (!semanticsEnabled_ || !semanticsDirty_ || !root_) return;
  semanticsDirty_ = false;
  auto root = std::make_unique<SemanticsNode>();
  root->id = 0;
  root->rect = root_->semanticBounds();
  root->owner = root_;
  SemanticsBuilder builder;
  builder.build(*root_, Matrix4(), *root, nullptr);
  semanticsRoot_ = std::move(root);
}

// ---- PaintingContext -------------------------------------------------------------------------

PaintingContext::PaintingContext(ContainerLayer& containerLayer, const Rect& estimatedBounds, PipelineStats* stats)
    : containerLayer_(containerLayer), estimatedBounds_(estimatedBounds), stats_(stats) {}

PaintingContext::~PaintingContext() { stopRecordingIfNeeded(); }

void PaintingContext::startRecording() {
  currentLayer_ = std::make_shared<PictureLayer>(estimatedBounds_);
  recorder_ = std::make_unique<PictureRecorder>(estimatedBounds_);
  canvas_ = &recorder_->canvas();
  containerLayer_.append(currentLayer_);
}

Canvas& PaintingContext::canvas() {
  if (!canvas_) startRecording();
  return *canvas_;
}

void PaintingContext::stopRecordingIfNeeded() {
  if (!canvas_) return;
  currentLayer_->setPicture(recorder_->endRecording());
  currentLayer_.reset();
  recorder_.reset();
  canvas_ = nullptr;
}

void PaintingContext::appendLayer(std::shared_ptr<Layer> layer) {
  stopRecordingIfNeeded();
  containerLayer_.append(std::move(layer));
}

void PaintingContext::paintChild(RenderObject& child, Offset offset) {
  if (child.isRepaintBoundary()) {
    stopRecordingIfNeeded();
    compositeChild(child, offset);
  } else if (child.wasRepaintBoundary_) {
    // It stopped being a boundary: its old layer goes and it paints inline.
    child.layer_.reset();
    child.paintWithContext(*this, offset);
  } else {
    child.paintWithContext(*this, offset);
  }
}

void PaintingContext::compositeChild(RenderObject& child, Offset offset) {
  if (child.needsPaint_ || !child.wasRepaintBoundary_ || !child.layer_) {
    repaintCompositedChild(child, stats_);
  } else if (child.needsCompositedLayerUpdate_) {
    updateLayerProperties(child, stats_);
  }
  auto* layer = static_cast<OffsetLayer*>(child.layer_.get());
  layer->setOffset(offset);
  appendLayer(child.layer_);
}

void PaintingContext::repaintCompositedChild(RenderObject& child, PipelineStats* stats) {
  std::shared_ptr<OffsetLayer> old = std::dynamic_pointer_cast<OffsetLayer>(child.layer_);
  if (old) old->removeAllChildren();
  const Offset keptOffset = old ? old->offset() : Offset::zero();
  std::shared_ptr<OffsetLayer> layer = child.updateCompositedLayer(old);
  if (layer != old) layer->setOffset(keptOffset);
  if (old && layer != old && old->parent()) {
    // Swap the new layer into the old one's place in the parent boundary's layer.
    ContainerLayer* parent = old->parent();
    std::vector<std::shared_ptr<Layer>> siblings = parent->children();
    parent->removeAllChildren();
    for (auto& sibling : siblings) parent->append(sibling.get() == old.get() ? layer : sibling);
  }
  child.layer_ = layer;
  child.needsCompositedLayerUpdate_ = false;
  if (stats) ++stats->repaintedBoundaries;
  PaintingContext context(*layer, child.paintBounds(), stats);
  child.paintWithContext(context, Offset::zero());
  context.stopRecordingIfNeeded();
}

void PaintingContext::updateLayerProperties(RenderObject& child, PipelineStats* stats) {
  auto old = std::dynamic_pointer_cast<OffsetLayer>(child.layer_);
  HF_DCHECK(old != nullptr);
  auto updated = child.updateCompositedLayer(old);
  HF_DCHECK(updated == old);
  child.needsCompositedLayerUpdate_ = false;
  if (stats) ++stats->layerUpdates;
}

void PaintingContext::pushLayer(std::shared_ptr<ContainerLayer> childLayer, const PaintingContextCallback& painter,
                                Offset offset, const Rect* childPaintBounds) {
  if (childLayer->hasChildren()) childLayer->removeAllChildren();
  appendLayer(childLayer);
  PaintingContext child(*childLayer, childPaintBounds ? *childPaintBounds : estimatedBounds_, stats_);
  painter(child, offset);
  child.stopRecordingIfNeeded();
}

namespace {

// The shared shape of the clip pushes: no clip paints as is; a composited clip goes through a
// (reused) clip layer; otherwise the current canvas is clipped around the painter.
template <class L, class Configure, class ClipCanvas>
std::shared_ptr<L> pushClipLayer(PaintingContext& context, bool needsCompositing, Offset offset,
                                 const Rect& offsetBounds, Clip clip,
                                 const PaintingContextCallback& painter, std::shared_ptr<L> oldLayer,
                                 Configure configure, ClipCanvas clipCanvas) {
  if (clip == Clip::none) {
    painter(context, offset);
    return nullptr;
  }
  if (needsCompositing) {
    auto layer = oldLayer ? std::move(oldLayer) : std::make_shared<L>();
    configure(*layer);
    layer->setClipBehavior(clip);
    context.pushLayer(layer, painter, offset, &offsetBounds);
    return layer;
  }
  context.canvas().save();
  clipCanvas(context.canvas());
  painter(context, offset);
  context.canvas().restore();  // the painter may have started a new picture
  return nullptr;
}

}  // namespace

std::shared_ptr<ClipRectLayer> PaintingContext::pushClipRect(bool needsCompositing, Offset offset, const Rect& clipRect,
                                                             const PaintingContextCallback& painter, Clip clip,
                                                             std::shared_ptr<ClipRectLayer> oldLayer) {
  const Rect offsetClip = clipRect.shift(offset);
  return pushClipLayer(
      *this, needsCompositing, offset, offsetClip, clip, painter, std::move(oldLayer),
      [&](ClipRectLayer& layer) { layer.setClipRect(offsetClip); },
      [&](Canvas& c) { c.clipRect(offsetClip, ClipOp::intersect, clip != Clip::hardEdge); });
}

std::shared_ptr<ClipRRectLayer> PaintingContext::pushClipRRect(bool needsCompositing, Offset offset, const Rect& bounds,
                                                               const RRect& clipRRect,
                                                               const PaintingContextCallback& painter, Clip clip,
                                                               std::shared_ptr<ClipRRectLayer> oldLayer) {
  const RRect offsetClip = clipRRect.shift(offset);
  return pushClipLayer(
      *this, needsCompositing, offset, bounds.shift(offset), clip, painter, std::move(oldLayer),
      [&](ClipRRectLayer& layer) { layer.setClipRRect(offsetClip); },
      [&](Canvas& c) { c.clipRRect(offsetClip, clip != Clip::hardEdge); });
}

std::shared_ptr<ClipPathLayer> PaintingContext::pushClipPath(bool needsCompositing, Offset offset, const Rect& bounds,
                                                             const Path& clipPath,
                                                             const PaintingContextCallback& painter, Clip clip,
                                                             std::shared_ptr<ClipPathLayer> oldLayer) {
  const Path offsetPath = clipPath.shift(offset);
  return pushClipLayer(
      *this, needsCompositing, offset, bounds.shift(offset), clip, painter, std::move(oldLayer),
      [&](ClipPathLayer& layer) { layer.setClipPath(offsetPath); },
      [&](Canvas& c) { c.clipPath(offsetPath, clip != Clip::hardEdge); });
}

std::shared_ptr<OpacityLayer> PaintingContext::pushOpacity(Offset offset, int alpha,
                                                           const PaintingContextCallback& painter,
                                                           std::shared_ptr<OpacityLayer> oldLayer) {
  auto layer = oldLayer ? std::move(oldLayer) : std::make_shared<OpacityLayer>();
  layer->setAlpha(alpha);
  layer->setOffset(offset);
  pushLayer(layer, painter, Offset::zero());
  return layer;
}

std::shared_ptr<TransformLayer> PaintingContext::pushTransform(bool needsCompositing, Offset offset,
                                                               const Matrix4& transform,
                                                               const PaintingContextCallback& painter,
                                                               std::shared_ptr<TransformLayer> oldLayer) {
  const Matrix4 effective = Matrix4::translationValues(offset.dx, offset.dy) * transform *
                            Matrix4::translationValues(-offset.dx, -offset.dy);
  if (needsCompositing) {
    auto layer = oldLayer ? std::move(oldLayer) : std::make_shared<TransformLayer>();
    layer->setTransform(effective);
    layer->setOffset(Offset::zero());
    const auto inverse = effective.inverted();
    const Rect bounds = inverse ? inverse->transformRect(estimatedBounds_) : estimatedBounds_;
    pushLayer(layer, painter, offset, &bounds);
    return layer;
  }
  Canvas& c = canvas();
  c.save();
  c.transform(effective);
  painter(*this, offset);
  canvas().restore();
  return nullptr;
}

// ---- Hit testing -----------------------------------------------------------------------------

HitTestResult::HitTestResult() { transforms_.emplace_back(); }

void HitTestResult::add(RenderObject& target, Offset localPosition) {
  path_.push_back({&target, transforms_.back(), localPosition, target.lifetimeToken()});
}

void HitTestResult::pushTransform(const Matrix4& transform) { transforms_.push_back(transform * transforms_.back()); }

void HitTestResult::pushOffset(Offset offset) {
  transforms_.push_back(Matrix4::translationValues(-offset.dx, -offset.dy) * transforms_.back());
}

void HitTestResult::popTransform() {
  HF_DCHECK(transforms_.size() > 1);
  transforms_.pop_back();
}

bool HitTestResult::contains(const RenderObject& target) const {
  return std::any_of(path_.begin(), path_.end(), [&](const HitTestEntry& e) { return e.target == &target; });
}

bool BoxHitTestResult::addWithPaintOffset(std::optional<Offset> offset, Offset position, const HitTest& hitTest) {
  if (!offset) return hitTest(*this, position);
  pushOffset(*offset);
  const bool hit = hitTest(*this, position - *offset);
  popTransform();
  return hit;
}

bool BoxHitTestResult::addWithPaintTransform(const std::optional<Matrix4>& transform, Offset position,
                                             const HitTest& hitTest) {
  if (!transform) return hitTest(*this, position);
  const auto inverse = transform->inverted();
  if (!inverse) return false;
  pushTransform(*inverse);
  const bool hit = hitTest(*this, inverse->transformPoint(position));
  popTransform();
  return hit;
}

// ---- Semantics -------------------------------------------------------------------------------

bool SemanticsConfiguration::hasContent() const {
  return !label.empty() || !value.empty() || !hint.empty() || !tooltip.empty() || !identifier.empty() ||
         liveRegion || isButton || isLink || isHeader || isImage || isTextField || isFocusable ||
         isEnabled.has_value() || isSelected.has_value() || isChecked.has_value() || isToggled.has_value() ||
         static_cast<bool>(onTap) || static_cast<bool>(onLongPress);
}

void SemanticsConfiguration::absorb(const SemanticsConfiguration& child) {
  auto join = [](std::string& into, const std::string& add) {
    if (add.empty()) return;
    if (!into.empty()) into += "\n";
    into += add;
  };
  join(label, child.label);
  if (value.empty()) value = child.value;
  if (hint.empty()) hint = child.hint;
  if (tooltip.empty()) tooltip = child.tooltip;
  if (identifier.empty()) identifier = child.identifier;
  liveRegion = liveRegion || child.liveRegion;
  isButton = isButton || child.isButton;
  isLink = isLink || child.isLink;
  isHeader = isHeader || child.isHeader;
  isImage = isImage || child.isImage;
  isTextField = isTextField || child.isTextField;
  isFocusable = isFocusable || child.isFocusable;
  if (!isEnabled) isEnabled = child.isEnabled;
  if (!isSelected) isSelected = child.isSelected;
  if (!isChecked) isChecked = child.isChecked;
  if (!isToggled) isToggled = child.isToggled;
  if (!onTap) onTap = child.onTap;
  if (!onLongPress) onLongPress = child.onLongPress;
}

bool SemanticsNode::visit(const std::function<bool(const SemanticsNode&)>& visitor) const {
  if (!visitor(*this)) return false;
  for (const auto& child : children) {
    if (!child->visit(visitor)) return false;
  }
  return true;
}

std::string SemanticsNode::toStringDeep(int indent) const {
  std::ostringstream out;
  out << std::string(indent * 2, ' ') << "node " << id << " " << rect.toString();
  if (!config.identifier.empty()) out << " id=\"" << config.identifier << "\"";
  if (!config.label.empty()) out << " label=\"" << config.label << "\"";
  if (!config.value.empty()) out << " value=\"" << config.value << "\"";
  if (config.isButton) out << " button";
  if (config.liveRegion) out << " liveRegion";
  out << "\n";
  for (const auto& child : children) out << child->toStringDeep(indent + 1);
  return out.str();
}

}  // namespace ui
