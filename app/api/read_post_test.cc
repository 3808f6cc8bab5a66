#include "app/api/read_post.h"

#include <gtest/gtest.h>

#include "app/api/api_test_support.h"
#include "app/api/read_failures.h"

namespace hf {
namespace {

using hf::testing::FakeHttpTransport;
using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

constexpr std::int64_t kStart = 1704067200000;  // the fake loop's wall clock, epoch ms

int decodeCalls = 0;
int readScore(const Json& raw) {
  ++decodeCalls;
  return raw.at("score").get<int>();
}

class ReadPostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    decodeCalls = 0;
    previous_ = installApiClient(testing::makeTestClient(http_));
  }
  void TearDown() override { installApiClient(std::move(previous_)); }

  ReadPostCache& cache() { return apiClient().reads(); }
  void answerScore(int score) {
    fakeLoop().flushMicrotasks();
    http_->answer(200, Json{{"response", {{"score", score}}}}.dump());
    fakeLoop().flushMicrotasks();
  }
  static ReadOptions<int> holdFor(std::int64_t ms) {
    return {.holdUntil = [ms](const int&) { return std::optional<std::int64_t>(kStart + ms); }};
  }

  std::shared_ptr<FakeHttpTransport> http_ = std::make_shared<FakeHttpTransport>();
  std::shared_ptr<ApiClient> previous_;
};

TEST(ReadCacheKey, IsThePathOrThePathAndTheParametersText) {
  const std::pair<Json, const char*> cases[] = {
      {Json(), "/team/GetNextMatch"},
      {Json::object(), "/team/GetNextMatch|{}"},
      {Json{{"teamId", "t1"}, {"season", 3}}, R"(/team/GetNextMatch|{"teamId":"t1","season":3})"},
      {Json{{"season", 3}, {"teamId", "t1"}}, R"(/team/GetNextMatch|{"season":3,"teamId":"t1"})"},
      {Json{{"x", 1.0}, {"y", 0.5}, {"z", nullptr}}, R"(/team/GetNextMatch|{"x":1,"y":0.5,"z":null})"},
      {Json{{"name", "\u00E9\"/"}}, "/team/GetNextMatch|{\"name\":\"\u00E9\\\"/\"}"},
  };
  for (const auto& [params, key] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(readCacheKey("/team/GetNextMatch", params), key);
  }
}

TEST_F(ReadPostTest, SharesInFlightReadsAndServesHeldValuesUntilTheirTime) {
  const Json params = {{"teamId", "t1"}};
  auto a = readPost<int>("/team/GetNextMatch", params, &readScore, holdFor(1000));
  auto b = readPost<int>("/team/GetNextMatch", params, &readScore, holdFor(1000));
  answerScore(5);
  EXPECT_EQ(http_->requests.size(), 1u);
  EXPECT_EQ(http_->requests[0]->request.body, R"({"teamId":"t1"})");
  EXPECT_EQ(a.peek(), 5);
  EXPECT_EQ(b.peek(), 5);
  EXPECT_EQ(decodeCalls, 1);  // the same decoder shares the decoded value

  auto held = readPost<int>("/team/GetNextMatch", params, &readScore, holdFor(1000));
  ASSERT_TRUE(held.isCompleted());
  EXPECT_EQ(held.peek(), 5);
  EXPECT_EQ(http_->requests.size(), 1u);

  fakeLoop().elapse(1000ms);  // the hold ends exactly now: no longer served
  auto later = readPost<int>("/team/GetNextMatch", params, &readScore, holdFor(5000));
  answerScore(6);
  EXPECT_EQ(later.peek(), 6);
  EXPECT_EQ(http_->requests.size(), 2u);
}

TEST_F(ReadPostTest, ReadsWithoutAHoldAreOnlySharedWhileInFlight) {
  auto a = readPost<int>("/team/GetNextMatch", nullptr, &readScore);
  answerScore(1);
  auto b = readPost<int>("/team/GetNextMatch", nullptr, &readScore);
  EXPECT_FALSE(b.isCompleted());
  answerScore(2);
  auto now = readPost<int>("/team/GetNextMatch", nullptr, &readScore,
                           {.holdUntil = [](const int&) { return std::optional(kStart); }});
  answerScore(3);
  auto again = readPost<int>("/team/GetNextMatch", nullptr, &readScore);
  answerScore(4);
  EXPECT_EQ(http_->requests.size(), 4u);
  EXPECT_EQ(again.peek(), 4);
  EXPECT_EQ(http_->requests[0]->request.body, "");  // no parameters, no body
}

TEST_F(ReadPostTest, ForceSendsAgainAndTheOlderAnswerIsNotStored) {
  auto first = readPost<int>("/a/B", nullptr, &readScore, holdFor(60000));
  fakeLoop().flushMicrotasks();
  auto forced = readPost<int>("/a/B", nullptr, &readScore, {.force = true, .holdUntil = holdFor(60000).holdUntil});
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 2u);
  http_->answer(200, R"({"response":{"score":1}})");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(first.peek(), 1);
  EXPECT_TRUE(cache().isInFlight("/a/B"));  // still the forced one
  http_->answer(200, R"({"response":{"score":2}})");
  fakeLoop().flushMicrotasks();
  auto held = readPost<int>("/a/B", nullptr, &readScore, holdFor(60000));
  EXPECT_EQ(held.peek(), 2);
}

TEST_F(ReadPostTest, InvalidationDropsReadsByPrefix) {
  int allDropped = 0;
  auto listening = apiClient().addInvalidateAllListener([&] { ++allDropped; });
  auto team1 = readPost<int>("/team/GetNextMatch", Json{{"teamId", "1"}}, &readScore, holdFor(60000));
  answerScore(1);
  auto market = readPost<int>("/market/GetMarketAds", nullptr, &readScore, holdFor(60000));
  answerScore(2);
  auto team2 = readPost<int>("/team/GetNextMatch", Json{{"teamId", "2"}}, &readScore, holdFor(60000));
  fakeLoop().flushMicrotasks();  // in flight

  invalidateReads({"/team/"});
  EXPECT_FALSE(cache().isInFlight(R"(/team/GetNextMatch|{"teamId":"2"})"));
  http_->answer(200, R"({"response":{"score":3}})");  // reaches its caller, is not stored
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(team2.peek(), 3);
  EXPECT_EQ(cache().heldCount(), 1u);
  EXPECT_TRUE(readPost<int>("/market/GetMarketAds", nullptr, &readScore, holdFor(1)).isCompleted());
  EXPECT_EQ(allDropped, 0);

  invalidateReads();
  EXPECT_EQ(cache().heldCount(), 0u);
  EXPECT_EQ(allDropped, 1);
}

TEST_F(ReadPostTest, RetriesATransientFailureOnceAfter750ms) {
  struct Case {
    const char* name;
    int status;
    bool retried;
  };
  const Case cases[] = {{"503 is transient", 503, true}, {"500 is not", 500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http_->requests.clear();
    auto read = readPost<int>("/a/B", nullptr, &readScore, {.retryTransient = true});
    read.ignore();
    fakeLoop().flushMicrotasks();
    http_->answer(c.status, "");
    fakeLoop().flushMicrotasks();
    fakeLoop().elapse(749ms);
    EXPECT_EQ(http_->requests.size(), 1u);
    fakeLoop().elapse(1ms);
    fakeLoop().flushMicrotasks();
    EXPECT_EQ(http_->requests.size(), c.retried ? 2u : 1u);
    if (c.retried) {
      http_->answer(503, "");  // the second failure reaches the caller; no third attempt
      fakeLoop().elapse(2s);
      EXPECT_EQ(http_->requests.size(), 2u);
    }
    ASSERT_TRUE(read.hasError());
    EXPECT_EQ(errorAs<ApiHttpError>(read.errorOrNull())->status, c.status);
  }
}

TEST_F(ReadPostTest, AnInvalidationDuringTheRetryWaitFailsWithTheFirstError) {
  auto read = readPost<int>("/a/B", nullptr, &readScore, {.retryTransient = true});
  read.ignore();
  fakeLoop().flushMicrotasks();
  http_->fail(ui::NetError::Kind::connectionRefused);
  fakeLoop().elapse(100ms);
  invalidateReads({"/a/"});
  fakeLoop().elapse(2s);
  EXPECT_EQ(http_->requests.size(), 1u);
  EXPECT_TRUE(errorAs<ApiNetworkError>(read.errorOrNull()));
}

TEST_F(ReadPostTest, ShelvesKeepThreeMatchesWhileLeasedAndThirtySecondsAfter) {
  auto chunk = [&](const std::string& match, int index) {
    ReadOptions<int> options = holdFor(8640000000000000 - kStart);
    options.shelf = HoldShelf{"/matchviewer/GetChunk", match};
    auto read = readPost<int>("/matchviewer/GetChunk", Json{{"matchId", match}, {"chunkIndex", index}},
                              &readScore, options);
    if (!read.isCompleted()) answerScore(index);
    return read.peek();
  };
  std::vector<std::unique_ptr<ReplayLease>> leases;
  for (const char* match : {"m1", "m2", "m3", "m4"}) {
    leases.push_back(std::make_unique<ReplayLease>(match));
    chunk(match, 0);
  }
  EXPECT_EQ(cache().shelfKeys("/matchviewer/GetChunk"), (std::vector<std::string>{"m2", "m3", "m4"}));
  const std::size_t sent = http_->requests.size();
  chunk("m2", 0);  // served from the shelf, and now the most recently used
  EXPECT_EQ(http_->requests.size(), sent);
  EXPECT_EQ(cache().shelfKeys("/matchviewer/GetChunk"), (std::vector<std::string>{"m3", "m4", "m2"}));

  leases[2]->release();  // m3: kept 30 s more
  leases[2]->release();  // a second release does nothing
  fakeLoop().elapse(29s);
  chunk("m3", 1);
  EXPECT_EQ(cache().shelfKeys("/matchviewer/GetChunk").back(), "m3");
  fakeLoop().elapse(1s);
  EXPECT_EQ(cache().shelfKeys("/matchviewer/GetChunk"), (std::vector<std::string>{"m4", "m2"}));
  fakeLoop().elapse(1s);
  chunk("m3", 2);  // arrives 31 s after the release: not stored
  EXPECT_EQ(cache().shelfKeys("/matchviewer/GetChunk"), (std::vector<std::string>{"m4", "m2"}));
  leases.clear();
  fakeLoop().elapse(30s);
  EXPECT_TRUE(cache().shelfKeys("/matchviewer/GetChunk").empty());
  EXPECT_EQ(fakeLoop().pendingTimerCount(), 0);
}

TEST_F(ReadPostTest, TheFreshMapDropsExpiredEntriesFirstThenTheOldest) {
  auto read = [&](int i, std::int64_t holdMs) {
    auto f = readPost<int>("/a/B", Json{{"i", i}}, &readScore, holdFor(holdMs));
    answerScore(i);
    return f;
  };
  read(0, 10);  // expires soon
  for (int i = 1; i < 200; ++i) read(i, 60000);
  EXPECT_EQ(cache().heldCount(), 200u);
  fakeLoop().elapse(20ms);
  read(200, 60000);  // the expired one goes
  EXPECT_EQ(cache().heldCount(), 200u);
  read(201, 60000);  // then the oldest
  EXPECT_EQ(cache().heldCount(), 200u);
  const std::size_t sent = http_->requests.size();
  EXPECT_FALSE(readPost<int>("/a/B", Json{{"i", 1}}, &readScore, holdFor(60000)).isCompleted());
  EXPECT_TRUE(readPost<int>("/a/B", Json{{"i", 2}}, &readScore, holdFor(60000)).isCompleted());
  answerScore(1);
  EXPECT_EQ(http_->requests.size(), sent + 1);
}

TEST_F(ReadPostTest, WritesBypassTheCacheAndReadsMayTimeOut) {
  auto w1 = apiPost<Json>("/team/SetName", Json{{"name", "A"}});
  auto w2 = apiPost<Json>("/team/SetName", Json{{"name", "A"}});
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(http_->requests.size(), 2u);
  http_->answer(200, R"({"response":true})");
  http_->answer(200, R"({"response":true})");

  auto slow = readPost<int>("/a/Slow", nullptr, &readScore, {.timeout = 30s});
  slow.ignore();
  fakeLoop().elapse(12s);
  EXPECT_FALSE(slow.isCompleted());
  fakeLoop().elapse(18s);
  EXPECT_TRUE(errorAs<ApiTimeoutError>(slow.errorOrNull()));
  EXPECT_TRUE(w1.peek().get<bool>());
}

TEST_F(ReadPostTest, AHeldValueReadAsAnotherTypeFails) {
  auto a = readPost<int>("/a/B", nullptr, &readScore, holdFor(60000));
  answerScore(1);
  auto b = readPost<std::string>("/a/B", nullptr, [](const Json&) { return std::string("x"); });
  b.ignore();
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(b.hasError());
}

}  // namespace
}  // namespace hf
