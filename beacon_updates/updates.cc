#include "beacon_updates/updates.h"

namespace beacon {
namespace {

std::string optionalText(const std::optional<std::int64_t>& value) {
  return value ? std::to_string(*value) : "null";
}

}  // namespace

std::string phaseName(BeaconUpdatePhase phase) {
  switch (phase) {
    case BeaconUpdatePhase::unknown: return "unknown";
    case BeaconUpdatePhase::unavailable: return "unavailable";
    case BeaconUpdatePhase::idle: return "idle";
    case BeaconUpdatePhase::restartRequired: return "restartRequired";
  }
  return "unknown";
}

std::string toString(BeaconUpdatePhase phase) { return "BeaconUpdatePhase." + phaseName(phase); }

BeaconUpdateState BeaconUpdateState::copyWith(const Changes& changes) const {
  BeaconUpdateState copy = *this;
  if (changes.isAvailable) copy.isAvailable = *changes.isAvailable;
  if (changes.phase) copy.phase = *changes.phase;
  if (changes.currentPatch) copy.currentPatch = *changes.currentPatch;
  if (changes.nextPatch) copy.nextPatch = *changes.nextPatch;
  if (changes.error) copy.error = *changes.error;
  return copy;
}

std::string BeaconUpdateState::toString() const {
  return "BeaconUpdateState(" + phaseName(phase) + ", available: " + (isAvailable ? "true" : "false") +
         ", current: " + optionalText(currentPatch) + ", next: " + optionalText(nextPatch) + ")";
}

ui::Future<bool> UnavailableCodePushBackend::isAvailable() { return ui::Future<bool>::value(false); }
ui::Future<std::optional<std::int64_t>> UnavailableCodePushBackend::currentPatch() {
  return ui::Future<std::optional<std::int64_t>>::value(std::nullopt);
}
ui::Future<std::optional<std::int64_t>> UnavailableCodePushBackend::nextPatch() {
  return ui::Future<std::optional<std::int64_t>>::value(std::nullopt);
}

std::shared_ptr<BeaconUpdates> BeaconUpdates::create(BeaconErrorSink onError,
                                                     BeaconUpdatesOptions options,
                                                     Reporter reporter) {
  return std::shared_ptr<BeaconUpdates>(
      new BeaconUpdates(std::move(onError), std::move(options), std::move(reporter)));
}

BeaconUpdates::BeaconUpdates(BeaconErrorSink onError, BeaconUpdatesOptions options,
                             Reporter reporter)
    : onError_(std::move(onError)), options_(std::move(options)), reporter_(std::move(reporter)) {
  // No code-push updater is linked into this build: without a given backend (whatever the
  // options say about the updater) code push is unavailable.
  backend_ = options_.backend ? options_.backend : std::make_shared<UnavailableCodePushBackend>();
}

BeaconUpdates::~BeaconUpdates() = default;

ui::Future<BeaconUpdateState> BeaconUpdates::refresh() {
  if (running_) return *running_;
  ui::Future<BeaconUpdateState> started = check();
  if (!started.isCompleted()) running_ = started;
  return started;
}

ui::Future<BeaconUpdateState> BeaconUpdates::check() {
  const auto self = shared_from_this();
  std::exception_ptr failure;
  try {
    const bool available = co_await backend_->isAvailable();
    if (!available) {
      publish(state().copyWith({.isAvailable = false, .phase = BeaconUpdatePhase::unavailable}));
    } else {
      ui::Future<std::optional<std::int64_t>> current = backend_->currentPatch();
      ui::Future<std::optional<std::int64_t>> next = backend_->nextPatch();
      current.ignore();  // both are awaited below; a failure of either reaches the catch
      next.ignore();
      const std::optional<std::int64_t> currentPatch = co_await current;
      const std::optional<std::int64_t> nextPatch = co_await next;
      BeaconUpdatePhase phase = state().phase;
      if (phase == BeaconUpdatePhase::unknown || phase == BeaconUpdatePhase::unavailable) {
        phase = currentPatch == nextPatch ? BeaconUpdatePhase::idle
                                          : BeaconUpdatePhase::restartRequired;
      }
      publish(state().copyWith({.isAvailable = true,
                                .phase = phase,
                                .currentPatch = currentPatch,
                                .nextPatch = nextPatch}));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    report(onError_, failure);
    publish(state().copyWith({.error = ui::describeException(failure)}));
  }
  running_.reset();
  co_return state();
}

void BeaconUpdates::publish(const BeaconUpdateState& next) {
  if (next == state()) return;
  state_.setValue(next);
  if (stream_.hasListener() && !stream_.isClosed()) stream_.add(next);
}

ui::Future<void> BeaconUpdates::reportLaunch() {
  if (launchReported_) co_return;
  launchReported_ = true;
  const auto self = shared_from_this();
  const BeaconUpdateState after = co_await refresh();
  if (!after.isAvailable) co_return;
  BeaconProps props;
  if (after.currentPatch) props.emplace_back("patch", *after.currentPatch);
  if (after.nextPatch) props.emplace_back("next_patch", *after.nextPatch);
  sendReport(props);
}

void BeaconUpdates::sendReport(const BeaconProps& props) {
  if (!reporter_) return;
  BeaconProps all{{"stage", std::string("launch")}};
  for (const auto& entry : props) {
    if (!std::holds_alternative<std::monostate>(entry.second)) all.push_back(entry);
  }
  try {
    reporter_(options_.reportEventName, all);
  } catch (...) {
    report(onError_, std::current_exception());
  }
}

void BeaconUpdates::dispose() noexcept {
  reporter_ = nullptr;
  stream_.close();
}

}  // namespace beacon
