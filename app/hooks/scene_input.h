// What the web-document scenes wait on: each input of a scene is either still pending or
// settled (ready) with an optional value, so a scene page is built once with final data. Also
// the process-wide revision buses through which editors announce that an arena or
// headquarters appearance changed, so every live scene of that appearance reloads.
// Values are immutable; the buses live until the process ends. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace hf {

// Stands for "not settled" among the settled values of a scene's inputs; never a legal value.
struct NotSettled {
  friend bool operator==(NotSettled, NotSettled) { return true; }
};

// One input of a scene. Pending inputs of one type all equal each other; ready inputs are equal
// when their values are. A ready input without a value is settled with nothing to show (for
// example a team without a logo), which differs from pending.
template <class T>
class SceneInput {
 public:
  // ScenePending.
  SceneInput() = default;
  static SceneInput pending() { return SceneInput(); }
  // SceneReady; `ready()` is the shared settled-and-empty input.
  static SceneInput ready(std::optional<T> value = std::nullopt) {
    SceneInput input;
    input.ready_ = true;
    input.value_ = std::move(value);
    return input;
  }

  bool isReady() const { return ready_; }
  bool isPending() const { return !ready_; }
  // The ready value (none while pending or when settled empty).
  const std::optional<T>& value() const { return value_; }
  // The value when ready (possibly none), else the NotSettled marker.
  std::variant<NotSettled, std::optional<T>> settledValue() const {
    if (!ready_) return NotSettled{};
    return value_;
  }

  friend bool operator==(const SceneInput& a, const SceneInput& b) {
    return a.ready_ == b.ready_ && (!a.ready_ || a.value_ == b.value_);
  }

 private:
  bool ready_ = false;
  std::optional<T> value_;
};

// True when no input is pending: the scene hosts' settled-scene check.
template <class... T>
bool allSettled(const SceneInput<T>&... inputs) {
  return (inputs.isReady() && ...);
}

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
