// RenderView: the root of the render tree. Sizes its child to the view's logical size and
// composites the layer tree into the frame buffer that the binding hands to the embedder.
#pragma once

#include <memory>

#include "toolkit/rendering/box.h"
#include "toolkit/rendering/layer.h"

namespace ui {

struct ViewConfiguration {
  Size logicalSize;
  double devicePixelRatio = 1.0;
  bool operator==(const ViewConfiguration&) const = default;
};

class RenderView final : public RenderBoxWithChild {
 public:
  explicit RenderView(ViewConfiguration configuration = {});
  const char* typeName() const override { return "RenderView"; }
  const ViewConfiguration& configuration() const { return configuration_; }
  // Relayout (and a full redraw when the device size changes).
  void setConfiguration(const ViewConfiguration& configuration);
  bool isRepaintBoundary() const override { return true; }
  // Queues the first layout and paint. Precondition: attached to a PipelineOwner.
  void prepareInitialFrame();
  // Composites the current layer tree; returns what the compositor did (damage included).
  const CompositeStats& compositeFrame();
  LayerCompositor& compositor() { return compositor_; }
  int deviceWidth() const;
  int deviceHeight() const;
  // Hit tests the tree at `position` (logical pixels); the view itself is always last.
  void hitTestFromRoot(BoxHitTestResult& result, Offset position);
  void paint(PaintingContext& context, Offset offset) noexcept override;

 protected:
  void performLayout() override;
  std::shared_ptr<OffsetLayer> updateCompositedLayer(std::shared_ptr<OffsetLayer> oldLayer) override;

 private:
  ViewConfiguration configuration_;
  LayerCompositor compositor_;
};

}  // namespace ui
