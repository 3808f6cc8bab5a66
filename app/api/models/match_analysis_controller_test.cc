// The recap's analysis controller: one load at creation, a failure read as no analysis, and
// nothing after dispose or destruction.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/api_test_support.h"
#include "app/api/errors.h"
#include "app/api/models/match_analysis.h"
#include "app/api/read_failures.h"

namespace hf {
namespace {

using hf::testing::FakeHttpTransport;
using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

TEST(MatchAnalysisController, LoadsOnceWhenCreated) {
  ui::Completer<MatchAnalysis> answer;
  int fetches = 0;
  std::string fetchedId;
  MatchAnalysisController controller("m1", [&](const std::string& id) {
    ++fetches;
    fetchedId = id;
    return answer.future();
  });
  int notified = 0;
  const auto listening = controller.addListener([&] { ++notified; });
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(fetchedId, "m1");
  EXPECT_FALSE(controller.loaded());
  answer.complete(MatchAnalysis::fromJson(Json::parse(R"({"recorded": true, "gameSeconds": 2880})")));
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(controller.loaded());
  ASSERT_TRUE(controller.analysis().has_value());
  EXPECT_EQ(controller.analysis()->gameSeconds, 2880);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(fetches, 1);
}

TEST(MatchAnalysisController, AFailedReadLeavesItLoadedWithoutAnalysis) {
  ui::Completer<MatchAnalysis> answer;
  MatchAnalysisController controller("m1", [&](const std::string&) { return answer.future(); });
  int notified = 0;
  const auto listening = controller.addListener([&] { ++notified; });
  clearRememberedReadFailures();
  answer.completeError(std::make_exception_ptr(ApiError("MatchNotFound", "gone")));
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(controller.loaded());
  EXPECT_FALSE(controller.analysis().has_value());
  EXPECT_EQ(notified, 1);
  ASSERT_EQ(rememberedReadFailures().size(), 1u);
  EXPECT_EQ(rememberedReadFailures().back().label, "getMatchAnalysis");
}

TEST(MatchAnalysisController, ALateAnswerChangesNothingAfterDisposeOrDestruction) {
  ui::Completer<MatchAnalysis> first;
  ui::Completer<MatchAnalysis> second;
  {
    MatchAnalysisController controller("m1", [&](const std::string&) { return first.future(); });
    controller.dispose();
    first.complete(MatchAnalysis{});
    fakeLoop().flushMicrotasks();
    EXPECT_FALSE(controller.loaded());
  }
  {
    MatchAnalysisController controller("m2", [&](const std::string&) { return second.future(); });
  }
  second.complete(MatchAnalysis{});
  fakeLoop().flushMicrotasks();  // no use of the destroyed controller (ASan would say so)
}

TEST(MatchAnalysisController, ReadsTheAnalysisByDefault) {
  auto http = std::make_shared<FakeHttpTransport>();
  auto previous = installApiClient(testing::makeTestClient(http));
  {
    MatchAnalysisController controller("m7");
    fakeLoop().flushMicrotasks();
    ASSERT_EQ(http->requests.size(), 1u);
    EXPECT_EQ(http->requests[0]->request.url, "http://127.0.0.1:4010/match/GetAnalysis");
    EXPECT_EQ(http->lastBody(), Json::parse(R"({"matchId": "m7"})"));
    http->answer(200, Json{{"response", {{"recorded", true}}}}.dump());
    fakeLoop().flushMicrotasks();
    ASSERT_TRUE(controller.analysis().has_value());
    EXPECT_TRUE(controller.analysis()->recorded);
  }
  installApiClient(std::move(previous));
}

}  // namespace
}  // namespace hf
