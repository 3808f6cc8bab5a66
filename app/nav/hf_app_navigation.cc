#include "app/nav/hf_app_navigation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "app/nav/hf_navigation.h"
#include "app/nav/link_paths.h"
#include "app/nav/route_guards.h"
#include "app/nav/route_shapes.h"
#include "app/nav/routes.h"

namespace hf {
namespace {

std::optional<HfNavState> stateOfSnapshot(const StackSnapshot& snapshot) {
  if (snapshot.entries.empty()) return std::nullopt;
  std::vector<HfRoute> routes;
  for (const EntrySnapshot& item : snapshot.entries) {
    std::shared_ptr<const HfNavState> nested;
    if (item.child) {
      if (auto state = stateOfSnapshot(*item.child)) {
        nested = std::make_shared<const HfNavState>(std::move(*state));
      }
    } else {
      nested = item.pendingState;
    }
    routes.emplace_back(item.screenKey, item.params, nested, item.path);
  }
  const int index = static_cast<int>(routes.size()) - 1;
  return HfNavState(std::move(routes), index);
}

// Entries of `stack` that restoring `snapshot` would remove (nested stacks included).
void entriesRemovedBy(const NavigationStackController& stack, const StackSnapshot& snapshot,
                      std::vector<StackEntryRef>& out) {
  std::vector<const EntrySnapshot*> served;
  for (const EntrySnapshot& item : snapshot.entries) {
    if (stack.serves(item.screenKey)) served.push_back(&item);
  }
  if (served.empty()) return;
  for (const StackEntryRef& entry : stack.entries()) {
    auto it = std::find_if(served.begin(), served.end(),
                           [&](const EntrySnapshot* item) { return item->key == entry->key(); });
    if (it == served.end() || (*it)->screenKey != entry->screenKey()) {
      out.push_back(entry);
    } else if (entry->child() && (*it)->child && entry->child()->id() == (*it)->child->id) {
      entriesRemovedBy(*entry->child(), *(*it)->child, out);
    }
  }
}

const char* desktopScreenFor(const std::string& mobileOverview) {
  if (mobileOverview == "Overview") return "Players";
  if (mobileOverview == "CompetitionsOverview") return "League";
  if (mobileOverview == "NationsOverview") return "Country";
  if (mobileOverview == "CommunityOverview") return "Community";
  return nullptr;
}

}  // namespace

bool HfAppNavigation::isMobileWidth(double logicalWidth, double horizontalInsets) {
  const double width = logicalWidth - horizontalInsets;
  if (std::isnan(width)) return false;
  return width < kMobileBreakpoint;
}

HfAppNavigation::HfAppNavigation(bool isMobileLayout)
    : routeTable_(&HfRouteTable::shared()), isMobileLayout_(isMobileLayout) {
  buildStacks({HfRoute("Home")}, nullptr);
  metadata_ = std::make_unique<NavigationMetadataNotifier>(
      AppNavigationMetadata::fromRoute(currentRoute()));
  desktopHistory_ = std::make_unique<DesktopNavigationHistory>(*this);
}

HfAppNavigation::~HfAppNavigation() {
  if (!disposed_) dispose();
}

std::shared_ptr<NavigationStackController> HfAppNavigation::newMainStack(
    const std::string& id, const std::vector<HfRoute>& routes) {
  const HfRouteTable* table = routeTable_;
  NavigationStackController::Hooks hooks;
  hooks.getId = mainRouteIdKey;
  hooks.isTransparent = [table](const std::string& screen) {
    const HfRouteDef* def = (*table)[screen];
    return def && def->transparent;
  };
  hooks.nestedSynthesizer = [table](const std::vector<std::string>& chain, const ui::Json& params) {
    return table->synthesizeNestedState(chain, params);
  };
  hooks.redirect = [this, table](const std::string& screen,
                                 const ui::Json& params) -> std::optional<ResolvedScreen> {
    if (std::optional<HfRoute> community = communityRouteFor(screen, params)) {
      return ResolvedScreen{community->name(), community->paramsPtr()};
    }
    const HfRouteDef* def = (*table)[screen];
    if (!def || !def->redirect) return std::nullopt;
    std::optional<HfRedirect> redirect = def->redirect(params, RedirectContext{!isMobileLayout_});
    if (!redirect) return std::nullopt;
    return ResolvedScreen{redirect->name, redirect->params};
  };
  return std::make_shared<NavigationStackController>(id, routes, table->routeNames(),
                                                     std::move(hooks));
}

void HfAppNavigation::buildStacks(const std::vector<HfRoute>& routes,
                                  std::shared_ptr<NavigationStackController> retained) {
  const int g = ++generation_;
  if (isMobileLayout_) {
    const MobileTab initial =
        routes.empty() ? MobileTab::home : mobileTabForScreen(routes.back().name());
    auto factory = [this, g, initial, retained](MobileTab tab, const std::vector<HfRoute>& list) {
      if (tab == initial && retained) {
        retained->syncRoutes(list);
        return retained;
      }
      return newMainStack(std::string("tab-") + mobileTabInfo(tab).key + "-" + std::to_string(g),
                          list);
    };
    tabs_ = std::make_unique<MobileTabsController>(factory, "tabs-" + std::to_string(g), routes,
                                                   initial);
    treeSubscription_ = tabs_->treeNotifier().addListener([this] { onTreeChanged(); });
  } else {
    if (retained) {
      retained->syncRoutes(routes);
      rootStack_ = std::move(retained);
    } else {
      rootStack_ = newMainStack("main-" + std::to_string(g),
                                routes.empty() ? std::vector<HfRoute>{HfRoute("Home")} : routes);
    }
    treeSubscription_ = rootStack_->treeNotifier().addListener([this] { onTreeChanged(); });
  }
}

void HfAppNavigation::tearDownStacks() {
  treeSubscription_.reset();
  rootStack_.reset();
  if (tabs_) {
    tabs_->dispose();
    tabs_.reset();
  }
}

NavigationStackController& HfAppNavigation::activeStack() const {
  return rootStack_ ? *rootStack_ : tabs_->activeStack();
}

HfNavState HfAppNavigation::currentNavState() const { return navStateOfStack(activeStack()); }

HfRoute HfAppNavigation::currentRoute() const {
  HfNavState state = currentNavState();
  return *state.focused();
}

bool HfAppNavigation::navigate(const std::string& screen, NavParams params, bool merge) {
  return activeStack().navigate(screen, {.params = std::move(params), .merge = merge});
}

bool HfAppNavigation::goBack() { return tabs_ ? tabs_->goBack() : rootStack_->handleBack(); }

bool HfAppNavigation::applyNavState(const std::optional<HfNavState>& state, bool forward) {
  const HfRoute* focused = state ? state->focused() : nullptr;
  const HfRoute route = focused ? *focused : HfRoute("Home");
  const MobileTab tab = mobileTabForScreen(route.name());
  NavigationStackController& stack = tabs_ ? tabs_->stackFor(tab) : *rootStack_;
  if (forward) {
    if (tabs_) tabs_->select(tab);
    ResponsiveRouteHandoff handoff = ResponsiveRouteHandoff::fromRoute(route);
    stack.navigate(route.name(),
                   {.params = handoff.params ? handoff.params : route.paramsPtr(),
                    .nestedState = route.statePtr(),
                    .path = route.state() ? std::nullopt : route.path()});
    return true;
  }
  std::vector<HfRoute> routes =
      state && !state->routes().empty() ? state->routes() : std::vector<HfRoute>{HfRoute("Home")};
  if (tabs_ && routes.front().name() != mobileTabRootRoute(tab)) {
    routes.insert(routes.begin(), HfRoute(mobileTabRootRoute(tab)));
  }
  NavigationStackController* target = &stack;
  return runGuardedChange(
      stack, "RESET",
      [this, target, tab, routes] {
        if (tabs_) tabs_->select(tab);
        target->resetRoutes(routes);
      },
      nullptr,
      [target, routes] {
        const bool anyServed = std::any_of(routes.begin(), routes.end(), [&](const HfRoute& r) {
          return target->serves(target->resolveRoute(r).screen);
        });
        return anyServed ? target->entries() : std::vector<StackEntryRef>{};
      });
}

bool HfAppNavigation::runGuardedChange(NavigationStackController& stack, const std::string& type,
                                       std::function<void()> change,
                                       std::function<void(std::function<void()>)> resume,
                                       std::function<std::vector<StackEntryRef>()> entries) {
  struct Flags {
    bool firstAttemptDone = false;
    bool applied = false;
  };
  auto flags = std::make_shared<Flags>();
  const int g = generation_;
  auto action = std::make_shared<CompositeRemovalAction>(
      stack, type, [this, g, flags, change, resume, entries](CompositeRemovalAction& self) {
        if (generation_ != g || disposed_) return false;
        return RouteGuards::runGuarded(entries(), self.shared_from_this(), [&] {
          flags->applied = true;
          if (flags->firstAttemptDone && resume) {
            resume(change);
          } else {
            change();
          }
          return true;
        });
      });
  const bool first = action->dispatch();
  flags->firstAttemptDone = true;
  return first || flags->applied;
}

void HfAppNavigation::onTreeChanged() {
  publishMetadata();
  notifyListeners();
}

void HfAppNavigation::publishMetadata() {
  if (!metadata_) return;
  metadata_->setValue(AppNavigationMetadata::fromRoute(currentRoute()));
}

void HfAppNavigation::setRootTitle(std::optional<std::string> routeName,
                                   std::optional<std::string> explicitTitle) {
  std::optional<RootTitle> value;
  if (routeName) value = RootTitle{*routeName, std::move(explicitTitle)};
  const bool first = !rootTitleSet_;
  rootTitleSet_ = true;
  if (value == rootTitle_ && !first) return;
  rootTitle_ = std::move(value);
  notifyListeners();
}

void HfAppNavigation::switchLayout(bool mobile) {
  if (mobile == isMobileLayout_) return;
  std::shared_ptr<NavigationStackController> active =
      rootStack_ ? rootStack_ : tabs_->stackRefFor(tabs_->selected());
  std::vector<HfRoute> routes;
  for (const StackEntryRef& entry : active->entries()) {
    std::optional<HfNavState> nested = nestedStateOf(*entry);
    std::shared_ptr<const HfNavState> state =
        nested ? std::make_shared<const HfNavState>(std::move(*nested)) : entry->pendingState();
    routes.emplace_back(entry->screenKey(), entry->paramsPtr(), state, entry->path());
  }
  if (!mobile && tabs_) {
    const MobileTab tab = tabs_->selected();
    if (routes.size() >= 2 && routes.front().name() == mobileTabRootRoute(tab) &&
        tab != MobileTab::home) {
      routes.erase(routes.begin());
    }
    for (HfRoute& route : routes) {
      if (const char* desktop = desktopScreenFor(route.name())) route = HfRoute(desktop);
    }
  }
  tearDownStacks();
  isMobileLayout_ = mobile;
  buildStacks(routes, active);
  onTreeChanged();
}

NavSnapshot HfAppNavigation::navSnapshot(bool keepPageStorage) const {
  NavSnapshot snapshot;
  snapshot.isMobile = tabs_ != nullptr;
  if (!tabs_) {
    snapshot.stack = rootStack_->takeSnapshot(keepPageStorage);
    return snapshot;
  }
  MobileTabsSnapshot tabs{tabs_->id(), tabs_->selected(), tabs_->tabHistory(), {}};
  for (MobileTab tab : kMobileTabs) {
    tabs.stacks.emplace(tab, tabs_->stackFor(tab).takeSnapshot(keepPageStorage));
  }
  snapshot.tabs = std::move(tabs);
  return snapshot;
}

NavRestoreResult HfAppNavigation::restoreFromHistory(
    const NavSnapshot& snapshot, std::function<void(std::function<void()>)> resume) {
  if (!desktopHistory_) return NavRestoreResult::notApplicable;
  const bool sameLayout = snapshot.isMobile == (tabs_ != nullptr);
  if (sameLayout) {
    const std::string currentId = tabs_ ? tabs_->id() : rootStack_->id();
    const std::string snapshotId =
        snapshot.isMobile ? (snapshot.tabs ? snapshot.tabs->id : "") : (snapshot.stack ? snapshot.stack->id : "");
    if (currentId == snapshotId) {
      return restoreExactly(snapshot, std::move(resume)) ? NavRestoreResult::restored
                                                         : NavRestoreResult::prevented;
    }
  }
  // Translate between layouts (or from an older arrangement of this one).
  const StackSnapshot* source = nullptr;
  std::optional<MobileTab> sourceTab;
  if (snapshot.isMobile && snapshot.tabs) {
    auto it = snapshot.tabs->stacks.find(snapshot.tabs->selected);
    if (it != snapshot.tabs->stacks.end()) source = &it->second;
    sourceTab = snapshot.tabs->selected;
  } else if (snapshot.stack) {
    source = &*snapshot.stack;
  }
  if (!source) return NavRestoreResult::notApplicable;
  NavSnapshot translated;
  if (!tabs_) {
    std::vector<EntrySnapshot> entries = source->entries;
    if (sourceTab && *sourceTab != MobileTab::home && entries.size() >= 2 &&
        entries.front().screenKey == mobileTabRootRoute(*sourceTab)) {
      entries.erase(entries.begin());
    }
    for (EntrySnapshot& entry : entries) {
      if (const char* desktop = desktopScreenFor(entry.screenKey)) {
        EntrySnapshot replacement;
        replacement.key = entry.key + ":desktop";
        replacement.screenKey = desktop;
        replacement.params = emptyNavParams();
        replacement.bucket = entry.bucket;
        entry = std::move(replacement);
      }
    }
    translated.stack = StackSnapshot{rootStack_->id(), std::move(entries)};
  } else {
    if (source->entries.empty()) return NavRestoreResult::notApplicable;
    const MobileTab tab = mobileTabForScreen(source->entries.back().screenKey);
    const std::string stackId = tabs_->stackFor(tab).id();
    std::vector<EntrySnapshot> entries = source->entries;
    const std::string root = mobileTabRootRoute(tab);
    if (entries.front().screenKey != root) {
      EntrySnapshot rootEntry;
      rootEntry.key = "desktop-history-root:" + stackId + ":" + root;
      rootEntry.screenKey = root;
      rootEntry.params = emptyNavParams();
      entries.insert(entries.begin(), std::move(rootEntry));
    }
    MobileTabsSnapshot tabs{tabs_->id(), tab, tabs_->tabHistory(), {}};
    tabs.tabHistory.erase(std::remove(tabs.tabHistory.begin(), tabs.tabHistory.end(), tab),
                          tabs.tabHistory.end());
    tabs.tabHistory.push_back(tab);
    for (MobileTab t : kMobileTabs) {
      tabs.stacks.emplace(t, t == tab ? StackSnapshot{stackId, entries}
                                      : tabs_->stackFor(t).takeSnapshot(true));
    }
    translated.isMobile = true;
    translated.tabs = std::move(tabs);
  }
  return restoreExactly(translated, std::move(resume)) ? NavRestoreResult::restored
                                                       : NavRestoreResult::prevented;
}

bool HfAppNavigation::restoreExactly(const NavSnapshot& snapshot,
                                     std::function<void(std::function<void()>)> resume) {
  if (!tabs_ && snapshot.stack) {
    NavigationStackController* stack = rootStack_.get();
    const StackSnapshot target = *snapshot.stack;
    return runGuardedChange(
        *stack, "RESTORE", [stack, target] { stack->restore(target, true); }, std::move(resume),
        [stack, target] {
          std::vector<StackEntryRef> removed;
          entriesRemovedBy(*stack, target, removed);
          return removed;
        });
  }
  if (!tabs_ || !snapshot.tabs) return false;
  const MobileTabsSnapshot target = *snapshot.tabs;
  MobileTabsController* tabs = tabs_.get();
  return runGuardedChange(
      tabs->activeStack(), "RESTORE",
      [this, target] {
        if (!tabs_ || tabs_->id() != target.id) return;
        for (MobileTab tab : kMobileTabs) {
          auto it = target.stacks.find(tab);
          if (it != target.stacks.end() && tabs_->stackFor(tab).id() == it->second.id) {
            tabs_->stackFor(tab).restore(it->second, true);
          }
        }
        if (tabs_->selected() != target.selected || tabs_->tabHistory() != target.tabHistory) {
          tabs_->restoreSelection(target.selected, target.tabHistory);
        }
      },
      std::move(resume),
      [tabs, target] {
        std::vector<StackEntryRef> removed;
        for (const auto& [tab, snapshot] : target.stacks) {
          entriesRemovedBy(tabs->stackFor(tab), snapshot, removed);
        }
        return removed;
      });
}

void HfAppNavigation::dispose() noexcept {
  if (disposed_) return;
  disposed_ = true;
  if (desktopHistory_) desktopHistory_->dispose();
  tearDownStacks();
  if (metadata_) metadata_->dispose();
  ChangeNotifier::dispose();
}

HfNavState navStateOfStack(const NavigationStackController& stack) {
  std::vector<HfRoute> routes;
  const std::vector<StackEntryRef> entries = stack.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const StackEntry& entry = *entries[i];
    std::shared_ptr<const HfNavState> nested;
    if (i + 1 == entries.size()) {
      if (std::optional<HfNavState> state = nestedStateOf(entry)) {
        nested = std::make_shared<const HfNavState>(std::move(*state));
      }
    }
    routes.emplace_back(entry.screenKey(), entry.paramsPtr(), nested, entry.path());
  }
  const int index = static_cast<int>(routes.size()) - 1;
  return HfNavState(std::move(routes), index);
}

std::optional<HfNavState> nestedStateOf(const StackEntry& entry) {
  if (entry.child()) return navStateOfStack(*entry.child());
  if (entry.pendingChildSnapshot()) {
    if (auto state = stateOfSnapshot(*entry.pendingChildSnapshot())) return state;
  }
  if (entry.pendingState()) return *entry.pendingState();
  std::vector<std::string> chain = {entry.screenKey()};
  NavigationStackController::NestedSynthesizer synthesizer;
  for (NavigationStackController* stack = entry.owner(); stack; stack = stack->parentStack()) {
    if (!synthesizer && stack->nestedSynthesizer()) synthesizer = stack->nestedSynthesizer();
    if (stack->parentEntry()) chain.insert(chain.begin(), stack->parentEntry()->screenKey());
  }
  if (!synthesizer) return std::nullopt;
  return synthesizer(chain, entry.params());
}

std::string locationPathOf(const HfAppNavigation& navigation) {
  return locationPathForState(navigation.routeTable(),
                              HfNavState::initial(navigation.currentNavState()));
}

}  // namespace hf
