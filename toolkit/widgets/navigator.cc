#include "toolkit/widgets/navigator.h"

#include <algorithm>
#include <unordered_map>

#include "toolkit/foundation/check.h"
#include "toolkit/widgets/binding.h"

namespace ui {

// ---- Route -----------------------------------------------------------------------------------

Route::Route(RouteSettings settings) : settings_(std::move(settings)) {}

Route::~Route() = default;

const RouteSettings& Route::settings() const { return page_ ? page_->settings() : settings_; }

void Route::setPage(std::shared_ptr<const Page> page) { page_ = std::move(page); }

bool Route::isCurrent() const { return navigator_ && navigator_->topRoute() == this; }

bool Route::isFirst() const {
  if (!navigator_) return false;
  const auto routes = navigator_->routes();
  return !routes.empty() && routes.front() == this;
}

bool Route::isActive() const { return navigator_ && !navigator_->isLeaving(*this); }

void Route::install() {}

bool Route::didPop(const std::any&) {
  if (navigator_) navigator_->finalizeRoute(*this);
  return true;
}

RoutePopDisposition Route::popDisposition() const {
  if (page_ && !page_->pageProps().canPop) return RoutePopDisposition::doNotPop;
  return isFirst() ? RoutePopDisposition::bubble : RoutePopDisposition::pop;
}

void Route::onPopInvoked(bool didPop, const std::any& result) {
  if (page_ && page_->pageProps().onPopInvoked) page_->pageProps().onPopInvoked(didPop, result);
}

void Route::dispose() noexcept {
  overlayEntries_.clear();
  if (!completer_.isCompleted()) completer_.complete(std::any{});
}

// ---- Page ------------------------------------------------------------------------------------

Page::Page(Props props) : props_(std::move(props)), settings_{props_.name, props_.arguments} {}

bool Page::canUpdate(const Page& other) const {
  if (typeid(*this) != typeid(other)) return false;
  if (!key() || !other.key()) return key() == other.key();
  return *key() == *other.key();
}

// ---- Transition records and the default delegate -----------------------------------------------

void RouteTransitionRecord::markForPush() { decision_ = Decision::push; }
void RouteTransitionRecord::markForAdd() { decision_ = Decision::add; }
void RouteTransitionRecord::markForPop(std::any result) {
  decision_ = Decision::pop;
  result_ = std::move(result);
}
void RouteTransitionRecord::markForComplete(std::any result) {
  decision_ = Decision::complete;
  result_ = std::move(result);
}
void RouteTransitionRecord::markForRemove() { decision_ = Decision::remove; }

void DefaultTransitionDelegate::resolve(const std::vector<RouteTransitionRecord*>& history,
                                        const std::vector<RouteTransitionRecord*>& exiting) const {
  bool pushedTop = false;
  const bool hadHistory = history.size() > 1 || !exiting.empty() ||
                          (history.size() == 1 && !history.front()->isWaitingForEnteringDecision());
  for (std::size_t i = 0; i < history.size(); ++i) {
    RouteTransitionRecord* record = history[i];
    if (!record->isWaitingForEnteringDecision()) continue;
    if (i + 1 == history.size() && hadHistory) {
      record->markForPush();
      pushedTop = true;
    } else {
      record->markForAdd();
    }
  }
  for (RouteTransitionRecord* record : exiting) {
    if (!record->isWaitingForExitingDecision()) continue;
    if (!pushedTop && record->route().isCurrent()) {
      record->markForPop();
    } else {
      record->markForComplete();
    }
  }
}

// ---- Navigator -------------------------------------------------------------------------------

std::unique_ptr<State> Navigator::createState() const { return std::make_unique<NavigatorState>(); }

NavigatorState* Navigator::maybeOf(BuildContext& context, bool rootNavigator) {
  NavigatorState* found = nullptr;
  if (auto* stateful = dynamic_cast<StatefulElement*>(&context)) {
    found = dynamic_cast<NavigatorState*>(&stateful->state());
    if (found && !rootNavigator) return found;
  }
  context.visitAncestorElements([&](Element& element) {
    if (auto* stateful = dynamic_cast<StatefulElement*>(&element)) {
      if (auto* navigator = dynamic_cast<NavigatorState*>(&stateful->state())) {
        found = navigator;
        if (!rootNavigator) return false;
      }
    }
    return true;
  });
  return found;
}

NavigatorState& Navigator::of(BuildContext& context, bool rootNavigator) {
  NavigatorState* navigator = maybeOf(context, rootNavigator);
  HF_DCHECK(navigator != nullptr);  // no Navigator above this context
  return *navigator;
}

NavigatorState::RouteEntry* NavigatorState::entryOf(const Route& route) {
  for (auto& entry : history_) {
    if (entry.route.get() == &route) return &entry;
  }
  return nullptr;
}

const NavigatorState::RouteEntry* NavigatorState::entryOf(const Route& route) const {
  return const_cast<NavigatorState*>(this)->entryOf(route);
}

std::vector<Route*> NavigatorState::routes() const {
  std::vector<Route*> result;
  for (const auto& entry : history_) {
    if (entry.present()) result.push_back(entry.route.get());
  }
  return result;
}

Route* NavigatorState::topRoute() const {
  for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
    if (it->present()) return it->route.get();
  }
  return nullptr;
}

bool NavigatorState::isLeaving(const Route& route) const {
  const RouteEntry* entry = entryOf(route);
  return !entry || !entry->present();
}

Route* NavigatorState::routeBelow(const Route& route) const {
  Route* below = nullptr;
  for (const auto& entry : history_) {
    if (entry.route.get() == &route) return below;
    if (entry.present()) below = entry.route.get();
  }
  return below;
}

OverlayState* NavigatorState::overlay() const { return overlayKey_->currentStateAs<OverlayState>(); }

void NavigatorState::installRoute(Route& route) {
  route.navigator_ = this;
  route.overlayEntries_ = route.createOverlayEntries();
  route.install();
}

void NavigatorState::rearrangeOverlay() {
  std::vector<OverlayEntryRef> entries;
  for (const auto& entry : history_) {
    entries.insert(entries.end(), entry.route->overlayEntries().begin(), entry.route->overlayEntries().end());
  }
  if (OverlayState* o = overlay()) {
    o->rearrange(entries);
  } else {
    initialEntries_ = std::move(entries);
  }
}

void NavigatorState::notifyNextChanges() {
  const auto present = routes();
  for (std::size_t i = 0; i < present.size(); ++i) {
    Route* next = i + 1 < present.size() ? present[i + 1] : nullptr;
    if (present[i]->lastNext_ != next) {
      present[i]->lastNext_ = next;
      present[i]->didChangeNext(next);
    }
  }
}

Future<std::any> NavigatorState::push(std::unique_ptr<Route> route) {
  HF_DCHECK(route && route->navigator_ == nullptr);
  Route* previous = topRoute();
  Route& pushed = *route;
  installRoute(pushed);
  history_.push_back({std::move(route), Lifecycle::idle});
  rearrangeOverlay();
  pushed.didPush();
  notifyNextChanges();
  for (auto* observer : widget().props().observers) observer->didPush(pushed, previous);
  return pushed.popped();
}

void NavigatorState::pop(std::any result) {
  Route* top = topRoute();
  if (!top) return;
  RouteEntry* entry = entryOf(*top);
  entry->lifecycle = Lifecycle::popping;
  if (!top->completer_.isCompleted()) top->completer_.complete(result);
  Route* below = routeBelow(*top);
  top->onPopInvoked(true, result);
  for (auto* observer : widget().props().observers) observer->didPop(*top, below);
  if (below) below->didPopNext(*top);
  notifyNextChanges();
  if (top->page() && widget().props().onDidRemovePage) widget().props().onDidRemovePage(*top->page());
  // didPop may finalize at once (routes without an exit animation).
  if (!top->didPop(result)) {
    entry = entryOf(*top);
    if (entry) entry->lifecycle = Lifecycle::idle;
    notifyNextChanges();
  }
}

bool NavigatorState::maybePop(std::any result) {
  Route* top = topRoute();
  if (!top) return false;
  switch (top->popDisposition()) {
    case RoutePopDisposition::pop:
      pop(std::move(result));
      return true;
    case RoutePopDisposition::doNotPop:
      top->onPopInvoked(false, result);
      return true;
    case RoutePopDisposition::bubble:
      return false;
  }
  return false;
}

bool NavigatorState::canPop() const {
  const auto present = routes();
  if (present.size() > 1) return true;
  return !present.empty() && present.back()->willHandlePopInternally();
}

void NavigatorState::popUntil(const std::function<bool(Route&)>& predicate) {
  for (Route* top = topRoute(); top && !predicate(*top); top = topRoute()) pop();
}

void NavigatorState::completeAndRemove(RouteEntry& entry, const std::any& result, bool notifyRemove,
                                       std::optional<Route*> belowBefore) {
  Route& route = *entry.route;
  Route* below = belowBefore ? *belowBefore : routeBelow(route);
  entry.lifecycle = Lifecycle::removing;
  if (!route.completer_.isCompleted()) route.completer_.complete(result);
  if (notifyRemove) {
    for (auto* observer : widget().props().observers) observer->didRemove(route, below);
  }
}

void NavigatorState::removeRoute(Route& route) {
  RouteEntry* entry = entryOf(route);
  HF_DCHECK(entry != nullptr);
  if (!entry) return;
  completeAndRemove(*entry, {}, true);
  if (route.page() && widget().props().onDidRemovePage) widget().props().onDidRemovePage(*route.page());
  finalizeRoute(route);
}

void NavigatorState::replace(Route& oldRoute, std::unique_ptr<Route> newRoute) {
  RouteEntry* entry = entryOf(oldRoute);
  HF_DCHECK(entry != nullptr && newRoute);
  if (!entry || !newRoute) return;
  Route& added = *newRoute;
  installRoute(added);
  const auto at = history_.begin() + (entry - history_.data());
  history_.insert(at + 1, {std::move(newRoute), Lifecycle::idle});
  entry = entryOf(oldRoute);
  completeAndRemove(*entry, {}, false);
  added.didAdd();
  for (auto* observer : widget().props().observers) observer->didReplace(&added, &oldRoute);
  finalizeRoute(oldRoute);
}

Future<std::any> NavigatorState::pushReplacement(std::unique_ptr<Route> route, std::any result) {
  Route* old = topRoute();
  Future<std::any> future = push(std::move(route));
  if (old) {
    RouteEntry* entry = entryOf(*old);
    completeAndRemove(*entry, result, false);
    for (auto* observer : widget().props().observers) observer->didReplace(topRoute(), old);
    finalizeRoute(*old);
  }
  return future;
}

void NavigatorState::finalizeRoute(Route& route) {
  auto it = std::find_if(history_.begin(), history_.end(), [&](const RouteEntry& e) { return e.route.get() == &route; });
  if (it == history_.end()) return;
  std::unique_ptr<Route> owned = std::move(it->route);
  history_.erase(it);
  if (!owned->completer_.isCompleted()) owned->completer_.complete(std::any{});
  rearrangeOverlay();
  notifyNextChanges();
  retire(std::move(owned));
}

void NavigatorState::retire(std::unique_ptr<Route> route) {
  // The overlay still holds the route's entry widgets until its next build: dispose after it.
  retired_.push_back(std::move(route));
  if (retired_.size() > 1) return;
  if (auto* binding = WidgetsBinding::instanceOrNull()) {
    std::weak_ptr<bool> alive = alive_;
    binding->addPostFrameCallback([this, alive](Duration) {
      if (alive.expired()) return;
      auto retired = std::move(retired_);
      retired_.clear();
      for (auto& r : retired) r->dispose();
    });
    binding->scheduleFrame();
  }
}

void NavigatorState::initState() {
  const auto& props = widget().props();
  if (!props.pages.empty()) {
    updatePages();
  } else if (props.onGenerateRoute) {
    if (auto route = props.onGenerateRoute(RouteSettings{props.initialRoute, {}})) {
      Route& r = *route;
      installRoute(r);
      history_.push_back({std::move(route), Lifecycle::idle});
      r.didAdd();
      for (auto* observer : props.observers) observer->didPush(r, nullptr);
    }
    rearrangeOverlay();
    notifyNextChanges();
  }
}

void NavigatorState::didUpdateWidget(const Navigator& oldWidget) {
  if (oldWidget.props().pages != widget().props().pages) updatePages();
}

void NavigatorState::updatePages() {
  const auto& pages = widget().props().pages;
  // Present page routes in order, each followed by the pageless routes above it.
  struct Group {
    RouteEntry* pageEntry = nullptr;
    std::vector<RouteEntry*> pageless;
  };
  std::vector<RouteEntry*> leadingPageless;
  std::vector<Group> oldGroups;
  for (auto& entry : history_) {
    if (!entry.present()) continue;
    if (entry.route->page()) {
      oldGroups.push_back({&entry, {}});
    } else if (oldGroups.empty()) {
      leadingPageless.push_back(&entry);
    } else {
      oldGroups.back().pageless.push_back(&entry);
    }
  }
  std::vector<bool> matched(oldGroups.size(), false);
  std::vector<RouteTransitionRecord> records(pages.size());
  std::vector<std::unique_ptr<Route>> created(pages.size());
  std::vector<int> groupOf(pages.size(), -1);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    for (std::size_t g = 0; g < oldGroups.size(); ++g) {
      if (!matched[g] && oldGroups[g].pageEntry->route->page()->canUpdate(*pages[i])) {
        matched[g] = true;
        groupOf[i] = int(g);
        break;
      }
    }
    if (groupOf[i] >= 0) {
      Route& route = *oldGroups[groupOf[i]].pageEntry->route;
      records[i].route_ = &route;
      records[i].entering_ = true;
      records[i].decision_ = RouteTransitionRecord::Decision::add;  // already there: no decision
      if (route.page() != pages[i]) {
        route.setPage(pages[i]);
        route.changedInternalState();
      }
    } else {
      created[i] = pages[i]->createRoute(context());
      HF_DCHECK(created[i] != nullptr);
      created[i]->setPage(pages[i]);
      records[i].route_ = created[i].get();
    }
  }
  std::vector<RouteTransitionRecord> exitingRecords;
  for (std::size_t g = 0; g < oldGroups.size(); ++g) {
    if (matched[g]) continue;
    RouteTransitionRecord record;
    record.route_ = oldGroups[g].pageEntry->route.get();
    record.entering_ = false;
    exitingRecords.push_back(std::move(record));
  }
  std::vector<RouteTransitionRecord*> historyPtrs;
  for (auto& record : records) historyPtrs.push_back(&record);
  // Observers hear where a leaving route was, not where it animates out.
  std::unordered_map<Route*, Route*> belowBefore;
  for (std::size_t g = 0; g < oldGroups.size(); ++g) {
    if (matched[g]) continue;
    belowBefore[oldGroups[g].pageEntry->route.get()] = routeBelow(*oldGroups[g].pageEntry->route);
    for (RouteEntry* e : oldGroups[g].pageless) belowBefore[e->route.get()] = routeBelow(*e->route);
  }
  std::vector<RouteTransitionRecord*> exitingPtrs;
  for (auto& r : exitingRecords) exitingPtrs.push_back(&r);
  // Matched routes already decided; the delegate sees them as settled.
  const auto delegate = widget().props().transitionDelegate ? widget().props().transitionDelegate
                                                           : std::make_shared<const DefaultTransitionDelegate>();
  delegate->resolve(historyPtrs, exitingPtrs);

  // The new history: leading pageless routes, then each page route with its pageless routes,
  // then the exiting routes (leaving routes animate out on top).
  std::vector<RouteEntry> newHistory;
  for (RouteEntry* e : leadingPageless) newHistory.push_back(std::move(*e));
  std::vector<Route*> toPush, toAdd;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (groupOf[i] >= 0) {
      Group& group = oldGroups[groupOf[i]];
      newHistory.push_back(std::move(*group.pageEntry));
      for (RouteEntry* e : group.pageless) newHistory.push_back(std::move(*e));
    } else {
      Route& route = *created[i];
      installRoute(route);
      newHistory.push_back({std::move(created[i]), Lifecycle::idle});
      (records[i].decision_ == RouteTransitionRecord::Decision::push ? toPush : toAdd).push_back(&route);
    }
  }
  std::vector<std::pair<Route*, RouteTransitionRecord*>> leaving;
  for (std::size_t g = 0, x = 0; g < oldGroups.size(); ++g) {
    if (matched[g]) continue;
    RouteTransitionRecord& record = exitingRecords[x++];
    for (RouteEntry* e : oldGroups[g].pageless) {
      e->lifecycle = Lifecycle::removing;
      newHistory.push_back(std::move(*e));
      leaving.push_back({newHistory.back().route.get(), nullptr});
    }
    newHistory.push_back(std::move(*oldGroups[g].pageEntry));
    leaving.push_back({newHistory.back().route.get(), &record});
  }
  // Entries already leaving before this update stay where they are relative to the rest.
  for (auto& entry : history_) {
    if (entry.route && !entry.present()) newHistory.push_back(std::move(entry));
  }
  history_ = std::move(newHistory);

  for (Route* route : toAdd) {
    route->didAdd();
    for (auto* observer : widget().props().observers) observer->didPush(*route, routeBelow(*route));
  }
  for (Route* route : toPush) {
    route->didPush();
    for (auto* observer : widget().props().observers) observer->didPush(*route, routeBelow(*route));
  }
  for (auto& [route, record] : leaving) {
    RouteEntry* entry = entryOf(*route);
    if (!entry) continue;
    const bool pop = record && record->decision_ == RouteTransitionRecord::Decision::pop;
    const std::any result = record ? record->result_ : std::any{};
    if (pop) {
      entry->lifecycle = Lifecycle::popping;
      if (!route->completer_.isCompleted()) route->completer_.complete(result);
      for (auto* observer : widget().props().observers) observer->didPop(*route, topRoute());
      if (Route* top = topRoute()) top->didPopNext(*route);
      if (!route->didPop(result)) finalizeRoute(*route);
    } else {
      completeAndRemove(*entry, result, true, belowBefore[route]);
      finalizeRoute(*route);
    }
  }
  rearrangeOverlay();
  notifyNextChanges();
}

void NavigatorState::dispose() noexcept {
  *alive_ = false;
  alive_.reset();
  for (auto& entry : history_) {
    if (entry.route) entry.route->dispose();
  }
  history_.clear();
  for (auto& route : retired_) route->dispose();
  retired_.clear();
}

WidgetRef NavigatorState::build(BuildContext&) {
  return make<Overlay>({.key = overlayKey_, .initialEntries = initialEntries_, .clipBehavior = widget().props().clipBehavior});
}

}  // namespace ui
