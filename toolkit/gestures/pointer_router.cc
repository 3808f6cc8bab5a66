#include "toolkit/gestures/pointer_router.h"

#include <algorithm>
#include <utility>

namespace ui {

void PointerRouter::addRoute(int pointer, const void* owner, Route route) {
  auto& list = routes_[pointer];
  std::erase_if(list, [&](const Entry& e) { return e.owner == owner; });
  list.push_back({owner, std::move(route), ++generation_});
}

void PointerRouter::removeRoute(int pointer, const void* owner) {
  auto it = routes_.find(pointer);
  if (it == routes_.end()) return;
  std::erase_if(it->second, [&](const Entry& e) { return e.owner == owner; });
  if (it->second.empty()) routes_.erase(it);
}

void PointerRouter::addGlobalRoute(const void* owner, Route route) {
  std::erase_if(global_, [&](const Entry& e) { return e.owner == owner; });
  global_.push_back({owner, std::move(route), ++generation_});
}

void PointerRouter::removeGlobalRoute(const void* owner) {
  std::erase_if(global_, [&](const Entry& e) { return e.owner == owner; });
}

void PointerRouter::removeAllRoutes(const void* owner) {
  for (auto it = routes_.begin(); it != routes_.end();) {
    std::erase_if(it->second, [&](const Entry& e) { return e.owner == owner; });
    it = it->second.empty() ? routes_.erase(it) : std::next(it);
  }
  removeGlobalRoute(owner);
}

bool PointerRouter::hasRoute(int pointer, const void* owner) const {
  auto it = routes_.find(pointer);
  return it != routes_.end() &&
         std::any_of(it->second.begin(), it->second.end(), [&](const Entry& e) { return e.owner == owner; });
}

void PointerRouter::route(const PointerEvent& event) {
  // Snapshot (owner, generation) pairs; a route removed or replaced meanwhile is skipped.
  const unsigned limit = generation_;
  auto runList = [&](auto findList) {
    std::vector<std::pair<const void*, unsigned>> snapshot;
    if (auto* list = findList()) {
      for (const Entry& e : *list) snapshot.emplace_back(e.owner, e.generation);
    }
    for (const auto& [owner, generation] : snapshot) {
      auto* list = findList();
      if (!list) return;
      auto it = std::find_if(list->begin(), list->end(),
                             [&](const Entry& e) { return e.owner == owner && e.generation == generation; });
      if (it == list->end() || it->generation > limit) continue;
      Route route = it->route;  // the route may remove itself while running
      route(event);
    }
  };
  runList([&]() -> std::vector<Entry>* {
    auto it = routes_.find(event.pointer);
    return it == routes_.end() ? nullptr : &it->second;
  });
  runList([&]() -> std::vector<Entry>* { return &global_; });
}

void PointerSignalResolver::registerCallback(const PointerEvent&, Callback callback) {
  if (callback_) return;
  callback_ = std::move(callback);
}

void PointerSignalResolver::resolve(const PointerEvent& event) {
  if (Callback callback = std::exchange(callback_, nullptr)) callback(event);
}

}  // namespace ui
