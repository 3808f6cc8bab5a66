// The desktop's touchpad input (pinch and swipe gestures, smooth-scroll sequences) to the
// boundary's pan/zoom sequences (HF_POINTER_PAN_ZOOM_START, _UPDATE, _END).
#pragma once

#include <vector>

#include "embedder/hoopforge_embedder.h"

namespace hf::embedder {

// One event of a pan/zoom sequence; totals since its start, pans in logical pixels.
struct PanZoomStep {
  HfPointerPhase phase = HF_POINTER_PAN_ZOOM_START;
  double panX = 0;
  double panY = 0;
  double scale = 1;
  double rotation = 0;  // radians, clockwise
  bool operator==(const PanZoomStep&) const = default;
};

// GdkTouchpadGesturePhase, in its order.
enum class TouchpadPhase { begin, update, end, cancel };

// Keeps one sequence open at a time: a gesture that begins while another is open ends that one
// first, and scrolling during a pinch or swipe is dropped (it belongs to neither path). Pure:
// the view feeds it GDK's values and sends the steps it returns; ending a scroll sequence that
// never reports its stop (finish() after a pause) is the view's business.
class PanZoomTracker {
 public:
  // Logical pixels one smooth-scroll step pans: what a wheel notch scrolls in the app.
  static constexpr double kScrollStepPixels = 53.0;
  enum class Source { none, scroll, pinch, swipe };

  // A pinch of two or more fingers: `dx`, `dy` move its focal point (logical pixels),
  // `angleDelta` turns it (radians, clockwise), `scale` is relative to the begin.
  std::vector<PanZoomStep> pinch(TouchpadPhase phase, double dx, double dy, double angleDelta, double scale);
  // A swipe of three or more fingers pans by its deltas (logical pixels).
  std::vector<PanZoomStep> swipe(TouchpadPhase phase, double dx, double dy);
  // A smooth scroll from a touchpad: deltas in steps, positive towards the end; `stop` marks
  // the fingers' lift. The content follows the fingers, so the pan runs against the deltas.
  std::vector<PanZoomStep> scroll(double dx, double dy, bool stop);
  // Ends the open sequence, if any.
  std::vector<PanZoomStep> finish();

  Source source() const { return source_; }

 private:
  // Opens a sequence of `source` (ending another one first) unless it is open already.
  void open(Source source, std::vector<PanZoomStep>& steps);
  PanZoomStep current(HfPointerPhase phase) const;

  Source source_ = Source::none;
  double panX_ = 0;
  double panY_ = 0;
  double scale_ = 1;
  double rotation_ = 0;
};

}  // namespace hf::embedder
