// The smaller endpoint objects against a fake transport: paths, bodies, which calls share or
// repeat requests, the chunk read's shelf and retry, and the shared helpers.
#include "app/api/models/endpoint_objects.h"

#include <gtest/gtest.h>

#include "app/api/api_test_support.h"
#include "app/api/models/model_read_error.h"
#include "app/api/read_post.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

class EndpointObjectsTest : public testing::EndpointTest {};

TEST_F(EndpointObjectsTest, PathsBodiesAndSharing) {
  struct Case {
    const char* name;
    std::function<ui::Future<Json>()> call;
    const char* path;
    const char* body;      // JSON text; "null" for no body
    const char* response;  // JSON text
    const char* result;    // the decoded result written as JSON
    bool shared;           // a second call while the first is in flight sends nothing
  };
  const auto as = [](auto future) {
    return future.then([](const auto& value) { return Json(value.toJson()); });
  };
  const Case cases[] = {
      {"all preferences (direct)",
       [&] { return as(UserPreferencesApi().getAllPreferences()); },
       "/userpreferences/GetAllPreferences", "null", R"({"settings": []})", R"({"settings": []})",
       false},
      {"staff (shared read)", [&] { return as(StaffApi().getStaff("t1")); }, "/staff/GetStaff",
       R"({"teamId": "t1"})", "{}", "", true},
      {"scrimmage ads (direct, real booleans only)",
       [&] { return ScrimmageApi().getAds("t1").then([](bool b) { return Json(b); }); },
       "/scrimmage/GetAds", R"({"teamId": "t1"})", R"("true")", "false", false},
      {"automatic scrimmage settings (direct)",
       [&] { return as(ScrimmageApi().getAutomaticScrimmageSettings("t1")); },
       "/scrimmage/GetAutomaticScrimmageSettings", R"({"teamId": "t1"})",
       R"({"canBeQuickScrimmageOpponent": true})", R"({"canBeQuickScrimmageOpponent": true})",
       false},
      {"home experience (shared read)", [&] { return as(HomeExperienceApi().getHomeExperience()); },
       "/home/GetExperience", "null", R"({"enabled": true, "needsLeagueLineup": true})",
       R"({"enabled": true})", true},
      {"match viewer status (direct)", [&] { return as(readMatchViewerStatus("m1")); },
       "/matchviewer/GetStatus", R"({"matchId": "m1"})", R"({"matchId": "m1"})", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http_->requests.clear();
    auto first = c.call();
    auto second = c.call();
    fakeLoop().flushMicrotasks();
    EXPECT_EQ(http_->requests.size(), c.shared ? 1u : 2u);
    EXPECT_EQ(path(0), c.path);
    EXPECT_EQ(body(0), Json::parse(c.body));
    answer(Json::parse(c.response));
    if (!c.shared) answer(Json::parse(c.response));
    ASSERT_TRUE((first.isCompleted() && !first.hasError()));
    ASSERT_TRUE((second.isCompleted() && !second.hasError()));
    if (*c.result != '\0') {
      EXPECT_EQ(first.peek(), Json::parse(c.result));
    }
    EXPECT_EQ(first.peek(), second.peek());
    // Nothing is held: a later call asks again.
    auto later = c.call();
    fakeLoop().flushMicrotasks();
    EXPECT_EQ(http_->openCount(), 1u);
    answer(Json::parse(c.response));
  }
}

TEST_F(EndpointObjectsTest, ChunksStayOnTheMatchShelfAndFreshForcesOnlyTheFirstAttempt) {
  ReplayLease lease("m1");
  auto first = readMatchViewerChunk("m1", 2);
  answer({{"index", 2}});
  ASSERT_TRUE((first.isCompleted() && !first.hasError()));
  EXPECT_EQ(body(0), Json::parse(R"({"matchId": "m1", "chunkIndex": 2, "compactMotion": true})"));

  auto again = readMatchViewerChunk("m1", 2);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(http_->requests.size(), 1u) << "served from the shelf";
  EXPECT_TRUE((again.isCompleted() && !again.hasError()));

  // fresh sends anew; its transient failure is retried at once without forcing, and the
  // retry shares nothing stale: the shelf was dropped by the forced read, so it asks again.
  auto fresh = readMatchViewerChunk("m1", 2, /*fresh=*/true);
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 2u);
  http_->answer(503, "");
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 3u) << "one retry, at once";
  answer({{"index", 2}});
  EXPECT_TRUE((fresh.isCompleted() && !fresh.hasError()));

  // Any other failure is not retried.
  auto broken = readMatchViewerChunk("m1", 5);
  broken.ignore();
  fakeLoop().flushMicrotasks();
  http_->answer(500, "");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(http_->requests.size(), 4u);
  ASSERT_TRUE(broken.hasError());
  EXPECT_EQ(errorAs<ApiHttpError>(broken.errorOrNull())->status, 500);
}

TEST(EndpointHelpers, PositionLabelsAndTeamWideTrainings) {
  EXPECT_EQ(positionShortLabels({"Center", "Wing", "PointGuard"}),
            (std::vector<std::string>{"C", "PG"}));
  EXPECT_TRUE(positionShortLabels({}).empty());
  for (const char* type : {"GameShape", "FreeThrows", "Stamina"}) {
    EXPECT_TRUE(isTeamWideTraining(std::string(type))) << type;
  }
  EXPECT_FALSE(isTeamWideTraining(std::string("Shooting")));
  EXPECT_FALSE(isTeamWideTraining(std::nullopt));
  EXPECT_TRUE(isShortlistMember("p1"));
  EXPECT_FALSE(isShortlistMember(7));
}

TEST(EndpointHelpers, MatchPreparationHistoryIsStrict) {
  EXPECT_TRUE(decodeMatchPreparationHistory(Json::object()).empty());
  const auto changes =
      decodeMatchPreparationHistory(Json::parse(R"({"changes": [{"a": 1}, {"b": [2]}]})"));
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1], Json::parse(R"({"b": [2]})"));
  struct Case {
    const char* name;
    const char* response;
    const char* path;
  };
  const Case cases[] = {
      {"not an object", "[]", "$"},
      {"changes not a list", R"({"changes": {}})", "changes"},
      {"an item not an object", R"({"changes": [{}, 3]})", "changes[1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      decodeMatchPreparationHistory(Json::parse(c.response));
      ADD_FAILURE() << "no ModelReadError";
    } catch (const ModelReadError& error) {
      EXPECT_EQ(error.path(), c.path);
    }
  }
}

}  // namespace
}  // namespace hf
