// Hub record parsing and the dispatch of one state update to its cached-read invalidations.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/realtime/hub_connection.h"
#include "app/realtime/state_invalidation.h"
#include "toolkit/foundation/json_codec.h"

namespace {

// Frames of 16 update records each, split mid-record across frames; decoded like dispatch.
void BM_HubRecordsParsed(benchmark::State& state) {
  std::string stream;
  for (int i = 0; i < 16; ++i) {
    stream += R"({"type":1,"target":"UpdateTeamRoster","arguments":[{"teamId":"t)" +
              std::to_string(i) + R"(","origin":"0b1f6c1e-5d0a-4c1e-9f0e-1a2b3c4d5e6f"}]})" + "\x1e";
  }
  const std::string first = stream.substr(0, stream.size() / 2 + 7);
  const std::string second = stream.substr(first.size());
  hf::HubRecordBuffer buffer;
  std::int64_t records = 0;
  for (auto _ : state) {
    for (const std::string* frame : {&first, &second}) {
      for (const std::string& record : buffer.append(*frame)) {
        ui::Json message = ui::jsonDecode(record);
        benchmark::DoNotOptimize(message);
        ++records;
      }
    }
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HubRecordsParsed);

// One update name to the union of its prefixes, handed to the cache's invalidation.
void BM_StateUpdateInvalidation(benchmark::State& state) {
  std::size_t dropped = 0;
  auto previous = hf::setCachedReadInvalidator(
      [&dropped](const std::vector<std::string>& prefixes) { dropped += prefixes.size(); });
  const std::vector<std::string> names = {"UpdateTeamIdentity"};
  for (auto _ : state) hf::invalidateForUpdates(names);
  benchmark::DoNotOptimize(dropped);
  hf::setCachedReadInvalidator(previous);
}
BENCHMARK(BM_StateUpdateInvalidation);

}  // namespace
BENCHMARK_MAIN();
