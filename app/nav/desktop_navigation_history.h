// Browser-style back and forward across all stacks at once. Records, after each change of the
// app navigation, the current path with a snapshot of every stack, and restores a recorded
// snapshot on back/forward through the route guards (a snapshot taken in one layout restores
// in the other). Created and owned by the app navigation; loop thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/nav/mobile_tabs.h"
#include "app/nav/navigation_stack_controller.h"
#include "toolkit/foundation/change_notifier.h"

namespace hf {

class HfAppNavigation;

struct MobileTabsSnapshot {
  std::string id;
  MobileTab selected = MobileTab::home;
  std::vector<MobileTab> tabHistory;
  std::map<MobileTab, StackSnapshot> stacks;
};

struct NavSnapshot {
  bool isMobile = false;
  std::optional<StackSnapshot> stack;      // desktop
  std::optional<MobileTabsSnapshot> tabs;  // mobile
};

enum class NavRestoreResult { restored, prevented, notApplicable };

class DesktopNavigationHistory final : public ui::ChangeNotifier {
 public:
  struct Entry {
    std::string path;
    NavSnapshot snapshot;
  };
  static constexpr std::size_t kMaxEntries = 50;

  explicit DesktopNavigationHistory(HfAppNavigation& appNavigation);
  ~DesktopNavigationHistory() override;

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t index() const { return index_; }
  int revision() const { return revision_; }

  bool back() { return go(-1); }
  bool forward() { return go(1); }
  bool canGoBack() const;
  bool canGoForward() const { return index_ + 1 < entries_.size(); }
  void dispose() noexcept override;

  // Records the app navigation's current state (called on its every change).
  void record();

 private:
  bool go(int delta);
  void commit(std::size_t target);
  void notifyOrDefer();

  HfAppNavigation& appNavigation_;
  std::vector<Entry> entries_;
  std::size_t index_ = 0;
  int revision_ = 0;
  bool applying_ = false;
  bool disposed_ = false;
  bool notifyScheduled_ = false;
  bool fallbackToStackBack_ = true;
  ui::Subscription subscription_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hf
