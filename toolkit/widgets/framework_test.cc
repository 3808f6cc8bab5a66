#include "toolkit/widgets/framework.h"

#include <gtest/gtest.h>

#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/text.h"

namespace ui {
namespace {

// A counter whose State logs its lifecycle and survives rebuilds.
class Counter final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    std::string label;
    std::vector<std::string>* log = nullptr;
  };
  explicit Counter(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

 private:
  Props props_;
};

class CounterState final : public StateOf<Counter> {
 public:
  int count = 0;
  void initState() override { log("init " + widget().props().label); }
  void didChangeDependencies() override { log("deps " + widget().props().label); }
  void didUpdateWidget(const Counter& old) override { log("update " + old.props().label + "->" + widget().props().label); }
  void deactivate() override { log("deactivate " + widget().props().label); }
  void activate() override { log("activate " + widget().props().label); }
  void dispose() noexcept override { log("dispose " + widget().props().label); }
  WidgetRef build(BuildContext&) override {
    return make<SizedBox>({.width = 10, .height = 10, .child = Text::of(widget().props().label + ":" + std::to_string(count))});
  }
  void increment() { setState([this] { ++count; }); }

 private:
  void log(const std::string& line) {
    if (widget().props().log) widget().props().log->push_back(line);
  }
};

std::unique_ptr<State> Counter::createState() const { return std::make_unique<CounterState>(); }

TEST(Framework, SetStateRebuildsOnlyTheDirtyStateAndKeepsIt) {
  std::vector<std::string> log;  // outlives the tester, whose teardown disposes the states
  WidgetTester tester;
  tester.pumpWidget(make<Column>({.children = {make<Counter>({.label = "a", .log = &log}), make<Counter>({.label = "b", .log = &log})}}));
  auto* a = tester.state<CounterState>(find::byWidgetPredicate("a", [](const Widget& w) {
    auto* c = dynamic_cast<const Counter*>(&w);
    return c && c->props().label == "a";
  }));
  ASSERT_NE(a, nullptr);
  a->increment();
  tester.pump();
  EXPECT_TRUE(tester.any(find::text("a:1")));
  EXPECT_TRUE(tester.any(find::text("b:0")));
  EXPECT_LE(tester.binding().lastFrameStats().builds, 3);  // the state, its SizedBox and Text
  EXPECT_EQ(log, (std::vector<std::string>{"init a", "deps a", "init b", "deps b"}));
}

TEST(Framework, KeyedChildrenKeepTheirStatesWhenReordered) {
  std::vector<std::string> log;  // outlives the tester, whose teardown disposes the states
  WidgetTester tester;
  auto list = [&](std::vector<std::string> labels) {
    std::vector<WidgetRef> children;
    for (const auto& l : labels) children.push_back(make<Counter>({.key = valueKey(l), .label = l, .log = &log}));
    return make<Column>({.children = children});
  };
  tester.pumpWidget(list({"x", "y", "z"}));
  tester.state<CounterState>(find::byValueKey("z"))->increment();
  tester.pump();
  log.clear();
  tester.pumpWidget(list({"z", "x"}));
  EXPECT_TRUE(tester.any(find::text("z:1")));
  EXPECT_EQ(tester.getTopLeft(find::text("z:1")).dy, 0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"update z->z", "update x->x", "deactivate y", "dispose y"}));
}

TEST(Framework, GlobalKeyMovesTheStateToItsNewParent) {
  std::vector<std::string> log;  // outlives the tester, whose teardown disposes the states
  WidgetTester tester;
  auto key = GlobalKey::create();
  auto counter = [&] { return make<Counter>({.key = key, .label = "g", .log = &log}); };
  tester.pumpWidget(make<Column>({.children = {make<Padding>({.padding = EdgeInsets::all(5), .child = counter()})}}));
  key->currentStateAs<CounterState>()->increment();
  tester.pump();
  log.clear();
  tester.pumpWidget(make<Column>({.children = {make<SizedBox>({.height = 40}), make<Center>({.child = counter()})}}));
  EXPECT_TRUE(tester.any(find::text("g:1")));
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate g", "activate g", "update g->g"}));
}

// Inherited data with a counter of dependent rebuilds.
class Score final : public InheritedWidget {
 public:
  struct Props {
    int value = 0;
    int unrelated = 0;
    WidgetRef child;
  };
  explicit Score(Props p) : InheritedWidget(nullptr, p.child), value(p.value), unrelated(p.unrelated) {}
  bool updateShouldNotify(const InheritedWidget& old) const override { return static_cast<const Score&>(old).value != value; }
  int value;
  int unrelated;
};

TEST(Framework, InheritedDependentsRebuildOnlyWhenUpdateShouldNotify) {
  WidgetTester tester;
  int builds = 0;
  auto reader = make<Builder>({.builder = [&](BuildContext& context) {
    ++builds;
    return Text::of("score " + std::to_string(context.dependOnInherited<Score>()->value));
  }});
  tester.pumpWidget(make<Score>({.value = 1, .child = reader}));
  tester.pumpWidget(make<Score>({.value = 1, .unrelated = 9, .child = reader}));
  EXPECT_EQ(builds, 1);
  tester.pumpWidget(make<Score>({.value = 2, .child = reader}));
  EXPECT_EQ(builds, 2);
  EXPECT_TRUE(tester.any(find::text("score 2")));
}

TEST(Framework, MediaQueryAspectDependentsIgnoreOtherAspects) {
  WidgetTester tester({400, 300});
  int sizeBuilds = 0;
  tester.pumpWidget(make<Builder>({.builder = [&](BuildContext& context) {
    ++sizeBuilds;
    const Size size = MediaQuery::sizeOf(context);
    return Text::of(std::to_string(int(size.width)));
  }}));
  WindowMetrics metrics = tester.binding().metrics();
  metrics.platformBrightness = Brightness::dark;
  tester.binding().handleMetrics(metrics);
  tester.pump();
  EXPECT_EQ(sizeBuilds, 1);
  metrics.physicalSize = {500, 300};
  tester.binding().handleMetrics(metrics);
  tester.pump();
  EXPECT_EQ(sizeBuilds, 2);
  EXPECT_TRUE(tester.any(find::text("500")));
}

}  // namespace
}  // namespace ui
