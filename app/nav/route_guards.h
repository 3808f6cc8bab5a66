// Route guards and the unsaved-navigation handler: screens with unsaved input hold removals
// of their stack entry (or of an entry hosting it) and continue them later through the held
// action's dispatch(); app-level navigation commands pass the one process-wide handler. Loop
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/nav/nav_state.h"
#include "app/nav/navigation_stack_controller.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

// A held stack operation. dispatch() runs it again with the same action object; entries whose
// guards were already consulted for it are not asked again. Returns what the operation
// returns (false when the stack is gone).
class NavigationAction : public std::enable_shared_from_this<NavigationAction> {
 public:
  explicit NavigationAction(NavigationStackController& stack);
  virtual ~NavigationAction() = default;

  NavigationStackController* stack() const;  // null once the stack is destroyed
  std::set<std::string>& visitedKeys() { return visitedKeys_; }
  virtual bool dispatch() = 0;

 private:
  NavigationStackController* stack_;
  std::weak_ptr<void> stackLifetime_;
  std::set<std::string> visitedKeys_;
};

class GoBackAction final : public NavigationAction {
 public:
  GoBackAction(NavigationStackController& stack, std::optional<std::string> sourceKey);
  bool dispatch() override;
  std::optional<std::string> sourceKey;
};

class ReplaceAction final : public NavigationAction {
 public:
  ReplaceAction(NavigationStackController& stack, std::string screen, NavParams params,
                std::optional<std::string> sourceKey);
  bool dispatch() override;
  std::string screen;
  NavParams params;
  std::optional<std::string> sourceKey;
};

class PopToAction final : public NavigationAction {
 public:
  PopToAction(NavigationStackController& stack, std::string screen, NavParams params, bool hubTab);
  bool dispatch() override;
  std::string screen;
  NavParams params;
  bool hubTab;
};

class PlatformPopAction final : public NavigationAction {
 public:
  PlatformPopAction(NavigationStackController& stack, std::string sourceKey);
  bool dispatch() override;
  std::string sourceKey;
};

// A removal made of several stack changes (reset, history restore, pop to a tab's root).
class CompositeRemovalAction final : public NavigationAction {
 public:
  CompositeRemovalAction(NavigationStackController& stack, std::string type,
                         std::function<bool(CompositeRemovalAction&)> run);
  bool dispatch() override;
  std::string type;

 private:
  std::function<bool(CompositeRemovalAction&)> run_;
};

using GuardHandler = std::function<void(std::shared_ptr<NavigationAction>)>;

class RouteGuards {
 public:
  // Adds or updates the guard of `token` on `entry`.
  static void registerGuard(StackEntry& entry, const void* token, bool enabled,
                            GuardHandler onPrevented);
  static void unregisterGuard(StackEntry& entry, const void* token);
  static bool hasEnabledGuards(const StackEntry& entry);
  // The entry's guards, or those of any entry of its child stack (recursively).
  static bool holdsUnsavedChanges(const StackEntry& entry);
  // False (nothing done) when a guard of `entries` holds the action, else proceed().
  static bool runGuarded(const std::vector<StackEntryRef>& entries,
                         const std::shared_ptr<NavigationAction>& action,
                         const std::function<bool()>& proceed);
  // Incremented whenever an entry gains its first enabled guard or loses its last one.
  static ui::ValueNotifier<int>& anyChange();

 private:
  static bool isPrevented(const std::vector<StackEntryRef>& entries,
                          const std::shared_ptr<NavigationAction>& action);
};

// Whether the toolkit is building a frame, and how to run work after the frame. The widgets
// binding installs both; without it nothing is ever building and post-frame work runs as a
// microtask.
struct FramePhase {
  static std::function<bool()>& isBuilding();
  static std::function<void(std::function<void()>)>& addPostFrameCallback();
  static void runAfterFrameIfBuilding(std::function<void()> work);
};

using NavigationCommand = std::function<void()>;
using UnsavedNavigationHandler = std::function<void(NavigationCommand)>;

// Runs `command` now, or hands it to the installed unsaved-navigation handler.
void runWithUnsavedGuard(NavigationCommand command);
// Installs the handler (replacing any); the remover clears it only while it is still the same.
[[nodiscard]] ui::Subscription setUnsavedNavigationGuard(UnsavedNavigationHandler handler);

}  // namespace hf
