#include "app/state/team_balance.h"

#include <nlohmann/json.hpp>

#include "app/api/api_notifications.h"
#include "app/api/read_failures.h"
#include "app/api/read_post.h"
#include "app/api/record_json.h"
#include "app/realtime/realtime_consumers.h"
#include "app/realtime/state_updates.h"
#include "app/state/current_team.h"
#include "app/utils/team_kind.h"
#include "toolkit/async/event_loop.h"

namespace hf {

using ui::Json;

namespace team_balance {
EconomySummary EconomySummary::fromJson(const Json& value) {
  EconomySummary s;
  const Json& funds = jsonField(value, "funds");
  s.currentMoney = jsonNumOrNull(jsonField(funds, "balance"));
  if (!s.currentMoney) s.currentMoney = jsonNumOrNull(jsonField(value, "currentMoney"));
  for (const Json* source : {&jsonField(funds, "available"), &jsonField(value, "availableFunds"),
                             &jsonField(value, "availableMoney")}) {
    s.availableMoney = jsonNumOrNull(*source);
    if (s.availableMoney) break;
  }
  s.recoveryRestricted = jsonBool(jsonField(funds, "recoveryRestricted"));
  return s;
}
}  // namespace team_balance

ui::Future<team_balance::EconomySummary> getEconomySummary(std::string teamId, bool force) {
  ReadOptions<team_balance::EconomySummary> options;
  options.force = force;
  return readPost<team_balance::EconomySummary>(
      "/economy/GetSummary", Json{{"teamId", teamId}, {"filterType", "AllRecent"}},
      &team_balance::EconomySummary::fromJson, std::move(options));
}

const ui::Provider<EconomySummaryReader> economySummaryReaderProvider(
    [](ui::Ref&) -> EconomySummaryReader { return &getEconomySummary; },
    {.name = "economySummaryReader"});

const ui::Provider<std::function<std::int64_t()>> teamBalanceClockProvider(
    [](ui::Ref&) -> std::function<std::int64_t()> {
      return [] { return ui::EventLoop::current().wallClockMicros() / 1000; };
    },
    {.name = "teamBalanceClock"});

TeamBalanceNotifier::TeamBalanceNotifier()
    : updates_(std::make_unique<StateUpdatesHandle>(nullptr)) {}

TeamBalanceNotifier::~TeamBalanceNotifier() {
  if (updates_) updates_->dispose();
}

void TeamBalanceNotifier::publish(TeamBalanceState state) {
  current_ = std::move(state);
  setState(current_);
}

TeamBalanceState TeamBalanceNotifier::build() {
  read_ = ref.watch(economySummaryReaderProvider);
  clock_ = ref.watch(teamBalanceClockProvider);
  StateConnection* connection = ref.watch(stateConnectionProvider);
  if (connection != connection_) {
    updates_->dispose();
    connection_ = connection;
    updates_ = std::make_unique<StateUpdatesHandle>(connection);
  }
  const auto team = ref.watch(currentTeamProvider.select([](const CurrentTeamState& s) {
    return std::pair<std::string, bool>(s.team ? s.team->id : "",
                                        s.team && isNationalTeamKind(s.team->teamType));
  }));
  teamId_ = team.first;
  isNationalTeam_ = team.second;

  const ui::Ref alive = ref;
  economy_ = addEconomyListener([this, alive] {
    if (alive.mounted()) read(true);
  });
  ref.onDispose([this] {
    economy_.reset();
    updates_->dispose();
  });

  const std::string teamId = teamId_;
  std::vector<std::string> names;
  if (!teamId_.empty() && !isNationalTeam_) names.push_back("UpdateTeamEconomy");
  updates_->listen(
      std::move(names),
      [this, alive] {
        if (alive.mounted()) read(true);
      },
      [this, alive, teamId](const std::string&, const Json& payload) {
        if (alive.mounted() && jsonStringOrNull(jsonField(payload, "teamId")) == teamId) read(true);
      });

  const std::string key = teamId_ + "|" + (isNationalTeam_ ? "true" : "false");
  if (key != loadKey_) {
    loadKey_ = key;
    ui::EventLoop::current().scheduleMicrotask([this, alive] {
      if (alive.mounted()) read();
    });
  }
  return current_;
}

void TeamBalanceNotifier::read(bool force) {
  if (!ref.mounted()) return;
  if (teamId_.empty() || isNationalTeam_) {
    ++generation_;
    loadStartedAt_ = 0;
    publish(TeamBalanceState{});
    return;
  }
  const std::uint64_t generation = ++generation_;
  loadStartedAt_ = clock_();
  publish(current_);
  ui::Future<team_balance::EconomySummary> reading;
  try {
    reading = read_(teamId_, force);
  } catch (...) {
    reading = ui::Future<team_balance::EconomySummary>::error(std::current_exception());
  }
  const ui::Ref alive = ref;
  reading.onComplete([this, alive, generation](const ui::Future<team_balance::EconomySummary>& done) {
    if (!alive.mounted() || generation != generation_) return;
    if (std::exception_ptr error = done.errorOrNull()) {
      loadStartedAt_ = 0;
      noteReadFailure("balance", error);
      publish(TeamBalanceState{current_.currentMoney, current_.balance, describeFailure(error)});
      return;
    }
    const team_balance::EconomySummary& summary = done.peek();
    const std::optional<double> balance =
        summary.recoveryRestricted || !summary.availableMoney ? summary.currentMoney
                                                              : summary.availableMoney;
    publish(TeamBalanceState{summary.currentMoney, balance, std::nullopt});
  });
}

void TeamBalanceNotifier::refreshIfStale() {
  if (clock_ && clock_() - loadStartedAt_ > kStaleAfterMs - 1) read();
}

const ui::NotifierProvider<TeamBalanceNotifier> teamBalanceProvider({.name = "teamBalance"});

}  // namespace hf
