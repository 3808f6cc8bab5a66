#include "app/realtime/realtime_consumers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/i18n/i18n.h"
#include "app/realtime/error_modal_port.h"
#include "app/realtime/state_connection.h"
#include "toolkit/async/fake_event_loop.h"

namespace hf {
namespace {

using namespace std::chrono_literals;

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

// A signed-out connection: updates are delivered by hand; a season turnover announces itself
// (and a resync) after 0 ms.
std::shared_ptr<StateConnection> offlineConnection() {
  StateConnectionHooks hooks;
  hooks.hasSession = [] { return false; };
  hooks.hubUrl = "http://game.test/hubs/state";
  hooks.logger = [](const std::string&, const std::string&) {};
  hooks.seasonTurnoverDelayMs = [] { return 0; };
  return StateConnection::create(std::move(hooks));
}

void turnOver(StateConnection& connection) {
  connection.handleUpdate("UpdateSeasonTurnedOver", ui::Json::array());
  loop().elapse(0ms);
}

void update(StateConnection& connection, const std::string& name, ui::Json payload) {
  connection.handleUpdate(name, ui::Json::array({std::move(payload)}));
  loop().flushMicrotasks();
}

struct AuthFixture {
  AuthFixture() {
    AuthLiveSideDependencies deps;
    deps.setHubSession = [this](bool signedIn) { session = signedIn; };
    deps.startHeartbeat = [this] {
      const int n = ++started;
      events.push_back("start " + std::to_string(n));
      return std::function<void()>([this, n] { events.push_back("stop " + std::to_string(n)); });
    };
    deps.syncUser = [this](const std::optional<std::string>& id) {
      events.push_back("sync " + id.value_or("-"));
    };
    deps.reload = [this] {
      ++reloads;
      return failReload ? ui::Future<void>::error(std::runtime_error("offline")) : ui::Future<void>::value();
    };
    deps.logReadFailure = [this](const std::string& label, std::exception_ptr) {
      failures.push_back(label);
    };
    live = std::make_unique<AuthLiveSide>(std::move(deps), connection.get());
  }

  std::shared_ptr<StateConnection> connection = offlineConnection();
  bool session = false;
  int started = 0;
  int reloads = 0;
  bool failReload = false;
  std::vector<std::string> events;
  std::vector<std::string> failures;
  std::unique_ptr<AuthLiveSide> live;
};

TEST(AuthLiveSide, KeepsOneHeartbeatPerUserAndStopsItBeforeTheNext) {
  AuthFixture f;
  f.live->apply({"u1", {"t1"}});
  f.live->apply({"u1", {"t1", "t2"}});  // same user: the heartbeat keeps running
  EXPECT_TRUE(f.session);
  EXPECT_EQ(f.events, (std::vector<std::string>{"start 1", "sync u1"}));
  f.live->apply({"u2", {}});
  f.live->apply({std::nullopt, {}});
  EXPECT_FALSE(f.session);
  EXPECT_EQ(f.events, (std::vector<std::string>{"start 1", "sync u1", "stop 1", "start 2", "sync u2",
                                                "stop 2", "sync -"}));
  f.live.reset();
  EXPECT_EQ(f.events.back(), "sync -");  // nothing left to stop
}

TEST(AuthLiveSide, ReloadsOnItsUpdatesAndResyncsWhileSignedIn) {
  AuthFixture f;
  f.live->apply({"u1", {"t1", "t2"}});
  EXPECT_EQ(f.connection->diagnostics().topics, (std::vector<std::string>{"team:t1", "team:t2"}));
  update(*f.connection, "UpdateTeamIdentity", {{"teamId", "t9"}});  // not managed
  EXPECT_EQ(f.reloads, 0);
  update(*f.connection, "UpdateTeamIdentity", {{"teamId", "t2"}});
  update(*f.connection, "UpdateMyTeams", ui::Json::object());
  update(*f.connection, "UpdateUserSettings", ui::Json::object());
  EXPECT_EQ(f.reloads, 3);
  turnOver(*f.connection);
  EXPECT_EQ(f.reloads, 4);

  f.failReload = true;
  update(*f.connection, "UpdateMyTeams", ui::Json::object());
  EXPECT_EQ(f.failures, std::vector<std::string>{"fetchProfile"});

  f.live->apply({std::nullopt, {}});  // signed out: no names, no topics, no resync reloads
  update(*f.connection, "UpdateMyTeams", ui::Json::object());
  turnOver(*f.connection);
  EXPECT_EQ(f.reloads, 5);
  EXPECT_TRUE(f.connection->diagnostics().topics.empty());
}

struct ProviderFixture {
  std::vector<ui::Override> overrides() {
    return {stateConnectionProvider.overrideWithValue(connection.get()),
            hubSignedInProvider.overrideWithValue(true),
            seasonListingReaderProvider.overrideWithValue([this] {
              ++seasonReads;
              if (failSeasons) {
                return ui::Future<std::vector<ListedSeason>>::error(std::runtime_error("offline"));
              }
              return ui::Future<std::vector<ListedSeason>>::value(
                  {ListedSeason::fromJson({{"id", "s3"}, {"number", 3}}),
                   ListedSeason::fromJson({{"id", "s1"}, {"number", 1}})});
            }),
            seasonCalendarReaderProvider.overrideWithValue([this] {
              ++calendarReads;
              return ui::Future<std::optional<SeasonCalendar>>::value(
                  SeasonCalendar::fromJson(calendarAnswer));
            })};
  }
  std::shared_ptr<StateConnection> connection = offlineConnection();
  int seasonReads = 0;
  int calendarReads = 0;
  bool failSeasons = false;
  ui::Json calendarAnswer = ui::Json::object();
};

TEST(SeasonsProvider, SortsSeasonsAndRefreshesEveryTenMinutesAndOnTurnover) {
  ProviderFixture f;
  ui::ProviderContainer container(f.overrides());
  auto listener = container.listen(seasonsProvider, [](const auto*, const auto&) {});
  loop().flushMicrotasks();
  const auto& seasons = container.read(seasonsProvider).requireValue();
  ASSERT_EQ(seasons.size(), 2u);
  EXPECT_EQ(seasons[0].id, "s1");
  EXPECT_EQ(seasons[1].id, "s3");
  loop().elapse(600000ms);
  container.read(seasonsProvider);
  EXPECT_EQ(f.seasonReads, 1);
  loop().elapse(1ms);
  container.read(seasonsProvider);
  loop().flushMicrotasks();
  EXPECT_EQ(f.seasonReads, 2);
  turnOver(*f.connection);
  container.read(seasonsProvider);
  loop().flushMicrotasks();
  EXPECT_EQ(f.seasonReads, 3);
}

TEST(SeasonsProvider, AFailedReadShowsTheErrorModalAndRebuildsAfterALanguageChange) {
  ProviderFixture f;
  f.failSeasons = true;
  std::vector<std::string> shown;
  auto previous = setErrorModalPresenter(
      {.showError = [&](std::exception_ptr, const std::string& fallback) { shown.push_back(fallback); }});
  {
    ui::ProviderContainer container(f.overrides());
    auto listener = container.listen(seasonsProvider, [](const auto*, const auto&) {},
                                     {.onError = [](std::exception_ptr) {}});
    loop().flushMicrotasks();
    EXPECT_TRUE(container.read(seasonsProvider).hasError());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(loop().pendingTimerCount(), 0);  // a failed build schedules no refresh

    f.failSeasons = false;
    I18n::instance().setLanguage("it");
    container.read(seasonsProvider);
    loop().flushMicrotasks();
    EXPECT_EQ(f.seasonReads, 2);
    EXPECT_TRUE(container.read(seasonsProvider).hasValue());
    EXPECT_EQ(shown.size(), 1u);
    I18n::instance().setLanguage("en");  // holds no error now: no rebuild
    container.read(seasonsProvider);
    EXPECT_EQ(f.seasonReads, 2);
  }
  I18n::instance().reset();
  setErrorModalPresenter(previous);
}

TEST(SeasonCalendarProvider, ReadsAgainAtTheOffseasonStart) {
  struct Case {
    const char* name;
    ui::Json answer;
    std::optional<ui::Duration> readAgainAfter;
  };
  // The fake wall clock starts at 2024-01-01T00:00:00Z.
  const Case cases[] = {
      {"five seconds ahead: one second after it", {{"offseasonAt", "2024-01-01T00:00:05Z"}}, 6s},
      {"already started: a minute later", {{"offseasonAt", "2023-12-31T00:00:00Z"}}, 60s},
      {"no offseason time: no timer", ui::Json::object(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::FakeEventLoop fresh;  // the wall clock starts over for every case
    ProviderFixture f;
    f.calendarAnswer = c.answer;
    ui::ProviderContainer container(f.overrides());
    auto listener = container.listen(seasonCalendarProvider, [](const auto*, const auto&) {});
    loop().flushMicrotasks();
    EXPECT_EQ(f.calendarReads, 1);
    if (!c.readAgainAfter) {
      EXPECT_EQ(loop().pendingTimerCount(), 0);
      continue;
    }
    loop().elapse(*c.readAgainAfter - 1ms);
    container.read(seasonCalendarProvider);
    EXPECT_EQ(f.calendarReads, 1);
    loop().elapse(1ms);
    container.read(seasonCalendarProvider);
    loop().flushMicrotasks();
    EXPECT_EQ(f.calendarReads, 2);
  }
}

TEST(SeasonCalendarProvider, ReadsAgainOnTurnoverResyncAndOffseasonEstimates) {
  ProviderFixture f;
  ui::ProviderContainer container(f.overrides());
  auto listener = container.listen(seasonCalendarProvider, [](const auto*, const auto&) {});
  loop().flushMicrotasks();
  update(*f.connection, "UpdateOffseasonEstimate", ui::Json::object());
  container.read(seasonCalendarProvider);
  loop().flushMicrotasks();
  EXPECT_EQ(f.calendarReads, 2);
  turnOver(*f.connection);  // turnover and the resync it announces: one rebuild
  container.read(seasonCalendarProvider);
  loop().flushMicrotasks();
  EXPECT_EQ(f.calendarReads, 3);
}

TEST(AuctionPanelLiveUpdates, NoticesUpdatesOfItsAuctionOnly) {
  auto connection = offlineConnection();
  int notices = 0;
  AuctionPanelLiveUpdates panel([&] { ++notices; }, connection.get());
  panel.setAuction(std::nullopt);
  EXPECT_TRUE(panel.ready().value());
  EXPECT_TRUE(connection->diagnostics().topics.empty());
  panel.setAuction("a1");
  EXPECT_EQ(connection->diagnostics().topics, std::vector<std::string>{"auction:a1"});
  update(*connection, "UpdateAuction", {{"auctionId", "a2"}});
  update(*connection, "UpdateAuction", {{"auctionId", "a1"}});
  turnOver(*connection);
  EXPECT_EQ(notices, 2);
}

TEST(ManagerDirectoryListeners, CallsEveryListenerUntilRemoved) {
  int calls = 0;
  auto a = addManagerDirectoryListener([&] { ++calls; });
  {
    auto b = addManagerDirectoryListener([&] { ++calls; });
    notifyManagerDirectoryListeners();
  }
  notifyManagerDirectoryListeners();
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace hf
