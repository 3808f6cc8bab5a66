// The app-wide count of running API work. Busy indicators follow it, and a view can ask
// whether work begun after some moment is still running. Every unit begun is ended exactly
// once by whoever began it. Loop thread only; the one instance lives for the process.
#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "app/api/listener_list.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/subscription.h"

namespace hf {

class RequestActivity {
 public:
  // Adds the next id to the running units, notifies, returns the id.
  std::int64_t begin();
  // Removes a running id and notifies; an unknown or already ended id changes nothing.
  void end(std::int64_t id);
  // Begins a unit now and ends it when `future` completes either way; returns `future`.
  template <class T>
  ui::Future<T> track(ui::Future<T> future) {
    const std::int64_t id = begin();
    future.onComplete([this, id](const ui::Future<T>&) { end(id); });
    return future;
  }

  // Listeners run synchronously after every change.
  [[nodiscard]] ui::Subscription addListener(std::function<void()> listener);
  // Whether a running unit has an id greater than `id`.
  bool hasActiveAfter(std::int64_t id) const;
  std::int64_t lastId() const { return lastId_; }
  std::int64_t activeCount() const { return static_cast<std::int64_t>(active_.size()); }
  // Increases by one with every change.
  std::int64_t revision() const { return revision_; }

 private:
  void notify();

  std::int64_t lastId_ = 0;
  std::set<std::int64_t> active_;
  ListenerList<> listeners_;
  std::int64_t revision_ = 0;
};

// The process-wide instance, created on first use.
RequestActivity& requestActivity();

[[nodiscard]] ui::Subscription addRequestActivityListener(std::function<void()> listener);
bool hasRequestActivityAfter(std::int64_t id);
std::int64_t currentRequestActivityId();

}  // namespace hf
