// One stack of screens: the desktop main stack, a mobile tab's stack, a hub's own stack or the
// club-creation flow. Decides which entry a navigation reuses, what is pushed, replaced or
// popped (removals pass the route guards first), which entry is focused and from which
// direction, which entries are active and visible, and the link a navigation would produce.
// Stacks nest: an entry may host a child stack, and an operation a stack cannot serve goes to
// the stack of its host entry. Loop thread only. Owned by whoever created it (the app
// navigation, a hub view, the club-creation screen); entries are shared with the views.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/nav/nav_state.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

class NavigationAction;
class NavigationStackController;
struct EntryGuards;

// Holds a page's scroll and view state across rebuilds; shared by identity. The widgets layer
// keeps its contents.
class PageStorageBucket {};

enum class StackChange { none, push, lift, update, replace, pop, reset, restore, params };
enum class ScreenTransitionDirection { forward, back, none };

struct StackSnapshot;

struct EntrySnapshot {
  std::string key;
  std::string screenKey;
  NavParams params;
  std::optional<std::string> title;
  std::optional<std::string> path;
  std::shared_ptr<const StackSnapshot> child;
  std::shared_ptr<const HfNavState> pendingState;
  std::shared_ptr<PageStorageBucket> bucket;  // only when taken with page storage
  std::string toString() const { return "EntrySnapshot(" + key + ")"; }
};

struct StackSnapshot {
  std::string id;
  std::vector<EntrySnapshot> entries;
  std::string toString() const;
};

class StackEntry final : public ui::ChangeNotifier {
 public:
  StackEntry(std::string key, std::string screenKey, NavParams params,
             std::shared_ptr<PageStorageBucket> bucket = nullptr);
  ~StackEntry() override;

  const std::string& key() const { return key_; }
  const std::string& screenKey() const { return screenKey_; }
  const ui::Json& params() const { return *params_; }
  const NavParams& paramsPtr() const { return params_; }
  int paramsVersion() const { return paramsVersion_; }
  const std::shared_ptr<PageStorageBucket>& bucket() const { return bucket_; }
  const std::optional<std::string>& title() const { return title_; }
  const std::optional<std::string>& path() const { return path_; }
  const std::shared_ptr<const HfNavState>& pendingState() const { return pendingState_; }
  const std::shared_ptr<const StackSnapshot>& pendingChildSnapshot() const {
    return pendingChildSnapshot_;
  }
  int snapshotParamsVersion() const { return snapshotParamsVersion_; }
  NavigationStackController* child() const { return child_; }
  // The stack holding the entry; null once released.
  NavigationStackController* owner() const { return owner_; }
  ui::ValueNotifier<bool>& isActive() { return isActive_; }
  ui::ValueNotifier<bool>& isVisible() { return isVisible_; }
  ui::ValueNotifier<bool>& keepMounted() { return keepMounted_; }
  ui::ValueNotifier<int>& focusSerial() { return focusSerial_; }
  ScreenTransitionDirection transitionDirection() const { return transitionDirection_; }
  StackChange lastChange() const { return lastChange_; }

  // Stores a copy without null values, bumps the version and notifies (also when equal).
  void assignParams(const ui::Json& params);

 private:
  friend class NavigationStackController;
  friend class RouteGuards;

  std::string key_;
  std::string screenKey_;
  std::shared_ptr<PageStorageBucket> bucket_;
  NavParams params_;
  int paramsVersion_ = 0;
  std::optional<std::string> title_;
  std::optional<std::string> path_;
  std::shared_ptr<const HfNavState> pendingState_;
  std::shared_ptr<const StackSnapshot> pendingChildSnapshot_;
  int snapshotParamsVersion_ = 0;
  NavigationStackController* child_ = nullptr;
  NavigationStackController* owner_ = nullptr;
  ui::ValueNotifier<bool> isActive_{false};
  ui::ValueNotifier<bool> isVisible_{false};
  ui::ValueNotifier<bool> keepMounted_{false};
  ui::ValueNotifier<int> focusSerial_{0};
  ScreenTransitionDirection transitionDirection_ = ScreenTransitionDirection::none;
  StackChange lastChange_ = StackChange::none;
  std::unique_ptr<EntryGuards> guards_;
};

using StackEntryRef = std::shared_ptr<StackEntry>;

struct FocusedScreen {
  std::string entryKey;
  std::string screenKey;
  int index = 0;
};

struct ResolvedScreen {
  std::string screen;
  NavParams params;
};

struct NavigateOptions {
  NavParams params;  // null: none given
  bool merge = false;
  std::shared_ptr<const HfNavState> nestedState;
  std::optional<std::string> path;
};

class NavigationStackController final : public ui::ChangeNotifier {
 public:
  using GetId = std::function<std::optional<std::string>(const std::string&, const ui::Json&)>;
  using Redirect =
      std::function<std::optional<ResolvedScreen>(const std::string&, const ui::Json&)>;
  using IsTransparent = std::function<bool(const std::string&)>;
  using NestedSynthesizer = std::function<std::optional<HfNavState>(
      const std::vector<std::string>&, const ui::Json&)>;

  struct Hooks {
    GetId getId;
    IsTransparent isTransparent;
    NestedSynthesizer nestedSynthesizer;
    Redirect redirect;
  };

  // Precondition: `screens` is not empty when no initial route is served.
  NavigationStackController(std::string id, const std::vector<HfRoute>& initialRoutes,
                            std::vector<std::string> screens, Hooks hooks = {});
  ~NavigationStackController() override;

  const std::string& id() const { return id_; }
  const std::vector<std::string>& screens() const { return screens_; }
  bool serves(const std::string& screen) const;
  std::vector<StackEntryRef> entries() const { return entries_; }
  StackEntryRef entryByKey(const std::string& key) const;
  const StackEntryRef& top() const { return entries_.back(); }
  const StackEntryRef& parentEntry() const { return parentEntry_; }
  NavigationStackController* parentStack() const;
  bool isActive() const { return isActive_; }
  bool isVisible() const { return isVisible_; }
  const std::optional<FocusedScreen>& focused() const { return focused_; }
  StackChange lastChange() const { return lastChange_; }
  bool lastChangeHubTab() const { return lastChangeHubTab_; }
  ui::ChangeNotifier& treeNotifier() { return treeNotifier_; }
  const StackEntryRef& previewEntry() const { return previewEntry_; }
  const NestedSynthesizer& nestedSynthesizer() const { return hooks_.nestedSynthesizer; }

  ResolvedScreen resolve(const std::string& screen, const NavParams& params) const;
  ResolvedScreen resolveRoute(const HfRoute& route) const;
  std::optional<std::string> identityOf(const std::string& screen, const ui::Json& params) const;

  bool navigate(const std::string& screen, NavigateOptions options = NavigateOptions());
  bool replace(const std::string& screen, NavParams params = nullptr,
               std::shared_ptr<NavigationAction> action = nullptr,
               std::optional<std::string> sourceKey = std::nullopt);
  bool performReplace(const std::string& screen, NavParams params,
                      std::optional<std::string> sourceKey);
  bool goBack(std::shared_ptr<NavigationAction> action = nullptr,
              std::optional<std::string> sourceKey = std::nullopt);
  bool platformPop(const std::string& sourceKey, std::shared_ptr<NavigationAction> action = nullptr);
  bool popTo(const std::string& screen, NavParams params = nullptr,
             std::shared_ptr<NavigationAction> action = nullptr, bool hubTab = false);
  void removeEntry(const std::string& key);
  // Removes every entry above the bottom one (unguarded); publishes pop when any went.
  void popAboveBottom();
  bool handleBack();
  bool canGoBack() const;

  void updateParams(const std::string& key, const ui::Json& params);
  void setEntryParams(const std::string& key, const ui::Json& params);
  void setEntryTitle(const std::string& key, std::optional<std::string> title);

  // The link a navigation would produce, or nothing when no stack in the chain serves it.
  std::optional<std::string> hrefFor(const std::string& screen, bool merge = false,
                                     NavParams params = nullptr);

  // Rebuilds the stack from routes: fresh entries (reset) or reusing equal ones (restore).
  void resetRoutes(const std::vector<HfRoute>& routes);
  void syncRoutes(const std::vector<HfRoute>& routes);

  // Snapshots, restore and nested stacks.
  StackSnapshot takeSnapshot(bool keepPageStorage) const;
  void restore(const StackSnapshot& snapshot, bool animate = true);
  static std::shared_ptr<const StackSnapshot> mergeSnapshot(
      const std::shared_ptr<const StackSnapshot>& incoming,
      const std::shared_ptr<const StackSnapshot>& existing);
  void attachChild(const StackEntryRef& host, NavigationStackController& child);
  void detachChild(const StackEntryRef& host, NavigationStackController& child);
  void setHostFlags(bool active, bool visible);
  StackEntryRef preparePreview(const std::string& screen);
  void endPreview();

  // The guard set of an operation, for a stack that cannot serve it alone.
  std::vector<StackEntryRef> replaceGuardSet(const std::string& screen, const NavParams& params,
                                             const std::optional<std::string>& sourceKey) const;
  std::vector<StackEntryRef> goBackGuardSet(const std::optional<std::string>& sourceKey) const;

  // A weak token: expired once this stack is destroyed.
  std::weak_ptr<void> lifetime() const { return lifetime_; }

 private:
  StackEntryRef makeEntry(const std::string& screen, NavParams params);
  int indexOfKey(const std::optional<std::string>& key) const;
  StackEntryRef findTarget(const std::string& screen, const ui::Json& params) const;
  void release(const StackEntryRef& entry);
  void publish(StackChange change, bool hubTab = false, bool notify = true);
  void recomputeFlags();
  ScreenTransitionDirection directionTo(const StackEntryRef& top) const;
  void notifyTree();
  bool performGoBack(const std::optional<std::string>& sourceKey);

  std::string id_;
  std::vector<std::string> screens_;
  Hooks hooks_;
  std::vector<StackEntryRef> entries_;
  StackEntryRef parentEntry_;
  bool isActive_ = true;
  bool isVisible_ = true;
  std::optional<FocusedScreen> focused_;
  StackChange lastChange_ = StackChange::none;
  bool lastChangeHubTab_ = false;
  ui::ChangeNotifier treeNotifier_;
  StackEntryRef previewEntry_;
  ui::Subscription childTreeSubscription_;
  std::vector<std::pair<NavigationStackController*, ui::Subscription>> childSubscriptions_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

// The identity the app's stacks use: the id param of screens that exist once per id, the text
// "singleton" for other screens, none for "HeadquartersPanelModal".
std::optional<std::string> mainRouteIdKey(const std::string& screen, const ui::Json& params);

}  // namespace hf
