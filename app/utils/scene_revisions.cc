#include "app/utils/scene_revisions.h"

#include <utility>
#include <vector>

namespace hf {

SceneRevisionBus::Unsubscribe SceneRevisionBus::subscribe(std::function<void()> listener) {
  const std::uint64_t id = ++state_->nextId;
  state_->listeners.emplace(id, std::make_shared<std::function<void()>>(std::move(listener)));
  std::weak_ptr<State> weak = state_;
  return [weak, id] {
    if (auto state = weak.lock()) state->listeners.erase(id);
  };
}

void SceneRevisionBus::bump() {
  ++revisions_[std::nullopt];
  std::vector<std::pair<std::uint64_t, std::shared_ptr<std::function<void()>>>> snapshot(
      state_->listeners.begin(), state_->listeners.end());
  for (const auto& [id, listener] : snapshot) {
    try {
      (*listener)();
    } catch (...) {
      // A failing scene must not keep the others from reloading.
    }
  }
}

std::int64_t SceneRevisionBus::revisionOf(const std::optional<std::string>& key) const {
  const auto it = revisions_.find(key);
  return it == revisions_.end() ? 0 : it->second;
}

SceneRevisionBus& arenaAppearanceRevisions() {
  static SceneRevisionBus* bus = new SceneRevisionBus();
  return *bus;
}

SceneRevisionBus& hqAppearanceRevisions() {
  static SceneRevisionBus* bus = new SceneRevisionBus();
  return *bus;
}

}  // namespace hf
