// Costs of the asynchronous core: a continuation on a completed future, and a coroutine hop
// (co_await of a completed future, resumed through the microtask queue).
#include <benchmark/benchmark.h>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/async/future.h"

namespace {

ui::Future<int> addOne(ui::Future<int> source) { co_return co_await source + 1; }

void BM_CompletedFutureContinuation(benchmark::State& state) {
  ui::FakeEventLoop loop;
  ui::EventLoop::Scope scope(loop);
  ui::Future<int> ready = ui::Future<int>::value(41);
  int seen = 0;
  for (auto _ : state) {
    ready.onComplete([&seen](const ui::Future<int>& f) { seen += f.peek(); });
    loop.flushMicrotasks();
  }
  benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_CompletedFutureContinuation);

void BM_CoroutineHop(benchmark::State& state) {
  ui::FakeEventLoop loop;
  ui::EventLoop::Scope scope(loop);
  ui::Future<int> ready = ui::Future<int>::value(41);
  for (auto _ : state) {
    ui::Future<int> next = addOne(ready);
    loop.flushMicrotasks();
    benchmark::DoNotOptimize(next.peek());
  }
}
BENCHMARK(BM_CoroutineHop);

// A chain of 1,000 coroutines each awaiting the previous: per-hop cost in a long pipeline.
void BM_CoroutineChain1000(benchmark::State& state) {
  ui::FakeEventLoop loop;
  ui::EventLoop::Scope scope(loop);
  for (auto _ : state) {
    ui::Completer<int> start;
    ui::Future<int> f = start.future();
    for (int i = 0; i < 1000; ++i) f = addOne(f);
    start.complete(0);
    loop.flushMicrotasks();
    benchmark::DoNotOptimize(f.peek());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CoroutineChain1000);

}  // namespace

BENCHMARK_MAIN();
