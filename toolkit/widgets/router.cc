#include "toolkit/widgets/router.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "toolkit/async/event_loop.h"
#include "toolkit/foundation/check.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/binding.h"

namespace ui {

// ---- RouteInformation ----

RouteInformation::RouteInformation() : location_("/") {}

RouteInformation::RouteInformation(std::string location)
    : location_(location.empty() ? std::string(1, '/') : std::move(location)) {}

RouteInformation::RouteInformation(std::string location, Json state)
    : RouteInformation(std::move(location)) {
  state_ = std::make_shared<const Json>(std::move(state));
}

RouteInformation::~RouteInformation() = default;

std::string RouteInformation::path() const {
  const std::string path = location_.substr(0, location_.find_first_of("?#"));
  return path.empty() ? "/" : path;
}

std::optional<std::string> RouteInformation::query() const {
  const std::size_t fragment = location_.find('#');
  const std::size_t mark = location_.find('?');
  if (mark == std::string::npos || mark > fragment) return std::nullopt;
  const std::size_t end = fragment == std::string::npos ? location_.size() : fragment;
  return location_.substr(mark + 1, end - mark - 1);
}

bool operator==(const RouteInformation& a, const RouteInformation& b) {
  if (a.location_ != b.location_) return false;
  if (!a.state_ || !b.state_) return !a.state_ && !b.state_;
  return *a.state_ == *b.state_;
}

// ---- PlatformRouteInformationProvider ----

PlatformRouteInformationProvider::PlatformRouteInformationProvider(
    RouteInformation initialRouteInformation, ReportHandler onReport)
    : value_(std::move(initialRouteInformation)), onReport_(std::move(onReport)) {}

PlatformRouteInformationProvider::~PlatformRouteInformationProvider() { notifier_.dispose(); }

Subscription PlatformRouteInformationProvider::addListener(std::function<void()> listener) {
  return notifier_.addListener(std::move(listener));
}

void PlatformRouteInformationProvider::routerReportsNewRouteInformation(
    const RouteInformation& routeInformation) {
  if (routeInformation == value_) return;
  value_ = routeInformation;
  if (onReport_) onReport_(value_);
}

void PlatformRouteInformationProvider::didPushRouteInformation(RouteInformation routeInformation) {
  value_ = std::move(routeInformation);
  notifier_.notifyListeners();
}

// ---- Back button dispatchers ----

BackButtonDispatcher::BackButtonDispatcher() = default;

BackButtonDispatcher::~BackButtonDispatcher() {
  *alive_ = false;
  for (ChildBackButtonDispatcher* child : children_) child->parent_ = nullptr;
}

Subscription BackButtonDispatcher::addCallback(Callback callback) {
  HF_DCHECK(callback);
  const std::uint64_t id = nextId_++;
  callbacks_.push_back({id, std::move(callback)});
  std::weak_ptr<bool> alive = alive_;
  return Subscription([this, alive, id] {
    if (alive.expired()) return;
    std::erase_if(callbacks_, [id](const Entry& e) { return e.id == id; });
  });
}

Future<bool> BackButtonDispatcher::invokeCallback(Future<bool> defaultValue) {
  // Each child is asked in turn from the latest; the chain holds only weak references, so a
  // dispatcher destroyed while a child's answer is pending ends the chain with "not handled".
  struct Chain {
    std::weak_ptr<bool> alive;
    BackButtonDispatcher* self;
    std::vector<ChildBackButtonDispatcher*> children;
    Future<bool> defaultValue;
  };
  auto chain = std::make_shared<Chain>(Chain{alive_, this, children_, defaultValue});
  auto ownAnswer = [chain]() -> Future<bool> {
    if (chain->alive.expired()) return Future<bool>::value(false);
    BackButtonDispatcher& self = *chain->self;
    if (self.callbacks_.empty()) return chain->defaultValue;
    Callback callback = self.callbacks_.back().callback;  // a copy: it may remove itself
    return callback();
  };
  // Asks children[index - 1] (index counts down); falls back to the own callback at 0.
  auto ask = std::make_shared<std::function<Future<bool>(std::size_t)>>();
  std::weak_ptr<std::function<Future<bool>(std::size_t)>> weakAsk = ask;
  *ask = [chain, ownAnswer, weakAsk](std::size_t index) -> Future<bool> {
    if (index == 0 || chain->alive.expired()) return ownAnswer();
    BackButtonDispatcher& self = *chain->self;
    ChildBackButtonDispatcher* child = chain->children[index - 1];
    // A child forgotten meanwhile is skipped.
    if (std::find(self.children_.begin(), self.children_.end(), child) == self.children_.end()) {
      return (*weakAsk.lock())(index - 1);
    }
    auto askRef = weakAsk.lock();
    return child->invokeCallback(chain->defaultValue).then([askRef, index](const bool& handled) {
      if (handled) return Future<bool>::value(true);
      return (*askRef)(index - 1);
    });
  };
  Future<bool> result = (*ask)(chain->children.size());
  // The continuations hold `ask`; keep it alive until the answer arrives, then let it go.
  return result.whenComplete([ask] {});
}

void BackButtonDispatcher::takePriority() { children_.clear(); }

void BackButtonDispatcher::deferTo(ChildBackButtonDispatcher& child) {
  HF_DCHECK(child.parent_ == this);
  forget(child);
  children_.push_back(&child);
}

void BackButtonDispatcher::forget(ChildBackButtonDispatcher& child) {
  std::erase(children_, &child);
}

std::unique_ptr<ChildBackButtonDispatcher> BackButtonDispatcher::createChildBackButtonDispatcher() {
  return std::make_unique<ChildBackButtonDispatcher>(*this);
}

Future<bool> RootBackButtonDispatcher::didPopRoute() {
  return invokeCallback(Future<bool>::value(false));
}

ChildBackButtonDispatcher::ChildBackButtonDispatcher(BackButtonDispatcher& parent) : parent_(&parent) {}

ChildBackButtonDispatcher::~ChildBackButtonDispatcher() {
  if (parent_) parent_->forget(*this);
}

void ChildBackButtonDispatcher::takePriority() {
  if (parent_) parent_->deferTo(*this);
  BackButtonDispatcher::takePriority();
}

void ChildBackButtonDispatcher::deferTo(ChildBackButtonDispatcher& child) {
  if (parent_) parent_->deferTo(*this);
  BackButtonDispatcher::deferTo(child);
}

// ---- Router ----

namespace {

// Makes the router findable from below; dependents rebuild when its components change.
class RouterScope final : public InheritedWidget {
 public:
  RouterScope(RouterStateBase* state, WidgetRef child)
      : InheritedWidget(nullptr, std::move(child)),
        state_(state),
        provider_(state->routeInformationProvider()),
        dispatcher_(state->backButtonDispatcher()),
        delegate_(&state->routerDelegateListenable()) {}
  RouterStateBase* state() const { return state_; }
  bool updateShouldNotify(const InheritedWidget& oldWidget) const override {
    const auto& old = static_cast<const RouterScope&>(oldWidget);
    return old.state_ != state_ || old.provider_ != provider_ || old.dispatcher_ != dispatcher_ ||
           old.delegate_ != delegate_;
  }

 private:
  RouterStateBase* state_;
  const void* provider_;
  const void* dispatcher_;
  const void* delegate_;
};

}  // namespace

RouterStateBase* RouterBase::maybeOf(BuildContext& context) {
  const auto* scope = context.dependOnInherited<RouterScope>();
  return scope ? scope->state() : nullptr;
}

RouterStateBase& RouterBase::of(BuildContext& context) {
  RouterStateBase* state = maybeOf(context);
  HF_DCHECK(state != nullptr);
  return *state;
}

RouterStateBase::RouterStateBase() = default;
RouterStateBase::~RouterStateBase() = default;

void RouterStateBase::initState() {
  subscribe();
  if (subscribedProvider_) processRouteInformation(subscribedProvider_->value(), Intent::initial);
}

void RouterStateBase::subscribe() {
  RouteInformationProvider* provider = routeInformationProvider();
  if (provider != subscribedProvider_) {
    providerSubscription_.reset();
    subscribedProvider_ = provider;
    if (provider) {
      providerSubscription_ = provider->addListener([this] {
        processRouteInformation(subscribedProvider_->value(), Intent::newPath);
      });
    }
  }
  ChangeNotifier* delegate = &routerDelegateListenable();
  if (delegate != subscribedDelegate_) {
    delegateSubscription_.reset();
    subscribedDelegate_ = delegate;
    delegateSubscription_ = delegate->addListener([this] {
      setState();
      scheduleReport();
    });
  }
  BackButtonDispatcher* dispatcher = backButtonDispatcher();
  if (dispatcher != subscribedDispatcher_) {
    dispatcherSubscription_.reset();
    subscribedDispatcher_ = dispatcher;
    if (dispatcher) dispatcherSubscription_ = dispatcher->addCallback([this] { return popRoute(); });
  }
}

void RouterStateBase::didUpdateWidgetUntyped(const StatefulWidget& oldWidget) {
  (void)oldWidget;
  RouteInformationProvider* oldProvider = subscribedProvider_;
  subscribe();
  // A new provider may stand somewhere else: follow it.
  if (subscribedProvider_ && subscribedProvider_ != oldProvider) {
    processRouteInformation(subscribedProvider_->value(), Intent::newPath);
  }
}

void RouterStateBase::restoreRouteInformation(const RouteInformation& routeInformation) {
  processRouteInformation(routeInformation, Intent::restored);
}

void RouterStateBase::processRouteInformation(const RouteInformation& routeInformation,
                                              Intent intent) {
  // Only the latest location counts: an earlier parse still running is dropped when it ends.
  const std::uint64_t generation = ++parseGeneration_;
  std::weak_ptr<bool> alive = alive_;
  auto stillCurrent = [this, alive, generation] {
    return !alive.expired() && *alive.lock() && generation == parseGeneration_;
  };
  Future<void> applied = parseAndApply(routeInformation, intent, stillCurrent);
  applied.onComplete([this, stillCurrent](const Future<void>& done) {
    if (auto error = done.errorOrNull()) {
      reportUncaughtError(error);
      return;
    }
    if (!stillCurrent()) return;
    setState();
    scheduleReport();
  });
}

void RouterStateBase::scheduleReport() {
  if (reportScheduled_) return;
  reportScheduled_ = true;
  std::weak_ptr<bool> alive = alive_;
  auto run = [this, alive] {
    if (alive.expired() || !*alive.lock()) return;
    reportScheduled_ = false;
    report();
  };
  // After the frame the rebuild runs in, so that several notifications report once.
  if (WidgetsBinding* binding = WidgetsBinding::instanceOrNull()) {
    binding->addPostFrameCallback([run](Duration) { run(); });
    binding->scheduleFrame();
  } else {
    EventLoop::current().scheduleMicrotask(run);
  }
}

void RouterStateBase::report() {
  if (!subscribedProvider_) return;
  std::optional<RouteInformation> information = restoredCurrentConfiguration();
  if (information) subscribedProvider_->routerReportsNewRouteInformation(*information);
}

void RouterStateBase::dispose() noexcept {
  *alive_ = false;
  providerSubscription_.reset();
  delegateSubscription_.reset();
  dispatcherSubscription_.reset();
}

WidgetRef RouterStateBase::build(BuildContext& context) {
  (void)context;
  return std::make_shared<const RouterScope>(
      this, make<Builder>({.builder = [this](BuildContext& inner) { return buildDelegate(inner); }}));
}

// ---- Application switcher description ----

namespace {
ApplicationSwitcherDescriptionHandler& switcherHandler() {
  static ApplicationSwitcherDescriptionHandler handler;
  return handler;
}
}  // namespace

ApplicationSwitcherDescriptionHandler setApplicationSwitcherDescriptionHandler(
    ApplicationSwitcherDescriptionHandler handler) {
  return std::exchange(switcherHandler(), std::move(handler));
}

Future<void> setApplicationSwitcherDescription(const ApplicationSwitcherDescription& description) {
  // A copy: the handler may replace itself while it runs.
  ApplicationSwitcherDescriptionHandler handler = switcherHandler();
  if (!handler) return Future<void>::value();
  try {
    return handler(description);
  } catch (...) {
    return Future<void>::error(std::current_exception());
  }
}

}  // namespace ui
