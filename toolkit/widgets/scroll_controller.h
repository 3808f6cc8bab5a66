// ScrollController: lets app code read and drive the scroll positions of the Scrollables it is
// given to, and listen to their changes. Owned by app code (usually a State), which must
// outlive the Scrollables using it or dispose it after them. Loop thread only.
#pragma once

#include <vector>

#include "toolkit/foundation/change_notifier.h"
#include "toolkit/widgets/scroll_position.h"

namespace ui {

class ScrollController : public ChangeNotifier {
 public:
  explicit ScrollController(double initialScrollOffset = 0) : initialScrollOffset_(initialScrollOffset) {}
  ~ScrollController() override;

  double initialScrollOffset() const { return initialScrollOffset_; }
  bool hasClients() const { return !positions_.empty(); }
  const std::vector<ScrollPosition*>& positions() const { return positions_; }
  // The one position. Precondition: exactly one attached.
  ScrollPosition& position() const;
  double offset() const { return position().pixels(); }
  void jumpTo(double value);
  Future<void> animateTo(double value, Duration duration, CurveRef curve = nullptr);

  // Scrollables attach and detach their positions; listeners hear every position's changes.
  void attach(ScrollPosition& position);
  void detach(ScrollPosition& position);

 private:
  double initialScrollOffset_;
  std::vector<ScrollPosition*> positions_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace ui
