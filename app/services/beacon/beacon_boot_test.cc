#include "app/services/beacon/beacon_boot.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/config/build_config.h"
#include "beacon_updates/lifecycle.h"
#include "beacon_updates/remote_config.h"
#include "beacon_updates/storage.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/foundation/log.h"
#include "toolkit/net/http_transport.h"

namespace hf {
namespace {

using namespace std::chrono_literals;

ui::FakeEventLoop& fakeLoop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

// Never answers: the boot step's behaviour does not depend on the service.
class SilentTransport final : public ui::HttpTransport {
 public:
  ui::Future<ui::HttpResponse> send(ui::HttpRequest request, ui::CancelToken) override {
    urls.push_back(request.url);
    return pending_.future();
  }
  std::vector<std::string> urls;

 private:
  ui::Completer<ui::HttpResponse> pending_;
};

class DebugLines {
 public:
  DebugLines() : previous_(ui::setDebugPrintSink([this](std::string_view line) { lines.emplace_back(line); })) {}
  ~DebugLines() { ui::setDebugPrintSink(previous_); }
  std::vector<std::string> lines;

 private:
  ui::DebugPrintSink previous_;
};

TEST(BeaconConfig, CarriesThisBuildsSettings) {
  const beacon::BeaconConfig config = beaconConfig();
  EXPECT_EQ(config.appId, "hoopforge");
  EXPECT_EQ(config.appVersion, "2.0.9");
  EXPECT_EQ(config.baseUrl.rfind("https://", 0), 0u);
  EXPECT_TRUE(config.signatureRequired);
  EXPECT_EQ(config.refreshInterval, 300s);
  EXPECT_EQ(config.exposureTick, 10s);
  EXPECT_EQ(config.eventFlushInterval, 10s);
  EXPECT_EQ(config.requestTimeout, 10s);
  EXPECT_EQ((std::vector<int>{config.eventQueueLimit, config.eventBatchSize, config.eventAttemptLimit}),
            (std::vector<int>{500, 100, 10}));
  EXPECT_TRUE(config.redactionKeys.empty());
  EXPECT_EQ(config.updates.reportEventName, "beacon_update");
  EXPECT_NE(std::dynamic_pointer_cast<beacon::UnavailableCodePushBackend>(config.updates.backend), nullptr);

  DebugLines debug;
  config.onError(std::make_exception_ptr(std::runtime_error("Beacon config HTTP 503")), "");
  EXPECT_EQ(debug.lines, std::vector<std::string>{"[beacon] Beacon config HTTP 503"});
}

TEST(BeaconUpdateStateLine, WritesTheStateAsJson) {
  const std::string build = std::string(build_config::kBuildId) + " \u00b7 " + build_config::kBuildTime;
  EXPECT_EQ(beaconUpdateStateLine({.phase = beacon::BeaconUpdatePhase::unavailable}),
            "HF_BEACON_OTA {\"build\":\"" + build +
                "\",\"available\":false,\"phase\":\"unavailable\",\"currentPatch\":null,\"nextPatch\":null}");
  EXPECT_EQ(beaconUpdateStateLine({.isAvailable = true,
                                   .phase = beacon::BeaconUpdatePhase::restartRequired,
                                   .currentPatch = 3,
                                   .nextPatch = 4}),
            "HF_BEACON_OTA {\"build\":\"" + build +
                "\",\"available\":true,\"phase\":\"restartRequired\",\"currentPatch\":3,\"nextPatch\":4}");
}

TEST(StartBeacon, StartsTheClientAndLogsEachUpdateState) {
  DebugLines debug;
  auto http = std::make_shared<SilentTransport>();
  EXPECT_TRUE(startBeacon({.http = http,
                           .storage = std::make_shared<beacon::MemoryBeaconStorage>(),
                           .lifecycle = std::make_shared<beacon::ToolkitBeaconLifecycle>()}));
  const auto client = beacon::BeaconClient::current();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->appId(), "hoopforge");
  EXPECT_FALSE(client->booted());  // the step does not wait
  fakeLoop().elapse(0ms);  // boot, then the turn after the first frame
  ASSERT_EQ(http->urls.size(), 1u);
  EXPECT_EQ(http->urls[0], beaconConfig().baseUrl + "/beacon/config/hoopforge");

  fakeLoop().elapse(3s);  // the launch check: no code push in this build
  std::vector<std::string> states;
  for (const auto& line : debug.lines) {
    if (line.rfind("HF_BEACON_OTA ", 0) == 0) states.push_back(line);
  }
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0], beaconUpdateStateLine({.phase = beacon::BeaconUpdatePhase::unavailable}));

  beacon::BeaconClient::shutdown().ignore();
  fakeLoop().elapse(15s);  // the unanswered fetch times out
}

}  // namespace
}  // namespace hf
