#include "app/state/coach_fizz.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <utility>

#include "app/api/json_fields.h"
#include "app/api/read_post.h"
#include "app/auth/auth_records.h"
#include "app/config/storage.h"
#include "app/realtime/app_lifecycle.h"
#include "app/state/auth.h"
#include "app/state/preferences_store.h"
#include "toolkit/async/event_loop.h"

namespace hf {

namespace {

// Asking again earlier than this after the last question is pointless on a resume.
constexpr std::int64_t kResumeRecheckMicros = 299999999;

ui::Future<bool> readStatusFlag(const char* field) {
  const std::string key = field;
  ui::Future<ui::Json> answer = apiPost<ui::Json>(
      "/manual/Status", ApiBody(), {.decode = [](const ui::Json& value) { return value; }});
  const ui::Json value = co_await std::move(answer);
  const ui::Json& flag = jsonField(value, key);
  co_return flag.is_boolean() && flag.get<bool>();
}

std::optional<std::string> signedInUserId(const AuthState& state) {
  return state.user ? std::optional<std::string>(state.user->id) : std::nullopt;
}

}  // namespace

const ui::Provider<CoachFizzServiceStore> coachFizzServiceStoreProvider(
    [](ui::Ref&) {
      return CoachFizzServiceStore{
          [] { return sharedPreferencesStore().getCachedString(kCoachFizzServiceKey); },
          [](std::string value) {
            return sharedPreferencesStore().setString(kCoachFizzServiceKey, std::move(value));
          }};
    },
    {.name = "coachFizzServiceStore"});

const ui::Provider<CoachFizzReader> coachFizzServiceReaderProvider(
    [](ui::Ref&) -> CoachFizzReader { return [] { return readStatusFlag("enabled"); }; },
    {.name = "coachFizzServiceReader"});

const ui::Provider<CoachFizzReader> coachClubProjectReaderProvider(
    [](ui::Ref&) -> CoachFizzReader { return [] { return readStatusFlag("clubProjectsEnabled"); }; },
    {.name = "coachClubProjectReader"});

CoachFizzServiceNotifier::CoachFizzServiceNotifier(std::function<std::int64_t()> nowMicros)
    : now_(std::move(nowMicros)) {
  if (!now_) {
    now_ = [] {
      return std::chrono::duration_cast<std::chrono::microseconds>(
                 ui::EventLoop::current().now().time_since_epoch())
          .count();
    };
  }
}

CoachFizzServiceNotifier::~CoachFizzServiceNotifier() { lifecycle_.reset(); }

bool CoachFizzServiceNotifier::build() {
  const CoachFizzServiceStore& store = ref.watch(coachFizzServiceStoreProvider);
  const bool initial = store.cached && store.cached() == std::optional<std::string>("on");
  const ui::Ref alive = ref;
  ref.listen(
      authProvider.select(&signedInUserId),
      [this, alive](const std::optional<std::string>*, const std::optional<std::string>& next) {
        if (!alive.mounted()) return;
        const std::optional<std::string> previous = std::exchange(lastUserId_, next);
        if (next && next != previous) {
          // The first state is published after build; ask once that happened.
          ui::EventLoop::current().scheduleMicrotask([this, alive] {
            if (alive.mounted()) refresh();
          });
        }
      },
      {.fireImmediately = true});
  lifecycle_ = addAppLifecycleListener([this, alive](AppLifecycleState state) {
    if (state == AppLifecycleState::resumed && alive.mounted()) onResume();
  });
  ref.onDispose([this] { lifecycle_.reset(); });
  return initial;
}

void CoachFizzServiceNotifier::refresh() {
  if (!ref.mounted()) return;
  const std::uint64_t generation = ++generation_;
  lastCheckedAt_ = now_();
  const CoachFizzReader read = ref.read(coachFizzServiceReaderProvider);
  ui::Future<bool> answer;
  try {
    answer = read();
  } catch (...) {
    answer = ui::Future<bool>::error(std::current_exception());
  }
  const ui::Ref alive = ref;
  answer.onComplete([this, alive, generation](const ui::Future<bool>& done) {
    if (done.hasError() || !alive.mounted() || generation != generation_) return;
    const bool on = done.peek();
    setState(on);
    const CoachFizzServiceStore store = alive.container().read(coachFizzServiceStoreProvider);
    if (!store.write) return;
    try {
      store.write(on ? "on" : "off").ignore();
    } catch (...) {
      // A failed write only costs the next start its early answer.
    }
  });
}

void CoachFizzServiceNotifier::onResume() {
  if (lastCheckedAt_ && now_() - *lastCheckedAt_ <= kResumeRecheckMicros) return;
  refresh();
  ref.invalidate(coachClubProjectsAvailableProvider);
}

const ui::NotifierProvider<CoachFizzServiceNotifier> coachFizzServiceProvider({.name = "coachFizzService"});

const ui::Provider<bool> coachFizzOfferedProvider(
    [](ui::Ref& ref) { return ref.watch(coachFizzServiceProvider); }, {.name = "coachFizzOffered"});

const ui::Provider<bool> coachFizzEnabledProvider(
    [](ui::Ref& ref) {
      if (!ref.watch(coachFizzOfferedProvider)) return false;
      return ref.watch(preferencesProvider.select([](const SitePreferences& p) { return p.showCoachFizz; }));
    },
    {.name = "coachFizzEnabled"});

const ui::FutureProvider<bool> coachClubProjectsAvailableProvider(
    [](ui::Ref& ref) -> ui::Future<bool> {
      const auto userId = ref.watch(authProvider.select(&signedInUserId));
      if (!userId) return ui::Future<bool>::value(false);
      if (!ref.watch(coachFizzEnabledProvider)) return ui::Future<bool>::value(false);
      const CoachFizzReader read = ref.watch(coachClubProjectReaderProvider);
      return read();
    },
    {.name = "coachClubProjectsAvailable"});

}  // namespace hf
