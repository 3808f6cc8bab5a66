#include "app/nav/navigation_stack_controller.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "app/nav/js_compat.h"
#include "app/nav/link_paths.h"
#include "app/nav/route_guards.h"
#include "app/nav/route_guards_private.h"
#include "app/nav/routes.h"
#include "toolkit/foundation/check.h"

namespace hf {
namespace {

std::uint64_t nextEntrySequence() {
  static std::uint64_t sequence = 0;
  return ++sequence;
}

ui::Json withoutNulls(const ui::Json& params) {
  ui::Json out = ui::Json::object();
  if (!params.is_object()) return out;
  for (auto it = params.begin(); it != params.end(); ++it) {
    if (!it->is_null()) out[it.key()] = *it;
  }
  return out;
}

const ui::Json& paramsOf(const NavParams& params) {
  return params ? *params : *emptyNavParams();
}

// The params a route hands to resolution: its own plus the focused nested route as
// "screen"/"params", recursively.
ui::Json nestedParams(const HfRoute& route) {
  ui::Json params = route.params();
  if (route.state() && !route.state()->routes().empty()) {
    if (const HfRoute* inner = route.state()->focused()) {
      params["screen"] = inner->name();
      params["params"] = nestedParams(*inner);
    }
  }
  return params;
}

}  // namespace

std::string StackSnapshot::toString() const {
  std::string out = "StackSnapshot(" + id + ", [";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ", ";
    out += entries[i].toString();
  }
  return out + "])";
}

StackEntry::StackEntry(std::string key, std::string screenKey, NavParams params,
                       std::shared_ptr<PageStorageBucket> bucket)
    : key_(std::move(key)),
      screenKey_(std::move(screenKey)),
      bucket_(bucket ? std::move(bucket) : std::make_shared<PageStorageBucket>()),
      params_(navParams(withoutNulls(paramsOf(params)))) {}

StackEntry::~StackEntry() = default;

void StackEntry::assignParams(const ui::Json& params) {
  params_ = navParams(withoutNulls(params));
  ++paramsVersion_;
  notifyListeners();
}

std::optional<std::string> mainRouteIdKey(const std::string& screen, const ui::Json& params) {
  auto text = [&](const char* key) -> std::optional<std::string> {
    auto it = params.find(key);
    if (it == params.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  static const std::map<std::string, const char*> kIdParam = {
      {"Profile", "userId"},          {"Player", "playerId"},
      {"PlayerAvatarEditor", "playerId"}, {"StaffHub", "staffId"},
      {"TacticEditor", "tacticId"},   {"Team", "teamId"},
      {"League", "competitionId"},    {"Competition", "competitionId"},
      {"CompetitionEdition", "competitionId"}, {"CompetitionLegacy", "competitionId"},
      {"Country", "countryId"},       {"Match", "matchId"}};
  if (screen == "HeadquartersPanelModal") return std::nullopt;
  if (screen == "SeasonRecap") {
    std::optional<std::string> team = text("teamId");
    if (!team) return std::nullopt;
    if (std::optional<std::string> season = text("seasonId")) return *team + ":" + *season;
    return team;
  }
  if (auto it = kIdParam.find(screen); it != kIdParam.end()) return text(it->second);
  return std::string("singleton");
}

NavigationStackController::NavigationStackController(std::string id,
                                                     const std::vector<HfRoute>& initialRoutes,
                                                     std::vector<std::string> screens, Hooks hooks)
    : id_(std::move(id)), screens_(std::move(screens)), hooks_(std::move(hooks)) {
  for (const HfRoute& route : initialRoutes) {
    ResolvedScreen resolved = resolveRoute(route);
    if (!serves(resolved.screen)) continue;
    StackEntryRef entry = makeEntry(resolved.screen, resolved.params);
    if (resolved.screen == route.name()) {
      entry->path_ = route.path();
      entry->pendingState_ = route.statePtr();
    }
    entries_.push_back(std::move(entry));
  }
  if (entries_.empty()) {
    HF_CHECK(!screens_.empty());
    entries_.push_back(makeEntry(screens_.front(), nullptr));
  }
  publish(StackChange::reset, false, false);
}

NavigationStackController::~NavigationStackController() {
  for (const StackEntryRef& entry : entries_) {
    if (entry->owner_ == this) entry->owner_ = nullptr;
  }
  if (parentEntry_ && parentEntry_->child_ == this) parentEntry_->child_ = nullptr;
}

bool NavigationStackController::serves(const std::string& screen) const {
  return std::find(screens_.begin(), screens_.end(), screen) != screens_.end();
}

StackEntryRef NavigationStackController::entryByKey(const std::string& key) const {
  for (const StackEntryRef& entry : entries_) {
    if (entry->key() == key) return entry;
  }
  return nullptr;
}

NavigationStackController* NavigationStackController::parentStack() const {
  return parentEntry_ ? parentEntry_->owner() : nullptr;
}

ResolvedScreen NavigationStackController::resolve(const std::string& screen,
                                                  const NavParams& params) const {
  ResolvedScreen current{screen, params ? params : emptyNavParams()};
  if (!hooks_.redirect) return current;
  for (int i = 0; i < 8; ++i) {
    std::optional<ResolvedScreen> next = hooks_.redirect(current.screen, *current.params);
    if (!next) break;
    if (!next->params) next->params = emptyNavParams();
    current = std::move(*next);
  }
  return current;
}

ResolvedScreen NavigationStackController::resolveRoute(const HfRoute& route) const {
  if (route.state() && !route.state()->routes().empty()) {
    ResolvedScreen nested = resolve(route.name(), navParams(nestedParams(route)));
    if (nested.screen != route.name()) return nested;
  }
  return resolve(route.name(), route.paramsPtr());
}

std::optional<std::string> NavigationStackController::identityOf(const std::string& screen,
                                                                 const ui::Json& params) const {
  if (!hooks_.getId) return std::nullopt;
  return hooks_.getId(screen, params);
}

StackEntryRef NavigationStackController::makeEntry(const std::string& screen, NavParams params) {
  auto entry = std::make_shared<StackEntry>(screen + "-" + std::to_string(nextEntrySequence()),
                                            screen, std::move(params));
  entry->owner_ = this;
  return entry;
}

int NavigationStackController::indexOfKey(const std::optional<std::string>& key) const {
  if (!key) return static_cast<int>(entries_.size()) - 1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->key() == *key) return static_cast<int>(i);
  }
  return -1;
}

StackEntryRef NavigationStackController::findTarget(const std::string& screen,
                                                    const ui::Json& params) const {
  const std::optional<std::string> id = identityOf(screen, params);
  if (!id) {
    return entries_.back()->screenKey() == screen ? entries_.back() : nullptr;
  }
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if ((*it)->screenKey() == screen && identityOf(screen, (*it)->params()) == id) return *it;
  }
  return nullptr;
}

void NavigationStackController::release(const StackEntryRef& entry) {
  entry->owner_ = nullptr;
  entry->isActive_.setValue(false);
  entry->isVisible_.setValue(false);
  if (entry->child_) entry->child_->setHostFlags(false, false);
}

bool NavigationStackController::navigate(const std::string& screen, NavigateOptions options) {
  const bool given = options.params != nullptr;
  ResolvedScreen resolved = resolve(screen, options.params);
  if (!serves(resolved.screen)) {
    NavigationStackController* parent = parentStack();
    if (!parent) return false;
    return parent->navigate(resolved.screen, {.params = resolved.params,
                                              .merge = options.merge,
                                              .nestedState = options.nestedState,
                                              .path = options.path});
  }
  const bool redirected = resolved.screen != screen;
  NavParams explicitParams = given || redirected ? resolved.params : nullptr;
  if (redirected) {
    options.path.reset();
    options.nestedState.reset();
  }
  StackEntryRef target = findTarget(resolved.screen, paramsOf(resolved.params));
  if (!target) {
    StackEntryRef entry = makeEntry(resolved.screen, explicitParams);
    entry->path_ = options.path;
    entry->pendingState_ = options.nestedState;
    entries_.push_back(std::move(entry));
    publish(StackChange::push);
    return true;
  }
  ui::Json params;
  if (options.merge) {
    params = target->params();
    if (explicitParams) {
      for (auto it = explicitParams->begin(); it != explicitParams->end(); ++it) {
        params[it.key()] = *it;
      }
    }
  } else {
    params = explicitParams ? *explicitParams : ui::Json::object();
  }
  const bool wasTop = target == entries_.back();
  entries_.erase(std::find(entries_.begin(), entries_.end(), target));
  entries_.push_back(target);
  if (options.path) target->path_ = options.path;
  if (options.nestedState) target->pendingState_ = options.nestedState;
  target->assignParams(params);
  publish(wasTop ? StackChange::update : StackChange::lift);
  return true;
}

std::vector<StackEntryRef> NavigationStackController::replaceGuardSet(
    const std::string& screen, const NavParams& params,
    const std::optional<std::string>& sourceKey) const {
  ResolvedScreen resolved = resolve(screen, params);
  const int index = indexOfKey(sourceKey);
  if (index < 0) return {};
  if (serves(resolved.screen)) return {entries_[static_cast<std::size_t>(index)]};
  NavigationStackController* parent = parentStack();
  if (!parent) return {};
  return parent->replaceGuardSet(resolved.screen, resolved.params, parentEntry_->key());
}

bool NavigationStackController::replace(const std::string& screen, NavParams params,
                                        std::shared_ptr<NavigationAction> action,
                                        std::optional<std::string> sourceKey) {
  const std::vector<StackEntryRef> guardSet = replaceGuardSet(screen, params, sourceKey);
  if (guardSet.empty()) return performReplace(screen, params, sourceKey);
  if (!action) action = std::make_shared<ReplaceAction>(*this, screen, params, sourceKey);
  return RouteGuards::runGuarded(guardSet, action,
                                 [&] { return performReplace(screen, params, sourceKey); });
}

bool NavigationStackController::performReplace(const std::string& screen, NavParams params,
                                               std::optional<std::string> sourceKey) {
  ResolvedScreen resolved = resolve(screen, params);
  const int index = indexOfKey(sourceKey);
  if (index < 0) return false;
  if (!serves(resolved.screen)) {
    NavigationStackController* parent = parentStack();
    if (!parent) return false;
    return parent->performReplace(resolved.screen, resolved.params, parentEntry_->key());
  }
  StackEntryRef source = entries_[static_cast<std::size_t>(index)];
  StackEntryRef taken;
  if (const std::optional<std::string> id = identityOf(resolved.screen, *resolved.params)) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (*it != source && (*it)->screenKey() == resolved.screen &&
          identityOf(resolved.screen, (*it)->params()) == id) {
        taken = *it;
        break;
      }
    }
  }
  if (taken) {
    entries_.erase(std::find(entries_.begin(), entries_.end(), taken));
    taken->assignParams(*resolved.params);
  } else if (previewEntry_ && previewEntry_->screenKey() == resolved.screen &&
             deepValueEquals(previewEntry_->params(), *resolved.params)) {
    taken = std::exchange(previewEntry_, nullptr);
    taken->owner_ = this;
  } else {
    taken = makeEntry(resolved.screen, resolved.params);
  }
  auto at = std::find(entries_.begin(), entries_.end(), source);
  *at = taken;
  release(source);
  publish(StackChange::replace);
  return true;
}

std::vector<StackEntryRef> NavigationStackController::goBackGuardSet(
    const std::optional<std::string>& sourceKey) const {
  const int index = indexOfKey(sourceKey);
  if (index > 0) return {entries_[static_cast<std::size_t>(index)]};
  NavigationStackController* parent = parentStack();
  if (!parent) return {};
  return parent->goBackGuardSet(parentEntry_->key());
}

bool NavigationStackController::performGoBack(const std::optional<std::string>& sourceKey) {
  const int index = indexOfKey(sourceKey);
  if (index > 0) {
    StackEntryRef entry = entries_[static_cast<std::size_t>(index)];
    entries_.erase(entries_.begin() + index);
    release(entry);
    publish(StackChange::pop);
    return true;
  }
  NavigationStackController* parent = parentStack();
  return parent && parent->performGoBack(parentEntry_->key());
}

bool NavigationStackController::goBack(std::shared_ptr<NavigationAction> action,
                                       std::optional<std::string> sourceKey) {
  const std::vector<StackEntryRef> guardSet = goBackGuardSet(sourceKey);
  if (guardSet.empty()) return performGoBack(sourceKey);
  if (!action) action = std::make_shared<GoBackAction>(*this, sourceKey);
  return RouteGuards::runGuarded(guardSet, action, [&] { return performGoBack(sourceKey); });
}

bool NavigationStackController::platformPop(const std::string& sourceKey,
                                            std::shared_ptr<NavigationAction> action) {
  if (!action) action = std::make_shared<PlatformPopAction>(*this, sourceKey);
  return goBack(std::move(action), sourceKey);
}

bool NavigationStackController::popTo(const std::string& screen, NavParams params,
                                      std::shared_ptr<NavigationAction> action, bool hubTab) {
  if (!serves(screen)) return false;
  const ui::Json& wanted = paramsOf(params);
  StackEntryRef target;
  const std::optional<std::string> id = identityOf(screen, wanted);
  if (id) {
    for (const StackEntryRef& entry : entries_) {
      if (entry->screenKey() == screen && identityOf(screen, entry->params()) == id) {
        target = entry;
        break;
      }
    }
  }
  if (!target) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->screenKey() == screen) {
        target = *it;
        break;
      }
    }
  }
  std::vector<StackEntryRef> guardSet;
  if (target) {
    auto at = std::find(entries_.begin(), entries_.end(), target);
    guardSet.assign(at + 1, entries_.end());
  } else {
    guardSet = {entries_.back()};
  }
  if (!action) action = std::make_shared<PopToAction>(*this, screen, params, hubTab);
  return RouteGuards::runGuarded(guardSet, action, [&] {
    if (!target) {
      StackEntryRef top = entries_.back();
      entries_.pop_back();
      release(top);
      StackEntryRef entry;
      if (previewEntry_ && previewEntry_->screenKey() == screen &&
          deepValueEquals(previewEntry_->params(), wanted)) {
        entry = std::exchange(previewEntry_, nullptr);
        entry->owner_ = this;
      } else {
        entry = makeEntry(screen, params);
      }
      entries_.push_back(std::move(entry));
      publish(StackChange::replace, hubTab);
      return true;
    }
    // The target may have moved while a guard held the action.
    auto at = std::find(entries_.begin(), entries_.end(), target);
    if (at == entries_.end()) return false;
    std::vector<StackEntryRef> removed(at + 1, entries_.end());
    entries_.erase(at + 1, entries_.end());
    for (const StackEntryRef& entry : removed) release(entry);
    if (params) {
      target->assignParams(*params);
    } else if (!target->params().empty()) {
      target->assignParams(ui::Json::object());
    }
    publish(removed.empty() ? StackChange::update : StackChange::pop, hubTab);
    return true;
  });
}

void NavigationStackController::removeEntry(const std::string& key) {
  const int index = indexOfKey(key);
  if (index <= 0) return;
  StackEntryRef entry = entries_[static_cast<std::size_t>(index)];
  entries_.erase(entries_.begin() + index);
  release(entry);
  publish(StackChange::pop);
}

void NavigationStackController::popAboveBottom() {
  if (entries_.size() < 2) return;
  std::vector<StackEntryRef> removed(entries_.begin() + 1, entries_.end());
  entries_.resize(1);
  for (const StackEntryRef& entry : removed) release(entry);
  publish(StackChange::pop);
}

bool NavigationStackController::handleBack() {
  if (NavigationStackController* child = entries_.back()->child(); child && child->handleBack()) {
    return true;
  }
  if (entries_.size() < 2) return false;
  goBack();
  return true;
}

bool NavigationStackController::canGoBack() const {
  if (entries_.size() >= 2) return true;
  NavigationStackController* parent = parentStack();
  return parent && parent->canGoBack();
}

void NavigationStackController::updateParams(const std::string& key, const ui::Json& params) {
  StackEntryRef entry = entryByKey(key);
  if (!entry) return;
  ui::Json merged = entry->params();
  for (auto it = params.begin(); it != params.end(); ++it) merged[it.key()] = *it;
  if (deepValueEquals(withoutNulls(merged), entry->params())) return;
  entry->assignParams(merged);
  publish(StackChange::params);
}

void NavigationStackController::setEntryParams(const std::string& key, const ui::Json& params) {
  StackEntryRef entry = entryByKey(key);
  if (!entry) return;
  if (deepValueEquals(withoutNulls(params), entry->params())) return;
  entry->assignParams(params);
  publish(StackChange::params);
}

void NavigationStackController::setEntryTitle(const std::string& key,
                                              std::optional<std::string> title) {
  StackEntryRef entry = entryByKey(key);
  const bool onStack = entry != nullptr;
  if (!entry && previewEntry_ && previewEntry_->key() == key) entry = previewEntry_;
  if (!entry || entry->title_ == title) return;
  entry->title_ = std::move(title);
  entry->notifyListeners();
  if (onStack) treeNotifier_.notifyListeners();
}

std::optional<std::string> NavigationStackController::hrefFor(const std::string& screen,
                                                              bool merge, NavParams params) {
  ResolvedScreen resolved = resolve(screen, params);
  if (!serves(resolved.screen)) {
    NavigationStackController* parent = parentStack();
    if (!parent) return std::nullopt;
    return parent->hrefFor(resolved.screen, merge, resolved.params);
  }
  const bool redirected = resolved.screen != screen;
  NavParams explicitParams = params || redirected ? resolved.params : nullptr;
  ui::Json linkParams = explicitParams ? *explicitParams : ui::Json::object();
  if (merge) {
    if (StackEntryRef target = findTarget(resolved.screen, paramsOf(resolved.params))) {
      linkParams = target->params();
      if (explicitParams) {
        for (auto it = explicitParams->begin(); it != explicitParams->end(); ++it) {
          linkParams[it.key()] = *it;
        }
      }
    }
  }
  // Host chain from the root down.
  std::vector<StackEntryRef> hosts;
  for (StackEntryRef host = parentEntry_; host; host = host->owner() ? host->owner()->parentEntry_ : nullptr) {
    hosts.insert(hosts.begin(), host);
  }
  std::vector<std::string> chain;
  for (const StackEntryRef& host : hosts) chain.push_back(host->screenKey());
  chain.push_back(resolved.screen);
  NestedSynthesizer synthesizer;
  for (const NavigationStackController* stack = this; stack && !synthesizer;
       stack = stack->parentStack()) {
    synthesizer = stack->hooks_.nestedSynthesizer;
  }
  std::shared_ptr<const HfNavState> nested;
  if (synthesizer) {
    if (std::optional<HfNavState> state = synthesizer(chain, linkParams)) {
      nested = std::make_shared<const HfNavState>(std::move(*state));
    }
  }
  HfRoute route(resolved.screen, navParams(std::move(linkParams)), nested);
  for (auto it = hosts.rbegin(); it != hosts.rend(); ++it) {
    route = HfRoute((*it)->screenKey(), (*it)->paramsPtr(),
                    std::make_shared<const HfNavState>(std::vector<HfRoute>{route}, 0));
  }
  return pathForMainState(HfRouteTable::shared(), HfNavState({route}));
}

void NavigationStackController::resetRoutes(const std::vector<HfRoute>& routes) {
  std::vector<StackEntryRef> fresh;
  for (const HfRoute& route : routes) {
    ResolvedScreen resolved = resolveRoute(route);
    if (!serves(resolved.screen)) continue;
    StackEntryRef entry = makeEntry(resolved.screen, resolved.params);
    if (resolved.screen == route.name()) {
      entry->path_ = route.path();
      entry->pendingState_ = route.statePtr();
    }
    fresh.push_back(std::move(entry));
  }
  if (fresh.empty()) return;
  std::vector<StackEntryRef> old = std::move(entries_);
  entries_ = std::move(fresh);
  for (const StackEntryRef& entry : old) release(entry);
  publish(StackChange::reset);
}

void NavigationStackController::syncRoutes(const std::vector<HfRoute>& routes) {
  std::vector<StackEntryRef> remaining = entries_;
  std::vector<StackEntryRef> result;
  for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
    ResolvedScreen resolved = resolveRoute(*it);
    if (!serves(resolved.screen)) continue;
    StackEntryRef reused;
    for (auto old = remaining.rbegin(); old != remaining.rend(); ++old) {
      if ((*old)->screenKey() == resolved.screen &&
          deepValueEquals((*old)->params(), *resolved.params)) {
        reused = *old;
        remaining.erase(std::next(old).base());
        break;
      }
    }
    if (!reused) {
      reused = makeEntry(resolved.screen, resolved.params);
      if (resolved.screen == it->name()) {
        reused->path_ = it->path();
        reused->pendingState_ = it->statePtr();
      }
    }
    result.insert(result.begin(), std::move(reused));
  }
  if (result.empty()) return;
  for (const StackEntryRef& entry : remaining) release(entry);
  entries_ = std::move(result);
  for (const StackEntryRef& entry : entries_) entry->owner_ = this;
  focused_.reset();
  publish(StackChange::restore);
}

void NavigationStackController::publish(StackChange change, bool hubTab, bool notify) {
  lastChange_ = change;
  lastChangeHubTab_ = hubTab;
  const StackEntryRef& top = entries_.back();
  const int topIndex = static_cast<int>(entries_.size()) - 1;
  if (focused_ && focused_->entryKey == top->key()) {
    focused_ = FocusedScreen{top->key(), top->screenKey(), topIndex};
  } else {
    const ScreenTransitionDirection direction = directionTo(top);
    focused_ = FocusedScreen{top->key(), top->screenKey(), topIndex};
    top->transitionDirection_ = direction;
    top->lastChange_ = change;
    top->focusSerial_.setValue(top->focusSerial_.value() + 1);
  }
  recomputeFlags();
  if (!notify) return;
  notifyListeners();
  treeNotifier_.notifyListeners();
}

ScreenTransitionDirection NavigationStackController::directionTo(const StackEntryRef& top) const {
  if (!focused_ || focused_->entryKey == top->key()) return ScreenTransitionDirection::none;
  const int newIndex = indexOfKey(top->key());
  if (newIndex < 0) return ScreenTransitionDirection::none;
  const int previousIndex = indexOfKey(focused_->entryKey);
  if (previousIndex >= 0) {
    return previousIndex < newIndex ? ScreenTransitionDirection::forward
                                    : ScreenTransitionDirection::back;
  }
  if (newIndex < focused_->index) return ScreenTransitionDirection::back;
  if (newIndex > focused_->index) return ScreenTransitionDirection::forward;
  auto rank = [&](const std::string& screen) {
    auto it = std::find(screens_.begin(), screens_.end(), screen);
    return it == screens_.end() ? -1 : static_cast<int>(it - screens_.begin());
  };
  const int previousRank = rank(focused_->screenKey);
  if (previousRank < 0) return ScreenTransitionDirection::forward;
  const int newRank = rank(top->screenKey());
  return newRank >= 0 && newRank < previousRank ? ScreenTransitionDirection::back
                                                : ScreenTransitionDirection::forward;
}

void NavigationStackController::recomputeFlags() {
  bool mark = true;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    StackEntry& entry = **it;
    entry.isActive_.setValue(it == entries_.rbegin() && isActive_);
    entry.isVisible_.setValue(isVisible_ && mark);
    if (!(hooks_.isTransparent && hooks_.isTransparent(entry.screenKey()))) mark = false;
    if (entry.child_) entry.child_->setHostFlags(entry.isActive_.value(), entry.isVisible_.value());
  }
}

void NavigationStackController::notifyTree() { treeNotifier_.notifyListeners(); }

StackSnapshot NavigationStackController::takeSnapshot(bool keepPageStorage) const {
  StackSnapshot snapshot{id_, {}};
  for (const StackEntryRef& entry : entries_) {
    EntrySnapshot item{entry->key(), entry->screenKey(), entry->paramsPtr(), entry->title(),
                       entry->path(), nullptr, entry->pendingState(), nullptr};
    if (entry->child_) {
      item.child = std::make_shared<const StackSnapshot>(entry->child_->takeSnapshot(keepPageStorage));
    } else {
      item.child = entry->pendingChildSnapshot_;
    }
    if (keepPageStorage) item.bucket = entry->bucket();
    snapshot.entries.push_back(std::move(item));
  }
  return snapshot;
}

void NavigationStackController::restore(const StackSnapshot& snapshot, bool animate) {
  std::map<std::string, StackEntryRef> byKey;
  for (const StackEntryRef& entry : entries_) byKey.emplace(entry->key(), entry);
  std::vector<StackEntryRef> result;
  for (const EntrySnapshot& item : snapshot.entries) {
    if (!serves(item.screenKey)) continue;
    StackEntryRef entry;
    auto found = byKey.find(item.key);
    if (found != byKey.end()) {
      entry = found->second;
      byKey.erase(found);
    }
    if (!entry || entry->screenKey() != item.screenKey) {
      entry = std::make_shared<StackEntry>(item.key, item.screenKey, item.params, item.bucket);
      entry->owner_ = this;
      entry->path_ = item.path;
      entry->pendingState_ = item.pendingState;
      entry->title_ = item.title;
      entry->pendingChildSnapshot_ = item.child;
    } else {
      if (!deepValueEquals(entry->params(), paramsOf(item.params))) {
        entry->assignParams(paramsOf(item.params));
      }
      entry->title_ = item.title;
      entry->path_ = item.path;
      if (!entry->child_) entry->pendingState_ = item.pendingState;
      if (item.child) {
        if (entry->child_ && entry->child_->id() == item.child->id) {
          entry->child_->restore(*item.child, animate);
        } else if (!entry->child_) {
          entry->pendingChildSnapshot_ = mergeSnapshot(item.child, entry->pendingChildSnapshot_);
          entry->snapshotParamsVersion_ = entry->paramsVersion_;
        }
      }
    }
    result.push_back(std::move(entry));
  }
  if (result.empty()) return;
  for (const auto& [key, entry] : byKey) release(entry);
  entries_ = std::move(result);
  if (!animate) focused_.reset();
  publish(StackChange::restore);
}

std::shared_ptr<const StackSnapshot> NavigationStackController::mergeSnapshot(
    const std::shared_ptr<const StackSnapshot>& incoming,
    const std::shared_ptr<const StackSnapshot>& existing) {
  if (!existing || !incoming || existing->id != incoming->id) return incoming;
  auto merged = std::make_shared<StackSnapshot>(StackSnapshot{incoming->id, {}});
  for (const EntrySnapshot& item : incoming->entries) {
    EntrySnapshot copy = item;
    for (const EntrySnapshot& other : existing->entries) {
      if (other.key == item.key && other.screenKey == item.screenKey) {
        copy.child = item.child ? mergeSnapshot(item.child, other.child) : nullptr;
        if (!copy.bucket) copy.bucket = other.bucket;
        break;
      }
    }
    merged->entries.push_back(std::move(copy));
  }
  return merged;
}

void NavigationStackController::attachChild(const StackEntryRef& host,
                                            NavigationStackController& child) {
  host->child_ = &child;
  host->pendingChildSnapshot_.reset();
  host->pendingState_.reset();
  child.parentEntry_ = host;
  child.setHostFlags(host->isActive_.value(), host->isVisible_.value());
  childSubscriptions_.emplace_back(&child,
                                   child.treeNotifier_.addListener([this] { notifyTree(); }));
  treeNotifier_.notifyListeners();
}

void NavigationStackController::detachChild(const StackEntryRef& host,
                                            NavigationStackController& child) {
  if (host->child_ != &child) return;
  childSubscriptions_.erase(
      std::remove_if(childSubscriptions_.begin(), childSubscriptions_.end(),
                     [&](const auto& s) { return s.first == &child; }),
      childSubscriptions_.end());
  if (host->owner()) {
    host->pendingChildSnapshot_ = std::make_shared<const StackSnapshot>(child.takeSnapshot(true));
    host->snapshotParamsVersion_ = host->paramsVersion_;
  }
  host->child_ = nullptr;
  child.parentEntry_ = nullptr;
}

void NavigationStackController::setHostFlags(bool active, bool visible) {
  if (active == isActive_ && visible == isVisible_) return;
  isActive_ = active;
  isVisible_ = visible;
  recomputeFlags();
}

StackEntryRef NavigationStackController::preparePreview(const std::string& screen) {
  ResolvedScreen resolved = resolve(screen, nullptr);
  if (!serves(resolved.screen)) return nullptr;
  const StackEntryRef& top = entries_.back();
  if (top->screenKey() == resolved.screen && deepValueEquals(top->params(), *resolved.params)) {
    return nullptr;
  }
  if (previewEntry_ && previewEntry_->screenKey() == resolved.screen &&
      deepValueEquals(previewEntry_->params(), *resolved.params)) {
    return previewEntry_;
  }
  endPreview();
  StackEntryRef entry;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if ((*it)->screenKey() == resolved.screen && deepValueEquals((*it)->params(), *resolved.params)) {
      entry = *it;
      break;
    }
  }
  if (!entry) entry = makeEntry(resolved.screen, resolved.params);
  previewEntry_ = entry;
  entry->isVisible_.setValue(true);
  return entry;
}

void NavigationStackController::endPreview() {
  StackEntryRef entry = std::exchange(previewEntry_, nullptr);
  if (entry && std::find(entries_.begin(), entries_.end(), entry) == entries_.end()) release(entry);
  recomputeFlags();
}

}  // namespace hf
