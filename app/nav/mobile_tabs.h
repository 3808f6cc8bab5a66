// The five bottom tabs of the narrow layout, which tab owns which screen, and the controller
// that holds one stack per tab with the selection and the order of visits. Created and
// disposed by the app navigation; loop thread only.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/nav/nav_state.h"
#include "app/nav/navigation_stack_controller.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

class HfRouteTable;

enum class MobileTab { home, team, competitions, nations, community };

inline constexpr std::array<MobileTab, 5> kMobileTabs = {
    MobileTab::home, MobileTab::team, MobileTab::competitions, MobileTab::nations,
    MobileTab::community};

struct MobileTabInfo {
  const char* name;          // member name ("home")
  const char* key;           // "HomeTab"
  const char* initialRoute;  // the root screen of the tab's stack
  const char* label;         // translation key
  const char* icon;
  const char* selectedIcon;
  double scale;
};

const MobileTabInfo& mobileTabInfo(MobileTab tab);
// "MobileTab.home".
std::string toString(MobileTab tab);
std::string mobileTabRootRoute(MobileTab tab);
// The tab that owns a screen; home for an unknown or absent screen.
MobileTab mobileTabForScreen(const std::optional<std::string>& screen);

class MobileTabsController final : public ui::ChangeNotifier {
 public:
  using StackFactory = std::function<std::shared_ptr<NavigationStackController>(
      MobileTab, const std::vector<HfRoute>&)>;

  MobileTabsController(const StackFactory& factory, std::string id,
                       const std::vector<HfRoute>& routes, MobileTab initialTab);
  ~MobileTabsController() override;

  const std::string& id() const { return id_; }
  NavigationStackController& stackFor(MobileTab tab) const;
  const std::shared_ptr<NavigationStackController>& stackRefFor(MobileTab tab) const;
  NavigationStackController& activeStack() const { return stackFor(selected_); }
  MobileTab selected() const { return selected_; }
  const std::vector<MobileTab>& tabHistory() const { return tabHistory_; }
  const std::vector<MobileTab>& recentFirst() const { return recentFirst_; }
  const std::set<MobileTab>& mounted() const { return mounted_; }
  ui::ChangeNotifier& treeNotifier() { return treeNotifier_; }

  void select(MobileTab tab);
  bool goBack();
  // Opens the tab at its root screen, guarded.
  bool popToTop(MobileTab tab);
  // Takes over a selection and visit order (history restore) and notifies.
  void restoreSelection(MobileTab selected, std::vector<MobileTab> tabHistory);
  void dispose() noexcept override;
  bool isDisposed() const { return disposed_; }

 private:
  void updateHostFlags();
  void moveToFront(MobileTab tab);
  void notifyChange();

  std::string id_;
  std::map<MobileTab, std::shared_ptr<NavigationStackController>> stacks_;
  std::vector<ui::Subscription> stackSubscriptions_;
  std::set<MobileTab> mounted_;
  MobileTab selected_;
  std::vector<MobileTab> tabHistory_;
  std::vector<MobileTab> recentFirst_;
  bool disposed_ = false;
  ui::ChangeNotifier treeNotifier_;
};

// The route a lone "TacticEditor" opens on below it in the mobile layout.
HfRoute tacticEditorHandoffRoute(const HfRoute& route);

// Old mobile links ("TeamTab/Players?season=3"): the state they open, or nothing.
std::optional<HfNavState> parseLegacyMobilePath(std::string_view path);
std::optional<std::string> legacyMobilePathToPath(std::string_view path, const HfRouteTable& table);

}  // namespace hf
