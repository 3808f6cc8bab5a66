#include "beacon_updates/client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "beacon_updates/events.h"
#include "beacon_updates/lifecycle.h"
#include "beacon_updates/remote_config.h"
#include "beacon_updates/storage.h"
#include "beacon_updates/test_support.h"
#include "beacon_updates/updates.h"
#include "toolkit/foundation/json_codec.h"

namespace beacon {
namespace {

using namespace std::chrono_literals;
using testing::ErrorLog;
using testing::FakeTransport;
using testing::fakeLoop;
using testing::settle;
using testing::TestSigner;

constexpr char kConfigUrl[] = "https://beacon.test/beacon/config/hoopforge";
constexpr char kTrackUrl[] = "https://beacon.test/beacon/track/hoopforge";
constexpr char kDeviceKey[] = "beacon.hoopforge.device-id";

// A lifecycle the test drives: readiness, the first frame and foreground changes.
class FakeLifecycle final : public BeaconLifecycle {
 public:
  ui::Future<void> ready() override { return readyGate.future(); }
  bool isForeground() const override { return foreground; }
  ui::Subscription addListener(Listener listener) override {
    listeners.push_back(std::move(listener));
    const std::size_t index = listeners.size() - 1;
    return ui::Subscription([this, index] { listeners[index] = nullptr; });
  }
  ui::Future<void> waitForFirstFrame() override { return frame.future(); }
  void dispose() noexcept override { disposed = true; }
  void setForeground(bool value) {
    foreground = value;
    for (const auto& l : std::vector<Listener>(listeners)) {
      if (l) l(value);
    }
  }

  ui::Completer<void> readyGate;
  ui::Completer<void> frame;
  bool foreground = true;
  bool disposed = false;
  std::vector<Listener> listeners;
};

class ClientTest : public ::testing::Test {
 protected:
  void TearDown() override {
    BeaconClient::shutdown().ignore();
    settle();
    fakeLoop().elapse(5s);
    settle();
  }

  BeaconConfig config(std::string appId = "hoopforge") {
    BeaconConfig c;
    c.baseUrl = " https://beacon.test// ";
    c.appId = std::move(appId);
    c.appVersion = "2.0.9";
    c.signingPublicKey = signer.publicKeyBase64();
    c.onError = errors.sink();
    return c;
  }
  BeaconClient::Services services() {
    return {.http = http, .storage = storage, .lifecycle = lifecycle, .locale = [this] { return locale; }};
  }
  std::shared_ptr<BeaconClient> startAndRun(BeaconConfig c) {
    auto client = BeaconClient::start(std::move(c), services());
    lifecycle->readyGate.complete();
    settle();
    lifecycle->frame.complete();
    settle();
    return client;
  }

  TestSigner signer;
  ErrorLog errors;
  std::shared_ptr<FakeTransport> http = std::make_shared<FakeTransport>();
  std::shared_ptr<MemoryBeaconStorage> storage = std::make_shared<MemoryBeaconStorage>();
  std::shared_ptr<FakeLifecycle> lifecycle = std::make_shared<FakeLifecycle>();
  std::optional<std::string> locale = "en_US.UTF-8";
};

TEST_F(ClientTest, StartKeepsTheClientOfTheSameServiceAndReplacesAnother) {
  auto first = BeaconClient::start(config(), services());
  EXPECT_EQ(first->baseUrl(), "https://beacon.test");
  auto again = BeaconClient::start(config(" hoopforge "), services());
  EXPECT_EQ(again, first);
  auto other = BeaconClient::start(config("other"), services());
  EXPECT_NE(other, first);
  EXPECT_TRUE(first->disposed());
  EXPECT_EQ(BeaconClient::current(), other);
}

TEST_F(ClientTest, BootFindsTheDeviceIdOrMakesAndStoresOne) {
  struct Case {
    const char* name;
    std::optional<std::string> appKey;
    std::optional<std::string> legacyKey;
    std::optional<std::string> expected;  // nothing: a new one, stored under the app key
  };
  const Case cases[] = {
      {"app key", " dev-9 ", "legacy", "dev-9"},
      {"legacy key only, not copied", std::nullopt, "legacy-1", "legacy-1"},
      {"blank value", "   ", std::nullopt, std::nullopt},
      {"nothing stored", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storage = std::make_shared<MemoryBeaconStorage>();
    lifecycle = std::make_shared<FakeLifecycle>();
    if (c.appKey) storage->values[kDeviceKey] = *c.appKey;
    if (c.legacyKey) storage->values["beacon.device-id"] = *c.legacyKey;
    BeaconClient::shutdown().ignore();
    auto client = startAndRun(config());
    ASSERT_TRUE(client->booted());
    ASSERT_TRUE(client->deviceId());
    if (c.expected) {
      EXPECT_EQ(client->deviceId(), c.expected);
      if (!c.appKey) {
        EXPECT_EQ(client->store().get(kDeviceKey), std::nullopt);
      }
    } else {
      EXPECT_EQ(client->deviceId()->size(), 36u);
      EXPECT_NE(client->deviceId(), "   ");
      EXPECT_EQ(client->store().get(kDeviceKey), client->deviceId());
    }
  }
}

TEST_F(ClientTest, RunsItsTimersAfterTheFirstFrame) {
  auto client = BeaconClient::start(config(), services());
  lifecycle->readyGate.complete();
  settle();
  EXPECT_TRUE(client->booted());
  EXPECT_TRUE(http->requests.empty());  // nothing before the first frame
  lifecycle->frame.complete();
  settle();
  ASSERT_EQ(http->requests.size(), 1u);
  const ui::HttpRequest& fetch = http->requests[0]->request;
  EXPECT_EQ(fetch.url, kConfigUrl);
  EXPECT_EQ(fetch.headers.get("X-Beacon-Language"), "en-US");
  EXPECT_EQ(fetch.headers.get("Beacon-Device-Id"), client->deviceId());
  http->answer(200, signer.signedText(ui::Json{{"values", {{"x", 1}}}}));
  settle();
  EXPECT_EQ(client->config().values()["x"], 1);

  // Three seconds after the first frame the launch check finds no code push.
  EXPECT_EQ(client->updates().state().phase, BeaconUpdatePhase::unknown);
  fakeLoop().elapse(3s);
  EXPECT_EQ(client->updates().state().phase, BeaconUpdatePhase::unavailable);
  EXPECT_EQ(client->events().queueLength(), 0u);  // no launch report without code push

  fakeLoop().elapse(297s);
  ASSERT_EQ(http->requests.size(), 2u);  // the 300 s refresh
  http->answer(304, "");
  settle();

  // In the background nothing is fetched and the store is written at once.
  client->events().track("beacon_update", {{"stage", std::string("manual")}});
  lifecycle->setForeground(false);
  settle();
  ASSERT_EQ(http->requestsTo(kTrackUrl).size(), 1u);  // the background flush
  http->answer(200, R"({"accepted":1})");
  settle();
  EXPECT_TRUE(storage->values.count(kDeviceKey));
  fakeLoop().elapse(600s);
  EXPECT_EQ(http->requests.size(), 3u);
  EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

TEST_F(ClientTest, AUserChangeResetsTheConfigurationAndRefreshesOnceBooted) {
  BeaconClient::syncUser("nobody");  // no client yet: nothing happens
  auto client = BeaconClient::start(config(), services());
  BeaconClient::syncUser(" 77 ");  // before boot: only the reset
  settle();
  EXPECT_TRUE(http->requests.empty());
  EXPECT_EQ(client->context().userId, "77");
  lifecycle->readyGate.complete();
  settle();
  BeaconClient::syncUser("78");
  settle();
  ASSERT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(http->requests[0]->request.headers.get("Beacon-User-Id"), "78");
  BeaconClient::syncUser(std::nullopt);
  settle();
  EXPECT_EQ(client->context().userId, std::nullopt);
  EXPECT_EQ(client->config().source(), BeaconConfigSource::defaults);
}

TEST_F(ClientTest, ReportsAMissingVersionAndSendsNoUndeterminedLanguage) {
  locale = "und";
  BeaconConfig c = config();
  c.appVersion = "  ";
  auto client = startAndRun(std::move(c));
  ASSERT_EQ(http->requests.size(), 1u);
  EXPECT_FALSE(http->requests[0]->request.headers.contains("X-Beacon-Language"));
  EXPECT_FALSE(http->requests[0]->request.headers.contains("X-Beacon-App-Version"));
  ASSERT_FALSE(errors.messages.empty());
  EXPECT_EQ(errors.messages[0],
            "Beacon: no appVersion given; version targeting and version slices will not match this install");
}

TEST_F(ClientTest, DisposeWhileBootWaitsLeavesNothingRunning) {
  auto client = BeaconClient::start(config(), services());
  settle();
  const ui::Future<void> disposed = client->dispose();
  lifecycle->readyGate.complete();
  settle();
  EXPECT_TRUE(disposed.isCompleted());
  EXPECT_TRUE(client->disposed());
  EXPECT_TRUE(client->booted());
  EXPECT_TRUE(lifecycle->disposed);
  EXPECT_EQ(fakeLoop().pendingTimerCount(), 0);
  fakeLoop().elapse(600s);
  EXPECT_TRUE(http->requests.empty());
  client->setUser("1");
  settle();
  EXPECT_TRUE(http->requests.empty());
}

}  // namespace
}  // namespace beacon
