// The process-wide revision buses through which editors announce that an arena or
// headquarters appearance changed, so every live scene of that appearance reloads. The buses
// live until the process ends. Loop thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace hf {

// A process-wide announcer of appearance revisions. Listeners are called synchronously by
// bump(), one after another, from a snapshot of the set: a listener that unsubscribes itself
// or another during the call does not disturb the rest; an exception a listener throws is
// swallowed.
class SceneRevisionBus {
 public:
  using Unsubscribe = std::function<void()>;

  SceneRevisionBus() = default;
  SceneRevisionBus(const SceneRevisionBus&) = delete;
  SceneRevisionBus& operator=(const SceneRevisionBus&) = delete;

  // Adds `listener`; the returned function removes it (calling it again does nothing). The
  // function may outlive the bus.
  [[nodiscard]] Unsubscribe subscribe(std::function<void()> listener);
  // Raises the revision of the absent key (all teams) by one, then calls every listener.
  void bump();
  // The revision counter of `key` (none: all teams); 0 when never raised.
  std::int64_t revisionOf(const std::optional<std::string>& key = std::nullopt) const;
  std::size_t listenerCount() const { return state_->listeners.size(); }

 private:
  struct State {
    std::map<std::uint64_t, std::shared_ptr<std::function<void()>>> listeners;
    std::uint64_t nextId = 0;
  };
  std::map<std::optional<std::string>, std::int64_t> revisions_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Arena appearance (colours and designs) and headquarters appearance; created on first use.
SceneRevisionBus& arenaAppearanceRevisions();
SceneRevisionBus& hqAppearanceRevisions();

}  // namespace hf
