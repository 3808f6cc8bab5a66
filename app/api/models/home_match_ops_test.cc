// The home screen's match checks: deep equality of reloaded details and the team's live
// calendar match.
#include "app/api/models/home_match_ops.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/components/calendar/calendar_records.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

TEST(JsonDeepEqual, ComparesMapsByKeyAndListsInOrder) {
  struct Case {
    const char* name;
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"member order does not matter", R"({"a": 1, "b": {"x": [1, 2], "y": null}})",
       R"({"b": {"y": null, "x": [1, 2]}, "a": 1})", true},
      {"list order matters", R"({"teams": ["t1", "t2"]})", R"({"teams": ["t2", "t1"]})", false},
      {"integer equals the same real", R"({"score": 88})", R"({"score": 88.0})", true},
      {"text is not a number", R"({"score": "88"})", R"({"score": 88})", false},
      {"null member is not an absent one", R"({"a": null})", R"({})", false},
      {"extra member", R"({"a": 1})", R"({"a": 1, "b": 2})", false},
      {"shorter list", R"([1, 2])", R"([1, 2, 3])", false},
      {"map in a list", R"([{"a": 1, "b": 2}])", R"([{"b": 2, "a": 1}])", true},
      {"list is not a map", R"([])", R"({})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jsonDeepEqual(Json::parse(c.a), Json::parse(c.b)), c.equal);
    EXPECT_EQ(jsonDeepEqual(Json::parse(c.b), Json::parse(c.a)), c.equal);
  }
}

struct FakeDetail {
  Json value;
  Json toJson() const { return value; }
};

TEST(MatchDetailUnchanged, KeepsTheSameObjectOrAnEqualReadOnly) {
  const auto detail = [](const char* text) {
    return std::make_shared<const FakeDetail>(FakeDetail{Json::parse(text)});
  };
  const auto shown = detail(R"({"id": "m1", "teams": [{"id": "a"}, {"id": "b"}], "live": true})");
  EXPECT_TRUE(matchDetailUnchanged(shown, shown));
  EXPECT_TRUE(matchDetailUnchanged<FakeDetail>(nullptr, nullptr));
  EXPECT_FALSE(matchDetailUnchanged<FakeDetail>(nullptr, shown));
  EXPECT_FALSE(matchDetailUnchanged<FakeDetail>(shown, nullptr));
  EXPECT_TRUE(matchDetailUnchanged(
      shown, detail(R"({"live": true, "id": "m1", "teams": [{"id": "a"}, {"id": "b"}]})")));
  EXPECT_FALSE(matchDetailUnchanged(
      shown, detail(R"({"id": "m1", "teams": [{"id": "b"}, {"id": "a"}], "live": true})")));
  EXPECT_FALSE(matchDetailUnchanged(
      shown, detail(R"({"id": "m1", "teams": [{"id": "a"}, {"id": "b"}], "live": false})")));
}

TEST(IsLiveMatchOfTeam, NeedsALiveOrPendingMatchWithTheTeamOnASide) {
  // now = 2025-03-01T20:30:00Z
  const std::int64_t now = 1740861000000;
  struct Case {
    const char* name;
    const char* match;
    const char* teamId;
    bool expected;
  };
  const Case cases[] = {
      {"live with the team", R"({"scheduledAt": "2025-03-01T20:00:00Z", "isLive": true,
         "matchTeams": [{"teamId": "t9"}, {"teamId": "t1"}]})", "t1", true},
      {"live between two other teams", R"({"scheduledAt": "2025-03-01T20:00:00Z",
         "isLive": true, "matchTeams": [{"teamId": "t8"}, {"teamId": "t9"}]})", "t1", false},
      {"a readable finish time ends it despite the flag", R"({
         "scheduledAt": "2025-03-01T20:00:00Z", "finishedAt": "2025-03-01T20:25:00Z",
         "isLive": true, "matchTeams": [{"teamId": "t1"}]})", "t1", false},
      {"an unreadable finish time does not", R"({"scheduledAt": "2025-03-01T20:00:00Z",
         "finishedAt": "later", "isLive": true, "matchTeams": [{"teamId": "t1"}]})", "t1",
       true},
      {"started without the flag is pending", R"({"scheduledAt": "2025-03-01T20:00:00Z",
         "isLive": false, "matchTeams": [{"teamId": "t1"}]})", "t1", true},
      {"not started yet", R"({"scheduledAt": "2025-03-01T21:00:00Z", "isLive": false,
         "matchTeams": [{"teamId": "t1"}]})", "t1", false},
      {"without sides", R"({"scheduledAt": "2025-03-01T20:00:00Z", "isLive": true})", "t1",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TeamCalendarMatch match = TeamCalendarMatch::fromJson(Json::parse(c.match));
    EXPECT_EQ(isLiveMatchOfTeam(match, c.teamId, now), c.expected);
  }
}

}  // namespace
}  // namespace hf
