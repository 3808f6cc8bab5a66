#include "app/realtime/state_invalidation.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

struct RecordingInvalidator {
  RecordingInvalidator() {
    previous = setCachedReadInvalidator([this](const std::vector<std::string>& p) { calls.push_back(p); });
  }
  ~RecordingInvalidator() { setCachedReadInvalidator(previous); }
  CachedReadInvalidator previous;
  std::vector<std::vector<std::string>> calls;
};

TEST(StateInvalidation, TableHasSixtyOneNames) {
  EXPECT_EQ(stateUpdateNames().size(), 61u);
  EXPECT_EQ(stateUpdateNames().front(), "UpdateAllStarOverview");
  EXPECT_EQ(stateUpdateNames().back(), "UpdateWorldRankings");
}

TEST(StateInvalidation, InvalidatesTheUnionOfPrefixes) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> calls;
    int renames;
  };
  const std::vector<std::string> clubWide = {"/team/", "/player/", "/sportcity/", "/economy/",
                                             "/training/", "/draft/", "/staff/", "/tactic/",
                                             "/scrimmage/", "/fansurvey/", "/press/"};
  const Case cases[] = {
      {"auction", {"UpdateAuction"}, {{"/auction/", "/market/", "/player/", "/team/GetBidHistory"}}, 0},
      {"no reads", {"UpdateLiveActivity", "ForumThreadTyping", "UpdateGameServerAvailability", "UpdateSeasonTurnedOver"}, {}, 0},
      {"identity renames once", {"UpdateTeamIdentity"}, {clubWide}, 1},
      {"both rename names still once", {"UpdateUserProfile", "UpdateTeamIdentity"},
       {[&] { auto v = std::vector<std::string>{"/user/GetProfile"}; v.insert(v.end(), clubWide.begin(), clubWide.end()); return v; }()}, 1},
      {"match set once", {"UpdateMatchBoxScore", "UpdateMatchSummary"},
       {{"/match/", "/matchviewer/", "/scoreboard/", "/team/GetTeamCalendar", "/team/GetNextMatch"}}, 0},
      {"unknown name", {"UpdateNothing"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingInvalidator invalidator;
    int renames = 0;
    auto listener = addRenameListener([&] { ++renames; });
    invalidateForUpdates(c.names);
    EXPECT_EQ(invalidator.calls, c.calls);
    EXPECT_EQ(renames, c.renames);
  }
}

}  // namespace
}  // namespace hf
