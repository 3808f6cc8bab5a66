// Whether the coach assistant is offered: the server's answer to whether the assistant service
// is on, remembered in the preference "hf.coach-fizz.service" ("on" / "off") so that the next
// start shows the assistant at once, asked again at every sign-in and when the app resumes
// five minutes or more after the last question; combined with the manager's own switch
// (showCoachFizz) into coachFizzEnabledProvider. Only the latest question may set the state.
// Loop thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/async/future.h"
#include "toolkit/foundation/subscription.h"
#include "toolkit/state/provider.h"

namespace hf {

inline constexpr const char* kCoachFizzServiceKey = "hf.coach-fizz.service";

// The store of the switch key: the loaded value without waiting, and a write.
struct CoachFizzServiceStore {
  std::function<std::optional<std::string>()> cached;
  std::function<ui::Future<void>(std::string value)> write;
};

// Default: the process-wide shared preferences store.
extern const ui::Provider<CoachFizzServiceStore> coachFizzServiceStoreProvider;

using CoachFizzReader = std::function<ui::Future<bool>()>;
// "/manual/Status" "enabled".
extern const ui::Provider<CoachFizzReader> coachFizzServiceReaderProvider;
// "/manual/Status" "clubProjectsEnabled".
extern const ui::Provider<CoachFizzReader> coachClubProjectReaderProvider;

class CoachFizzServiceNotifier : public ui::Notifier<bool> {
 public:
  // Null clock: the loop's monotonic clock (microseconds).
  explicit CoachFizzServiceNotifier(std::function<std::int64_t()> nowMicros = nullptr);
  ~CoachFizzServiceNotifier() override;

  // Starts from the stored answer; asks whenever a new signed-in user id appears (the first
  // one included) and on a resume at least 300 s after the last question.
  bool build() override;
  // Asks the server; a failure keeps the state and the stored answer.
  void refresh();

 private:
  void onResume();

  std::function<std::int64_t()> now_;
  std::optional<std::int64_t> lastCheckedAt_;
  std::uint64_t generation_ = 0;
  std::optional<std::string> lastUserId_;
  ui::Subscription lifecycle_;
};

extern const ui::NotifierProvider<CoachFizzServiceNotifier> coachFizzServiceProvider;
// The service's answer.
extern const ui::Provider<bool> coachFizzOfferedProvider;
// Offered and switched on by the manager.
extern const ui::Provider<bool> coachFizzEnabledProvider;
// Whether the club projects questions are available: false without a user or while the
// assistant is not enabled; else the server's answer (its failure is the error value).
extern const ui::FutureProvider<bool> coachClubProjectsAvailableProvider;

}  // namespace hf
