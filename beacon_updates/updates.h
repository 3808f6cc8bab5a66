// Code updates: BeaconUpdates asks a code-push backend whether code push is available and
// which patch runs and which one waits for the next start, publishes the result as a
// BeaconUpdateState and reports the launch once per run as an event. This build has no
// code-push updater: UnavailableCodePushBackend answers "not available". Loop thread only;
// owned by the client through a shared_ptr.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "beacon_updates/beacon_config.h"
#include "beacon_updates/events.h"
#include "beacon_updates/util.h"
#include "toolkit/async/future.h"
#include "toolkit/async/stream.h"
#include "toolkit/foundation/change_notifier.h"

namespace beacon {

enum class BeaconUpdatePhase { unknown, unavailable, idle, restartRequired };
// "BeaconUpdatePhase.<member>".
std::string toString(BeaconUpdatePhase phase);
// The member's name alone ("restartRequired").
std::string phaseName(BeaconUpdatePhase phase);

struct BeaconUpdateState {
  bool isAvailable = false;
  BeaconUpdatePhase phase = BeaconUpdatePhase::unknown;
  std::optional<std::int64_t> currentPatch;
  std::optional<std::int64_t> nextPatch;
  std::optional<std::string> error;

  // Fields left unset keep their value; an optional set to nullopt clears the field.
  struct Changes {
    std::optional<bool> isAvailable;
    std::optional<BeaconUpdatePhase> phase;
    std::optional<std::optional<std::int64_t>> currentPatch;
    std::optional<std::optional<std::int64_t>> nextPatch;
    std::optional<std::optional<std::string>> error;
  };
  BeaconUpdateState copyWith(const Changes& changes) const;

  bool operator==(const BeaconUpdateState&) const = default;
  // "BeaconUpdateState(unavailable, available: false, current: null, next: null)".
  std::string toString() const;
};

class BeaconCodePushBackend {
 public:
  virtual ~BeaconCodePushBackend() = default;
  virtual ui::Future<bool> isAvailable() = 0;
  virtual ui::Future<std::optional<std::int64_t>> currentPatch() = 0;
  virtual ui::Future<std::optional<std::int64_t>> nextPatch() = 0;
};

class UnavailableCodePushBackend final : public BeaconCodePushBackend {
 public:
  ui::Future<bool> isAvailable() override;
  ui::Future<std::optional<std::int64_t>> currentPatch() override;
  ui::Future<std::optional<std::int64_t>> nextPatch() override;
};

class BeaconUpdates : public std::enable_shared_from_this<BeaconUpdates> {
 public:
  using Reporter = std::function<void(const std::string& eventName, const BeaconProps& props)>;

  static std::shared_ptr<BeaconUpdates> create(BeaconErrorSink onError,
                                               BeaconUpdatesOptions options, Reporter reporter);
  ~BeaconUpdates();
  BeaconUpdates(const BeaconUpdates&) = delete;
  BeaconUpdates& operator=(const BeaconUpdates&) = delete;

  const BeaconUpdateState& state() const { return state_.value(); }
  // Notifies on every new distinct state.
  ui::Listenable& stateListenable() { return state_; }
  // Broadcast: every new distinct state.
  ui::Stream<BeaconUpdateState> stateStream() const { return stream_.stream(); }
  // Checks the backend (or joins the running check); the state after it. Never fails.
  ui::Future<BeaconUpdateState> refresh();
  // Once per monitor: a check, then the launch report when code push is available.
  ui::Future<void> reportLaunch();
  void dispose() noexcept;

 private:
  BeaconUpdates(BeaconErrorSink onError, BeaconUpdatesOptions options, Reporter reporter);
  ui::Future<BeaconUpdateState> check();
  void publish(const BeaconUpdateState& next);
  void sendReport(const BeaconProps& props);

  BeaconErrorSink onError_;
  BeaconUpdatesOptions options_;
  std::shared_ptr<BeaconCodePushBackend> backend_;
  Reporter reporter_;
  ui::ValueNotifier<BeaconUpdateState> state_{BeaconUpdateState{}};
  ui::StreamController<BeaconUpdateState> stream_ =
      ui::StreamController<BeaconUpdateState>::broadcastController();
  std::optional<ui::Future<BeaconUpdateState>> running_;
  bool launchReported_ = false;
};

}  // namespace beacon
