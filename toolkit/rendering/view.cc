#include "toolkit/rendering/view.h"

#include <cmath>

#include "toolkit/foundation/check.h"

namespace ui {

RenderView::RenderView(ViewConfiguration configuration) : configuration_(configuration) {}

void RenderView::setConfiguration(const ViewConfiguration& configuration) {
  if (configuration == configuration_) return;
  configuration_ = configuration;
  compositor_.invalidateAll();
  markNeedsLayout();
}

void RenderView::prepareInitialFrame() { scheduleInitialFrame(std::make_shared<OffsetLayer>()); }

int RenderView::deviceWidth() const { return int(std::lround(configuration_.logicalSize.width * configuration_.devicePixelRatio)); }
int RenderView::deviceHeight() const { return int(std::lround(configuration_.logicalSize.height * configuration_.devicePixelRatio)); }

void RenderView::performLayout() {
  setSize(configuration_.logicalSize);
  if (RenderBox* c = child()) c->layout(BoxConstraints::tight(size()));
}

std::shared_ptr<OffsetLayer> RenderView::updateCompositedLayer(std::shared_ptr<OffsetLayer> oldLayer) {
  return oldLayer ? std::move(oldLayer) : std::make_shared<OffsetLayer>();
}

void RenderView::paint(PaintingContext& context, Offset offset) noexcept {
  if (RenderBox* c = child()) context.paintChild(*c, offset);
}

const CompositeStats& RenderView::compositeFrame() {
  HF_DCHECK(layer() != nullptr);
  return compositor_.composite(*layer(), deviceWidth(), deviceHeight(), configuration_.devicePixelRatio);
}

void RenderView::hitTestFromRoot(BoxHitTestResult& result, Offset position) {
  if (RenderBox* c = child()) c->hitTest(result, position);
  result.add(*this, position);
}

}  // namespace ui
