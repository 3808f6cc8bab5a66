// The match-report headline: which finished matches give an item, the winner by the report's
// totals, and the item's fields.
#include "app/api/headlines/match_report_headline.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

const HeadlineStoryTeam kRockets{.id = "t1", .name = "Rockets", .crest = {}};
const HeadlineStoryTeam kComets{.id = "t2", .name = "Comets", .crest = {.logo = "c.png"}};

StoryMatch reportMatch() {
  return StoryMatch{.arenaName = "Dome",
                    .attendance = 1200,
                    .isTelevised = true,
                    .sides = {{.teamId = "t1", .periods = {30, 25, 20, 25}},
                              {.teamId = "t2", .periods = {20, 20, 20, 22}}}};
}

ScheduleMatch finished(const char* extra = "{}") {
  Json match = Json::parse(R"({"id": "m1", "scheduledAt": "2025-03-01T19:00:00Z",
                               "finishedAt": "2025-03-01T21:05:00Z", "status": "Finished"})");
  match.update(Json::parse(extra));
  return ScheduleMatch::fromJson(match);
}

TEST(MatchReportHeadline, NamesTheWinnerByTheReportTotals) {
  // The winner is listed second: the teams are ordered by total.
  const MatchReport report{.match = reportMatch(), .teams = {kComets, kRockets}};
  const std::optional<HeadlineItem> item = matchReportHeadline(finished(), report);
  ASSERT_TRUE(item);
  const std::optional<HeadlineStory> story = resultStory("m1", kComets, reportMatch(), kRockets);
  ASSERT_TRUE(story);
  EXPECT_EQ(item->id, "m1");
  EXPECT_EQ(item->teamId, "t1");
  EXPECT_EQ(item->teamName, "Rockets");
  EXPECT_EQ(item->type, "MatchReport");
  EXPECT_EQ(item->headline, story->title);
  EXPECT_EQ(item->publishedAt, "2025-03-01T21:05:00Z");
  EXPECT_TRUE(item->isPublic);
  EXPECT_EQ(item->target.toJson(), Json::parse(R"({"route": "Match", "params": {"matchId": "m1"}})"));
  EXPECT_FALSE(item->trophy);
  EXPECT_TRUE(item->parameters.empty());
  EXPECT_EQ(item->story, story);

  // Finished by its status alone: published at its scheduled time.
  const auto byStatus = matchReportHeadline(finished(R"({"finishedAt": null})"), report);
  ASSERT_TRUE(byStatus);
  EXPECT_EQ(byStatus->publishedAt, "2025-03-01T19:00:00Z");
}

TEST(MatchReportHeadline, GivesNoneWhenNoResultCanBeReported) {
  const MatchReport report{.match = reportMatch(), .teams = {kRockets, kComets}};
  MatchReport tied = report;
  tied.match.sides[1].periods = {30, 25, 20, 25};
  MatchReport oneSided = report;
  oneSided.match.sides.pop_back();  // the loser's side is missing: no story
  MatchReport threeTeams = report;
  threeTeams.teams.push_back({.id = "t3", .name = "Meteors", .crest = {}});
  struct Case {
    const char* name;
    ScheduleMatch match;
    std::optional<MatchReport> report;
  };
  const Case cases[] = {
      {"live", finished(R"({"isLive": true})"), report},
      {"in progress", finished(R"({"finishedAt": null, "status": "InProgress"})"), report},
      {"scheduled", finished(R"({"finishedAt": null, "status": "Scheduled"})"), report},
      {"without a report", finished(), std::nullopt},
      {"three teams", finished(), threeTeams},
      {"one team", finished(), MatchReport{.match = reportMatch(), .teams = {kRockets}}},
      {"equal totals", finished(), tied},
      {"no story", finished(), oneSided},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(matchReportHeadline(c.match, c.report));
  }
}

}  // namespace
}  // namespace hf
