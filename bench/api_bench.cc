// The API client's hot paths: a cache hit of readPost (no request, no decoding) and a full
// request/decode round trip against a local HTTP peer on 127.0.0.1.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/api/json_fields.h"
#include "app/api/read_post.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/testing/local_peer.h"
#include "toolkit/testing/real_loop.h"

namespace {

using Json = nlohmann::ordered_json;

struct TeamIdentity {
  std::string id;
  std::string name;
  std::vector<std::string> colors;
  static TeamIdentity fromJson(const ui::Json& value) {
    const ui::Json& map = hf::jsonMap(value);
    return {hf::jsonString(hf::jsonField(map, "id")), hf::jsonString(hf::jsonField(map, "name")),
            hf::jsonList(hf::jsonField(map, "colors"), hf::jsonString)};
  }
};

const char kAnswer[] =
    R"({"response":{"id":"5f0c","name":"Riverside Hoopers","colors":["#112233","#445566"]}})";

void BM_ReadPostCacheHit(benchmark::State& state) {
  ui::FakeEventLoop loop;
  ui::EventLoop::Scope scope(loop);
  ui::testing::RealLoop real;
  ui::testing::LocalPeer peer;
  peer.on("/team/GetTeamIdentity", ui::testing::PeerReply::json(kAnswer));
  hf::ApiClientOptions options;
  options.baseAddress = peer.origin();
  auto previous = hf::installApiClient(hf::ApiClient::create(options));
  const Json params = {{"teamId", "5f0c"}};
  hf::ReadOptions<TeamIdentity> hold{
      .holdUntil = [](const TeamIdentity&) { return std::optional<std::int64_t>(INT64_MAX); }};
  ui::testing::awaitOnRealLoop(
      hf::readPost<TeamIdentity>("/team/GetTeamIdentity", params, &TeamIdentity::fromJson, hold));
  for (auto _ : state) {
    auto read =
        hf::readPost<TeamIdentity>("/team/GetTeamIdentity", params, &TeamIdentity::fromJson, hold);
    benchmark::DoNotOptimize(read.peek().name.size());
  }
  hf::installApiClient(std::move(previous));
}
BENCHMARK(BM_ReadPostCacheHit);

void BM_RequestDecodeRoundTrip(benchmark::State& state) {
  ui::FakeEventLoop loop;
  ui::EventLoop::Scope scope(loop);
  ui::testing::RealLoop real;
  ui::testing::LocalPeer peer;
  peer.on("/team/GetTeamIdentity", ui::testing::PeerReply::json(kAnswer));
  hf::ApiClientOptions options;
  options.baseAddress = peer.origin();
  auto client = hf::ApiClient::create(options);
  const Json params = {{"teamId", "5f0c"}};
  for (auto _ : state) {
    auto read = client->reads().read<TeamIdentity>("/team/GetTeamIdentity", params,
                                                   &TeamIdentity::fromJson);
    benchmark::DoNotOptimize(ui::testing::awaitOnRealLoop(read).name.size());
  }
}
BENCHMARK(BM_RequestDecodeRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
