// The route kinds built on the navigator's overlay: TransitionRoute (an animation controller
// that runs in on push and out on pop, finalising the route when dismissed), ModalRoute (a
// barrier entry plus the page entry; blocks input below; pop guards through PopScope),
// PageRoute (opaque, full screen), PopupRoute (translucent, over the page) and PageRouteBuilder.
// A route's animation and the secondary animation (the route above it entering) are handed to
// buildTransitions. Loop thread only; routes are owned by their navigator.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/animation/animation.h"
#include "toolkit/painting/color.h"
#include "toolkit/widgets/inherited_theme.h"
#include "toolkit/widgets/navigator.h"

namespace ui {

class PopScopeState;

class TransitionRoute : public Route {
 public:
  using Route::Route;
  ~TransitionRoute() override;
  virtual Duration transitionDuration() const { return Duration(300000); }
  virtual Duration reverseTransitionDuration() const { return transitionDuration(); }
  // Opaque routes hide the routes below once fully shown.
  virtual bool opaque() const { return true; }
  // Null before install.
  AnimationController* controller() const { return controller_.get(); }
  Animation<double>* animation() const { return controller_.get(); }
  // The animation of the route above (null when none is above).
  Animation<double>* secondaryAnimation() const { return secondary_; }

  void install() override;
  void didPush() override;
  void didAdd() override;
  bool didPop(const std::any& result) override;
  void didChangeNext(Route* next) override;
  void dispose() noexcept override;

 protected:
  virtual void onAnimationStatus(AnimationStatus status);
  // The route above changed its secondary role; subclasses rebuild.
  virtual void secondaryChanged() {}

 private:
  std::unique_ptr<AnimationController> controller_;
  Subscription statusSubscription_;
  Animation<double>* secondary_ = nullptr;
};

class ModalRoute : public TransitionRoute {
 public:
  using TransitionRoute::TransitionRoute;
  // The route that shows `context` (null outside routes). Depends on the route's status.
  static ModalRoute* of(BuildContext& context);

  virtual bool barrierDismissible() const { return false; }
  virtual std::optional<Color> barrierColor() const { return std::nullopt; }
  virtual std::string barrierLabel() const { return {}; }
  // Whether the hidden route stays mounted (offstage) under an opaque route above.
  virtual bool maintainState() const { return true; }

  // The page content (built once per route state rebuild).
  virtual WidgetRef buildPage(BuildContext& context, Animation<double>& animation,
                              Animation<double>* secondaryAnimation) = 0;
  // Wraps the page in its transition; the default shows it as it is.
  virtual WidgetRef buildTransitions(BuildContext& context, Animation<double>& animation,
                                     Animation<double>* secondaryAnimation, WidgetRef child);

  std::vector<OverlayEntryRef> createOverlayEntries() override;
  RoutePopDisposition popDisposition() const override;
  void onPopInvoked(bool didPop, const std::any& result) override;
  void changedInternalState() override;
  void didChangeNext(Route* next) override;
  void dispose() noexcept override;

  // PopScope registration (their canPop and callbacks join the route's).
  void registerPopScope(PopScopeState& scope);
  void unregisterPopScope(PopScopeState& scope);

  // Themes the page (and its transitions) is built under, on top of what is above the
  // navigator: usually captured at the context that pushes the route. Set before the push.
  void setCapturedThemes(CapturedThemes themes) { capturedThemes_ = std::move(themes); }
  const CapturedThemes& capturedThemes() const { return capturedThemes_; }

 protected:
  void onAnimationStatus(AnimationStatus status) override;
  void secondaryChanged() override;

 private:
  WidgetRef buildBarrier(BuildContext& context);
  WidgetRef buildScope(BuildContext& context);
  OverlayEntryRef barrierEntry_;
  OverlayEntryRef pageEntry_;
  std::vector<PopScopeState*> popScopes_;
  CapturedThemes capturedThemes_;
};

// Pushes `route` on the navigator of `context` (the root one with rootNavigator), its page
// built under the themes found between `context` and that navigator.
Future<std::any> pushWithCapturedThemes(BuildContext& context, std::unique_ptr<ModalRoute> route,
                                        bool rootNavigator = false);

// Full-screen, opaque pages.
class PageRoute : public ModalRoute {
 public:
  using ModalRoute::ModalRoute;
  bool opaque() const override { return true; }
};

// Translucent routes over the current page (menus, dialogs) with a barrier below them.
class PopupRoute : public ModalRoute {
 public:
  using ModalRoute::ModalRoute;
  bool opaque() const override { return false; }
  bool maintainState() const override { return true; }
};

using RoutePageBuilder = std::function<WidgetRef(BuildContext&, Animation<double>&, Animation<double>*)>;
using RouteTransitionsBuilder =
    std::function<WidgetRef(BuildContext&, Animation<double>&, Animation<double>*, WidgetRef child)>;

// A page route made of callbacks.
class PageRouteBuilder : public PageRoute {
 public:
  struct Props {
    RouteSettings settings;
    RoutePageBuilder pageBuilder;
    RouteTransitionsBuilder transitionsBuilder;  // none: the page as it is
    Duration transitionDuration = Duration(300000);
    std::optional<Duration> reverseTransitionDuration;
    bool opaque = true;
    bool barrierDismissible = false;
    std::optional<Color> barrierColor;
    bool maintainState = true;
    CapturedThemes capturedThemes;  // see ModalRoute::setCapturedThemes
  };
  explicit PageRouteBuilder(Props props);
  Duration transitionDuration() const override { return props_.transitionDuration; }
  Duration reverseTransitionDuration() const override {
    return props_.reverseTransitionDuration.value_or(props_.transitionDuration);
  }
  bool opaque() const override { return props_.opaque; }
  bool barrierDismissible() const override { return props_.barrierDismissible; }
  std::optional<Color> barrierColor() const override { return props_.barrierColor; }
  bool maintainState() const override { return props_.maintainState; }
  WidgetRef buildPage(BuildContext& context, Animation<double>& animation, Animation<double>* secondary) override;
  WidgetRef buildTransitions(BuildContext& context, Animation<double>& animation, Animation<double>* secondary,
                             WidgetRef child) override;

 private:
  Props props_;
};

// A page whose route is a PageRouteBuilder with the page's builder (the route's content follows
// the current page on every update).
class BuilderPage final : public Page {
 public:
  struct Props {
    Page::Props page;
    std::function<WidgetRef(BuildContext&)> builder;
    Duration transitionDuration = Duration(300000);
    bool opaque = true;
    RouteTransitionsBuilder transitionsBuilder;
  };
  explicit BuilderPage(Props props) : Page(props.page), props_(std::move(props)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<Route> createRoute(BuildContext& context) const override;

 private:
  Props props_;
};

// A barrier that blocks input to what is below and, when dismissible, calls onDismiss on tap.
class ModalBarrier final : public StatelessWidget {
 public:
  struct Props {
    KeyRef key;
    std::optional<Color> color;
    bool dismissible = true;
    std::function<void()> onDismiss;
    std::string semanticsLabel;
  };
  explicit ModalBarrier(Props p) : StatelessWidget(p.key), props_(std::move(p)) {}
  WidgetRef build(BuildContext& context) const override;

 private:
  Props props_;
};

}  // namespace ui
