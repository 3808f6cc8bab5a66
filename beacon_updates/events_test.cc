#include "beacon_updates/events.h"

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

constexpr char kTrackUrl[] = "https://beacon.test/beacon/track/hoopforge";
constexpr char kQueueKey[] = "beacon.hoopforge.events.v1";

struct Fixture {
  ErrorLog errors;
  std::shared_ptr<FakeTransport> http = std::make_shared<FakeTransport>();
  std::shared_ptr<MemoryBeaconStorage> storage = std::make_shared<MemoryBeaconStorage>();
  std::shared_ptr<BeaconStore> store = BeaconStore::create(storage, errors.sink());
  BeaconContext context{.appVersion = "2.0.9", .deviceId = "device-1", .userId = "42"};
  std::shared_ptr<BeaconTransport> transport = std::make_shared<BeaconTransport>(http);
  std::shared_ptr<BeaconEventTracker> tracker = BeaconEventTracker::create(
      [this] { return context; }, [] { return true; }, errors.sink(),
      EventTrackerOptions{.trackUrl = kTrackUrl, .queueKey = kQueueKey, .redactionKeys = {"nickname"}},
      store, transport);

  // As the client does: dispose, then end what is still in flight.
  ~Fixture() {
    tracker->dispose();
    transport->close();
    settle();
  }

  void loadAndStart(bool foreground = true) {
    tracker->load().ignore();
    tracker->start(foreground);
    settle();
  }
  ui::Json batch(std::size_t i) const { return ui::jsonDecode(http->requests.at(i)->request.body); }
  void trackMany(int n) {
    for (int i = 0; i < n; ++i) tracker->track("beacon_update", {{"n", std::int64_t{i}}});
  }
};

TEST(RedactProperty, HidesSecretsByKeyAndInsideTexts) {
  struct Case {
    const char* name;
    const char* key;
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"configured key", "nickname", "Bo", "[REDACTED]"},
      {"plain value", "stage", "launch", "launch"},
      {"token key", "accessToken", "abc", "[REDACTED]"},
      {"password key", "Password", "hunter2", "[REDACTED]"},
      {"session id key", "session_id", "s-1", "[REDACTED]"},
      {"session id key with dashes", "X-Session-Id", "s-1", "[REDACTED]"},
      {"authorization key", "authorization", "Basic Zm9v", "[REDACTED]"},
      {"e-mail in text", "note", "write to bo.smith+hf@mail.example.org today",
       "write to [REDACTED] today"},
      {"token pair in a URL", "url", "https://x.test/cb?code=1&access_token=abc.def&lang=en",
       "https://x.test/cb?code=1&access_token=[REDACTED]&lang=en"},
      {"password pair", "detail", "user=bo password: hunter2", "user=bo password: [REDACTED]"},
      {"session id pair", "detail", "sessionId=77af;path=/", "sessionId=[REDACTED];path=/"},
      {"bearer token", "header", "Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.sig", "Bearer [REDACTED]"},
      {"bare JSON web token", "detail", "jwt eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln end",
       "jwt [REDACTED] end"},
      {"ordinary pairs stay", "detail", "patch=3 next=4", "patch=3 next=4"},
      {"a time stays", "detail", "at 12:30", "at 12:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(redactProperty(c.key, c.value, {"nickname"}), c.expected);
  }
}

TEST(FlattenValue, WritesEveryKindAsText) {
  EXPECT_EQ(flattenValue(3.0), "3");
  EXPECT_EQ(flattenValue(2.5), "2.5");
  EXPECT_EQ(flattenValue(std::int64_t{-7}), "-7");
  EXPECT_EQ(flattenValue(true), "true");
  EXPECT_EQ(flattenValue(std::string("x")), "x");
  EXPECT_EQ(flattenValue(ui::DateTime::utc(2024, 5, 6, 7, 8, 9, 10, 11)), "2024-05-06T07:08:09.010Z");
  EXPECT_EQ(flattenValue(std::monostate{}), std::nullopt);
}

TEST(BeaconEventTracker, SendsBatchesOfAHundredOldestFirst) {
  Fixture f;
  f.loadAndStart();
  EXPECT_TRUE(f.tracker->track("beacon_update", {{"stage", std::string("launch")},
                                                 {"patch", 3.0},
                                                 {"gone", std::monostate{}},
                                                 {"nickname", std::string("Bo")}}));
  fakeLoop().elapse(10s);
  ASSERT_EQ(f.http->requests.size(), 1u);
  EXPECT_EQ(f.http->requests[0]->request.url, kTrackUrl);
  EXPECT_EQ(f.http->requests[0]->request.headers, (ui::HttpHeaders{{"Content-Type", "application/json"}}));
  const ui::Json body = f.batch(0);
  EXPECT_EQ(body["deviceId"], "device-1");
  EXPECT_EQ(body["userId"], "42");
  EXPECT_EQ(body["platform"], "linux");
  EXPECT_EQ(body["appVersion"], "2.0.9");
  ASSERT_EQ(body["events"].size(), 1u);
  const ui::Json& event = body["events"][0];
  EXPECT_EQ(event["event"], "beacon_update");
  EXPECT_EQ(event["time"], "2024-01-01T00:00:00.000Z");
  EXPECT_EQ(event["props"], (ui::Json{{"stage", "launch"}, {"patch", "3"}, {"nickname", "[REDACTED]"}}));
  EXPECT_FALSE(event.contains("attempts"));
  const ui::Future<int> accepted = f.tracker->flush();  // one in flight: nothing more
  f.http->answer(200, R"({"accepted":1.9,"ignored":[]})");
  settle();
  EXPECT_EQ(accepted.peek(), 0);
  EXPECT_EQ(f.tracker->queueLength(), 0u);

  // 250 events: 100 at once (the queue reached the batch size), the next 100 right after
  // the first answer, the last 50 with the 10 s timer.
  f.trackMany(250);
  settle();
  ASSERT_EQ(f.http->requests.size(), 2u);
  EXPECT_EQ(f.batch(1)["events"].size(), 100u);
  EXPECT_EQ(f.batch(1)["events"][0]["props"]["n"], "0");
  f.http->answer(200, R"({"accepted":100})");
  settle();
  ASSERT_EQ(f.http->requests.size(), 3u);
  EXPECT_EQ(f.batch(2)["events"][0]["props"]["n"], "100");
  f.http->answer(200);
  settle();
  EXPECT_EQ(f.http->requests.size(), 3u);
  fakeLoop().elapse(10s);
  ASSERT_EQ(f.http->requests.size(), 4u);
  EXPECT_EQ(f.batch(3)["events"].size(), 50u);
  f.http->answer(200);
  settle();
  EXPECT_EQ(f.tracker->queueLength(), 0u);
  EXPECT_TRUE(f.errors.messages.empty());
}

TEST(BeaconEventTracker, DropsAfterTenFailuresButNotWhileRateLimited) {
  for (const int status : {429, 500}) {
    SCOPED_TRACE(status);
    Fixture f;
    f.loadAndStart();
    f.tracker->track("beacon_update");
    for (int attempt = 0; attempt < 10; ++attempt) {
      const std::size_t sent = f.http->requests.size();
      for (int s = 0; s < 200 && f.http->requests.size() == sent; ++s) fakeLoop().elapse(1s);
      ASSERT_EQ(f.http->openCount(), 1u);
      f.http->answer(status);
      settle();
    }
    if (status == 429) {
      EXPECT_EQ(f.tracker->queueLength(), 1u);
      EXPECT_TRUE(f.errors.messages.empty());
    } else {
      EXPECT_EQ(f.tracker->queueLength(), 0u);
      EXPECT_EQ(f.errors.messages.size(), 10u);
      EXPECT_EQ(f.errors.messages.back(), "Beacon track HTTP 500");
    }
  }
}

TEST(BeaconEventTracker, BacksOffAfterAFailedBatch) {
  Fixture f;
  f.loadAndStart();
  f.tracker->track("beacon_update");
  fakeLoop().elapse(10s);
  f.http->fail();
  settle();
  fakeLoop().elapse(1s);
  EXPECT_EQ(f.tracker->flush().peek(), 0);  // 2 to 2.5 s of back-off
  EXPECT_EQ(f.http->requests.size(), 1u);
  fakeLoop().elapse(9s);
  EXPECT_EQ(f.http->requests.size(), 2u);
  EXPECT_TRUE(f.errors.contains("refused"));
}

TEST(BeaconEventTracker, TheQueueIsBoundedAndCountsWhatItDrops) {
  // 500 stored events; "durable" ones never give way.
  const auto stored = [](bool allDurable) {
    ui::Json list = ui::Json::array();
    for (int i = 0; i < 500; ++i) {
      ui::Json e{{"id", "e" + std::to_string(i)}, {"event", "x"}, {"time", "t"}, {"props", ui::Json::object()},
                 {"attempts", 0}};
      if (allDurable || i > 0) e["durable"] = true;
      list.push_back(e);
    }
    return ui::jsonEncode(list);
  };
  {
    Fixture f;
    f.store->set(kQueueKey, stored(true));
    f.loadAndStart(false);
    EXPECT_FALSE(f.tracker->track("beacon_update"));
    EXPECT_EQ(f.tracker->queueLength(), 500u);
    EXPECT_EQ(f.tracker->droppedCount(), 1u);
  }
  {
    Fixture f;
    f.store->set(kQueueKey, stored(false));
    f.loadAndStart(false);
    EXPECT_TRUE(f.tracker->track("beacon_update"));
    EXPECT_EQ(f.tracker->queueLength(), 500u);
    EXPECT_EQ(ui::jsonDecode(f.tracker->queueJson())[0]["id"], "e1");  // e0 gave way
    EXPECT_EQ(f.tracker->droppedCount(), 1u);
    EXPECT_TRUE(f.errors.contains("Beacon: event queue limit 500 reached; dropped 1 event(s), 1 in total"));
  }
}

TEST(BeaconEventTracker, LoadKeepsOnlyWellFormedEventsAndMergesEarlierOnes) {
  Fixture f;
  f.tracker->track("before-load");
  const ui::Json stored = ui::jsonDecode(R"([
    {"id":"a","event":"x","time":"t","props":{"k":"v","n":1},"attempts":2},
    {"id":"b","event":"x","time":"t","props":{},"attempts":0,"durable":false},
    {"id":"c","event":"x","time":"t","props":{},"attempts":100001},
    {"id":"d","event":"x","time":"t","props":{},"attempts":1.5},
    {"id":"e","event":"x","time":"t","props":{},"attempts":0,"durable":true}
  ])");
  f.store->set(kQueueKey, ui::jsonEncode(stored));
  f.tracker->load().ignore();
  const ui::Json queue = ui::jsonDecode(f.tracker->queueJson());
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[0], ui::jsonDecode(R"({"id":"a","event":"x","time":"t","props":{"k":"v"},"attempts":2})"));
  EXPECT_EQ(queue[1]["durable"], true);
  EXPECT_EQ(queue[2]["event"], "before-load");
  // Persisted lazily: the store's next write carries the merged queue.
  fakeLoop().elapse(750ms);
  settle();
  EXPECT_EQ(ui::jsonDecode(f.storage->values.at(kQueueKey)).size(), 3u);
}

TEST(BeaconEventTracker, SendsNothingWithoutADeviceIdOrAfterDispose) {
  Fixture f;
  f.context.deviceId.reset();
  f.loadAndStart();
  f.tracker->track("beacon_update");
  fakeLoop().elapse(30s);
  EXPECT_TRUE(f.http->requests.empty());
  f.context.deviceId = "device-1";
  fakeLoop().elapse(10s);
  EXPECT_EQ(f.http->requests.size(), 1u);
  f.tracker->dispose();
  f.http->answer(200);
  settle();
  EXPECT_EQ(f.tracker->queueLength(), 1u);  // the late answer is dropped
  EXPECT_FALSE(f.tracker->track("beacon_update"));
  EXPECT_EQ(fakeLoop().pendingTimerCount(), 1);  // only the store's write-back is left
}

}  // namespace
}  // namespace beacon
