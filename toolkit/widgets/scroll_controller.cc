#include "toolkit/widgets/scroll_controller.h"

#include <algorithm>

#include "toolkit/foundation/check.h"

namespace ui {

ScrollController::~ScrollController() { subscriptions_.clear(); }

ScrollPosition& ScrollController::position() const {
  HF_CHECK(positions_.size() == 1);  // one Scrollable uses this controller
  return *positions_.front();
}

void ScrollController::jumpTo(double value) {
  for (ScrollPosition* p : std::vector<ScrollPosition*>(positions_)) p->jumpTo(value);
}

Future<void> ScrollController::animateTo(double value, Duration duration, CurveRef curve) {
  if (positions_.empty()) return Future<void>::value();
  Future<void> last = Future<void>::value();
  for (ScrollPosition* p : std::vector<ScrollPosition*>(positions_)) last = p->animateTo(value, duration, curve);
  return last;
}

void ScrollController::attach(ScrollPosition& position) {
  if (std::find(positions_.begin(), positions_.end(), &position) != positions_.end()) return;
  positions_.push_back(&position);
  subscriptions_.push_back(position.addListener([this] { notifyListeners(); }));
}

void ScrollController::detach(ScrollPosition& position) {
  auto it = std::find(positions_.begin(), positions_.end(), &position);
  if (it == positions_.end()) return;
  subscriptions_.erase(subscriptions_.begin() + (it - positions_.begin()));
  positions_.erase(it);
}

}  // namespace ui
