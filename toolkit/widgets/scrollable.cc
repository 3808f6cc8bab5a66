#include "toolkit/widgets/scrollable.h"

#include <algorithm>

#include "toolkit/async/event_loop.h"
#include "toolkit/gestures/gesture_binding.h"
#include "toolkit/rendering/viewport.h"
#include "toolkit/widgets/actions.h"
#include "toolkit/widgets/focus_manager.h"
#include "toolkit/widgets/gesture_detector.h"
#include "toolkit/widgets/page_storage.h"

namespace ui {
namespace {

class ScrollableScope final : public InheritedWidget {
 public:
  ScrollableScope(ScrollableState* state, WidgetRef child) : InheritedWidget(nullptr, std::move(child)), state_(state) {}
  ScrollableState* state() const { return state_; }
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const ScrollableScope&>(old).state_ != state_;
  }

 private:
  ScrollableState* state_;
};

bool isVertical(AxisDirection d) { return axisDirectionToAxis(d) == Axis::vertical; }

// Whether `direction` moves towards the end of a scrollable laid out along `axisDirection`
// (+1), towards its start (-1), or across it (0).
int towardsEnd(AxisDirection axisDirection, TraversalDirection direction) {
  switch (axisDirection) {
    case AxisDirection::down: return direction == TraversalDirection::down ? 1 : direction == TraversalDirection::up ? -1 : 0;
    case AxisDirection::up: return direction == TraversalDirection::up ? 1 : direction == TraversalDirection::down ? -1 : 0;
    case AxisDirection::right: return direction == TraversalDirection::right ? 1 : direction == TraversalDirection::left ? -1 : 0;
    case AxisDirection::left: return direction == TraversalDirection::left ? 1 : direction == TraversalDirection::right ? -1 : 0;
  }
  return 0;
}

bool isInside(BuildContext& inner, BuildContext& outer) {
  bool found = false;
  inner.visitAncestorElements([&](Element& e) {
    found = &e == &outer;
    return !found;
  });
  return found;
}

}  // namespace

std::unique_ptr<State> Scrollable::createState() const { return std::make_unique<ScrollableState>(); }

ScrollableState* Scrollable::maybeOf(BuildContext& context) {
  auto* scope = context.dependOnInherited<ScrollableScope>();
  return scope ? scope->state() : nullptr;
}

Future<void> Scrollable::ensureVisible(BuildContext& context, double alignment, Duration duration, CurveRef curve) {
  RenderObject* target = context.findRenderObject();
  Future<void> last = Future<void>::value();
  if (!target) return last;
  // Innermost first: each scrollable reveals the target within itself.
  BuildContext* current = &context;
  for (;;) {
    auto* scope = current->findInherited<ScrollableScope>();
    if (!scope) break;
    ScrollableState* state = scope->state();
    if (RenderObject* viewport = state->viewportRenderObject()) {
      state->position().setViewport(viewport);
      last = state->position().ensureVisible(*target, alignment, duration, curve);
    }
    current = &state->context();
  }
  return last;
}

RenderObject* ScrollableState::viewportRenderObject() {
  RenderObject* node = context().findRenderObject();
  while (node) {
    if (dynamic_cast<RenderViewport*>(node) || dynamic_cast<RenderSingleChildViewport*>(node)) return node;
    RenderObject* only = nullptr;
    int count = 0;
    node->visitChildren([&](RenderObject& child) {
      only = &child;
      ++count;
    });
    node = count == 1 ? only : nullptr;
  }
  return nullptr;
}

void ScrollableState::initState() {
  const auto& p = widget().props();
  double initial = p.controller ? p.controller->initialScrollOffset() : 0;
  if (!p.pageStorageKey.empty()) {
    if (PageStorageBucket* bucket = PageStorage::of(context())) initial = bucket->read(p.pageStorageKey).value_or(initial);
  }
  position_ = std::make_unique<ScrollPosition>(p.physics, *this, p.axisDirection, initial);
  position_->setNotificationContext(&context());
  controller_ = p.controller;
  if (controller_) controller_->attach(*position_);
}

void ScrollableState::didUpdateWidget(const Scrollable&) {
  const auto& p = widget().props();
  position_->setPhysics(p.physics ? p.physics : std::make_shared<ClampingScrollPhysics>());
  position_->setAxisDirection(p.axisDirection);
  if (p.controller != controller_) {
    if (controller_) controller_->detach(*position_);
    controller_ = p.controller;
    if (controller_) controller_->attach(*position_);
  }
}

void ScrollableState::saveOffset() {
  const auto& key = widget().props().pageStorageKey;
  if (key.empty()) return;
  if (PageStorageBucket* bucket = PageStorage::of(context())) bucket->write(key, position_->pixels());
}

void ScrollableState::deactivate() { saveOffset(); }

void ScrollableState::dispose() noexcept {
  if (controller_) controller_->detach(*position_);
  controller_ = nullptr;
  position_->setNotificationContext(nullptr);
  position_->goIdle();
  position_.reset();
  alive_.reset();
}

double ScrollableState::directionSign() const {
  const AxisDirection d = axisDirection();
  return d == AxisDirection::up || d == AxisDirection::left ? 1.0 : -1.0;
}

void ScrollableState::handleDragUpdate(double primaryDelta) { position_->dragUpdate(directionSign() * primaryDelta); }

void ScrollableState::handleDragEnd(double primaryVelocity) { position_->endDrag(directionSign() * primaryVelocity); }

void ScrollableState::handlePointerSignal(const PointerEvent& event) {
  const bool shifted = (event.modifiers & kModifierShift) != 0;
  double delta = isVertical(axisDirection()) ? (shifted ? 0 : event.scrollDelta.dy)
                                              : (shifted && event.scrollDelta.dx == 0 ? event.scrollDelta.dy : event.scrollDelta.dx);
  if (axisDirection() == AxisDirection::up || axisDirection() == AxisDirection::left) delta = -delta;
  if (!position_->canPointerScroll(delta)) return;  // at the edge: an outer scrollable may take it
  ScrollPosition* position = position_.get();
  GestureBinding::instance().pointerSignalResolver().registerCallback(
      event, [position, delta](const PointerEvent&) { position->pointerScroll(delta); });
}

WidgetRef ScrollableState::build(BuildContext& context) {
  const auto& p = widget().props();
  WidgetRef viewport = p.viewportBuilder ? p.viewportBuilder(context, *position_) : nullptr;

  const bool vertical = isVertical(p.axisDirection);
  auto configureDrag = [this, devices = p.dragDevices, behavior = p.dragStartBehavior](DragGestureRecognizer& r) {
    r.onDown = [this](const DragDownDetails&) { position_->hold(); };
    r.onStart = [this](const DragStartDetails&) { position_->beginDrag(); };
    r.onUpdate = [this](const DragUpdateDetails& d) { handleDragUpdate(d.primaryDelta.value_or(0)); };
    r.onEnd = [this](const DragEndDetails& d) { handleDragEnd(d.primaryVelocity.value_or(0)); };
    r.onCancel = [this] { position_->cancelDrag(); };
    r.dragStartBehavior = behavior;
    r.supportedDevices = devices;
    r.minFlingVelocity = position_->physics().minFlingVelocity();
    r.maxFlingVelocity = position_->physics().maxFlingVelocity();
  };
  GestureFactories gestures;
  if (vertical) {
    gestures.push_back(std::make_shared<GestureRecognizerFactoryWithHandlers<VerticalDragGestureRecognizer>>(
        [] { return std::make_unique<VerticalDragGestureRecognizer>(); },
        [configureDrag](VerticalDragGestureRecognizer& r) { configureDrag(r); }));
  } else {
    gestures.push_back(std::make_shared<GestureRecognizerFactoryWithHandlers<HorizontalDragGestureRecognizer>>(
        [] { return std::make_unique<HorizontalDragGestureRecognizer>(); },
        [configureDrag](HorizontalDragGestureRecognizer& r) { configureDrag(r); }));
  }

  ScrollPosition* position = position_.get();
  const AxisDirection axisDirection = p.axisDirection;
  const double lineStep = p.keyboardLineStep;
  auto scrollBy = [position](double delta) {
    const double target = std::clamp(position->pixels() + delta, position->minScrollExtent(), position->maxScrollExtent());
    if (target != position->pixels()) (void)position->animateTo(target, Duration(100000), Curves::easeInOut);
  };
  auto scrollAction = makeCallbackAction<ScrollIntent>(
      [position, axisDirection, lineStep, scrollBy](const ScrollIntent& intent) {
        const int sign = towardsEnd(axisDirection, intent.direction);
        if (intent.extent) {
          (void)position->animateTo(sign > 0 ? position->maxScrollExtent() : position->minScrollExtent(), Duration(100000),
                                    Curves::easeInOut);
          return;
        }
        const double step = intent.type == ScrollIncrementType::page ? position->viewportDimension() * 0.8 : lineStep;
        scrollBy(sign * step);
      },
      [axisDirection](const ScrollIntent& intent) { return towardsEnd(axisDirection, intent.direction) != 0; });
  // Arrow keys move the focus when something focusable lies that way, and scroll otherwise.
  BuildContext* self = &context;
  std::weak_ptr<bool> alive = alive_;
  auto directionalAction = makeCallbackAction<DirectionalFocusIntent>(
      [axisDirection, lineStep, scrollBy, self, alive](const DirectionalFocusIntent& intent) {
        FocusNode* primary = FocusManager::instance().primaryFocus();
        if (primary && primary->focusInDirection(intent.direction)) {
          // Reveal the newly focused item once the focus moved.
          EventLoop::current().scheduleMicrotask([self, alive] {
            if (!alive.lock()) return;
            FocusManager::instance().applyFocusChangesIfNeeded();
            FocusNode* focused = FocusManager::instance().primaryFocus();
            if (focused && focused->context() && focused->context()->mounted() && isInside(*focused->context(), *self)) {
              (void)Scrollable::ensureVisible(*focused->context(), 0.5, Duration(100000));
            }
          });
          return;
        }
        const int sign = towardsEnd(axisDirection, intent.direction);
        if (sign != 0) scrollBy(sign * lineStep);
      });

  return std::make_shared<ScrollableScope>(
      this, make<Actions>({
                .actions = {scrollAction, directionalAction},
                .child = make<PointerSignalListener>({
                    .onPointerSignal = [this](const PointerEvent& e) { handlePointerSignal(e); },
                    .claim = false,
                    .behavior = HitTestBehavior::opaque,
                    .child = make<RawGestureDetector>({
                        .gestures = std::move(gestures),
                        .behavior = HitTestBehavior::opaque,
                        .child = viewport,
                    }),
                }),
            }));
}

}  // namespace ui
