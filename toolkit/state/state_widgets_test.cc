#include "toolkit/state/state_widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/text.h"

namespace ui {
namespace {

class Counter final : public Notifier<int> {
 public:
  int build() override { return 0; }
  void increment() { setState(state() + 1); }
};

inline const auto counterProvider = NotifierProvider<Counter, int>({.name = "counter"});
inline const auto labelProvider = Provider<std::string>([](Ref&) { return std::string("root"); }, {.name = "label"});
inline int disposedLabels = 0;
inline const auto transientProvider = Provider<int>(
    [](Ref& ref) {
      ref.onDispose([] { ++disposedLabels; });
      return 7;
    },
    {.name = "transient", .autoDispose = true});

// Shows "<label>:<counter>" and counts its builds.
class CounterLabel final : public ConsumerWidget {
 public:
  explicit CounterLabel(int* builds) : ConsumerWidget(nullptr), builds_(builds) {}
  WidgetRef build(BuildContext&, ConsumerRef& ref) const override {
    ++*builds_;
    return Text::of(ref.watch(labelProvider) + ":" + std::to_string(ref.watch(counterProvider)));
  }

 private:
  int* builds_;
};

ProviderContainer& containerAt(WidgetTester& tester, const Finder& finder) {
  return *ProviderScope::maybeContainerOf(*tester.findOne(finder));
}

TEST(ProviderScope, ConsumersRebuildWhenAWatchedProviderChanges) {
  WidgetTester tester;
  int builds = 0;
  tester.pumpWidget(make<ProviderScope>({.child = std::make_shared<CounterLabel>(&builds)}));
  EXPECT_TRUE(tester.any(find::text("root:0")));
  EXPECT_EQ(builds, 1);

  ProviderContainer& container = containerAt(tester, find::text("root:0"));
  EXPECT_EQ(container.parent(), nullptr);
  container.read(counterProvider.notifier()).increment();
  container.read(counterProvider.notifier()).increment();
  tester.pump();
  EXPECT_TRUE(tester.any(find::text("root:2")));
  EXPECT_EQ(builds, 2);  // two changes in one flush: one rebuild

  tester.pump();
  EXPECT_EQ(builds, 2);  // nothing changed: no rebuild
}

TEST(ProviderScope, NestedScopesOverrideForTheirSubtreeAndTakeNewOverrideValues) {
  WidgetTester tester;
  int outerBuilds = 0, innerBuilds = 0;
  auto tree = [&](std::string label) {
    return make<ProviderScope>({
        .child = make<Column>({.children = {
            std::make_shared<CounterLabel>(&outerBuilds),
            make<ProviderScope>({.overrides = {labelProvider.overrideWithValue(label)},
                                 .child = std::make_shared<CounterLabel>(&innerBuilds)}),
        }}),
    });
  };
  tester.pumpWidget(tree("inner"));
  EXPECT_TRUE(tester.any(find::text("root:0")));
  EXPECT_TRUE(tester.any(find::text("inner:0")));
  EXPECT_EQ(containerAt(tester, find::text("inner:0")).parent(), &containerAt(tester, find::text("root:0")));

  // The counter is not overridden: both share the root's.
  containerAt(tester, find::text("inner:0")).read(counterProvider.notifier()).increment();
  tester.pump();
  EXPECT_TRUE(tester.any(find::text("root:1")));
  EXPECT_TRUE(tester.any(find::text("inner:1")));

  tester.pumpWidget(tree("renamed"));
  tester.pump();
  EXPECT_TRUE(tester.any(find::text("renamed:1")));
  EXPECT_TRUE(tester.any(find::text("root:1")));
}

// Listens to the counter in its build and records what it heard.
class CounterListener final : public ConsumerStatefulWidget {
 public:
  explicit CounterListener(std::vector<std::pair<int, int>>* heard) : ConsumerStatefulWidget(nullptr), heard_(heard) {}
  std::unique_ptr<State> createState() const override;
  std::vector<std::pair<int, int>>* heard_;
};

class CounterListenerState final : public ConsumerState<CounterListener> {
 public:
  WidgetRef build(BuildContext&, ConsumerRef& ref) override {
    ref.listen(counterProvider, [this](const int* previous, const int& next) {
      widget().heard_->emplace_back(previous ? *previous : -1, next);
    });
    ++builds;
    return Text::of(std::to_string(ref.watch(transientProvider)) + "/" + std::to_string(builds));
  }
  int builds = 0;
};

std::unique_ptr<State> CounterListener::createState() const { return std::make_unique<CounterListenerState>(); }

TEST(ConsumerState, ListenersSurviveRebuildsOnceAndEverythingClosesOnDispose) {
  WidgetTester tester;
  std::vector<std::pair<int, int>> heard;
  disposedLabels = 0;
  tester.pumpWidget(make<ProviderScope>({.child = std::make_shared<CounterListener>(&heard)}));
  ProviderContainer& container = containerAt(tester, find::text("7/1"));
  auto* state = tester.state<CounterListenerState>(find::byType<CounterListener>());
  ASSERT_NE(state, nullptr);

  // Rebuilds keep one listener, which calls the latest callback.
  state->setState();
  tester.pump();
  state->setState();
  tester.pump();
  EXPECT_TRUE(tester.any(find::text("7/3")));
  container.read(counterProvider.notifier()).increment();
  tester.pump();
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(disposedLabels, 0);

  // Removing the consumer closes its watch: the auto-dispose provider goes.
  tester.pumpWidget(make<ProviderScope>({.child = make<SizedBox>({})}));
  tester.pump();
  EXPECT_EQ(disposedLabels, 1);
  container.read(counterProvider.notifier()).increment();
  tester.pump();
  EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace ui
