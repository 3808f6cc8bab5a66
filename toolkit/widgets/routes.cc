#include "toolkit/widgets/routes.h"

#include <algorithm>

#include "toolkit/widgets/animated_builder.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/pop_scope.h"

namespace ui {

namespace {

// What ModalRoute::of finds: the route and the parts of its status dependents rebuild for.
class ModalScopeStatus final : public InheritedWidget {
 public:
  ModalScopeStatus(ModalRoute* route, bool isCurrent, bool canPop, WidgetRef child)
      : InheritedWidget(nullptr, std::move(child)), route_(route), isCurrent_(isCurrent), canPop_(canPop) {}
  ModalRoute* route() const { return route_; }
  bool updateShouldNotify(const InheritedWidget& old) const override {
    const auto& o = static_cast<const ModalScopeStatus&>(old);
    return o.route_ != route_ || o.isCurrent_ != isCurrent_ || o.canPop_ != canPop_;
  }

 private:
  ModalRoute* route_;
  bool isCurrent_;
  bool canPop_;
};

}  // namespace

// ---- TransitionRoute -------------------------------------------------------------------------

TransitionRoute::~TransitionRoute() = default;

void TransitionRoute::install() {
  Route::install();
  controller_ = std::make_unique<AnimationController>(AnimationController::Props{
      .vsync = navigator(),
      .duration = transitionDuration(),
      .reverseDuration = reverseTransitionDuration(),
  });
  statusSubscription_ = controller_->addStatusListener([this](AnimationStatus status) { onAnimationStatus(status); });
}

void TransitionRoute::didPush() {
  Route::didPush();
  if (transitionDuration() <= Duration(0)) {
    controller_->setValue(1.0);
  } else {
    controller_->forward();
  }
}

void TransitionRoute::didAdd() {
  Route::didAdd();
  controller_->setValue(1.0);
}

bool TransitionRoute::didPop(const std::any&) {
  if (!controller_ || reverseTransitionDuration() <= Duration(0) || controller_->isDismissed()) {
    if (controller_) controller_->setValue(0.0);
    // The dismissed status may already have finalised the route.
    if (navigator() && navigator()->isLeaving(*this)) navigator()->finalizeRoute(*this);
    return true;
  }
  controller_->reverse();
  return true;
}

void TransitionRoute::onAnimationStatus(AnimationStatus status) {
  if (status == AnimationStatus::dismissed && navigator() && navigator()->isLeaving(*this)) {
    navigator()->finalizeRoute(*this);
  }
}

void TransitionRoute::didChangeNext(Route* next) {
  Route::didChangeNext(next);
  auto* transition = dynamic_cast<TransitionRoute*>(next);
  Animation<double>* secondary = transition ? transition->animation() : nullptr;
  if (secondary == secondary_) return;
  secondary_ = secondary;
  secondaryChanged();
}

void TransitionRoute::dispose() noexcept {
  statusSubscription_.reset();
  if (controller_) controller_->dispose();
  Route::dispose();
}

// ---- ModalRoute ------------------------------------------------------------------------------

ModalRoute* ModalRoute::of(BuildContext& context) {
  const auto* status = context.dependOnInherited<ModalScopeStatus>();
  return status ? status->route() : nullptr;
}

WidgetRef ModalRoute::buildTransitions(BuildContext&, Animation<double>&, Animation<double>*, WidgetRef child) {
  return child;
}

std::vector<OverlayEntryRef> ModalRoute::createOverlayEntries() {
  barrierEntry_ = OverlayEntry::create({.builder = [this](BuildContext& c) { return buildBarrier(c); }});
  pageEntry_ = OverlayEntry::create({.builder = [this](BuildContext& c) { return buildScope(c); },
                                     .maintainState = maintainState()});
  return {barrierEntry_, pageEntry_};
}

WidgetRef ModalRoute::buildBarrier(BuildContext&) {
  const auto color = barrierColor();
  Animation<double>* anim = animation();
  auto barrier = [this, color, anim]() -> WidgetRef {
    std::optional<Color> shown = color;
    if (shown && anim) shown = shown->withOpacity(shown->opacity() * std::clamp(anim->value(), 0.0, 1.0));
    // A leaving route's barrier no longer blocks: the route below is already current.
    const bool leaving = navigator() && navigator()->isLeaving(*this);
    return make<IgnorePointer>({.ignoring = leaving,
                                .child = make<ModalBarrier>({.color = shown,
                                                             .dismissible = barrierDismissible(),
                                                             .onDismiss = [this] {
                                                               if (navigator() && isCurrent()) navigator()->maybePop();
                                                             },
                                                             .semanticsLabel = barrierLabel()})});
  };
  if (!color || !anim) return barrier();
  return make<AnimatedBuilder>(
      {.animation = anim, .builder = [barrier](BuildContext&, const WidgetRef&) { return barrier(); }});
}

WidgetRef ModalRoute::buildScope(BuildContext& context) {
  Animation<double>& anim = *animation();
  WidgetRef page = buildPage(context, anim, secondaryAnimation());
  WidgetRef shown = capturedThemes_.wrap(buildTransitions(context, anim, secondaryAnimation(), std::move(page)));
  const bool leaving = !navigator() || navigator()->isLeaving(*this);
  const bool canPop = navigator() && navigator()->canPop();
  return std::make_shared<const ModalScopeStatus>(this, isCurrent(), canPop,
                                make<IgnorePointer>({.ignoring = leaving, .child = make<RepaintBoundary>({.child = shown})}));
}

void ModalRoute::onAnimationStatus(AnimationStatus status) {
  // An opaque route hides what is below only once fully shown, so transitions see through.
  if (pageEntry_) pageEntry_->setOpaque(status == AnimationStatus::completed && opaque());
  if (pageEntry_) pageEntry_->markNeedsBuild();
  if (barrierEntry_) barrierEntry_->markNeedsBuild();
  TransitionRoute::onAnimationStatus(status);
}

void ModalRoute::changedInternalState() {
  if (pageEntry_) pageEntry_->markNeedsBuild();
  if (barrierEntry_) barrierEntry_->markNeedsBuild();
}

void ModalRoute::didChangeNext(Route* next) {
  TransitionRoute::didChangeNext(next);
  changedInternalState();  // isCurrent changed
}

void ModalRoute::secondaryChanged() { changedInternalState(); }

RoutePopDisposition ModalRoute::popDisposition() const {
  for (const PopScopeState* scope : popScopes_) {
    if (!scope->canPop()) return RoutePopDisposition::doNotPop;
  }
  return TransitionRoute::popDisposition();
}

void ModalRoute::onPopInvoked(bool didPop, const std::any& result) {
  const auto scopes = popScopes_;  // a callback may unregister
  for (PopScopeState* scope : scopes) scope->invoke(didPop, result);
  TransitionRoute::onPopInvoked(didPop, result);
}

void ModalRoute::registerPopScope(PopScopeState& scope) {
  if (std::find(popScopes_.begin(), popScopes_.end(), &scope) == popScopes_.end()) popScopes_.push_back(&scope);
}

void ModalRoute::unregisterPopScope(PopScopeState& scope) {
  popScopes_.erase(std::remove(popScopes_.begin(), popScopes_.end(), &scope), popScopes_.end());
}

void ModalRoute::dispose() noexcept {
  for (PopScopeState* scope : popScopes_) scope->route_ = nullptr;
  popScopes_.clear();
  barrierEntry_.reset();
  pageEntry_.reset();
  TransitionRoute::dispose();
}

Future<std::any> pushWithCapturedThemes(BuildContext& context, std::unique_ptr<ModalRoute> route, bool rootNavigator) {
  NavigatorState& navigator = Navigator::of(context, rootNavigator);
  route->setCapturedThemes(InheritedTheme::capture(context, &navigator.context()));
  return navigator.push(std::move(route));
}

// ---- PageRouteBuilder and BuilderPage ----------------------------------------------------------

PageRouteBuilder::PageRouteBuilder(Props props) : PageRoute(props.settings), props_(std::move(props)) {
  setCapturedThemes(props_.capturedThemes);
}

WidgetRef PageRouteBuilder::buildPage(BuildContext& context, Animation<double>& animation, Animation<double>* secondary) {
  return props_.pageBuilder ? props_.pageBuilder(context, animation, secondary) : make<SizedBox>({});
}

WidgetRef PageRouteBuilder::buildTransitions(BuildContext& context, Animation<double>& animation,
                                             Animation<double>* secondary, WidgetRef child) {
  if (!props_.transitionsBuilder) return child;
  return props_.transitionsBuilder(context, animation, secondary, std::move(child));
}

std::unique_ptr<Route> BuilderPage::createRoute(BuildContext&) const {
  // The route reads the builder from its current page, so page updates reach the content.
  auto self = std::make_shared<Route*>(nullptr);
  auto route = std::make_unique<PageRouteBuilder>(PageRouteBuilder::Props{
      .settings = settings(),
      .pageBuilder = [self](BuildContext& c, Animation<double>&, Animation<double>*) -> WidgetRef {
        const auto* page = *self ? dynamic_cast<const BuilderPage*>((*self)->page().get()) : nullptr;
        return page && page->props().builder ? page->props().builder(c) : make<SizedBox>({});
      },
      .transitionsBuilder = props_.transitionsBuilder,
      .transitionDuration = props_.transitionDuration,
      .opaque = props_.opaque,
  });
  *self = route.get();
  return route;
}

// ---- ModalBarrier ----------------------------------------------------------------------------

WidgetRef ModalBarrier::build(BuildContext&) const {
  WidgetRef fill = props_.color ? make<DecoratedBox>({.decoration = BoxDecoration{.color = props_.color}})
                                : make<SizedBox>({});
  auto onDismiss = props_.onDismiss;
  const bool dismissible = props_.dismissible;
  return make<Listener>({
      .onPointerUp = [onDismiss, dismissible](const PointerEvent&) {
        if (dismissible && onDismiss) onDismiss();
      },
      .behavior = HitTestBehavior::opaque,
      .child = make<Semantics>({.label = props_.semanticsLabel.empty() ? std::nullopt
                                                                       : std::optional<std::string>(props_.semanticsLabel),
                                .child = fill}),
  });
}

}  // namespace ui
