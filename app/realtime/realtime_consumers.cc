#include "app/realtime/realtime_consumers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/api/json_fields.h"
#include "app/api/read_failures.h"
#include "app/api/read_post.h"
#include "app/i18n/i18n.h"
#include "app/realtime/authenticated_hub_session.h"
#include "app/realtime/error_modal_port.h"
#include "app/realtime/presence_heartbeat.h"
#include "app/realtime/realtime_records.h"
#include "app/realtime/state_connection.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

const ui::Provider<StateConnection*> stateConnectionProvider(
    [](ui::Ref&) { return &stateConnection(); }, {.name = "stateConnection"});

const ui::Provider<bool> hubSignedInProvider([](ui::Ref&) { return hasAuthenticatedHubSession(); },
                                             {.name = "hubSignedIn"});

// ---- Authentication state ------------------------------------------------------------------

AuthLiveSide::AuthLiveSide(AuthLiveSideDependencies deps, StateConnection* connection)
    : deps_(std::move(deps)), handle_(connection) {
  if (!deps_.setHubSession) deps_.setHubSession = setHasAuthenticatedHubSession;
  if (!deps_.startHeartbeat) deps_.startHeartbeat = AuthServices::startPresenceHeartbeat;
  if (!deps_.logReadFailure) {
    deps_.logReadFailure = [](const std::string& label, std::exception_ptr error) {
      noteReadFailure(label, error);
    };
  }
}

AuthLiveSide::~AuthLiveSide() {
  handle_.dispose();
  if (auto stop = std::exchange(stopHeartbeat_, nullptr)) stop();
}

void AuthLiveSide::apply(const AuthLiveState& state) {
  const bool signedIn = state.userId.has_value();
  deps_.setHubSession(signedIn);
  if (state.userId != heartbeatUserId_) {
    if (auto stop = std::exchange(stopHeartbeat_, nullptr)) stop();
    heartbeatUserId_ = state.userId;
    if (state.userId) stopHeartbeat_ = deps_.startHeartbeat();
    if (deps_.syncUser) deps_.syncUser(state.userId);
  }
  std::vector<StateTopic> topics;
  for (const std::string& id : state.teamIds) topics.push_back({StateTopicKind::team, id});
  std::vector<std::string> names;
  if (signedIn) names = {"UpdateMyTeams", "UpdateUserSettings", "UpdateTeamIdentity"};
  const std::vector<std::string> teamIds = state.teamIds;
  handle_.listen(
      std::move(names),
      [this, signedIn] {
        if (signedIn) reload();
      },
      [this, teamIds](const std::string& name, const ui::Json& payload) {
        if (name == "UpdateTeamIdentity") {
          const std::optional<std::string> teamId = jsonStringOrNull(jsonField(payload, "teamId"));
          if (!teamId || std::find(teamIds.begin(), teamIds.end(), *teamId) == teamIds.end()) return;
        }
        reload();
      },
      std::move(topics));
}

void AuthLiveSide::reload() {
  if (!deps_.reload) return;
  ui::Future<void> done;
  try {
    done = deps_.reload();
  } catch (...) {
    done = ui::Future<void>::error(std::current_exception());
  }
  auto log = deps_.logReadFailure;
  done.onComplete([log](const ui::Future<void>& result) {
    if (auto error = result.errorOrNull()) log("fetchProfile", error);
  });
}

// ---- Seasons ------------------------------------------------------------------------------

namespace {

std::optional<std::int64_t> utcMillis(const ui::Json& value) {
  const std::optional<std::string> text = jsonStringOrNull(value);
  if (!text) return std::nullopt;
  const auto parsed = ui::DateTime::tryParse(*text);
  if (!parsed) return std::nullopt;
  return parsed->toUtc().millisecondsSinceEpoch();
}

std::int64_t nowMs() { return ui::wallClockMicros() / 1000; }

// An invalidation of the provider behind `ref`, for listeners and timers.
std::function<void()> invalidator(ui::Ref ref) {
  return [ref]() mutable {
    if (ref.mounted()) ref.invalidateSelf();
  };
}

}  // namespace

ListedSeason ListedSeason::fromJson(const ui::Json& value) {
  ListedSeason season;
  season.id = jsonString(jsonField(value, "id"));
  season.number = jsonNum(jsonField(value, "number"));
  season.raw = std::make_shared<const ui::Json>(value);
  return season;
}

bool ListedSeason::operator==(const ListedSeason& other) const {
  return id == other.id && number == other.number && sameJson(raw, other.raw);
}

SeasonCalendar SeasonCalendar::fromJson(const ui::Json& value) {
  SeasonCalendar calendar;
  calendar.offseasonAtMs = utcMillis(jsonField(value, "offseasonAt"));
  calendar.raw = std::make_shared<const ui::Json>(value);
  return calendar;
}

bool SeasonCalendar::operator==(const SeasonCalendar& other) const {
  return offseasonAtMs == other.offseasonAtMs && sameJson(raw, other.raw);
}

const ui::Provider<SeasonListingReader> seasonListingReaderProvider(
    [](ui::Ref&) -> SeasonListingReader {
      return [] {
        ApiDecoder<std::vector<ListedSeason>> decode = [](const ui::Json& value) {
          return jsonListField(value, "seasons", &ListedSeason::fromJson);
        };
        return readPost<std::vector<ListedSeason>>("/season/GetSeasons", ui::Json::object(),
                                                   std::move(decode));
      };
    },
    {.name = "seasonListingReader"});

const ui::Provider<SeasonCalendarReader> seasonCalendarReaderProvider(
    [](ui::Ref&) -> SeasonCalendarReader {
      return [] {
        ApiDecoder<std::optional<SeasonCalendar>> decode =
            [](const ui::Json& value) -> std::optional<SeasonCalendar> {
          if (!value.is_object()) return std::nullopt;
          return SeasonCalendar::fromJson(value);
        };
        return readPost<std::optional<SeasonCalendar>>("/season/GetCalendar", ui::Json::object(),
                                                       std::move(decode));
      };
    },
    {.name = "seasonCalendarReader"});

ui::Future<std::vector<ListedSeason>> SeasonsNotifier::build() {
  ui::Ref r = ref;
  auto language = std::make_shared<ui::Subscription>(I18n::instance().addListener([this] {
    if (ref.mounted() && state().hasError()) ref.invalidateSelf();
  }));
  StateConnection* connection = r.watch(stateConnectionProvider);
  auto turnover = std::make_shared<ui::Subscription>(connection->onSeasonTurnover(invalidator(r)));
  r.onDispose([this, language, turnover] {
    language->reset();
    turnover->reset();
    refreshTimer_.cancel();
  });
  const SeasonListingReader reader = r.watch(seasonListingReaderProvider);

  std::vector<ListedSeason> seasons;
  std::exception_ptr failure;
  try {
    ui::Future<std::vector<ListedSeason>> read = reader();
    seasons = co_await read;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (r.mounted()) showErrorModal(failure, translate("other.seasonsCouldNotBeLoaded"));
    std::rethrow_exception(failure);
  }
  std::stable_sort(seasons.begin(), seasons.end(),
                   [](const ListedSeason& a, const ListedSeason& b) { return a.number < b.number; });
  if (r.mounted()) {
    refreshTimer_.cancel();
    refreshTimer_ = ui::Timer::run(std::chrono::milliseconds(kSeasonsRefreshMs + 1), invalidator(r));
  }
  co_return seasons;
}

const ui::AsyncNotifierProvider<SeasonsNotifier> seasonsProvider({.name = "seasons"});

namespace {

ui::Future<std::optional<SeasonCalendar>> buildSeasonCalendar(ui::Ref ref) {
  StateConnection* connection = ref.watch(stateConnectionProvider);
  auto turnover = std::make_shared<ui::Subscription>(connection->onSeasonTurnover(invalidator(ref)));
  auto resync = std::make_shared<ui::Subscription>(connection->onResync(invalidator(ref)));
  auto estimate = std::make_shared<ui::Subscription>();
  if (ref.watch(hubSignedInProvider)) {
    const std::function<void()> invalidate = invalidator(ref);
    *estimate = connection->listenTopic("UpdateOffseasonEstimate",
                                        [invalidate](const ui::Json&) { invalidate(); });
  }
  auto timer = std::make_shared<ui::Timer>();
  ref.onDispose([turnover, resync, estimate, timer] {
    turnover->reset();
    resync->reset();
    estimate->reset();
    timer->cancel();
  });
  const SeasonCalendarReader reader = ref.watch(seasonCalendarReaderProvider);
  ui::Future<std::optional<SeasonCalendar>> read = reader();
  std::optional<SeasonCalendar> calendar = co_await read;
  if (ref.mounted() && calendar && calendar->offseasonAtMs) {
    const std::int64_t now = nowMs();
    const std::int64_t delay = *calendar->offseasonAtMs > now ? *calendar->offseasonAtMs - now + 1000 : 60000;
    *timer = ui::Timer::run(std::chrono::milliseconds(delay), invalidator(ref));
  }
  co_return calendar;
}

}  // namespace

const ui::FutureProvider<std::optional<SeasonCalendar>> seasonCalendarProvider(
    [](ui::Ref& ref) { return buildSeasonCalendar(ref); }, {.name = "seasonCalendar"});

// ---- Player auction panel -----------------------------------------------------------------

AuctionPanelLiveUpdates::AuctionPanelLiveUpdates(std::function<void()> notice,
                                                 StateConnection* connection)
    : notice_(std::move(notice)), handle_(connection) {}

void AuctionPanelLiveUpdates::setAuction(std::optional<std::string> auctionId) {
  auctionId_ = std::move(auctionId);
  if (!auctionId_) {
    handle_.listen({}, nullptr, nullptr, {});
    return;
  }
  const std::string id = *auctionId_;
  handle_.listen(
      {"UpdateAuction"},
      [this] {
        if (notice_) notice_();
      },
      [this, id](const std::string&, const ui::Json& payload) {
        if (jsonStringOrNull(jsonField(payload, "auctionId")) == id && notice_) notice_();
      },
      {StateTopic{StateTopicKind::auction, id}});
}

// ---- Manager directory --------------------------------------------------------------------

namespace {
struct DirectoryListeners {
  std::map<std::uint64_t, std::function<void()>> listeners;
  std::uint64_t nextId = 1;
};
DirectoryListeners& directoryListeners() {
  static DirectoryListeners value;
  return value;
}
}  // namespace

ui::Subscription addManagerDirectoryListener(std::function<void()> listener) {
  const std::uint64_t id = directoryListeners().nextId++;
  directoryListeners().listeners.emplace(id, std::move(listener));
  return ui::Subscription([id] { directoryListeners().listeners.erase(id); });
}

void notifyManagerDirectoryListeners() {
  std::vector<std::function<void()>> snapshot;
  for (const auto& [id, listener] : directoryListeners().listeners) snapshot.push_back(listener);
  for (const auto& listener : snapshot) listener();
}

}  // namespace hf
