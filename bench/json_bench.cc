// JSON decode throughput on a 1 MB document shaped like an API response (records with
// strings, numbers, nested arrays).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "toolkit/foundation/json.h"
#include "toolkit/foundation/json_codec.h"

namespace {

std::string makeDocument(size_t targetBytes) {
  ui::Json players = ui::Json::array();
  int id = 0;
  std::string out;
  while (true) {
    ui::Json p = {
        {"id", ++id},
        {"firstName", "Giannis"},
        {"lastName", "Example-" + std::to_string(id)},
        {"age", 19 + id % 17},
        {"salary", 125000.5 + id},
        {"skills", {61, 72, 55, 80, 47, 66, 71, 59}},
        {"face", {{"skinColor", 3}, {"faceType", 2}, {"hairType", 11}}},
        {"injury", nullptr},
        {"tags", {"prospect", "guard"}},
    };
    players.push_back(std::move(p));
    if (id % 100 == 0) {
      out = ui::jsonEncode(ui::Json{{"response", {{"players", players}}}});
      if (out.size() >= targetBytes) return out;
    }
  }
}

void BM_JsonDecode1MB(benchmark::State& state) {
  const std::string doc = makeDocument(1 << 20);
  for (auto _ : state) {
    ui::Json parsed = ui::jsonDecode(doc);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_JsonDecode1MB)->Unit(benchmark::kMillisecond);

void BM_JsonEncode1MB(benchmark::State& state) {
  const ui::Json parsed = ui::jsonDecode(makeDocument(1 << 20));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = ui::jsonEncode(parsed);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_JsonEncode1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
