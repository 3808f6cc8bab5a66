#include "beacon_updates/remote_config.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "beacon_updates/storage.h"
#include "beacon_updates/test_support.h"
#include "beacon_updates/transport.h"
#include "toolkit/foundation/json_codec.h"

namespace beacon {
namespace {

using namespace std::chrono_literals;
using testing::ErrorLog;
using testing::FakeTransport;
using testing::fakeLoop;
using testing::settle;
using testing::TestSigner;

constexpr char kUrl[] = "https://beacon.test/beacon/config/hoopforge";
constexpr char kExposureUrl[] = "https://beacon.test/beacon/config/hoopforge/exposure";
constexpr char kSnapshotKey[] = "beacon.hoopforge.config.v1";
constexpr char kExposureKey[] = "beacon.hoopforge.exposures.v1";

// One remote configuration over a fake transport and a memory store.
struct Fixture {
  TestSigner signer;
  ErrorLog errors;
  std::shared_ptr<FakeTransport> http = std::make_shared<FakeTransport>();
  std::shared_ptr<MemoryBeaconStorage> storage = std::make_shared<MemoryBeaconStorage>();
  std::shared_ptr<BeaconStore> store = BeaconStore::create(storage, errors.sink());
  std::shared_ptr<BeaconTransport> transport = std::make_shared<BeaconTransport>(http);
  BeaconContext context{.appVersion = "2.0.9", .language = "en-US", .deviceId = "device-1"};
  std::shared_ptr<BeaconRemoteConfig> config = make();

  // As the client does: dispose, then end what is still in flight.
  ~Fixture() {
    config->dispose();
    transport->close();
    settle();
  }

  std::shared_ptr<BeaconRemoteConfig> make(std::optional<std::string> key = std::nullopt) {
    RemoteConfigOptions options;
    options.configUrl = kUrl;
    options.snapshotKey = kSnapshotKey;
    options.exposureKey = kExposureKey;
    options.defaultValues = std::make_shared<ui::Json>(ui::Json{{"theme", "dark"}, {"limit", 1}});
    options.signaturePolicy = ConfigSignaturePolicy(key ? key : signer.publicKeyBase64(), true);
    return BeaconRemoteConfig::create([this] { return context; }, errors.sink(), options, store,
                                      transport);
  }

  ui::Future<bool> fetchAnswered(int status, std::string body, ui::HttpHeaders headers = {}) {
    ui::Future<bool> result = config->refresh();
    settle();
    http->answer(status, std::move(body), std::move(headers));
    settle();
    return result;
  }
  std::vector<std::shared_ptr<FakeTransport::Pending>> exposures() const {
    return http->requestsTo(kExposureUrl);
  }
};

ui::Json documentWith(ui::Json values, ui::Json experiments = ui::Json::array()) {
  return ui::Json{{"values", std::move(values)}, {"experiments", std::move(experiments)}};
}

TEST(BeaconRemoteConfig, AppliesASignedConfigurationAndReportsItsExposureOnce) {
  Fixture f;
  const ui::Json document = documentWith({{"limit", 5}, {"banner", true}},
                                         {{{"key", "onboarding"}, {"variant", "b"}},
                                          {{"key", ""}, {"variant", "x"}}});
  int notified = 0;
  ui::Subscription listening = f.config->addListener([&] { ++notified; });
  const auto result = f.fetchAnswered(200, f.signer.signedText(document), {{"ETag", "\"v1\""}});

  ASSERT_TRUE(result.isCompleted());
  EXPECT_TRUE(result.peek());
  EXPECT_EQ(f.config->values(), (ui::Json{{"theme", "dark"}, {"limit", 5}, {"banner", true}}));
  EXPECT_EQ(f.config->experiments(), (std::vector<BeaconExperiment>{{"onboarding", "b"}}));
  EXPECT_EQ(f.config->source(), BeaconConfigSource::remote);
  EXPECT_EQ(f.config->signatureStatus(), BeaconSignatureStatus::verified);
  EXPECT_EQ(f.config->signatureKeyId(), "test-key");
  EXPECT_EQ(f.config->etag(), "\"v1\"");
  EXPECT_EQ(f.config->fetchedAt(), 1704067200000);
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(f.errors.messages.empty());

  const auto& request = f.http->requests.front()->request;
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.url, kUrl);
  EXPECT_EQ(request.headers, (ui::HttpHeaders{{"Accept", "application/json"},
                                              {"X-Beacon-Platform", "linux"},
                                              {"X-Beacon-App-Version", "2.0.9"},
                                              {"X-Beacon-Language", "en-US"},
                                              {"Beacon-Device-Id", "device-1"}}));

  // The exposure goes out at once; the stored snapshot keeps the document for a later check.
  ASSERT_EQ(f.exposures().size(), 1u);
  const ui::Json exposure = ui::jsonDecode(f.exposures()[0]->request.body);
  EXPECT_EQ(exposure["reportId"].get<std::string>().rfind("exp-", 0), 0u);
  EXPECT_EQ(exposure["platform"], "linux");
  EXPECT_EQ(exposure["appVersion"], "2.0.9");
  EXPECT_EQ(exposure["assignments"], (ui::Json{{"onboarding", "b"}}));
  EXPECT_FALSE(exposure.contains("signature"));
  f.http->answer(200);
  settle();
  EXPECT_EQ(f.config->deliveredSignatures(), std::vector<std::string>{"onboarding=b"});
  EXPECT_EQ(f.config->pendingExposureCount(), 0u);

  // The same document again (other key order, new request): no change, no second exposure,
  // and the next request carries the entity tag.
  const ui::Json reordered = ui::jsonDecode(
      R"({"experiments":[{"variant":"b","key":"onboarding"}],"values":{"banner":true,"limit":5}})");
  const auto again = f.fetchAnswered(200, f.signer.signedText(reordered));
  EXPECT_FALSE(again.peek());
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(f.exposures().size(), 1u);
  EXPECT_EQ(f.http->requests[2]->request.headers.get("If-None-Match"), "\"v1\"");
  // That answer had no entity tag: the held one is gone.
  EXPECT_EQ(f.config->etag(), std::nullopt);
  settle();
  f.store->flush().ignore();
  settle();
  const ui::Json snapshot = ui::jsonDecode(f.storage->values.at(kSnapshotKey));
  EXPECT_EQ(snapshot["values"], (ui::Json{{"banner", true}, {"limit", 5}}));
  EXPECT_TRUE(snapshot["document"].is_string());
}

TEST(BeaconRemoteConfig, RefusesWhatDoesNotVerifyAndKeepsItsValues) {
  struct Case {
    const char* name;
    int status;
    std::function<std::string(const TestSigner&)> body;
    BeaconSignatureStatus held;
    const char* error;
  };
  const ui::Json good = documentWith({{"limit", 9}});
  const Case cases[] = {
      {"value changed after signing", 200,
       [&](const TestSigner& s) {
         ui::Json signedDoc = s.sign(good);
         signedDoc["values"]["limit"] = 10;
         return ui::jsonEncode(signedDoc);
       },
       BeaconSignatureStatus::invalid, "BeaconConfigException: signature verification failed"},
      {"signed by another key", 200, [&](const TestSigner&) { return TestSigner().signedText(good); },
       BeaconSignatureStatus::invalid, "BeaconConfigException: signature verification failed"},
      {"no envelope", 200, [&](const TestSigner&) { return ui::jsonEncode(good); },
       BeaconSignatureStatus::unsigned_, "BeaconConfigException: signature required but missing"},
      {"values not an object", 200,
       [&](const TestSigner& s) { return s.signedText(ui::Json{{"values", 3}}); },
       BeaconSignatureStatus::notConfigured, "BeaconConfigException: malformed payload"},
      {"not JSON", 200, [](const TestSigner&) { return std::string("<html>"); },
       BeaconSignatureStatus::notConfigured, "Invalid JSON"},
      {"server error", 503, [](const TestSigner&) { return std::string("{}"); },
       BeaconSignatureStatus::notConfigured, "Beacon config HTTP 503"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const auto result = f.fetchAnswered(c.status, c.body(f.signer));
    EXPECT_FALSE(result.peek());
    EXPECT_EQ(f.config->values(), (ui::Json{{"theme", "dark"}, {"limit", 1}}));
    EXPECT_EQ(f.config->source(), BeaconConfigSource::defaults);
    EXPECT_EQ(f.config->signatureStatus(), c.held);
    ASSERT_EQ(f.errors.messages.size(), 1u);
    EXPECT_NE(f.errors.messages[0].find(c.error), std::string::npos) << f.errors.messages[0];
    EXPECT_TRUE(f.exposures().empty());
  }
}

TEST(BeaconRemoteConfig, A304OrANewerGenerationChangesNothing) {
  Fixture f;
  f.fetchAnswered(200, f.signer.signedText(documentWith({{"limit", 2}})), {{"etag", "e1"}});
  const auto notModified = f.fetchAnswered(304, "");
  EXPECT_FALSE(notModified.peek());
  EXPECT_EQ(f.config->etag(), "e1");
  EXPECT_EQ(f.config->values()["limit"], 2);

  // A user change while the request runs discards its answer, however good.
  const ui::Future<bool> late = f.config->refresh();
  EXPECT_EQ(f.config->refresh(), late);  // joins the running fetch
  settle();
  f.config->reset();
  f.http->answer(200, f.signer.signedText(documentWith({{"limit", 3}})));
  settle();
  EXPECT_FALSE(late.peek());
  EXPECT_EQ(f.config->source(), BeaconConfigSource::defaults);
  EXPECT_EQ(f.config->values()["limit"], 1);
  EXPECT_EQ(f.store->get(kSnapshotKey), R"({"values":{},"experiments":[],"etag":null,"fetchedAt":0})");
}

// Restoring: trust comes from verifying the stored document again, never from the flag.
TEST(BeaconRemoteConfig, RestoresOnlyASnapshotWhoseStoredDocumentVerifies) {
  TestSigner signer;
  const std::string signedDoc =
      signer.signedText(documentWith({{"limit", 7}}, {{{"key", "a"}, {"variant", "1"}}}));
  const auto snapshot = [&](ui::Json values, std::optional<std::string> document, bool flag) {
    ui::Json s{{"values", std::move(values)}, {"experiments", ui::Json::array()}, {"etag", "e"},
               {"fetchedAt", 1234.9}, {"signatureVerified", flag}, {"signatureKeyId", "test-key"}};
    if (document) s["document"] = *document;
    return ui::jsonEncode(s);
  };
  ui::Json tampered = ui::jsonDecode(signedDoc);
  tampered["values"]["limit"] = 8;
  struct Case {
    const char* name;
    std::string stored;
    std::optional<int> limit;  // nothing: the defaults stay
  };
  const Case cases[] = {
      {"verified document", snapshot({{"limit", 7}}, signedDoc, true), 7},
      {"stored values differ from the document: the document wins",
       snapshot({{"limit", 99}}, signedDoc, true), 7},
      {"flag true but no document", snapshot({{"limit", 99}}, std::nullopt, true), std::nullopt},
      {"tampered document", snapshot({{"limit", 8}}, ui::jsonEncode(tampered), true), std::nullopt},
      {"not JSON", "{", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.config = f.make(signer.publicKeyBase64());
    f.storage->values[kSnapshotKey] = c.stored;
    f.store->preload({kSnapshotKey}).ignore();
    settle();
    f.config->load().ignore();
    settle();
    if (c.limit) {
      EXPECT_EQ(f.config->values()["limit"], *c.limit);
      EXPECT_EQ(f.config->source(), BeaconConfigSource::cache);
      EXPECT_EQ(f.config->signatureStatus(), BeaconSignatureStatus::cachedVerified);
      EXPECT_EQ(f.config->signatureKeyId(), "test-key");
      EXPECT_EQ(f.config->experiments(), (std::vector<BeaconExperiment>{{"a", "1"}}));
      EXPECT_EQ(f.config->etag(), "e");
      EXPECT_EQ(f.config->fetchedAt(), 1234);
      EXPECT_TRUE(f.exposures().empty());  // restoring queues no exposure
    } else {
      EXPECT_EQ(f.config->values()["limit"], 1);
      EXPECT_EQ(f.config->source(), BeaconConfigSource::defaults);
      EXPECT_EQ(f.config->signatureStatus(), BeaconSignatureStatus::notConfigured);
    }
  }
}

TEST(BeaconRemoteConfig, ExposuresRetryWithBackOffAndStayBounded) {
  Fixture f;
  // Two orders of the same assignments are two reports.
  f.fetchAnswered(200, f.signer.signedText(documentWith(
                           ui::Json::object(), {{{"key", "a"}, {"variant", "1"}}, {{"key", "b"}, {"variant", "2"}}})));
  f.http->fail();
  settle();
  EXPECT_EQ(f.errors.messages.size(), 1u);
  f.fetchAnswered(200, f.signer.signedText(documentWith(
                           ui::Json::object(), {{{"key", "b"}, {"variant", "2"}}, {{"key", "a"}, {"variant", "1"}}})));
  EXPECT_EQ(f.config->pendingExposureCount(), 2u);
  EXPECT_EQ(f.exposures().size(), 1u);  // the second waits for the back-off

  f.config->start(true);  // starts the timers and a fetch
  settle();
  f.http->answer(304, "");
  settle();
  fakeLoop().elapse(1s);
  EXPECT_EQ(f.exposures().size(), 1u);
  fakeLoop().elapse(9s);  // the 10 s tick after the 2 s back-off
  ASSERT_EQ(f.exposures().size(), 2u);
  EXPECT_EQ(ui::jsonDecode(f.exposures()[1]->request.body)["assignments"], (ui::Json{{"a", "1"}, {"b", "2"}}));
  f.http->answer(500);
  settle();
  EXPECT_TRUE(f.errors.contains("Beacon exposure HTTP 500"));
  fakeLoop().elapse(10s);  // 4 s back-off now: the next tick sends
  ASSERT_EQ(f.exposures().size(), 3u);
  f.http->answer(200);
  settle();  // the next one goes at once
  ASSERT_EQ(f.exposures().size(), 4u);
  f.http->answer(200);
  settle();
  EXPECT_EQ(f.config->pendingExposureCount(), 0u);
  EXPECT_EQ(f.config->deliveredSignatures(), (std::vector<std::string>{"a=1,b=2", "b=2,a=1"}));

  // The stored lists are bounded when read back: 51 pending keep the newest 50, 101
  // delivered the newest 100.
  ui::Json pending = ui::Json::array();
  ui::Json delivered = ui::Json::array();
  for (int i = 0; i < 101; ++i) {
    if (i < 51) {
      pending.push_back({{"reportId", "exp-" + std::to_string(i)}, {"signature", "s" + std::to_string(i)},
                         {"assignments", {{"k", "v"}}}, {"attempts", 0}});
    }
    delivered.push_back("d" + std::to_string(i));
  }
  pending.push_back({{"reportId", 5}, {"signature", "bad"}, {"assignments", {}}, {"attempts", 0}});
  Fixture g;
  g.store->set(kExposureKey, ui::jsonEncode(pending));
  g.store->set(std::string(kExposureKey) + ".delivered", ui::jsonEncode(delivered));
  g.config->load().ignore();
  settle();
  EXPECT_EQ(g.config->pendingExposureCount(), 50u);
  ASSERT_EQ(g.config->deliveredSignatures().size(), 100u);
  EXPECT_EQ(g.config->deliveredSignatures().front(), "d1");
  g.config->dispose();
  f.config->dispose();
}

TEST(BeaconRemoteConfig, RefreshesEveryFiveMinutesOnlyInTheForeground) {
  Fixture f;
  f.config->start(true);
  settle();
  EXPECT_EQ(f.http->requests.size(), 1u);
  f.http->answer(304, "");
  settle();
  fakeLoop().elapse(299s);
  EXPECT_EQ(f.http->requests.size(), 1u);
  fakeLoop().elapse(1s);
  EXPECT_EQ(f.http->requests.size(), 2u);
  f.http->answer(304, "");
  settle();

  f.config->setForeground(false);
  fakeLoop().elapse(900s);
  EXPECT_EQ(f.http->requests.size(), 2u);
  f.config->setForeground(true);  // back in front: at once, then every 300 s again
  settle();
  EXPECT_EQ(f.http->requests.size(), 3u);
  f.http->answer(304, "");
  settle();
  fakeLoop().elapse(300s);
  EXPECT_EQ(f.http->requests.size(), 4u);
  f.http->answer(304, "");
  settle();

  f.config->dispose();
  EXPECT_EQ(fakeLoop().pendingTimerCount(), 0);
  EXPECT_FALSE(f.config->refresh().peek());
}

}  // namespace
}  // namespace beacon
