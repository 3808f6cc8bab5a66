// Tells the update client when the app's UI is ready, when its first frame has been drawn and
// whether the app is in the foreground. Loop thread only; owned by the client.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/async/future.h"
#include "toolkit/foundation/duration.h"
#include "toolkit/foundation/subscription.h"

namespace beacon {

// The app's lifecycle states as the platform reports them.
enum class BeaconAppLifecycleState { resumed, inactive, hidden, paused, detached };

class BeaconLifecycle {
 public:
  using Listener = std::function<void(bool foreground)>;

  virtual ~BeaconLifecycle() = default;
  // Completes once the UI side can be asked (memoised).
  virtual ui::Future<void> ready() = 0;
  virtual bool isForeground() const = 0;
  // `listener` is called with every change of the foreground flag until the subscription goes.
  [[nodiscard]] virtual ui::Subscription addListener(Listener listener) = 0;
  // Completes after the first drawn frame (at most 5 s) and one more loop turn.
  virtual ui::Future<void> waitForFirstFrame() = 0;
  virtual void dispose() noexcept = 0;
};

// The lifecycle of the running app. The host feeds it: `firstFrame` gives the signal of the
// first drawn frame (none: already drawn), `initialState` the state known at start, and
// onState() every later change.
class ToolkitBeaconLifecycle final : public BeaconLifecycle {
 public:
  struct Hooks {
    std::function<ui::Future<void>()> firstFrame;
    std::optional<BeaconAppLifecycleState> initialState;
    ui::Duration firstFrameWait = std::chrono::seconds(5);
  };

  ToolkitBeaconLifecycle();
  explicit ToolkitBeaconLifecycle(Hooks hooks);
  ~ToolkitBeaconLifecycle() override;

  ui::Future<void> ready() override;
  bool isForeground() const override { return foreground_; }
  ui::Subscription addListener(Listener listener) override;
  ui::Future<void> waitForFirstFrame() override;
  void dispose() noexcept override;

  // resumed: foreground; hidden, paused, detached: background; inactive changes nothing.
  // Listeners hear only changes; one that throws is skipped.
  void onState(BeaconAppLifecycleState state);

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  Hooks hooks_;
  bool foreground_ = true;
  bool disposed_ = false;
  bool attached_ = false;
  std::optional<ui::Future<void>> ready_;
  std::shared_ptr<std::vector<Entry>> listeners_ = std::make_shared<std::vector<Entry>>();
  int nextId_ = 1;
};

}  // namespace beacon
