// Dependency graphs, batching, auto-dispose, scopes and cycles.
#include "toolkit/state/provider_container.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/log.h"
#include "toolkit/state/provider.h"

namespace ui {
namespace {

FakeEventLoop& fakeLoop() { return static_cast<FakeEventLoop&>(EventLoop::current()); }

class Counter final : public Notifier<int> {
 public:
  int build() override { return 0; }
  void set(int v) { setState(v); }
};

// A graph whose every build is counted by name.
struct Graph {
  std::map<std::string, int> builds;
  NotifierProvider<Counter> a{{.name = "a"}};
  Provider<int> b{[this](Ref& ref) { return ++builds["b"], ref.watch(a) + 1; }, {.name = "b"}};
  Provider<int> c{[this](Ref& ref) { return ++builds["c"], ref.watch(a) * 2; }, {.name = "c"}};
  Provider<std::string> d{[this](Ref& ref) {
                            ++builds["d"];
                            return std::to_string(ref.watch(b)) + "/" + std::to_string(ref.watch(c));
                          },
                          {.name = "d"}};
};

TEST(ProviderGraph, DiamondRebuildsEachNodeOnceAndListenersSeeAConsistentValue) {
  Graph g;
  std::vector<std::string> seen;
  ProviderContainer container;
  auto sub = container.listen(g.d, [&](const std::string*, const std::string& v) { seen.push_back(v); });
  EXPECT_EQ(sub.read(), "1/0");
  g.builds.clear();

  container.read(g.a.notifier()).set(5);
  EXPECT_TRUE(seen.empty()) << "listeners run in the flush, not inside setState";
  EXPECT_EQ(container.read(g.d), "6/10") << "reads are up to date at once (lazy pull)";
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(seen, std::vector<std::string>{"6/10"});
  EXPECT_EQ(g.builds, (std::map<std::string, int>{{"b", 1}, {"c", 1}, {"d", 1}}));
}

TEST(ProviderGraph, AnUnchangedValueStopsPropagation) {
  int parityBuilds = 0, labelBuilds = 0;
  const auto n = NotifierProvider<Counter>();
  const auto parity = Provider<bool>([&](Ref& ref) { return ++parityBuilds, ref.watch(n) % 2 == 0; });
  const auto label = Provider<std::string>([&](Ref& ref) {
    return ++labelBuilds, std::string(ref.watch(parity) ? "even" : "odd");
  });
  int notified = 0;
  ProviderContainer container;
  auto sub = container.listen(label, [&](const std::string*, const std::string&) { ++notified; });
  container.read(n.notifier()).set(2);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(parityBuilds, 2);
  EXPECT_EQ(labelBuilds, 1) << "parity stayed true: label is not rebuilt";
  EXPECT_EQ(notified, 0);
}

TEST(ProviderGraph, AThousandInvalidationsInOneFrameRebuildWatchersOnce) {
  Graph g;
  int bBuildsBefore = 0;
  int notified = 0;
  ProviderContainer container;
  auto sub = container.listen(g.d, [&](const std::string*, const std::string&) { ++notified; });
  auto& counter = container.read(g.a.notifier());
  bBuildsBefore = g.builds["b"];
  for (int i = 1; i <= 1000; ++i) {
    container.invalidate(g.b);
    counter.set(i);
  }
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(g.builds["b"] - bBuildsBefore, 1);
  EXPECT_EQ(g.builds["d"], 2);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(sub.read(), "1001/2000");
}

TEST(ProviderGraph, AFlushSchedulerHookBatchesNotificationsPerFrame) {
  Graph g;
  std::vector<std::function<void()>> frames;
  ProviderContainer container;
  container.setFlushScheduler([&](std::function<void()> flush) { frames.push_back(std::move(flush)); });
  std::vector<std::string> seen;
  auto sub = container.listen(g.d, [&](const std::string*, const std::string& v) { seen.push_back(v); });
  container.read(g.a.notifier()).set(1);
  container.read(g.a.notifier()).set(2);
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(seen.empty());
  ASSERT_EQ(frames.size(), 1u);
  frames[0]();
  EXPECT_EQ(seen, std::vector<std::string>{"3/4"});
}

TEST(ProviderGraph, CyclesAreReportedAsErrorsInsteadOfLooping) {
  std::vector<std::string> lines;
  auto previous = setDebugPrintSink([&](std::string_view line) { lines.emplace_back(line); });
  struct Cycle {
    Provider<int> x{[this](Ref& ref) { return ref.watch(y) + 1; }, {.name = "x"}};
    Provider<int> y{[this](Ref& ref) { return ref.watch(x) + 1; }, {.name = "y"}};
  } cycle;
  ProviderContainer container;
  try {
    container.read(cycle.x);
    ADD_FAILURE() << "no cycle error";
  } catch (const ProviderCycleError& e) {
    EXPECT_STREQ(e.what(), "dependency cycle: x -> y -> x");
  }
  EXPECT_THROW(container.read(cycle.y), ProviderCycleError);
  EXPECT_EQ(lines, std::vector<std::string>{"[state] dependency cycle: x -> y -> x"});
  setDebugPrintSink(std::move(previous));
}

// ---- Auto-dispose ------------------------------------------------------------------------

TEST(AutoDispose, DisposedInAMicrotaskAfterTheLastListenerUnlessResubscribed) {
  std::vector<std::string> log;
  const auto inner = Provider<int>([&](Ref& ref) {
    ref.onDispose([&] { log.push_back("inner disposed"); });
    return 1;
  }, {.name = "inner", .autoDispose = true});
  const auto outer = Provider<int>([&](Ref& ref) {
    ref.onDispose([&] { log.push_back("outer disposed"); });
    return ref.watch(inner) + 1;
  }, {.name = "outer", .autoDispose = true});

  ProviderContainer container;
  auto sub = container.listen(outer, [](const int*, const int&) {});
  sub.close();
  sub = container.listen(outer, [](const int*, const int&) {});  // same turn: kept
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(log.empty());

  sub.close();
  EXPECT_TRUE(container.exists(outer)) << "disposal waits for a microtask";
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(container.exists(outer));
  EXPECT_FALSE(container.exists(inner)) << "its dependency followed";
  EXPECT_EQ(log, (std::vector<std::string>{"outer disposed", "inner disposed"}));

  // A bare read builds it and lets it go.
  EXPECT_EQ(container.read(outer), 2);
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(container.exists(outer));
}

TEST(AutoDispose, KeepAliveLinksHoldTheProviderUntilClosed) {
  KeepAliveLink link;
  int builds = 0;
  const auto cached = Provider<int>([&](Ref& ref) {
    link = ref.keepAlive();
    return ++builds;
  }, {.autoDispose = true});
  ProviderContainer container;
  EXPECT_EQ(container.read(cached), 1);
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(container.exists(cached));
  EXPECT_EQ(container.read(cached), 1);
  link.close();
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(container.exists(cached));
  EXPECT_EQ(container.read(cached), 2);
}

TEST(AutoDispose, FamilyMembersComeAndGoWithTheirWatchers) {
  std::vector<std::string> disposed;
  const auto newsMatches = ProviderFamily<int, std::string>(
      [&](Ref& ref, const std::string& day) {
        ref.onDispose([&disposed, day] { disposed.push_back(day); });
        return static_cast<int>(day.size());
      },
      {.autoDispose = true});
  std::string shownDay = "2024-01-01";
  const auto shown = Provider<int>([&](Ref& ref) { return ref.watch(newsMatches(shownDay)); });
  ProviderContainer container;
  auto sub = container.listen(shown, [](const int*, const int&) {});
  shownDay = "2024-01-02";
  container.invalidate(shown);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(disposed, std::vector<std::string>{"2024-01-01"});
  EXPECT_TRUE(container.exists(newsMatches("2024-01-02")));
}

// ---- Scopes and overrides ----------------------------------------------------------------

struct TeamState {
  std::string team;
  std::vector<std::string> ownTeams;
  bool operator==(const TeamState&) const = default;
};

class CurrentTeam final : public Notifier<TeamState> {
 public:
  TeamState build() override { return {"own1", {"own1", "own2"}}; }
  void select(std::string team) { setState({std::move(team), state().ownTeams}); }
};

struct TeamProviders {
  NotifierProvider<CurrentTeam> current{{.name = "currentTeam"}};
  Provider<TeamState> scope{[this](Ref& ref) { return ref.watch(current); },
                            {.name = "scope", .dependencies = {}}};
  ProviderFamily<bool, std::string> canManage{
      [this](Ref& ref, const std::string& id) {
        const auto& own = ref.watch(scope).ownTeams;
        return std::find(own.begin(), own.end(), id) != own.end();
      },
      {.name = "canManage", .autoDispose = true, .dependencies = {scope}}};
  Provider<std::string> shownTeam{[this](Ref& ref) { return ref.watch(scope.select(&TeamState::team)); },
                                  {.name = "shownTeam", .dependencies = {scope}}};
  Provider<std::string> undeclared{[this](Ref& ref) { return ref.watch(scope).team; }};
};

TEST(Scopes, OverridesApplyToTheSubtreeAndToProvidersThatDeclareThem) {
  TeamProviders p;
  ProviderContainer root;
  ProviderContainer viewed(root, {p.scope.overrideWithValue({"rival", {"own1", "own2"}})});

  EXPECT_EQ(root.read(p.shownTeam), "own1");
  EXPECT_EQ(viewed.read(p.shownTeam), "rival");
  EXPECT_EQ(viewed.read(p.undeclared), "own1") << "an undeclared dependant lives in the root";
  EXPECT_TRUE(viewed.read(p.canManage("own2")));
  EXPECT_FALSE(viewed.read(p.canManage("rival")));

  // The notifier is not overridden: the scope reaches the root's instance.
  EXPECT_EQ(&viewed.read(p.current.notifier()), &root.read(p.current.notifier()));

  std::vector<std::string> seen;
  auto sub = viewed.listen(p.shownTeam, [&](const std::string*, const std::string& v) { seen.push_back(v); });
  viewed.updateOverrides({p.scope.overrideWithValue({"rival2", {"own1"}})});
  root.read(p.current.notifier()).select("own2");  // does not reach the overridden scope
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(seen, std::vector<std::string>{"rival2"});
  EXPECT_EQ(root.read(p.shownTeam), "own2");
}

TEST(Scopes, AChildScopeListeningToRootProvidersLetsGoWhenDestroyed) {
  TeamProviders p;
  ProviderContainer root;
  int notified = 0;
  {
    ProviderContainer child(root, {});
    auto sub = child.listen(p.current, [&](const TeamState*, const TeamState&) { ++notified; });
    auto canManage = child.listen(p.canManage("own1"), [](const bool*, const bool&) {});
    EXPECT_TRUE(root.exists(p.canManage("own1"))) << "nothing overridden: held by the root";
  }
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(root.exists(p.canManage("own1")));
  root.read(p.current.notifier()).select("own2");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(notified, 0);
}

TEST(ProviderContainerLifetime, DestructionRunsCleanUpAndUnmountsRefs) {
  std::vector<std::string> log;
  Ref kept;
  std::optional<ProviderSubscription<Provider<int>>> outliving;
  const auto value = Provider<int>([&](Ref& ref) {
    kept = ref;
    ref.onDispose([&] { log.push_back("disposed"); });
    return 1;
  });
  {
  ProviderContainer container;
    outliving.emplace(container.listen(value, [](const int*, const int&) {}));
    EXPECT_TRUE(kept.mounted());
  }
  EXPECT_EQ(log, std::vector<std::string>{"disposed"});
  EXPECT_FALSE(kept.mounted());
  kept.invalidateSelf();  // a late callback: does nothing
  outliving->close();     // safe after the container
}

}  // namespace
}  // namespace ui
