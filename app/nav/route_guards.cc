#include "app/nav/route_guards.h"

#include <algorithm>

#include "app/nav/route_guards_private.h"

#include "toolkit/async/event_loop.h"

namespace hf {

NavigationAction::NavigationAction(NavigationStackController& stack)
    : stack_(&stack), stackLifetime_(stack.lifetime()) {}

NavigationStackController* NavigationAction::stack() const {
  return stackLifetime_.expired() ? nullptr : stack_;
}

GoBackAction::GoBackAction(NavigationStackController& stack, std::optional<std::string> key)
    : NavigationAction(stack), sourceKey(std::move(key)) {}

bool GoBackAction::dispatch() {
  NavigationStackController* s = stack();
  return s && s->goBack(shared_from_this(), sourceKey);
}

ReplaceAction::ReplaceAction(NavigationStackController& stack, std::string screenKey,
                             NavParams p, std::optional<std::string> key)
    : NavigationAction(stack), screen(std::move(screenKey)), params(std::move(p)),
      sourceKey(std::move(key)) {}

bool ReplaceAction::dispatch() {
  NavigationStackController* s = stack();
  return s && s->replace(screen, params, shared_from_this(), sourceKey);
}

PopToAction::PopToAction(NavigationStackController& stack, std::string screenKey, NavParams p,
                         bool tab)
    : NavigationAction(stack), screen(std::move(screenKey)), params(std::move(p)), hubTab(tab) {}

bool PopToAction::dispatch() {
  NavigationStackController* s = stack();
  return s && s->popTo(screen, params, shared_from_this(), hubTab);
}

PlatformPopAction::PlatformPopAction(NavigationStackController& stack, std::string key)
    : NavigationAction(stack), sourceKey(std::move(key)) {}

bool PlatformPopAction::dispatch() {
  NavigationStackController* s = stack();
  return s && s->platformPop(sourceKey, shared_from_this());
}

CompositeRemovalAction::CompositeRemovalAction(NavigationStackController& stack, std::string t,
                                               std::function<bool(CompositeRemovalAction&)> run)
    : NavigationAction(stack), type(std::move(t)), run_(std::move(run)) {}

bool CompositeRemovalAction::dispatch() {
  if (!stack()) return false;
  auto self = shared_from_this();  // keeps the action alive while it runs
  return run_(*this);
}

ui::ValueNotifier<int>& RouteGuards::anyChange() {
  static auto* notifier = new ui::ValueNotifier<int>(0);
  return *notifier;
}

void RouteGuards::registerGuard(StackEntry& entry, const void* token, bool enabled,
                                GuardHandler onPrevented) {
  const bool before = hasEnabledGuards(entry);
  if (!entry.guards_) entry.guards_ = std::make_unique<EntryGuards>();
  auto [it, inserted] = entry.guards_->guards.try_emplace(token);
  if (inserted) it->second.order = entry.guards_->nextOrder++;
  it->second.enabled = enabled;
  it->second.onPrevented = std::move(onPrevented);
  if (before != hasEnabledGuards(entry)) anyChange().setValue(anyChange().value() + 1);
}

void RouteGuards::unregisterGuard(StackEntry& entry, const void* token) {
  if (!entry.guards_) return;
  const bool before = hasEnabledGuards(entry);
  entry.guards_->guards.erase(token);
  if (before != hasEnabledGuards(entry)) anyChange().setValue(anyChange().value() + 1);
}

bool RouteGuards::hasEnabledGuards(const StackEntry& entry) {
  if (!entry.guards_) return false;
  for (const auto& [token, guard] : entry.guards_->guards) {
    if (guard.enabled) return true;
  }
  return false;
}

bool RouteGuards::holdsUnsavedChanges(const StackEntry& entry) {
  if (hasEnabledGuards(entry)) return true;
  if (!entry.child()) return false;
  for (const StackEntryRef& inner : entry.child()->entries()) {
    if (holdsUnsavedChanges(*inner)) return true;
  }
  return false;
}

bool RouteGuards::runGuarded(const std::vector<StackEntryRef>& entries,
                             const std::shared_ptr<NavigationAction>& action,
                             const std::function<bool()>& proceed) {
  if (!entries.empty() && isPrevented(entries, action)) return false;
  return proceed();
}

bool RouteGuards::isPrevented(const std::vector<StackEntryRef>& entries,
                              const std::shared_ptr<NavigationAction>& action) {
  for (const StackEntryRef& entry : entries) {
    if (action->visitedKeys().count(entry->key())) continue;
    if (entry->child() && isPrevented(entry->child()->entries(), action)) return true;
    action->visitedKeys().insert(entry->key());
    if (!entry->guards_) continue;
    std::vector<std::pair<std::uint64_t, GuardHandler>> enabled;
    for (const auto& [token, guard] : entry->guards_->guards) {
      if (guard.enabled) enabled.emplace_back(guard.order, guard.onPrevented);
    }
    if (enabled.empty()) continue;
    std::sort(enabled.begin(), enabled.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, handler] : enabled) {
      if (!handler) continue;
      FramePhase::runAfterFrameIfBuilding([handler, action] { handler(action); });
    }
    return true;
  }
  return false;
}

std::function<bool()>& FramePhase::isBuilding() {
  static auto* fn = new std::function<bool()>([] { return false; });
  return *fn;
}

std::function<void(std::function<void()>)>& FramePhase::addPostFrameCallback() {
  static auto* fn = new std::function<void(std::function<void()>)>(
      [](std::function<void()> work) { ui::EventLoop::current().scheduleMicrotask(std::move(work)); });
  return *fn;
}

void FramePhase::runAfterFrameIfBuilding(std::function<void()> work) {
  if (isBuilding() && isBuilding()()) {
    addPostFrameCallback()(std::move(work));
  } else {
    work();
  }
}

namespace {

struct UnsavedSlot {
  UnsavedNavigationHandler handler;
  std::shared_ptr<int> identity;
};

UnsavedSlot& unsavedSlot() {
  static auto* slot = new UnsavedSlot();
  return *slot;
}

}  // namespace

void runWithUnsavedGuard(NavigationCommand command) {
  UnsavedSlot& slot = unsavedSlot();
  if (!slot.handler) {
    command();
    return;
  }
  UnsavedNavigationHandler handler = slot.handler;  // may remove itself while running
  handler(std::move(command));
}

ui::Subscription setUnsavedNavigationGuard(UnsavedNavigationHandler handler) {
  UnsavedSlot& slot = unsavedSlot();
  slot.handler = std::move(handler);
  slot.identity = std::make_shared<int>(0);
  std::weak_ptr<int> mine = slot.identity;
  return ui::Subscription([mine] {
    UnsavedSlot& current = unsavedSlot();
    if (auto id = mine.lock(); id && id == current.identity) {
      current.handler = nullptr;
      current.identity.reset();
    }
  });
}

}  // namespace hf
