#include "app/realtime/app_lifecycle.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace hf {
namespace {

struct Lifecycle {
  std::optional<AppLifecycleState> state;
  std::map<std::uint64_t, std::function<void(AppLifecycleState)>> listeners;
  std::uint64_t nextId = 1;
};

Lifecycle& lifecycle() {
  static Lifecycle value;
  return value;
}

}  // namespace

std::optional<AppLifecycleState> currentAppLifecycleState() { return lifecycle().state; }

void setAppLifecycleState(AppLifecycleState state) {
  if (lifecycle().state == state) return;
  lifecycle().state = state;
  std::vector<std::function<void(AppLifecycleState)>> snapshot;
  for (const auto& [id, listener] : lifecycle().listeners) snapshot.push_back(listener);
  for (const auto& listener : snapshot) listener(state);
}

ui::Subscription addAppLifecycleListener(std::function<void(AppLifecycleState)> listener) {
  const std::uint64_t id = lifecycle().nextId++;
  lifecycle().listeners.emplace(id, std::move(listener));
  return ui::Subscription([id] { lifecycle().listeners.erase(id); });
}

void resetAppLifecycleForTesting() {
  lifecycle().state.reset();
  lifecycle().listeners.clear();
}

}  // namespace hf
