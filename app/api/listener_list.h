// A process- or object-wide list of listeners: adding returns a Subscription that removes the
// listener (safe after the list is gone); emitting calls a snapshot of the listeners in
// registration order, so listeners may add or remove listeners while being called. An
// exception thrown by a listener ends the pass and reaches the emitter. Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/foundation/subscription.h"

namespace hf {

template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerList() : state_(std::make_shared<State>()) {}

  [[nodiscard]] ui::Subscription add(Listener listener) {
    const std::uint64_t id = state_->nextId++;
    state_->listeners.emplace(id, std::move(listener));
    std::weak_ptr<State> weak = state_;
    return ui::Subscription([weak, id] {
      if (auto state = weak.lock()) state->listeners.erase(id);
    });
  }

  // Calls every listener registered now; one removed during the pass is still called.
  void emit(Args... args) const {
    if (state_->listeners.empty()) return;
    std::vector<Listener> snapshot;
    snapshot.reserve(state_->listeners.size());
    for (const auto& entry : state_->listeners) snapshot.push_back(entry.second);
    for (const Listener& listener : snapshot) listener(args...);
  }

  std::size_t size() const { return state_->listeners.size(); }
  bool empty() const { return state_->listeners.empty(); }

 private:
  struct State {
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, Listener> listeners;
  };
  std::shared_ptr<State> state_;
};

}  // namespace hf
