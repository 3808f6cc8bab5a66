#include "app/nav/desktop_navigation_history.h"

#include "app/nav/hf_app_navigation.h"
#include "app/nav/route_guards.h"

namespace hf {
namespace {

struct NavLevel {
  std::string stackId;
  std::size_t depth = 0;
  std::string topKey;
  std::optional<std::string> childId;
};

void stackLevels(const StackSnapshot* snapshot, std::vector<NavLevel>& out) {
  while (snapshot && !snapshot->entries.empty()) {
    const EntrySnapshot& top = snapshot->entries.back();
    out.push_back({snapshot->id, snapshot->entries.size(), top.key,
                   top.child ? std::optional<std::string>(top.child->id) : std::nullopt});
    snapshot = top.child.get();
  }
}

std::vector<NavLevel> levelsOf(const NavSnapshot& snapshot) {
  std::vector<NavLevel> levels;
  if (!snapshot.isMobile && snapshot.stack) {
    const std::string id = snapshot.stack->id;
    levels.push_back({"root", 1, "AppContent", "desktop:" + id});
    levels.push_back({"desktop:" + id, 1, "Main", id});
    stackLevels(&*snapshot.stack, levels);
  } else if (snapshot.tabs) {
    const MobileTabsSnapshot& tabs = *snapshot.tabs;
    auto selected = tabs.stacks.find(tabs.selected);
    const StackSnapshot* stack = selected == tabs.stacks.end() ? nullptr : &selected->second;
    levels.push_back({"root", 1, "AppContent", tabs.id});
    levels.push_back({tabs.id, tabs.tabHistory.size(), mobileTabInfo(tabs.selected).key,
                      stack ? std::optional<std::string>(stack->id) : std::nullopt});
    stackLevels(stack, levels);
  }
  return levels;
}

// The first level where two level lists differ, as (old, new); none when they agree.
std::optional<std::pair<NavLevel, NavLevel>> firstDifference(const std::vector<NavLevel>& a,
                                                             const std::vector<NavLevel>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].stackId != b[i].stackId) return std::nullopt;
    if (a[i].depth == b[i].depth && a[i].topKey == b[i].topKey) {
      if (!a[i].childId || !b[i].childId) return std::make_pair(a[i], b[i]);
      if (*a[i].childId == *b[i].childId) continue;
      return std::make_pair(a[i], b[i]);
    }
    return std::make_pair(a[i], b[i]);
  }
  return std::nullopt;
}

}  // namespace

DesktopNavigationHistory::DesktopNavigationHistory(HfAppNavigation& appNavigation)
    : appNavigation_(appNavigation) {
  entries_.push_back({locationPathOf(appNavigation_), appNavigation_.navSnapshot(true)});
  subscription_ = appNavigation_.addListener([this] { record(); });
}

DesktopNavigationHistory::~DesktopNavigationHistory() { *alive_ = false; }

bool DesktopNavigationHistory::canGoBack() const {
  if (index_ > 0) return true;
  if (!fallbackToStackBack_ || entries_.empty()) return false;
  for (const NavLevel& level : levelsOf(entries_[index_].snapshot)) {
    if (level.depth > 1) return true;
  }
  return false;
}

void DesktopNavigationHistory::record() {
  if (applying_ || disposed_) return;
  Entry next{locationPathOf(appNavigation_), appNavigation_.navSnapshot(true)};
  if (next.path == entries_[index_].path) {
    entries_[index_] = std::move(next);
    notifyOrDefer();
    return;
  }
  ++revision_;
  const auto difference = firstDifference(levelsOf(entries_[index_].snapshot), levelsOf(next.snapshot));
  if (!difference || difference->second.depth >= difference->first.depth) {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index_) + 1, entries_.end());
    entries_.push_back(std::move(next));
    if (entries_.size() > kMaxEntries) entries_.erase(entries_.begin());
    index_ = entries_.size() - 1;
    notifyOrDefer();
    return;
  }
  for (std::size_t i = index_; i-- > 0;) {
    if (entries_[i].path == next.path) {
      index_ = i;
      entries_[i] = std::move(next);
      notifyOrDefer();
      return;
    }
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index_), std::move(next));
  if (entries_.size() > kMaxEntries) entries_.pop_back();
  notifyOrDefer();
}

bool DesktopNavigationHistory::go(int delta) {
  if (applying_ || disposed_) return false;
  if (delta < 0 && index_ == 0) {
    if (!canGoBack()) return false;
    const std::string before = locationPathOf(appNavigation_);
    HfAppNavigation* app = &appNavigation_;
    runWithUnsavedGuard([app] { app->goBack(); });
    return locationPathOf(appNavigation_) != before;
  }
  const long long target = static_cast<long long>(index_) + delta;
  if (target < 0 || target >= static_cast<long long>(entries_.size())) return false;
  const std::size_t targetIndex = static_cast<std::size_t>(target);
  const int revision = revision_;
  const NavSnapshot snapshot = entries_[targetIndex].snapshot;
  // The job may run after this call returned (the unsaved-changes handler decides).
  struct Outcome {
    bool returned = false;
    bool completed = false;
  };
  auto outcome = std::make_shared<Outcome>();
  std::weak_ptr<bool> alive = alive_;
  runWithUnsavedGuard([this, alive, revision, snapshot, targetIndex, outcome] {
    if (alive.expired() || disposed_ || revision_ != revision) return;
    applying_ = true;
    NavRestoreResult result = NavRestoreResult::notApplicable;
    try {
      result = appNavigation_.restoreFromHistory(
          snapshot, [this, alive, revision, targetIndex](std::function<void()> apply) {
            if (alive.expired() || disposed_ || revision_ != revision) return;
            applying_ = true;
            try {
              apply();
            } catch (...) {
              applying_ = false;
              throw;
            }
            commit(targetIndex);
            applying_ = false;
          });
    } catch (...) {
      applying_ = false;
      throw;
    }
    if (result == NavRestoreResult::restored) commit(targetIndex);
    applying_ = false;
    if (!outcome->returned) outcome->completed = result == NavRestoreResult::restored;
  });
  outcome->returned = true;
  return outcome->completed;
}

void DesktopNavigationHistory::commit(std::size_t target) {
  if (target >= entries_.size()) return;
  index_ = target;
  entries_[target] = {locationPathOf(appNavigation_), appNavigation_.navSnapshot(true)};
  ++revision_;
  notifyOrDefer();
}

void DesktopNavigationHistory::notifyOrDefer() {
  if (disposed_) return;
  if (FramePhase::isBuilding() && FramePhase::isBuilding()()) {
    if (notifyScheduled_) return;
    notifyScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    FramePhase::addPostFrameCallback()([this, alive] {
      if (alive.expired() || disposed_) return;
      notifyScheduled_ = false;
      notifyListeners();
    });
    return;
  }
  notifyListeners();
}

void DesktopNavigationHistory::dispose() noexcept {
  disposed_ = true;
  subscription_.reset();
  entries_.clear();
  index_ = 0;
  ChangeNotifier::dispose();
}

}  // namespace hf
