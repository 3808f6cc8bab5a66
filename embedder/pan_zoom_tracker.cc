#include "embedder/pan_zoom_tracker.h"

#include <cmath>

namespace hf::embedder {

void PanZoomTracker::open(Source source, std::vector<PanZoomStep>& steps) {
  if (source_ == source) return;
  for (const PanZoomStep& step : finish()) steps.push_back(step);
  source_ = source;
  panX_ = panY_ = rotation_ = 0;
  scale_ = 1;
  steps.push_back(current(HF_POINTER_PAN_ZOOM_START));
}

PanZoomStep PanZoomTracker::current(HfPointerPhase phase) const {
  return PanZoomStep{phase, panX_, panY_, scale_, rotation_};
}

std::vector<PanZoomStep> PanZoomTracker::finish() {
  if (source_ == Source::none) return {};
  source_ = Source::none;
  return {current(HF_POINTER_PAN_ZOOM_END)};
}

std::vector<PanZoomStep> PanZoomTracker::pinch(TouchpadPhase phase, double dx, double dy, double angleDelta,
                                               double scale) {
  std::vector<PanZoomStep> steps;
  if (phase == TouchpadPhase::end || phase == TouchpadPhase::cancel) {
    if (source_ == Source::pinch) return finish();
    return steps;
  }
  if (phase == TouchpadPhase::begin && source_ == Source::pinch) {
    for (const PanZoomStep& step : finish()) steps.push_back(step);
  }
  open(Source::pinch, steps);  // an update whose begin was missed starts the sequence too
  if (phase == TouchpadPhase::begin) return steps;
  if (std::isfinite(dx) && std::isfinite(dy)) {
    panX_ += dx;
    panY_ += dy;
  }
  if (std::isfinite(angleDelta)) rotation_ += angleDelta;
  if (std::isfinite(scale) && scale > 0) scale_ = scale;
  steps.push_back(current(HF_POINTER_PAN_ZOOM_UPDATE));
  return steps;
}

std::vector<PanZoomStep> PanZoomTracker::swipe(TouchpadPhase phase, double dx, double dy) {
  std::vector<PanZoomStep> steps;
  if (phase == TouchpadPhase::end || phase == TouchpadPhase::cancel) {
    if (source_ == Source::swipe) return finish();
    return steps;
  }
  if (phase == TouchpadPhase::begin && source_ == Source::swipe) {
    for (const PanZoomStep& step : finish()) steps.push_back(step);
  }
  open(Source::swipe, steps);
  if (phase == TouchpadPhase::begin) return steps;
  if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0)) return steps;
  panX_ += dx;
  panY_ += dy;
  steps.push_back(current(HF_POINTER_PAN_ZOOM_UPDATE));
  return steps;
}

std::vector<PanZoomStep> PanZoomTracker::scroll(double dx, double dy, bool stop) {
  std::vector<PanZoomStep> steps;
  if (source_ == Source::pinch || source_ == Source::swipe) return steps;
  if (stop) return finish();
  if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0)) return steps;
  open(Source::scroll, steps);
  panX_ -= dx * kScrollStepPixels;
  panY_ -= dy * kScrollStepPixels;
  steps.push_back(current(HF_POINTER_PAN_ZOOM_UPDATE));
  return steps;
}

}  // namespace hf::embedder
