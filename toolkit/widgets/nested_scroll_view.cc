#include "toolkit/widgets/nested_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/animation/simulation.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/scroll_view.h"
#include "toolkit/widgets/sliver.h"

namespace ui {

namespace {

constexpr double kFlingDrag = 0.135;  // as the clamping physics' friction

// Shares a delta between the outer position and an inner one starting at `inner` in
// [min, max]: towards the end the outer position first, towards the start the inner one.
// Returns the inner position's new pixels.
double distribute(const NestedScrollCoordinator& coordinator, double inner, double min, double max,
                  double delta) {
  if (delta > 0) {
    const double rest = coordinator.moveOuter(delta);
    return std::clamp(inner + rest, std::min(inner, min), std::max(inner, max));
  }
  const double innerPart = std::max(delta, std::min(0.0, min - inner));
  const double rest = delta - innerPart;
  if (rest < 0) coordinator.moveOuter(rest);
  return inner + innerPart;
}

// A fling over the inner and outer positions together: a friction motion of the combined
// offset, each step shared out like a drag. Its x() is the inner position's pixels.
class NestedFlingSimulation final : public Simulation {
 public:
  NestedFlingSimulation(std::shared_ptr<const NestedScrollCoordinator> coordinator, const ScrollMetrics& inner,
                        double velocity, Tolerance tolerance)
      : coordinator_(std::move(coordinator)),
        friction_(kFlingDrag, 0, velocity, tolerance),
        min_(inner.minScrollExtent),
        max_(inner.maxScrollExtent),
        inner_(inner.pixels) {}

  double x(double time) const override {
    if (time <= lastTime_) return inner_;
    const double combined = friction_.x(time);
    const double delta = combined - lastCombined_;
    lastTime_ = time;
    lastCombined_ = combined;
    const double outerBefore = coordinator_->outer().hasClients() ? coordinator_->outer().offset() : 0;
    const double innerBefore = inner_;
    inner_ = distribute(*coordinator_, inner_, min_, max_, delta);
    const double outerAfter = coordinator_->outer().hasClients() ? coordinator_->outer().offset() : 0;
    stuck_ = delta != 0 && inner_ == innerBefore && outerAfter == outerBefore;
    return inner_;
  }
  double dx(double time) const override { return friction_.dx(time); }
  bool isDone(double time) const override { return stuck_ || friction_.isDone(time); }

 private:
  std::shared_ptr<const NestedScrollCoordinator> coordinator_;
  FrictionSimulation friction_;
  double min_;
  double max_;
  // The simulation is stepped once per frame by its position; these follow the steps.
  mutable double inner_;
  mutable double lastTime_ = 0;
  mutable double lastCombined_ = 0;
  mutable bool stuck_ = false;
};

class NestedScrollViewState final : public StateOf<NestedScrollView> {
 public:
  void initState() override {
    coordinator_ = std::make_shared<NestedScrollCoordinator>(outer());
    innerPhysics_ = std::make_shared<NestedInnerScrollPhysics>(coordinator_);
  }

  void didUpdateWidget(const NestedScrollView& oldWidget) override {
    if (oldWidget.props().controller == widget().props().controller) return;
    coordinator_ = std::make_shared<NestedScrollCoordinator>(outer());
    innerPhysics_ = std::make_shared<NestedInnerScrollPhysics>(coordinator_);
  }

  WidgetRef build(BuildContext& context) override {
    const auto& p = widget().props();
    std::vector<WidgetRef> slivers;
    if (p.headerSliverBuilder) slivers = p.headerSliverBuilder(context);
    WidgetRef body = p.bodyBuilder ? p.bodyBuilder(context, NestedInnerScroll{&inner_, innerPhysics_}) : nullptr;
    ScrollController* outerController = &outer();
    const double pinned = p.pinnedHeaderExtent;
    return make<LayoutBuilder>({
        .builder = [slivers = std::move(slivers), body, outerController, pinned](
                       BuildContext&, const BoxConstraints& constraints) mutable -> WidgetRef {
          std::vector<WidgetRef> all = slivers;
          const double viewport = std::isfinite(constraints.maxHeight) ? constraints.maxHeight : 0;
          all.push_back(make<SliverToBoxAdapter>({
              .child = make<SizedBox>({.height = std::max(0.0, viewport - pinned), .child = body}),
          }));
          return make<CustomScrollView>({
              .scroll = {.controller = outerController},
              .slivers = std::move(all),
          });
        },
    });
  }

 private:
  ScrollController& outer() { return widget().props().controller ? *widget().props().controller : ownOuter_; }

  ScrollController ownOuter_;
  ScrollController inner_;
  std::shared_ptr<NestedScrollCoordinator> coordinator_;
  std::shared_ptr<const NestedInnerScrollPhysics> innerPhysics_;
};

}  // namespace

double NestedScrollCoordinator::moveOuter(double delta) const {
  if (delta == 0 || !outer_->hasClients()) return delta;
  ScrollPosition& outer = outer_->position();
  const double moved = std::clamp(delta, -outerExtentBefore(), outerExtentAfter());
  if (moved != 0) outer.setPixels(outer.pixels() + moved);
  return delta - moved;
}

double NestedScrollCoordinator::outerExtentAfter() const {
  if (!outer_->hasClients()) return 0;
  return outer_->position().metrics().extentAfter();
}

double NestedScrollCoordinator::outerExtentBefore() const {
  if (!outer_->hasClients()) return 0;
  return outer_->position().metrics().extentBefore();
}

NestedInnerScrollPhysics::NestedInnerScrollPhysics(std::shared_ptr<const NestedScrollCoordinator> coordinator,
                                                   std::shared_ptr<const ScrollPhysics> parent)
    : ScrollPhysics(parent ? std::move(parent) : std::make_shared<ClampingScrollPhysics>()),
      coordinator_(std::move(coordinator)) {}

double NestedInnerScrollPhysics::share(const ScrollMetrics& position, double delta) const {
  return distribute(*coordinator_, position.pixels, position.minScrollExtent, position.maxScrollExtent, delta) -
         position.pixels;
}

double NestedInnerScrollPhysics::applyPhysicsToUserOffset(const ScrollMetrics& position, double offset) const {
  if (position.outOfRange()) return ScrollPhysics::applyPhysicsToUserOffset(position, offset);
  return ScrollPhysics::applyPhysicsToUserOffset(position, share(position, offset));
}

double NestedInnerScrollPhysics::applyPhysicsToPointerScroll(const ScrollMetrics& position, double delta) const {
  return ScrollPhysics::applyPhysicsToPointerScroll(position, share(position, delta));
}

std::unique_ptr<Simulation> NestedInnerScrollPhysics::createBallisticSimulation(const ScrollMetrics& position,
                                                                                double velocity) const {
  const bool reachesOuter = velocity > 0 ? coordinator_->outerExtentAfter() > 0
                                         : velocity < 0 && coordinator_->outerExtentBefore() > 0;
  if (position.outOfRange() || std::abs(velocity) < minFlingVelocity() || !reachesOuter) {
    return ScrollPhysics::createBallisticSimulation(position, velocity);
  }
  return std::make_unique<NestedFlingSimulation>(coordinator_, position, velocity, tolerance());
}

std::unique_ptr<State> NestedScrollView::createState() const { return std::make_unique<NestedScrollViewState>(); }

}  // namespace ui
