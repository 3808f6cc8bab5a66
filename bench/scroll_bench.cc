// Scrolling a 10,000-row lazy list in a 1280x800 view at 60 Hz: the cost of one frame while
// the list moves by `step` pixels per frame (17 ~ 1000 px/s, 100 ~ a fast fling). Rows are a
// padded, decorated row of two texts; rows are built only when they come near the viewport and
// reuse their repaint boundaries while they stay.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/rendering/sliver.h"
#include "toolkit/rendering/view.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/binding.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/text.h"

namespace {

using namespace ui;

int gRowsBuilt = 0;

WidgetRef listRow(int i) {
  ++gRowsBuilt;
  return make<Padding>({
      .padding = EdgeInsets::symmetric(8, 2),
      .child = make<DecoratedBox>({
          .decoration = BoxDecoration{.color = Color(i % 2 ? 0xFFF4F4F4u : 0xFFFFFFFFu)},
          .child = make<Row>({.children = {
              make<Expanded>({.child = Text::of("Player " + std::to_string(i))}),
              Text::of(std::to_string(i * 37 % 100)),
          }}),
      }),
  });
}

struct Fixture {
  FakeEventLoop loop;
  EventLoop::Scope scope{loop};
  HeadlessFrameHost host;
  std::unique_ptr<WidgetsBinding> binding = std::make_unique<WidgetsBinding>();
  ScrollController controller;
  Fixture() {
    binding->setHost(&host);
    binding->handleMetrics({.physicalSize = {1280, 800}, .devicePixelRatio = 1.0});
    binding->attachRootWidget(make<Directionality>({.child = make<ListView>({
        .scroll = {.controller = &controller},
        .itemBuilder = [](BuildContext&, int i) { return listRow(i); },
        .itemCount = 10000,
        .itemExtent = 32,
    })}));
    frame();
    frame();
  }
  void frame() {
    loop.elapse(Duration(16667));
    binding->handleBeginFrame(std::chrono::duration_cast<Duration>(loop.now().time_since_epoch()));
    binding->handleDrawFrame();
  }
};

int aliveRows(WidgetsBinding& binding) {
  int alive = 0;
  std::function<void(RenderObject&)> visit = [&](RenderObject& o) {
    if (auto* list = dynamic_cast<RenderSliverList*>(&o)) {
      alive = int(list->children().size());
      return;
    }
    o.visitChildren(visit);
  };
  visit(static_cast<RenderObject&>(binding.renderView()));
  return alive;
}

void BM_ScrollFrame(benchmark::State& state) {
  Fixture f;
  const double step = double(state.range(0));
  const double max = 10000 * 32 - 800;
  double offset = 0;
  gRowsBuilt = 0;
  long frames = 0;
  for (auto _ : state) {
    offset += step;
    if (offset > max) offset = 0;
    f.controller.jumpTo(offset);
    f.frame();
    ++frames;
  }
  state.counters["rowsBuiltPerFrame"] = double(gRowsBuilt) / double(std::max(1L, frames));
  state.counters["rowsAlive"] = aliveRows(*f.binding);
}
BENCHMARK(BM_ScrollFrame)->Arg(17)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
