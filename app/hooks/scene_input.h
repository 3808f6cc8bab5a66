// What the web-document scenes wait on: each input of a scene is either still pending or
// settled (ready) with an optional value, so a scene page is built once with final data. The
// revision buses that make live scenes reload are in app/utils/scene_revisions.h.
// Values are immutable. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/utils/scene_revisions.h"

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

}  // namespace hf
