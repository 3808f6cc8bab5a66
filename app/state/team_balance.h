// The current club's money for the top bar, the home screen and the club overview. Read once
// per change of team, on every economy event, on the state hub's "UpdateTeamEconomy" for the
// team and on resyncs (forced), and when a screen change finds it older than 30 s. National
// teams and no team give the empty value. A failed read keeps the figures and adds the
// failure's one-line text. Loop thread only; overtaken reads are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"
#include "toolkit/foundation/subscription.h"
#include "toolkit/state/provider.h"

namespace hf {

class StateConnection;
class StateUpdatesHandle;

namespace team_balance {
// The fields of "/economy/GetSummary" the balance uses.
struct EconomySummary {
  std::optional<double> currentMoney;    // "funds"."balance", else "currentMoney"
  std::optional<double> availableMoney;  // "funds"."available", "availableFunds", "availableMoney"
  bool recoveryRestricted = false;       // "funds"."recoveryRestricted"
  static EconomySummary fromJson(const ui::Json& value);
};
}  // namespace team_balance

struct TeamBalanceState {
  std::optional<double> currentMoney;
  // The current money when recovery is restricted or no available money is given, else the
  // available money.
  std::optional<double> balance;
  std::optional<std::string> failedReason;
  bool operator==(const TeamBalanceState&) const = default;
};

// "/economy/GetSummary" {"teamId", "filterType": "AllRecent"}; `force` bypasses a held value.
ui::Future<team_balance::EconomySummary> getEconomySummary(std::string teamId, bool force);

using EconomySummaryReader =
    std::function<ui::Future<team_balance::EconomySummary>(std::string teamId, bool force)>;
extern const ui::Provider<EconomySummaryReader> economySummaryReaderProvider;
// The clock of the staleness rule, in epoch milliseconds.
extern const ui::Provider<std::function<std::int64_t()>> teamBalanceClockProvider;

class TeamBalanceNotifier : public ui::Notifier<TeamBalanceState> {
 public:
  static constexpr std::int64_t kStaleAfterMs = 30000;

  TeamBalanceNotifier();
  ~TeamBalanceNotifier() override;
  TeamBalanceState build() override;
  bool updateShouldNotify(const TeamBalanceState&, const TeamBalanceState&) const override {
    return true;  // a read's start is announced with an equal value
  }

  void read(bool force = false);
  // Reads (not forced) when at least 30 s passed since the last read started.
  void refreshIfStale();

 private:
  void publish(TeamBalanceState state);

  std::uint64_t generation_ = 0;
  std::int64_t loadStartedAt_ = 0;
  std::string teamId_;
  bool isNationalTeam_ = false;
  std::optional<std::string> loadKey_;
  std::unique_ptr<StateUpdatesHandle> updates_;
  StateConnection* connection_ = nullptr;
  EconomySummaryReader read_;
  std::function<std::int64_t()> clock_;
  TeamBalanceState current_;
  ui::Subscription economy_;
};

extern const ui::NotifierProvider<TeamBalanceNotifier> teamBalanceProvider;

}  // namespace hf
