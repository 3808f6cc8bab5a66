#include "app/state/offseason.h"

#include <nlohmann/json.hpp>

#include "app/api/read_failures.h"
#include "app/api/read_post.h"
#include "app/api/record_json.h"
#include "app/realtime/realtime_consumers.h"
#include "app/realtime/state_connection.h"
#include "app/realtime/state_updates.h"
#include "toolkit/async/event_loop.h"

namespace hf {

using ui::Json;

OffseasonState OffseasonState::fromJson(const Json& value) {
  OffseasonState s;
  s.isInProgress = jsonBool(jsonField(value, "isInProgress"));
  s.estimatedAt = jsonStringOrNull(jsonField(value, "estimatedAt"));
  return s;
}

ui::Future<OffseasonState> getOffseasonState(bool force) {
  ReadOptions<OffseasonState> options;
  options.force = force;
  return readPost<OffseasonState>("/season/GetOffseasonState", Json::object(),
                                  &OffseasonState::fromJson, std::move(options));
}

const ui::Provider<OffseasonStateReader> offseasonStateReaderProvider(
    [](ui::Ref&) -> OffseasonStateReader { return &getOffseasonState; },
    {.name = "offseasonStateReader"});

const ui::Provider<bool> offseasonForcedProvider([](ui::Ref&) { return false; },
                                                 {.name = "offseasonForced"});

OffseasonNotifier::OffseasonNotifier() : updates_(std::make_unique<StateUpdatesHandle>(nullptr)) {}

OffseasonNotifier::~OffseasonNotifier() {
  if (updates_) updates_->dispose();
}

OffseasonProgress OffseasonNotifier::forcedView(const OffseasonProgress& value) const {
  if (!forced_ || value.isInProgress) return value;
  OffseasonProgress copy = value;
  copy.isInProgress = true;
  return copy;
}

OffseasonProgress OffseasonNotifier::build() {
  read_ = ref.watch(offseasonStateReaderProvider);
  forced_ = ref.watch(offseasonForcedProvider);
  StateConnection* connection = ref.watch(stateConnectionProvider);
  if (connection != connection_) {
    updates_->dispose();
    connection_ = connection;
    updates_ = std::make_unique<StateUpdatesHandle>(connection);
  }
  ref.onDispose([this] { updates_->dispose(); });
  const ui::Ref alive = ref;
  updates_->listen(
      {"UpdateOffseasonState", "UpdateOffseasonEstimate"},
      [this, alive] {
        if (alive.mounted()) read(true);
      },
      [this, alive](const std::string&, const Json&) {
        if (alive.mounted()) read(true);
      });
  if (!started_) {
    started_ = true;
    ui::EventLoop::current().scheduleMicrotask([this, alive] {
      if (alive.mounted()) read();
    });
  }
  return forcedView(last_);
}

void OffseasonNotifier::read(bool force) {
  const std::uint64_t generation = ++generation_;
  ui::Future<OffseasonState> reading;
  try {
    reading = read_(force);
  } catch (...) {
    reading = ui::Future<OffseasonState>::error(std::current_exception());
  }
  const ui::Ref alive = ref;
  reading.onComplete([this, alive, generation](const ui::Future<OffseasonState>& done) {
    if (!alive.mounted() || generation != generation_) return;
    if (std::exception_ptr error = done.errorOrNull()) {
      noteReadFailure("offseasonState", error);
      last_.failure = describeFailure(error);
      setState(forcedView(last_));
      return;
    }
    const OffseasonState& state = done.peek();
    const bool ended = last_.isInProgress && !state.isInProgress;
    last_ = OffseasonProgress{state.isInProgress, state.estimatedAt, std::nullopt};
    setState(forcedView(last_));
    if (ended && connection_) connection_->handleUpdate("UpdateSeasonTurnedOver", Json::array());
  });
}

const ui::NotifierProvider<OffseasonNotifier> offseasonProvider({.name = "offseason"});

}  // namespace hf
