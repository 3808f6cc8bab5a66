// The package against a real HTTP peer on 127.0.0.1: signed configuration, refused tampering,
// event batches.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "beacon_updates/client.h"
#include "beacon_updates/events.h"
#include "beacon_updates/lifecycle.h"
#include "beacon_updates/remote_config.h"
#include "beacon_updates/storage.h"
#include "beacon_updates/test_support.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/net/soup_http_transport.h"
#include "toolkit/testing/local_peer.h"
#include "toolkit/testing/real_loop.h"

namespace beacon {
namespace {

using testing::ErrorLog;
using testing::TestSigner;
using ui::testing::awaitOnRealLoop;
using ui::testing::LocalPeer;
using ui::testing::PeerReply;
using ui::testing::RealLoop;
using ui::testing::runLoopUntil;

class EndToEnd : public ::testing::Test {
 protected:
  ~EndToEnd() override { awaitOnRealLoop(BeaconClient::shutdown()); }

  std::shared_ptr<BeaconClient> start() {
    BeaconConfig config;
    config.baseUrl = peer.origin();
    config.appId = "hoopforge";
    config.appVersion = "2.0.9";
    config.signingPublicKey = signer.publicKeyBase64();
    config.onError = errors.sink();
    BeaconClient::Services services{.http = std::make_shared<ui::SoupHttpTransport>(),
                                    .storage = storage,
                                    .lifecycle = std::make_shared<ToolkitBeaconLifecycle>()};
    auto client = BeaconClient::start(std::move(config), services);
    awaitOnRealLoop(client->started());
    return client;
  }

  RealLoop loop;
  LocalPeer peer;
  TestSigner signer;
  ErrorLog errors;
  std::shared_ptr<MemoryBeaconStorage> storage = std::make_shared<MemoryBeaconStorage>();
};

const ui::Json kDocument = {{"values", {{"maxRoster", 15}}},
                            {"experiments", {{{"key", "hub"}, {"variant", "tabs"}}}}};

TEST_F(EndToEnd, AppliesTheSignedConfigurationThePeerServes) {
  peer.on("/beacon/config/hoopforge", PeerReply::json(signer.signedText(kDocument)));
  peer.on("/beacon/config/hoopforge/exposure", PeerReply::json("{}"));
  auto client = start();
  ASSERT_TRUE(runLoopUntil(loop.loop(), [&] {
    return client->config().source() == BeaconConfigSource::remote &&
           client->config().deliveredSignatures().size() == 1;
  }));
  EXPECT_EQ(client->config().values()["maxRoster"], 15);
  EXPECT_EQ(client->config().signatureStatus(), BeaconSignatureStatus::verified);
  const auto fetches = peer.requestsTo("/beacon/config/hoopforge");
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_EQ(fetches[0].headers.get("Beacon-Device-Id"), client->deviceId());
  const auto exposures = peer.requestsTo("/beacon/config/hoopforge/exposure");
  ASSERT_EQ(exposures.size(), 1u);
  EXPECT_EQ(ui::jsonDecode(exposures[0].body)["assignments"], (ui::Json{{"hub", "tabs"}}));
  EXPECT_TRUE(errors.messages.empty());
}

TEST_F(EndToEnd, RefusesATamperedConfiguration) {
  ui::Json tampered = signer.sign(kDocument);
  tampered["values"]["maxRoster"] = 99;
  peer.on("/beacon/config/hoopforge", PeerReply::json(ui::jsonEncode(tampered)));
  auto client = start();
  ASSERT_TRUE(runLoopUntil(loop.loop(), [&] { return !errors.messages.empty(); }));
  EXPECT_EQ(errors.messages[0], "BeaconConfigException: signature verification failed");
  EXPECT_EQ(client->config().source(), BeaconConfigSource::defaults);
  EXPECT_EQ(client->config().signatureStatus(), BeaconSignatureStatus::invalid);
  EXPECT_TRUE(client->config().values().empty());
  EXPECT_TRUE(peer.requestsTo("/beacon/config/hoopforge/exposure").empty());
}

TEST_F(EndToEnd, SendsEventsInBatchesToTheTrackPath) {
  peer.on("/beacon/config/hoopforge", PeerReply{.status = 304});
  peer.on("/beacon/track/hoopforge", PeerReply::json(R"({"accepted":3,"ignored":[]})"));
  auto client = start();
  for (int i = 0; i < 3; ++i) {
    client->events().track("beacon_update", {{"n", std::int64_t{i}}, {"email", std::string("a@b.co")}});
  }
  EXPECT_EQ(awaitOnRealLoop(client->events().flush()), 3);
  const auto batches = peer.requestsTo("/beacon/track/hoopforge");
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].method, "POST");
  EXPECT_EQ(batches[0].headers.get("Content-Type"), "application/json");
  const ui::Json body = ui::jsonDecode(batches[0].body);
  EXPECT_EQ(body["deviceId"], *client->deviceId());
  ASSERT_EQ(body["events"].size(), 3u);
  EXPECT_EQ(body["events"][2]["props"], (ui::Json{{"n", "2"}, {"email", "[REDACTED]"}}));
  EXPECT_EQ(client->events().queueLength(), 0u);
}

}  // namespace
}  // namespace beacon
