#include "beacon_updates/lifecycle.h"

namespace beacon {

ToolkitBeaconLifecycle::ToolkitBeaconLifecycle() : ToolkitBeaconLifecycle(Hooks{}) {}

ToolkitBeaconLifecycle::ToolkitBeaconLifecycle(Hooks hooks) : hooks_(std::move(hooks)) {}

ToolkitBeaconLifecycle::~ToolkitBeaconLifecycle() = default;

ui::Future<void> ToolkitBeaconLifecycle::ready() {
  if (!ready_) {
    if (!disposed_ && !attached_) {
      attached_ = true;
      if (hooks_.initialState) {
        const auto state = *hooks_.initialState;
        foreground_ = !(state == BeaconAppLifecycleState::hidden ||
                        state == BeaconAppLifecycleState::paused ||
                        state == BeaconAppLifecycleState::detached);
      }
    }
    ready_ = ui::Future<void>::value();
  }
  return *ready_;
}

ui::Subscription ToolkitBeaconLifecycle::addListener(Listener listener) {
  if (disposed_) return {};
  const int id = nextId_++;
  listeners_->push_back({id, std::move(listener)});
  std::weak_ptr<std::vector<Entry>> weak = listeners_;
  return ui::Subscription([weak, id] {
    if (auto list = weak.lock()) {
      std::erase_if(*list, [id](const Entry& e) { return e.id == id; });
    }
  });
}

void ToolkitBeaconLifecycle::onState(BeaconAppLifecycleState state) {
  if (disposed_ || state == BeaconAppLifecycleState::inactive) return;
  const bool foreground = state == BeaconAppLifecycleState::resumed;
  if (foreground == foreground_) return;
  foreground_ = foreground;
  const std::vector<Entry> copy = *listeners_;
  for (const auto& entry : copy) {
    try {
      entry.listener(foreground);
    } catch (...) {
      // A listener's failure is its own; the client's listener reports its failures itself.
    }
  }
}

ui::Future<void> ToolkitBeaconLifecycle::waitForFirstFrame() {
  co_await ready();
  if (hooks_.firstFrame && !disposed_) {
    ui::Future<void> frame = hooks_.firstFrame();
    try {
      co_await ui::timeout(std::move(frame), hooks_.firstFrameWait);
    } catch (const ui::TimeoutError&) {
      // Drawing late is not an error: the client starts anyway.
    }
  }
  co_await ui::delayed(ui::Duration::zero());
}

void ToolkitBeaconLifecycle::dispose() noexcept {
  disposed_ = true;
  listeners_->clear();
}

}  // namespace beacon
