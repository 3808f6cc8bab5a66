#include "toolkit/async/cancel_token.h"

#include <map>
#include <utility>

#include "toolkit/async/future.h"

namespace ui {

struct CancelToken::State {
  bool cancelled = false;
  std::uint64_t nextId = 1;
  std::map<std::uint64_t, std::function<void()>> callbacks;  // ordered by registration
  std::optional<Completer<void>> whenCancelled;
};

CancelToken::CancelToken() : state_(std::make_shared<State>()) {}

void CancelToken::cancel() const {
  if (state_->cancelled) return;
  state_->cancelled = true;
  auto state = state_;  // a callback may drop the last other reference
  while (!state->callbacks.empty()) {
    auto node = state->callbacks.extract(state->callbacks.begin());
    try {
      node.mapped()();
    } catch (...) {
      reportUncaughtError(std::current_exception());
    }
  }
  if (state->whenCancelled) state->whenCancelled->complete();
}

bool CancelToken::isCancelled() const { return state_->cancelled; }

Subscription CancelToken::onCancel(std::function<void()> callback) const {
  if (state_->cancelled) {
    callback();
    return Subscription();
  }
  const std::uint64_t id = state_->nextId++;
  state_->callbacks.emplace(id, std::move(callback));
  std::weak_ptr<State> weak = state_;
  return Subscription([weak, id] {
    if (auto state = weak.lock()) state->callbacks.erase(id);
  });
}

Future<void> CancelToken::whenCancelled() const {
  if (!state_->whenCancelled) {
    state_->whenCancelled.emplace();
    if (state_->cancelled) state_->whenCancelled->complete();
  }
  return state_->whenCancelled->future();
}

}  // namespace ui
