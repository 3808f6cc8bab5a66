// Navigator: a stack of routes shown in its own Overlay. Routes come from two sources that mix:
// the declarative pages list (each Page makes a route and is matched to it by key on every
// update) and imperative push/pop/remove of routes without a page, which sit above the page
// route below them and leave with it. A transition delegate decides how page routes enter
// (push animated / add at once) and leave (pop animated / complete / remove at once) when the
// pages list changes. Observers hear every push, pop, remove and replace.
//
// Ownership: the navigator's state owns its routes (std::unique_ptr) until they are disposed
// after leaving; pages are shared immutable values. Loop thread only.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/widgets/framework.h"
#include "toolkit/widgets/overlay.h"
#include "toolkit/widgets/ticker_provider.h"

namespace ui {

class NavigatorState;
class Page;
class Route;

// What a route answers to a pop request (back button, maybePop).
enum class RoutePopDisposition {
  pop,       // the route leaves
  doNotPop,  // the route stays; the request counts as handled
  bubble,    // the route stays; the request goes to whoever is next (the platform)
};

struct RouteSettings {
  std::string name;
  std::any arguments;
};

class Route {
 public:
  explicit Route(RouteSettings settings = {});
  virtual ~Route();
  Route(const Route&) = delete;
  Route& operator=(const Route&) = delete;

  // The page's name and arguments for a page route, else the given settings.
  const RouteSettings& settings() const;
  // The page this route shows (null for a pageless route).
  const std::shared_ptr<const Page>& page() const { return page_; }
  NavigatorState* navigator() const { return navigator_; }
  const std::vector<OverlayEntryRef>& overlayEntries() const { return overlayEntries_; }
  // Completes with the pop result (an empty any when removed or completed without one).
  Future<std::any> popped() const { return completer_.future(); }

  bool isCurrent() const;  // the top of its navigator
  bool isFirst() const;    // the bottom present route
  bool isActive() const;   // present and not leaving

  // ---- Hooks the navigator calls (subclasses extend them) ----
  // Creates the overlay entries (once, before the route is first shown).
  virtual std::vector<OverlayEntryRef> createOverlayEntries() { return {}; }
  virtual void install();
  // Entering with its transition / at once.
  virtual void didPush() {}
  virtual void didAdd() {}
  // Asked to leave with `result`. True: it is leaving and calls navigator()->finalizeRoute()
  // when its exit is over (the default: at once). False: it handled the pop itself.
  virtual bool didPop(const std::any& result);
  // The route above it changed (null: it became the top).
  virtual void didChangeNext(Route* next) { (void)next; }
  virtual void didPopNext(Route& next) { (void)next; }
  virtual void changedInternalState() {}
  // Whether a pop request should remove it (PopScope guards and page canPop answer here).
  virtual RoutePopDisposition popDisposition() const;
  // After a pop request: `didPop` says whether the route left.
  virtual void onPopInvoked(bool didPop, const std::any& result);
  // A pop would be handled inside the route (a local history); keeps canPop true.
  virtual bool willHandlePopInternally() const { return false; }
  virtual void dispose() noexcept;

 protected:
  void setPage(std::shared_ptr<const Page> page);

 private:
  friend class NavigatorState;
  RouteSettings settings_;
  std::shared_ptr<const Page> page_;
  NavigatorState* navigator_ = nullptr;
  std::vector<OverlayEntryRef> overlayEntries_;
  Completer<std::any> completer_;
  Route* lastNext_ = nullptr;
};

// A declarative description of a route. Two pages match (the route is kept and updated) when
// they have the same dynamic type and equal keys.
class Page {
 public:
  struct Props {
    KeyRef key;
    std::string name;
    std::any arguments;
    bool canPop = true;  // false: pop requests are refused (onPopInvoked still hears them)
    std::function<void(bool didPop, const std::any& result)> onPopInvoked;
  };
  explicit Page(Props props);
  virtual ~Page() = default;
  const Props& pageProps() const { return props_; }
  const Key* key() const { return props_.key.get(); }
  const RouteSettings& settings() const { return settings_; }
  bool canUpdate(const Page& other) const;
  virtual std::unique_ptr<Route> createRoute(BuildContext& context) const = 0;

 private:
  Props props_;
  RouteSettings settings_;
};
using PageRef = std::shared_ptr<const Page>;

class NavigatorObserver {
 public:
  virtual ~NavigatorObserver() = default;
  virtual void didPush(Route& route, Route* previousRoute) { (void)route, (void)previousRoute; }
  virtual void didPop(Route& route, Route* previousRoute) { (void)route, (void)previousRoute; }
  virtual void didRemove(Route& route, Route* previousRoute) { (void)route, (void)previousRoute; }
  virtual void didReplace(Route* newRoute, Route* oldRoute) { (void)newRoute, (void)oldRoute; }
};

// One page route whose fate the transition delegate decides.
class RouteTransitionRecord {
 public:
  Route& route() const { return *route_; }
  bool isWaitingForEnteringDecision() const { return entering_ && decision_ == Decision::none; }
  bool isWaitingForExitingDecision() const { return !entering_ && decision_ == Decision::none; }
  void markForPush();
  void markForAdd();
  void markForPop(std::any result = {});
  void markForComplete(std::any result = {});
  void markForRemove();

 private:
  friend class NavigatorState;
  enum class Decision { none, push, add, pop, complete, remove };
  Route* route_ = nullptr;
  bool entering_ = true;
  Decision decision_ = Decision::none;
  std::any result_;
};

class TransitionDelegate {
 public:
  virtual ~TransitionDelegate() = default;
  // `newPageRouteHistory` is the new list of page routes, bottom first (entering ones wait for
  // a decision); `exitingPageRoutes` the page routes that left the list. Every waiting record
  // must get a decision.
  virtual void resolve(const std::vector<RouteTransitionRecord*>& newPageRouteHistory,
                       const std::vector<RouteTransitionRecord*>& exitingPageRoutes) const = 0;
};

// Pushes an entering route that becomes the new top (when there was a history before), adds
// the others at once; pops the old top when it left and no route is pushed, removes the rest.
class DefaultTransitionDelegate final : public TransitionDelegate {
 public:
  void resolve(const std::vector<RouteTransitionRecord*>& newPageRouteHistory,
               const std::vector<RouteTransitionRecord*>& exitingPageRoutes) const override;
};

class Navigator final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    std::vector<PageRef> pages;
    // A page route left the history (popped or removed): the owner drops the page from its list.
    std::function<void(const Page&)> onDidRemovePage;
    // Without pages: the first route, made by onGenerateRoute from this name.
    std::string initialRoute = "/";
    std::function<std::unique_ptr<Route>(const RouteSettings&)> onGenerateRoute;
    std::shared_ptr<const TransitionDelegate> transitionDelegate;  // default when null
    std::vector<NavigatorObserver*> observers;                     // not owned
    Clip clipBehavior = Clip::hardEdge;
  };
  explicit Navigator(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

  // The nearest navigator above `context` (the outermost with rootNavigator), or null.
  static NavigatorState* maybeOf(BuildContext& context, bool rootNavigator = false);
  static NavigatorState& of(BuildContext& context, bool rootNavigator = false);

 private:
  Props props_;
};

class NavigatorState final : public TickerProviderStateOf<Navigator> {
 public:
  // ---- Imperative API ----
  Future<std::any> push(std::unique_ptr<Route> route);
  // Pops the top route with `result` (it may refuse through didPop).
  void pop(std::any result = {});
  // Asks the top route: true when the request was handled here (popped or refused).
  bool maybePop(std::any result = {});
  bool canPop() const;
  // Pops until `predicate` holds for the top route.
  void popUntil(const std::function<bool(Route&)>& predicate);
  // Removes `route` at once (no animation); its popped() completes with no result.
  void removeRoute(Route& route);
  // Replaces `oldRoute` by `newRoute` at once.
  void replace(Route& oldRoute, std::unique_ptr<Route> newRoute);
  Future<std::any> pushReplacement(std::unique_ptr<Route> route, std::any result = {});

  // The present routes, bottom first (leaving routes excluded).
  std::vector<Route*> routes() const;
  Route* topRoute() const;
  bool isLeaving(const Route& route) const;
  OverlayState* overlay() const;

  // A leaving route's exit is over: it leaves the history and is disposed after the frame.
  void finalizeRoute(Route& route);

  void initState() override;
  void didUpdateWidget(const Navigator& oldWidget) override;
  void dispose() noexcept override;
  WidgetRef build(BuildContext& context) override;

 private:
  enum class Lifecycle { adding, pushing, idle, popping, removing, disposed };
  struct RouteEntry {
    std::unique_ptr<Route> route;
    Lifecycle lifecycle = Lifecycle::idle;
    bool present() const { return lifecycle != Lifecycle::popping && lifecycle != Lifecycle::removing && lifecycle != Lifecycle::disposed; }
  };
  RouteEntry* entryOf(const Route& route);
  const RouteEntry* entryOf(const Route& route) const;
  void installRoute(Route& route);
  void updatePages();
  void rearrangeOverlay();
  void completeAndRemove(RouteEntry& entry, const std::any& result, bool notifyRemove,
                         std::optional<Route*> belowBefore = std::nullopt);
  Route* routeBelow(const Route& route) const;

  std::vector<RouteEntry> history_;
  void notifyNextChanges();
  void retire(std::unique_ptr<Route> route);
  std::vector<std::unique_ptr<Route>> retired_;  // disposed after the frame
  std::shared_ptr<GlobalKey> overlayKey_ = GlobalKey::create();
  std::vector<OverlayEntryRef> initialEntries_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
