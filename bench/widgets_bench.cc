// A synthetic screen of about 2,000 widgets (nested rows and columns of decorated boxes and
// text): the first build + layout + paint, a frame after one leaf's setState (the leaf sits in
// a repaint boundary and changes its colour), and a frame where nothing changed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/rendering/view.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/binding.h"
#include "toolkit/widgets/text.h"

namespace {

using namespace ui;

class Leaf final : public StatefulWidget {
 public:
  struct Props {};
  explicit Leaf(Props) {}
  std::unique_ptr<State> createState() const override;
};

class LeafState final : public StateOf<Leaf> {
 public:
  static LeafState* last;
  int value = 0;
  void initState() override { last = this; }
  WidgetRef build(BuildContext&) override {
    return make<DecoratedBox>({.decoration = BoxDecoration{.color = Color(0xFF000000u | unsigned(value * 997 % 0xFFFFFF))},
                               .child = Text::of("leaf")});
  }
};
LeafState* LeafState::last = nullptr;
std::unique_ptr<State> Leaf::createState() const { return std::make_unique<LeafState>(); }

// 20 rows x 10 cells; each cell is ~10 widgets (padding, decoration, column, texts, boxes).
WidgetRef screen() {
  std::vector<WidgetRef> rows;
  for (int r = 0; r < 20; ++r) {
    std::vector<WidgetRef> cells;
    for (int c = 0; c < 10; ++c) {
      WidgetRef content = (r == 10 && c == 5) ? make<RepaintBoundary>({.child = make<Leaf>({})})
                                              : Text::of("r" + std::to_string(r) + "c" + std::to_string(c));
      cells.push_back(make<Expanded>({.child = make<Padding>(
          {.padding = EdgeInsets::all(1),
           .child = make<DecoratedBox>(
               {.decoration = BoxDecoration{.color = Color(0xFFEEEEEE), .border = Border::all(Color(0xFF888888))},
                .child = make<Column>({.mainAxisSize = MainAxisSize::min,
                                       .children = {content, make<SizedBox>({.height = 2}),
                                                    make<Row>({.children = {make<SizedBox>({.width = 4, .height = 4}),
                                                                            Text::of("x")}})}})})})}));
    }
    rows.push_back(make<Row>({.children = cells}));
  }
  return make<Directionality>({.child = make<Column>({.children = rows})});
}

struct Fixture {
  FakeEventLoop loop;
  EventLoop::Scope scope{loop};
  HeadlessFrameHost host;
  std::unique_ptr<WidgetsBinding> binding = std::make_unique<WidgetsBinding>();
  Fixture() {
    binding->setHost(&host);
    binding->handleMetrics({.physicalSize = {1600, 1000}, .devicePixelRatio = 1.0});
  }
  void frame() {
    binding->handleBeginFrame(std::chrono::duration_cast<Duration>(loop.now().time_since_epoch()));
    binding->handleDrawFrame();
  }
};

void BM_FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<Fixture>();
    state.ResumeTiming();
    f->binding->attachRootWidget(screen());
    f->frame();
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

void BM_LeafSetState(benchmark::State& state) {
  Fixture f;
  f.binding->attachRootWidget(screen());
  f.frame();
  f.frame();
  for (auto _ : state) {
    LeafState::last->setState([] { ++LeafState::last->value; });
    f.frame();
  }
  state.counters["repaintedBoundaries"] = f.binding->lastFrameStats().repaintedBoundaries;
  state.counters["paints"] = f.binding->lastFrameStats().paints;
  state.counters["layouts"] = f.binding->lastFrameStats().layouts;
  state.counters["damageRects"] = double(f.binding->lastFrameStats().composite.damage.size());
}
BENCHMARK(BM_LeafSetState)->Unit(benchmark::kMicrosecond);

void BM_UnchangedFrame(benchmark::State& state) {
  Fixture f;
  f.binding->attachRootWidget(screen());
  f.frame();
  f.frame();
  for (auto _ : state) f.frame();
  state.counters["paints"] = f.binding->lastFrameStats().paints;
  state.counters["layouts"] = f.binding->lastFrameStats().layouts;
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
