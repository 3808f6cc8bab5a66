// Router: joins the platform's notion of "where the app is" (a location text with optional
// state, coming from a RouteInformationProvider) to the app's own navigation (a RouterDelegate
// of some configuration type T), through a RouteInformationParser that converts in both
// directions. A BackButtonDispatcher brings the platform's back requests to the delegate.
//
//   provider.value ──parse──▶ T ──setInitial/New/RestoredRoutePath──▶ delegate ──build──▶ tree
//   provider ◀──routerReportsNewRouteInformation── restore(T) ◀──currentConfiguration── delegate
//
// Ownership: the router widget shares its four components (std::shared_ptr); whoever creates
// them (usually a RouterConfig built once by the app root) decides when they are disposed.
// Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/change_notifier.h"
#include "toolkit/foundation/check.h"
#include "toolkit/foundation/json.h"
#include "toolkit/widgets/framework.h"

namespace ui {

// A location the platform shows ("/club/players?sort=age") and an optional JSON state kept
// with a history entry. Values; equal when the location and the state are equal.
class RouteInformation {
 public:
  // The location "/" without state.
  RouteInformation();
  // An empty location becomes "/".
  explicit RouteInformation(std::string location);
  RouteInformation(std::string location, Json state);
  RouteInformation(const RouteInformation&) = default;
  RouteInformation& operator=(const RouteInformation&) = default;
  RouteInformation(RouteInformation&&) noexcept = default;
  RouteInformation& operator=(RouteInformation&&) noexcept = default;
  ~RouteInformation();

  // The whole location: path, then "?query" and "#fragment" when present.
  const std::string& location() const { return location_; }
  // The location's path ("/" when the location starts with "?" or "#").
  std::string path() const;
  // The text between "?" and "#" (without the "?"); nullopt when there is no "?".
  std::optional<std::string> query() const;
  // Null when the information has no state.
  const Json* state() const { return state_.get(); }

  friend bool operator==(const RouteInformation& a, const RouteInformation& b);

 private:
  std::string location_;
  std::shared_ptr<const Json> state_;  // immutable, so copies share it
};

// Converts route information to the delegate's configuration and back.
template <class T>
class RouteInformationParser {
 public:
  virtual ~RouteInformationParser() = default;
  // The configuration `routeInformation` stands for. May complete at once; a failed future is
  // reported as an uncaught error and leaves the delegate unchanged.
  virtual Future<T> parseRouteInformation(const RouteInformation& routeInformation) = 0;
  // The route information to show for `configuration`; nullopt reports nothing (the default).
  virtual std::optional<RouteInformation> restoreRouteInformation(const T& configuration) {
    (void)configuration;
    return std::nullopt;
  }
};

// The app's navigation as the router sees it. Notifying listeners makes the router rebuild
// and report currentConfiguration() back to the platform (after the frame).
template <class T>
class RouterDelegate : public ChangeNotifier {
 public:
  // The tree the router shows; `context` is below the router (Router::of finds it).
  virtual WidgetRef build(BuildContext& context) = 0;
  // A later location from the platform (a link, the desktop history's back/forward).
  virtual Future<void> setNewRoutePath(T configuration) = 0;
  // The first location, once, when the router starts. Default: setNewRoutePath.
  virtual Future<void> setInitialRoutePath(T configuration) {
    return setNewRoutePath(std::move(configuration));
  }
  // A configuration restored from saved state rather than asked for by the platform. The
  // toolkit itself never restores state yet; a router host that does calls
  // RouterStateBase::restoreRouteInformation. Default: setNewRoutePath.
  virtual Future<void> setRestoredRoutePath(T configuration) {
    return setNewRoutePath(std::move(configuration));
  }
  // The platform's back request: true when the app handled it, false to let the platform.
  virtual Future<bool> popRoute() = 0;
  // What the app shows now, for reporting; nullopt reports nothing (the default).
  virtual std::optional<T> currentConfiguration() const { return std::nullopt; }
};

// The source of route information: its value is the location to show; it notifies when the
// platform asks for another one.
class RouteInformationProvider : public Listenable {
 public:
  virtual const RouteInformation& value() const = 0;
  // The router shows `routeInformation` now (it changed inside the app). Does not notify.
  virtual void routerReportsNewRouteInformation(const RouteInformation& routeInformation) = 0;
};

// The provider for the desktop window: starts at a given location, takes later locations from
// the platform glue (didPushRouteInformation: the window's back/forward, an opened link) and
// hands the router's reports to a platform handler (the window's history).
class PlatformRouteInformationProvider final : public RouteInformationProvider {
 public:
  // Receives every report that changes the value (a repeated location is not reported again).
  using ReportHandler = std::function<void(const RouteInformation&)>;

  explicit PlatformRouteInformationProvider(RouteInformation initialRouteInformation,
                                            ReportHandler onReport = nullptr);
  ~PlatformRouteInformationProvider() override;

  const RouteInformation& value() const override { return value_; }
  [[nodiscard]] Subscription addListener(std::function<void()> listener) override;
  void routerReportsNewRouteInformation(const RouteInformation& routeInformation) override;

  // The platform asks to show `routeInformation`: it becomes the value and listeners hear it
  // (even when it equals the value: the app may have moved on without reporting).
  void didPushRouteInformation(RouteInformation routeInformation);
  void setReportHandler(ReportHandler onReport) { onReport_ = std::move(onReport); }

 private:
  RouteInformation value_;
  ReportHandler onReport_;
  ChangeNotifier notifier_;
};

class ChildBackButtonDispatcher;

// Routes a back request to the one place that should answer it. Child dispatchers that took
// priority answer first, the latest first; a child answering false passes the request to the
// next one and finally to this dispatcher's own callback (the latest added). Without any, the
// answer is the default value.
class BackButtonDispatcher {
 public:
  using Callback = std::function<Future<bool>()>;

  BackButtonDispatcher();
  BackButtonDispatcher(const BackButtonDispatcher&) = delete;
  BackButtonDispatcher& operator=(const BackButtonDispatcher&) = delete;
  // Children still alive are detached (they then answer only through their own callbacks).
  virtual ~BackButtonDispatcher();

  // Registers `callback` as this dispatcher's answer until the subscription is destroyed.
  [[nodiscard]] Subscription addCallback(Callback callback);
  bool hasCallbacks() const { return !callbacks_.empty(); }

  // Asks the children and callbacks as described above.
  Future<bool> invokeCallback(Future<bool> defaultValue);

  // Makes this dispatcher's own callback answer before any child (children stay registered
  // but are skipped until one of them takes priority again).
  virtual void takePriority();
  // Makes `child` answer before this dispatcher and its other children (a child dispatcher
  // also asks its own parent to defer to it, up to the root).
  virtual void deferTo(ChildBackButtonDispatcher& child);
  // Stops asking `child`.
  void forget(ChildBackButtonDispatcher& child);

  // A child whose requests come from this dispatcher. It may outlive this dispatcher: it is
  // then detached.
  std::unique_ptr<ChildBackButtonDispatcher> createChildBackButtonDispatcher();

 private:
  friend class ChildBackButtonDispatcher;
  struct Entry {
    std::uint64_t id;
    Callback callback;
  };
  std::vector<Entry> callbacks_;
  std::uint64_t nextId_ = 1;
  std::vector<ChildBackButtonDispatcher*> children_;  // not owned; answer from the back
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The dispatcher the platform glue talks to (the window's back button, the Escape-to-go-back
// shortcut, the mouse's back button when nothing else takes it).
class RootBackButtonDispatcher final : public BackButtonDispatcher {
 public:
  // The platform's back request; false lets the platform handle it.
  Future<bool> didPopRoute();
};

// A dispatcher nested in another one (a nested router's).
class ChildBackButtonDispatcher final : public BackButtonDispatcher {
 public:
  explicit ChildBackButtonDispatcher(BackButtonDispatcher& parent);
  ~ChildBackButtonDispatcher() override;
  // Also asks the parent (and its ancestors) to defer to this dispatcher.
  void takePriority() override;
  void deferTo(ChildBackButtonDispatcher& child) override;
  // Null once the parent is gone.
  BackButtonDispatcher* parent() const { return parent_; }

 private:
  friend class BackButtonDispatcher;
  BackButtonDispatcher* parent_;
};

// The components of a router, created together (typically once, by the app root).
template <class T>
struct RouterConfig {
  std::shared_ptr<RouteInformationProvider> routeInformationProvider;
  std::shared_ptr<RouteInformationParser<T>> routeInformationParser;
  std::shared_ptr<RouterDelegate<T>> routerDelegate;
  std::shared_ptr<BackButtonDispatcher> backButtonDispatcher;
};

class RouterStateBase;
template <class T>
class RouterState;

// The untyped part of Router<T>: finding the nearest router.
class RouterBase : public StatefulWidget {
 public:
  using StatefulWidget::StatefulWidget;
  // The nearest router above `context`, or null. Registers a dependency: the caller rebuilds
  // when the router's components change.
  static RouterStateBase* maybeOf(BuildContext& context);
  // As maybeOf; there must be a router (DCHECK).
  static RouterStateBase& of(BuildContext& context);
};

// The router widget. The provider and the parser come together (both or neither); without a
// provider the delegate is never told a location. Without a dispatcher, back requests do not
// reach the delegate.
template <class T>
class Router final : public RouterBase {
 public:
  struct Props {
    KeyRef key;
    std::shared_ptr<RouteInformationProvider> routeInformationProvider;
    std::shared_ptr<RouteInformationParser<T>> routeInformationParser;
    std::shared_ptr<RouterDelegate<T>> routerDelegate;  // required
    std::shared_ptr<BackButtonDispatcher> backButtonDispatcher;
  };
  explicit Router(Props p) : RouterBase(p.key), props_(std::move(p)) {}
  static std::shared_ptr<const Router> withConfig(const RouterConfig<T>& config, KeyRef key = nullptr) {
    return std::make_shared<const Router>(Props{
        .key = std::move(key),
        .routeInformationProvider = config.routeInformationProvider,
        .routeInformationParser = config.routeInformationParser,
        .routerDelegate = config.routerDelegate,
        .backButtonDispatcher = config.backButtonDispatcher,
    });
  }
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

  // The nearest router above `context` when it is a Router<T> (null otherwise, or without
  // one); registers a dependency like RouterBase::maybeOf.
  static RouterState<T>* maybeOf(BuildContext& context);
  // As maybeOf; there must be one (DCHECK).
  static RouterState<T>& of(BuildContext& context);

 private:
  Props props_;
};

// The state behind a router: follows the provider, rebuilds when the delegate notifies,
// reports the delegate's configuration after the frame, answers back requests.
class RouterStateBase : public State {
 public:
  RouterStateBase();
  ~RouterStateBase() override;

  virtual RouteInformationProvider* routeInformationProvider() const = 0;
  virtual BackButtonDispatcher* backButtonDispatcher() const = 0;
  virtual ChangeNotifier& routerDelegateListenable() const = 0;

  // Parses `routeInformation` and hands it to setRestoredRoutePath (state restoration).
  void restoreRouteInformation(const RouteInformation& routeInformation);

  void initState() override;
  void dispose() noexcept override;
  WidgetRef build(BuildContext& context) override;

 protected:
  enum class Intent { initial, newPath, restored };
  // Parses and hands the result to the delegate; the chain stops (without touching the
  // delegate) when `stillCurrent()` turns false before the parse completes.
  virtual Future<void> parseAndApply(const RouteInformation& routeInformation, Intent intent,
                                     std::function<bool()> stillCurrent) = 0;
  // restoreRouteInformation(currentConfiguration()), or nullopt.
  virtual std::optional<RouteInformation> restoredCurrentConfiguration() const = 0;
  virtual Future<bool> popRoute() = 0;
  virtual WidgetRef buildDelegate(BuildContext& context) = 0;
  void didUpdateWidgetUntyped(const StatefulWidget& oldWidget) override;

 private:
  void subscribe();
  void processRouteInformation(const RouteInformation& routeInformation, Intent intent);
  void scheduleReport();
  void report();

  RouteInformationProvider* subscribedProvider_ = nullptr;
  ChangeNotifier* subscribedDelegate_ = nullptr;
  BackButtonDispatcher* subscribedDispatcher_ = nullptr;
  Subscription providerSubscription_;
  Subscription delegateSubscription_;
  Subscription dispatcherSubscription_;
  std::uint64_t parseGeneration_ = 0;
  bool reportScheduled_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T>
class RouterState final : public RouterStateBase {
 public:
  const Router<T>& widget() const { return static_cast<const Router<T>&>(statefulWidget()); }
  RouterDelegate<T>& routerDelegate() const { return *widget().props().routerDelegate; }

  RouteInformationProvider* routeInformationProvider() const override {
    return widget().props().routeInformationProvider.get();
  }
  BackButtonDispatcher* backButtonDispatcher() const override {
    return widget().props().backButtonDispatcher.get();
  }
  ChangeNotifier& routerDelegateListenable() const override { return routerDelegate(); }

 protected:
  Future<void> parseAndApply(const RouteInformation& routeInformation, Intent intent,
                             std::function<bool()> stillCurrent) override {
    std::shared_ptr<RouterDelegate<T>> delegate = widget().props().routerDelegate;
    HF_DCHECK(widget().props().routeInformationParser != nullptr);
    return widget().props().routeInformationParser->parseRouteInformation(routeInformation).then(
        [delegate, intent, stillCurrent = std::move(stillCurrent)](const T& configuration) {
          if (!stillCurrent()) return Future<void>::value();
          switch (intent) {
            case Intent::initial: return delegate->setInitialRoutePath(configuration);
            case Intent::restored: return delegate->setRestoredRoutePath(configuration);
            case Intent::newPath: break;
          }
          return delegate->setNewRoutePath(configuration);
        });
  }
  std::optional<RouteInformation> restoredCurrentConfiguration() const override {
    const auto& parser = widget().props().routeInformationParser;
    if (!parser) return std::nullopt;
    std::optional<T> configuration = routerDelegate().currentConfiguration();
    if (!configuration) return std::nullopt;
    return parser->restoreRouteInformation(*configuration);
  }
  Future<bool> popRoute() override { return routerDelegate().popRoute(); }
  WidgetRef buildDelegate(BuildContext& context) override { return routerDelegate().build(context); }
};

template <class T>
std::unique_ptr<State> Router<T>::createState() const {
  return std::make_unique<RouterState<T>>();
}

template <class T>
RouterState<T>* Router<T>::maybeOf(BuildContext& context) {
  return dynamic_cast<RouterState<T>*>(RouterBase::maybeOf(context));
}

template <class T>
RouterState<T>& Router<T>::of(BuildContext& context) {
  RouterState<T>* state = maybeOf(context);
  HF_DCHECK(state != nullptr);
  return *state;
}

// ---- Application switcher description (the window title) ----

// What the window manager shows for the app: the window title (and, where supported, a colour
// in task switchers; 0 keeps the platform's).
struct ApplicationSwitcherDescription {
  std::string label;
  std::uint32_t primaryColor = 0;
  bool operator==(const ApplicationSwitcherDescription&) const = default;
};

// The platform glue installs the handler that applies a description (the desktop window plugin
// sets the title); its future fails when the window manager refused. Without a handler,
// setApplicationSwitcherDescription completes at once and does nothing. Returns the previous
// handler; an empty handler uninstalls.
using ApplicationSwitcherDescriptionHandler =
    std::function<Future<void>(const ApplicationSwitcherDescription&)>;
ApplicationSwitcherDescriptionHandler setApplicationSwitcherDescriptionHandler(
    ApplicationSwitcherDescriptionHandler handler);
// Asks the platform to show `description`. Fails as the handler's future does.
Future<void> setApplicationSwitcherDescription(const ApplicationSwitcherDescription& description);

}  // namespace ui
