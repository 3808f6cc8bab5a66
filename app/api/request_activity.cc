#include "app/api/request_activity.h"

namespace hf {

std::int64_t RequestActivity::begin() {
  const std::int64_t id = ++lastId_;
  active_.insert(id);
  notify();
  return id;
}

void RequestActivity::end(std::int64_t id) {
  if (active_.erase(id) == 0) return;
  notify();
}

ui::Subscription RequestActivity::addListener(std::function<void()> listener) {
  return listeners_.add(std::move(listener));
}

bool RequestActivity::hasActiveAfter(std::int64_t id) const {
  return active_.upper_bound(id) != active_.end();
}

void RequestActivity::notify() {
  ++revision_;
  listeners_.emit();
}

RequestActivity& requestActivity() {
  static RequestActivity* const instance = new RequestActivity();
  return *instance;
}

ui::Subscription addRequestActivityListener(std::function<void()> listener) {
  return requestActivity().addListener(std::move(listener));
}

bool hasRequestActivityAfter(std::int64_t id) { return requestActivity().hasActiveAfter(id); }

std::int64_t currentRequestActivityId() { return requestActivity().lastId(); }

}  // namespace hf
