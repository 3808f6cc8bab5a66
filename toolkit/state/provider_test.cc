// The provider kinds and the operations on them, as app code uses them.
#include "toolkit/state/provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/async/timer.h"

using namespace std::chrono_literals;

namespace ui {
namespace {

FakeEventLoop& fakeLoop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

// ---- A notifier in the app's style -------------------------------------------------------

struct Account {
  std::optional<std::string> userId;
  std::vector<std::string> teams;
  int loads = 0;
  bool operator==(const Account&) const = default;
};

class AccountNotifier final : public Notifier<Account> {
 public:
  Account build() override {
    ++builds;
    return Account{};
  }
  void signIn(std::string id) {
    Account next = state();
    next.userId = std::move(id);
    setState(std::move(next));
  }
  void addTeam(std::string team) {
    Account next = state();
    next.teams.push_back(std::move(team));
    setState(std::move(next));
  }
  int builds = 0;
};

inline const auto accountProvider = NotifierProvider<AccountNotifier, Account>({.name = "account"});
inline const auto userIdProvider = Provider<std::optional<std::string>>(
    [](Ref& ref) { return ref.watch(accountProvider.select(&Account::userId)); }, {.name = "userId"});

TEST(NotifierProvider, NotifierStateFlowsToWatchersAndSelectionsFilterChanges) {
  int userIdBuilds = 0;
  const auto countingUserId = Provider<std::string>([&](Ref& ref) {
    ++userIdBuilds;
    return ref.watch(userIdProvider).value_or("nobody");
  });
  std::vector<std::string> seen;
  ProviderContainer container;
  auto sub = container.listen(countingUserId, [&](const std::string*, const std::string& next) {
    seen.push_back(next);
  });
  EXPECT_EQ(sub.read(), "nobody");

  AccountNotifier& notifier = container.read(accountProvider.notifier());
  notifier.addTeam("t1");  // not part of the selection: userId does not change
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(userIdBuilds, 1);
  EXPECT_TRUE(seen.empty());

  notifier.signIn("u1");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(seen, std::vector<std::string>{"u1"});
  EXPECT_EQ(userIdBuilds, 2);
  EXPECT_EQ(container.read(accountProvider).teams, std::vector<std::string>{"t1"});
  EXPECT_EQ(&container.read(accountProvider.notifier()), &notifier) << "one notifier per container";

  // An equal state notifies nobody.
  notifier.signIn("u1");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(seen.size(), 1u);
}

TEST(NotifierProvider, NotifierSurvivesRebuildsAndOverridesReplaceIt) {
  ProviderContainer container;
  AccountNotifier& notifier = container.read(accountProvider.notifier());
  notifier.signIn("u1");
  container.invalidate(accountProvider);
  EXPECT_EQ(container.read(accountProvider).userId, std::nullopt) << "the rebuild's state";
  EXPECT_EQ(&container.read(accountProvider.notifier()), &notifier);
  EXPECT_EQ(notifier.builds, 2);

  ProviderContainer overridden({accountProvider.overrideWith([] {
    auto n = std::make_unique<AccountNotifier>();
    n->builds = 100;
    return n;
  })});
  EXPECT_EQ(overridden.read(accountProvider.notifier()).builds, 101);
}

// ---- Plain providers, errors, listen -----------------------------------------------------

TEST(Provider, BuildErrorsAreRethrownByReadsAndReachListenersOnce) {
  int source = 0;
  const auto sourceProvider = Provider([&](Ref&) { return source; });
  const auto checked = Provider<int>([&](Ref& ref) {
    const int v = ref.watch(sourceProvider);
    if (v < 0) throw std::invalid_argument("negative " + std::to_string(v));
    return v * 2;
  });
  std::vector<std::string> events;
  ProviderContainer container;
  auto sub = container.listen(
      checked, [&](const int* previous, const int& next) {
        events.push_back((previous ? std::to_string(*previous) : "-") + ">" + std::to_string(next));
      },
      {.fireImmediately = true, .onError = [&](std::exception_ptr e) {
         try {
           std::rethrow_exception(e);
         } catch (const std::exception& x) {
           events.push_back(std::string("error ") + x.what());
         }
       }});
  source = -1;
  container.invalidate(sourceProvider);
  fakeLoop().flushMicrotasks();
  EXPECT_THROW(container.read(checked), std::invalid_argument);
  source = 4;
  container.invalidate(sourceProvider);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(events, (std::vector<std::string>{"->0", "error negative -1", "0>8"}));
}

TEST(Provider, RefListenLastsForOneBuildAndFiresImmediatelyWhenAsked) {
  std::vector<std::string> log;
  const auto watcher = Provider<int>([&](Ref& ref) {
    ref.listen(
        userIdProvider,
        [&log](const std::optional<std::string>* previous, const std::optional<std::string>& next) {
          log.push_back(std::string(previous ? "change " : "first ") + next.value_or("none"));
        },
        {.fireImmediately = true});
    return 0;
  });
  ProviderContainer container;
  auto keep = container.listen(watcher, [](const int*, const int&) {});
  container.read(accountProvider.notifier()).signIn("u1");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(log, (std::vector<std::string>{"first none", "change u1"}));

  container.invalidate(watcher);  // the old build's listener goes, the new one fires at once
  fakeLoop().flushMicrotasks();
  container.read(accountProvider.notifier()).signIn("u2");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(log, (std::vector<std::string>{"first none", "change u1", "first u1", "change u2"}));
}

TEST(Provider, InvalidateSelfFromATimerRebuildsAndOnDisposeCleansTheOldBuild) {
  int builds = 0;
  std::vector<std::string> log;
  const auto ticking = Provider<int>([&](Ref& ref) {
    const int build = ++builds;
    auto timer = std::make_shared<Timer>(Timer::run(10s, [ref]() mutable { ref.invalidateSelf(); }));
    ref.onDispose([&log, build, timer] {
      timer->cancel();
      log.push_back("dispose " + std::to_string(build));
    });
    return build;
  });
  ProviderContainer container;
  auto sub = container.listen(ticking, [&](const int*, const int& next) {
    log.push_back("value " + std::to_string(next));
  });
  fakeLoop().elapse(25s);
  EXPECT_EQ(log, (std::vector<std::string>{"dispose 1", "value 2", "dispose 2", "value 3"}));
  EXPECT_EQ(fakeLoop().pendingTimerCount(), 1);
  EXPECT_EQ(container.refresh(ticking), 4);
  EXPECT_TRUE(container.exists(ticking));
}

// ---- Asynchronous kinds ------------------------------------------------------------------

TEST(FutureProvider, LoadingDataAndErrorWithThePreviousValue) {
  std::vector<Completer<int>> requests;
  const auto remote = FutureProvider<int>([&](Ref&) {
    requests.emplace_back();
    return requests.back().future();
  });
  std::vector<std::string> states;
  ProviderContainer container;
  auto sub = container.listen(remote, [&](const AsyncValue<int>*, const AsyncValue<int>& v) {
    states.push_back(v.when([](int x) { return "data " + std::to_string(x); },
                            [&](std::exception_ptr) {
                              return "error, keeps " + std::to_string(*v.valueOrNull());
                            },
                            [] { return std::string("loading"); }) +
                     (v.isRefreshing() ? " (refreshing)" : ""));
  });
  EXPECT_TRUE(sub.read().isLoading());
  requests[0].complete(1);
  fakeLoop().flushMicrotasks();
  container.invalidate(remote);
  fakeLoop().flushMicrotasks();
  requests[1].completeError(std::runtime_error("offline"));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(states, (std::vector<std::string>{"data 1", "data 1 (refreshing)", "error, keeps 1"}));
  EXPECT_THROW(sub.read().requireValue(), std::runtime_error);
}

TEST(FutureProvider, StaleResultsAreDroppedAndAwaitersGetTheLatestBuild) {
  std::vector<Completer<std::string>> requests;
  const auto remote = FutureProvider<std::string>([&](Ref&) {
    requests.emplace_back();
    return requests.back().future();
  });
  ProviderContainer container;
  auto sub = container.listen(remote, [](const auto*, const auto&) {});
  Future<std::string> awaited = container.read(remote.future());
  container.invalidate(remote);
  container.flush();
  ASSERT_EQ(requests.size(), 2u);
  requests[1].complete("new");
  fakeLoop().flushMicrotasks();
  requests[0].complete("old");  // finished after a newer build: dropped
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(*sub.read().valueOrNull(), "new");
  ASSERT_TRUE(awaited.isCompleted());
  EXPECT_EQ(awaited.peek(), "new");
}

struct Season {
  int number;
  bool operator==(const Season&) const = default;
};

class SeasonsNotifier final : public AsyncNotifier<std::vector<Season>> {
 public:
  Future<std::vector<Season>> build() override { return load(ref); }
  void prepend(Season s) {
    std::vector<Season> next{s};
    for (const Season& x : state().requireValue()) next.push_back(x);
    setState(AsyncValue<std::vector<Season>>::data(std::move(next)));
  }

 private:
  static Future<std::vector<Season>> load(Ref ref) {
    const int n = ref.read(seasonCountProvider);
    co_await delayed(5ms);
    if (n < 0) throw std::runtime_error("no seasons");
    std::vector<Season> out;
    for (int i = 1; i <= n; ++i) out.push_back({i});
    co_return out;
  }

 public:
  static inline const Provider<int> seasonCountProvider = Provider<int>([](Ref&) { return 2; });
};

inline const auto seasonsProvider = AsyncNotifierProvider<SeasonsNotifier>({.name = "seasons"});

TEST(AsyncNotifierProvider, BuildsThroughAFutureAndSetsStateLater) {
  ProviderContainer container;
  auto sub = container.listen(seasonsProvider, [](const auto*, const auto&) {});
  Future<std::vector<Season>> first = container.read(seasonsProvider.future());
  fakeLoop().elapse(5ms);
  EXPECT_EQ(first.peek(), (std::vector<Season>{{1}, {2}}));
  container.read(seasonsProvider.notifier()).prepend({0});
  EXPECT_EQ(sub.read().requireValue().size(), 3u);

  ProviderContainer failing({SeasonsNotifier::seasonCountProvider.overrideWithValue(-1)});
  Future<std::vector<Season>> failed = failing.read(seasonsProvider.future());
  fakeLoop().elapse(5ms);
  EXPECT_TRUE(failing.read(seasonsProvider).hasError());
  EXPECT_THROW(failed.peek(), std::runtime_error);
}

// ---- Families ----------------------------------------------------------------------------

struct PortraitKey {
  std::string auctionId;
  std::optional<std::string> playerId;
  int staffType = 0;
  bool operator==(const PortraitKey&) const = default;
  std::size_t hash() const {
    return std::hash<std::string>{}(auctionId) ^ (std::hash<int>{}(staffType) << 1);
  }
};

TEST(Families, KeysOfTextsPairsAndRecordsNameOneProviderEach) {
  int builds = 0;
  const auto byText = ProviderFamily<std::string, std::string>(
      [&](Ref&, const std::string& id) { ++builds; return "team " + id; });
  const auto byPair = ProviderFamily<bool, std::pair<std::optional<std::string>, std::optional<std::string>>>(
      [&](Ref&, const auto& ids) { ++builds; return ids.first == ids.second; });
  const auto byRecord = ProviderFamily<std::string, PortraitKey>(
      [&](Ref&, const PortraitKey& k) { ++builds; return k.auctionId + "/" + k.playerId.value_or("-"); });

  ProviderContainer container;
  EXPECT_EQ(container.read(byText("a")), "team a");
  EXPECT_EQ(container.read(byText(std::string("a"))), "team a");
  EXPECT_EQ(container.read(byText("b")), "team b");
  EXPECT_TRUE(container.read(byPair({std::nullopt, std::nullopt})));
  EXPECT_FALSE(container.read(byPair({"x", std::nullopt})));
  EXPECT_EQ(container.read(byRecord({"a1", "p1", 0})), "a1/p1");
  EXPECT_EQ(container.read(byRecord({"a1", "p1", 0})), "a1/p1");
  EXPECT_EQ(container.read(byRecord({"a1", std::nullopt, 0})), "a1/-");
  EXPECT_EQ(builds, 6);

  container.invalidate(byText);  // every member
  EXPECT_EQ(container.read(byText("a")), "team a");
  EXPECT_EQ(container.read(byText("b")), "team b");
  EXPECT_EQ(builds, 8);
}

class AccentNotifier final : public Notifier<std::string> {
 public:
  explicit AccentNotifier(std::string teamId) : teamId_(std::move(teamId)) {}
  std::string build() override { return "#FF9508 for " + teamId_; }

 private:
  std::string teamId_;
};

TEST(Families, NotifierFamiliesAndWholeFamilyOverrides) {
  const auto accent = NotifierProviderFamily<AccentNotifier, std::string>();
  const auto profile = FutureProviderFamily<std::optional<std::string>, std::string>(
      [](Ref&, const std::string& id) -> Future<std::optional<std::string>> {
        if (id.empty()) co_return std::nullopt;
        co_return "profile " + id;
      });
  ProviderContainer container({profile.overrideWith([](Ref&, const std::string& id) {
    return Future<std::optional<std::string>>::value("fake " + id);
  })});
  EXPECT_EQ(container.read(accent("t1")), "#FF9508 for t1");
  EXPECT_EQ(*container.read(profile("t1")).requireValue(), "fake t1");

  ProviderContainer plain;
  EXPECT_EQ(plain.read(profile("")).requireValue(), std::nullopt) << "completed synchronously";
}

}  // namespace
}  // namespace ui
