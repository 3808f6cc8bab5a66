// Reading a released match chunk: the "delta-v1" motion decoder alone and the whole chunk
// reader, on a chunk shaped like a real one (30 s of timeline, ten players and three
// referees at 25 keyframes a second, the ball, 40 events). Goal: well under one 200 ms
// playback tick, aimed at under 2 ms for the whole chunk.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/api/models/match_chunk.h"
#include "app/api/models/match_motion.h"
#include "toolkit/foundation/json.h"
#include "toolkit/foundation/json_codec.h"

namespace {

constexpr int kFramesPerTrack = 30 * 25;

ui::Json personMotion(int seed) {
  ui::Json frames = ui::Json::array();
  for (int i = 0; i < kFramesPerTrack; ++i) {
    frames.push_back({400, (i * 7 + seed) % 61 - 30, (i * 5 + seed) % 41 - 20,
                      i % 50 == 0 ? "cut" : "run"});
  }
  return {{"encoding", "delta-v1"}, {"frames", std::move(frames)}};
}

ui::Json ballMotion() {
  ui::Json frames = ui::Json::array();
  for (int i = 0; i < kFramesPerTrack; ++i) {
    frames.push_back({400, i % 31 - 15, i % 23 - 11, i % 17 - 8, i % 40 < 30 ? "Held" : "Pass",
                      i % 40 < 30 ? ui::Json("p" + std::to_string(i % 10)) : ui::Json(nullptr)});
  }
  return {{"encoding", "delta-v1"}, {"frames", std::move(frames)}};
}

ui::Json chunkJson() {
  ui::Json players = ui::Json::array();
  for (int p = 0; p < 10; ++p) {
    players.push_back({{"playerId", "player-" + std::to_string(p)},
                       {"teamIndex", p / 5},
                       {"keyframes", personMotion(p)}});
  }
  ui::Json officials = ui::Json::array();
  for (int r = 0; r < 3; ++r) {
    officials.push_back({{"playerId", "ref-" + std::to_string(r)},
                         {"teamIndex", 0},
                         {"keyframes", personMotion(100 + r)}});
  }
  ui::Json events = ui::Json::array();
  for (int e = 0; e < 40; ++e) {
    events.push_back({{"sequenceIndex", 400 + e},
                      {"t", 60 + e * 0.75},
                      {"eventType", e % 3 == 0 ? "Shot" : "Pass"},
                      {"period", 2},
                      {"clock", 300 - e * 7},
                      {"teamWithBall", e % 2 == 1},
                      {"homePoints", 40 + e},
                      {"awayPoints", 38 + e},
                      {"shotType", "JumpShot"},
                      {"player1Id", "player-" + std::to_string(e % 10)},
                      {"homeLineup", {"player-0", "player-1", "player-2", "player-3", "player-4"}},
                      {"boxScoreChanges", {{{"playerId", "player-1"}, {"points", 2},
                                            {"fieldGoals", 1}, {"fieldGoalsAttempts", 1}}}},
                      {"teamChanges", {{{"teamIndex", 0}, {"points", 2}}}}});
  }
  return {{"index", 2},          {"startsAt", 60},         {"endsAt", 90},
          {"isLast", false},     {"events", events},       {"players", players},
          {"officials", officials}, {"ball", ballMotion()}, {"homeLineup", {"player-0"}}};
}

void BM_DecodeDeltaV1Track(benchmark::State& state) {
  const ui::Json motion = personMotion(3);
  for (auto _ : state) {
    auto keyframes = hf::readPersonMotion(motion);
    benchmark::DoNotOptimize(keyframes);
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerTrack);
}
BENCHMARK(BM_DecodeDeltaV1Track)->Unit(benchmark::kMicrosecond);

// The reader alone, from a decoded JSON value: what runs when a chunk answer is decoded.
void BM_ReadMatchChunk(benchmark::State& state) {
  const ui::Json chunk = chunkJson();
  for (auto _ : state) {
    hf::MatchChunk read = hf::MatchChunk::fromJson(chunk);
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(state.iterations() * 14 * kFramesPerTrack);
}
BENCHMARK(BM_ReadMatchChunk)->Unit(benchmark::kMillisecond);

// Parsing the response text as well, for the whole cost of a released chunk.
void BM_ParseAndReadMatchChunk(benchmark::State& state) {
  const std::string text = ui::jsonEncode(chunkJson());
  for (auto _ : state) {
    hf::MatchChunk read = hf::MatchChunk::fromJson(ui::jsonDecode(text));
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAndReadMatchChunk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
