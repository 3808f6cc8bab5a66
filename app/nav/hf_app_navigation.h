// The app-wide navigation state: owns the stacks that hold the app's screens (one desktop
// root stack, or five mobile tab stacks below 1024 logical pixels), applies the states the
// router hands over, navigates by screen name for code outside any stack, answers back
// requests, switches the arrangement, reads the stacks back into an HfNavState and publishes
// the focused screen's metadata. Created by the app root and kept for the app's lifetime;
// loop thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/nav/desktop_navigation_history.h"
#include "app/nav/mobile_tabs.h"
#include "app/nav/navigation_metadata.h"
#include "app/nav/navigation_stack_controller.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

class HfRouteTable;

class HfAppNavigation final : public ui::ChangeNotifier {
 public:
  static constexpr double kMobileBreakpoint = 1024;
  // True when the width less its horizontal insets is below the breakpoint (NaN: desktop).
  static bool isMobileWidth(double logicalWidth, double horizontalInsets);

  explicit HfAppNavigation(bool isMobileLayout);
  ~HfAppNavigation() override;

  const HfRouteTable& routeTable() const { return *routeTable_; }
  bool isMobileLayout() const { return isMobileLayout_; }
  NavigationStackController* rootStack() const { return rootStack_.get(); }
  MobileTabsController* tabs() const { return tabs_.get(); }
  int generation() const { return generation_; }
  NavigationMetadataNotifier& metadata() { return *metadata_; }
  DesktopNavigationHistory& desktopHistory() { return *desktopHistory_; }
  using RootTitle = std::pair<std::string, std::optional<std::string>>;
  const std::optional<RootTitle>& rootTitle() const { return rootTitle_; }

  bool applyNavState(const std::optional<HfNavState>& state, bool forward = false);
  bool navigate(const std::string& screen, NavParams params = nullptr, bool merge = false);
  bool goBack();
  NavigationStackController& activeStack() const;
  HfNavState currentNavState() const;
  HfRoute currentRoute() const;
  void setRootTitle(std::optional<std::string> routeName,
                    std::optional<std::string> explicitTitle = std::nullopt);
  void switchLayout(bool mobile);

  NavSnapshot navSnapshot(bool keepPageStorage = false) const;
  // `resume` receives the restore when a held restore is dispatched later.
  NavRestoreResult restoreFromHistory(const NavSnapshot& snapshot,
                                      std::function<void(std::function<void()>)> resume);

  // Runs `change` unless a guard of `entries()` holds it; a later dispatch runs `resume`
  // (with the change) when given, else the change. Does nothing once the stacks were rebuilt.
  bool runGuardedChange(NavigationStackController& stack, const std::string& type,
                        std::function<void()> change,
                        std::function<void(std::function<void()>)> resume,
                        std::function<std::vector<StackEntryRef>()> entries);

  void dispose() noexcept override;

 private:
  void buildStacks(const std::vector<HfRoute>& routes,
                   std::shared_ptr<NavigationStackController> retained);
  std::shared_ptr<NavigationStackController> newMainStack(const std::string& id,
                                                          const std::vector<HfRoute>& routes);
  void tearDownStacks();
  void onTreeChanged();
  void publishMetadata();
  bool restoreExactly(const NavSnapshot& snapshot,
                      std::function<void(std::function<void()>)> resume);

  const HfRouteTable* routeTable_;
  bool isMobileLayout_;
  std::shared_ptr<NavigationStackController> rootStack_;
  std::unique_ptr<MobileTabsController> tabs_;
  ui::Subscription treeSubscription_;
  int generation_ = 0;
  std::unique_ptr<NavigationMetadataNotifier> metadata_;
  std::unique_ptr<DesktopNavigationHistory> desktopHistory_;
  std::optional<RootTitle> rootTitle_;
  bool rootTitleSet_ = false;
  bool disposed_ = false;
};

// The state of a stack as routes: one per entry, the top one with its nested state.
HfNavState navStateOfStack(const NavigationStackController& stack);
// The nested state an entry stands for (its child, waiting snapshot, pending state, or what
// the synthesizer makes).
std::optional<HfNavState> nestedStateOf(const StackEntry& entry);

// The app's location path, which the router reports as its current location.
std::string locationPathOf(const HfAppNavigation& navigation);

}  // namespace hf
