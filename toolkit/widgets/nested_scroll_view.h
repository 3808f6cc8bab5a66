// NestedScrollView: an outer vertical scroll view whose header slivers collapse (or scroll
// away) before an inner scroll view in its body scrolls, and expand again only once the inner
// view is back at its start. Drags, flings and wheel scrolls over the body are shared out by a
// coordinator: towards the end the outer view takes what it can first, towards the start the
// inner view does. Drags and wheel scrolls over the header move the outer view alone.
//
// The body is built with the inner scroll view's controller and physics (several inner views,
// one per tab, may share them); the body is as tall as the viewport minus `pinnedHeaderExtent`,
// the part of the headers that stays when they are fully collapsed. Loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/widgets/scroll_controller.h"
#include "toolkit/widgets/scroll_physics.h"
#include "toolkit/widgets/framework.h"

namespace ui {

// Shares scroll deltas between the outer position and an inner one.
class NestedScrollCoordinator {
 public:
  explicit NestedScrollCoordinator(ScrollController& outer) : outer_(&outer) {}
  ScrollController& outer() const { return *outer_; }
  // Moves the outer position by as much of `delta` as its range allows; returns the rest.
  double moveOuter(double delta) const;
  // How far the outer position can still move towards the end / the start.
  double outerExtentAfter() const;
  double outerExtentBefore() const;

 private:
  ScrollController* outer_;
};

// The physics the body's inner scroll views use: they hand deltas to the outer position as
// described above, and their flings carry on into (or come from) the outer position.
class NestedInnerScrollPhysics final : public ScrollPhysics {
 public:
  NestedInnerScrollPhysics(std::shared_ptr<const NestedScrollCoordinator> coordinator,
                           std::shared_ptr<const ScrollPhysics> parent = nullptr);
  double applyPhysicsToUserOffset(const ScrollMetrics& position, double offset) const override;
  double applyPhysicsToPointerScroll(const ScrollMetrics& position, double delta) const override;
  std::unique_ptr<Simulation> createBallisticSimulation(const ScrollMetrics& position,
                                                        double velocity) const override;

 private:
  // Shares `delta` between the outer position and an inner one at `position`; returns the
  // inner position's part.
  double share(const ScrollMetrics& position, double delta) const;
  std::shared_ptr<const NestedScrollCoordinator> coordinator_;
};

// What the body's inner scroll views must use.
struct NestedInnerScroll {
  ScrollController* controller = nullptr;
  std::shared_ptr<const ScrollPhysics> physics;
};

class NestedScrollView final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    ScrollController* controller = nullptr;  // the outer position's; optional, not owned
    std::function<std::vector<WidgetRef>(BuildContext&)> headerSliverBuilder;
    std::function<WidgetRef(BuildContext&, const NestedInnerScroll&)> bodyBuilder;
    double pinnedHeaderExtent = 0;
  };
  explicit NestedScrollView(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

 private:
  Props props_;
};

}  // namespace ui
