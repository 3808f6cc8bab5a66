// The live score records and "/matchviewer/GetLiveScores": a direct post of the match ids,
// the "matches" of the answer read leniently.
#include "app/api/models/match_live_score.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/api_test_support.h"
#include "app/api/errors.h"
#include "app/api/models/endpoint_objects.h"
#include "app/api/models/model_test_support.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;
using testing::Expect;

TEST(MatchLiveScore, ReadsLenientlyAndWritesBack) {
  testing::runRecordCases({
      {"full", testing::readWrite<MatchLiveScore>(),
       R"({"matchId": "m1", "isLive": true, "playbackStartsAt": "2025-03-01T20:00:00Z",
           "window": {"index": 2, "startsAt": 600, "endsAt": 900, "isLast": false,
                      "opening": {"t": 600, "period": 2, "clock": 300, "home": 30, "away": 28},
                      "frames": [{"t": 640, "period": 2, "clock": 260, "home": 32, "away": 28}]}})",
       {{"/window/opening/home", "30"},
        {"/window/frames/0/t", "640"},
        {"/playbackStartsAt", R"("2025-03-01T20:00:00Z")"}}},
      {"mistyped", testing::readWrite<MatchLiveScore>(),
       R"({"matchId": 7, "isLive": "yes", "playbackStartsAt": false,
           "window": {"opening": [], "frames": {"t": 1}, "endsAt": "900"}})",
       {{"/matchId", R"("7")"},
        {"/isLive", "false"},
        {"/playbackStartsAt", R"("false")"},
        {"/window/opening", "null"},
        {"/window/frames", "[]"},
        {"/window/endsAt", "900"}}},
      {"window must be an object", testing::readWrite<MatchLiveScore>(),
       R"({"window": "none"})", {{"/window", "null"}, {"/matchId", R"("")"}}},
  });
}

class GetLiveScoresTest : public testing::EndpointTest {};

TEST_F(GetLiveScoresTest, PostsTheIdsAnewEachTimeAndReadsTheMatches) {
  auto first = MatchViewerApi().getLiveScores({"m1", "m2"});
  auto second = MatchViewerApi().getLiveScores({"m1", "m2"});
  testing::fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 2u);  // direct posts are never shared
  EXPECT_EQ(path(0), "/matchviewer/GetLiveScores");
  EXPECT_EQ(http_->requests.at(0)->request.body, R"({"matchIds":["m1","m2"]})");
  answer({{"matches", {{{"matchId", "m2"}, {"isLive", true}}, {{"matchId", "m1"}}}}});
  answer({{"matches", "none"}});
  ASSERT_EQ(first.peek().size(), 2u);
  EXPECT_EQ(first.peek()[0].matchId, "m2");
  EXPECT_TRUE(first.peek()[0].isLive);
  EXPECT_FALSE(first.peek()[1].isLive);
  EXPECT_TRUE(second.peek().empty());
}

TEST_F(GetLiveScoresTest, FailuresReachTheCaller) {
  auto scores = MatchViewerApi().getLiveScores({"m1"});
  scores.ignore();
  testing::fakeLoop().flushMicrotasks();
  http_->answer(200, Json{{"error", {{"code", "MatchNotFound"}}}}.dump());
  testing::fakeLoop().flushMicrotasks();
  ASSERT_TRUE(scores.hasError());
  try {
    std::rethrow_exception(scores.errorOrNull());
  } catch (const ApiError& e) {
    EXPECT_EQ(e.code, "MatchNotFound");
  }
}

}  // namespace
}  // namespace hf
