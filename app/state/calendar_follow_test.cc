#include "app/state/calendar_follow.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/api/api_test_support.h"

namespace hf {
namespace {

using ui::Json;

TEST(CalendarFollowBody, TiesOnlyNonMatchFollowsToAGivenTeam) {
  struct Case {
    const char* name;
    const char* type;
    std::optional<std::string> teamId;
    Json body;
  };
  const Case cases[] = {
      {"team with team", "Team", "t1", {{"type", "Team"}, {"entityId", "e"}, {"teamId", "t1"}}},
      {"match with team", "Match", "t1", {{"type", "Match"}, {"entityId", "e"}}},
      {"empty team", "League", "", {{"type", "League"}, {"entityId", "e"}}},
      {"no team", "Cup", std::nullopt, {{"type", "Cup"}, {"entityId", "e"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(calendarFollowBody(c.type, "e", c.teamId), c.body);
  }
}

TEST(CalendarSubscription, AppliesToItsTeamOrToAllWithoutOne) {
  using calendar_follow::CalendarSubscription;
  struct Case {
    const char* name;
    CalendarSubscription subscription;
    bool appliesToT1;
    bool appliesToT2;
  };
  const Case cases[] = {
      {"team follow tied to t1", {.type = "Team", .entityId = "e", .teamId = "t1"}, true, false},
      {"team follow without a team", {.type = "Team", .entityId = "e"}, true, true},
      {"match follow tied to t1", {.type = "Match", .entityId = "m", .teamId = "t1"}, true, true},
      {"empty team id is still a team", {.type = "League", .entityId = "l", .teamId = ""}, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.subscription.appliesToTeam("t1"), c.appliesToT1);
    EXPECT_EQ(c.subscription.appliesToTeam("t2"), c.appliesToT2);
  }
}

class CalendarFollowApiTest : public testing::EndpointTest {};

TEST_F(CalendarFollowApiTest, DeletingAFollowPostsTheBodyThenDropsTheCalendarReads) {
  auto list = CalendarFollowApi().getCalendarSubscriptions();
  answer({{"subscriptions", {{{"type", "Match"}, {"entityId", "m1"}, {"teamId", 7}},
                             {{"type", "Team"}, {"entityId", "t2"}, {"isNational", "yes"}}}}});
  ASSERT_EQ(list.peek().size(), 2u);
  EXPECT_EQ(list.peek()[0].teamId, "7");
  EXPECT_FALSE(list.peek()[1].isNational);
  EXPECT_TRUE(list.peek()[0].appliesToTeam("other"));

  auto removed = CalendarFollowApi().deleteCalendarSubscription("Team", "t2", "t1");
  EXPECT_EQ(path(1), "/calendar/DeleteSubscription");
  EXPECT_EQ(body(1), (Json{{"type", "Team"}, {"entityId", "t2"}, {"teamId", "t1"}}));
  answer(nullptr);
  EXPECT_TRUE(removed.isCompleted());
  removed.ignore();
}

}  // namespace
}  // namespace hf
