// The overview decisions (finished, upcoming, decided, final match, podium, round keys) and
// the statistics tab's waiting lines, with "now" given in epoch milliseconds.
#include "app/api/models/competition_overview.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/competition_stats_empty_state.h"
#include "app/i18n/i18n.h"
#include "app/screens/competition/model/competition_records.h"
#include "app/utils/patterns.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kHour = 3600000;
const std::int64_t kT0 = *parseJsDate("2024-03-01T12:00:00Z");

ScheduleMatch matchOf(const Json& json) { return ScheduleMatch::fromJson(json); }

CompetitionPlace placeOf(double rank, std::optional<double> tier, const char* id) {
  Json json = {{"rank", rank}, {"team", {{"id", id}, {"name", id}}}};
  if (tier) json["tier"] = *tier;
  return CompetitionPlace::fromJson(json);
}

TEST(CompetitionOverview, FinishedAndUpcomingMatches) {
  struct Case {
    const char* name;
    Json match;
    bool complete;
    bool upcoming;
  };
  const Case cases[] = {
      {"finished status", {{"status", "Finished"}}, true, false},
      {"finish time", {{"finishedAt", "2024-01-01T00:00:00Z"}, {"status", "InProgress"}}, true,
       false},
      {"in progress in the past", {{"status", "InProgress"},
                                   {"scheduledAt", "2020-01-01T00:00:00Z"}}, false, true},
      {"scheduled without a date", {{"status", "Scheduled"}}, false, true},
      {"scheduled in the past", {{"status", "Scheduled"},
                                 {"scheduledAt", "2020-01-01T00:00:00Z"}}, false, false},
      {"no status, both scored",
       {{"matchTeams", {{{"teamId", "a"}, {"score", 1}}, {{"teamId", "b"}, {"score", 0}}}}},
       true, false},
      {"no status, one scored",
       {{"scheduledAt", "2030-01-01T00:00:00Z"},
        {"matchTeams", {{{"teamId", "a"}, {"score", 1}}, {{"teamId", "b"}}}}},
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScheduleMatch m = matchOf(c.match);
    EXPECT_EQ(matchIsComplete(m), c.complete);
    EXPECT_EQ(isUpcoming(m, kT0), c.upcoming);
  }
  const ScheduleMatch early = matchOf({{"id", "b"}, {"scheduledAt", "2024-03-01T10:00:00Z"}});
  const ScheduleMatch same = matchOf({{"id", "a"}, {"scheduledAt", "2024-03-01T10:00:00Z"}});
  const ScheduleMatch none = matchOf({{"id", "0"}});
  EXPECT_TRUE(byScheduledTime(same, early));
  EXPECT_TRUE(byScheduledTime(early, none));
  EXPECT_FALSE(byScheduledTime(none, early));
  EXPECT_TRUE(hasStartedBy(early, kT0));
  EXPECT_FALSE(hasStartedBy(none, kT0));
}

TEST(CompetitionOverview, ChampionshipDecidedPerTier) {
  const std::vector<ChampionshipStage> stages = {
      {.kind = "Championship", .tiers = {1.0, 2.0}, .timing = {.startsAtMs = 0, .endsAtMs = 1}},
      {.kind = "RoundRobin", .tiers = {3.0}, .timing = {.startsAtMs = 0, .endsAtMs = 1}}};
  std::vector<CompetitionPlace> places = {placeOf(1, 1.0, "a"), placeOf(2, 2.0, "b")};
  EXPECT_FALSE(championshipIsDecided(std::nullopt, places, stages, kT0));
  places.push_back(placeOf(1, 2.0, "c"));
  EXPECT_TRUE(championshipIsDecided(std::nullopt, places, stages, kT0));
  std::vector<ChampionshipStage> active = stages;
  active[1].timing.endsAtMs = std::nullopt;  // still running
  EXPECT_FALSE(championshipIsDecided(std::nullopt, places, active, kT0));
  EXPECT_TRUE(championshipIsDecided("winner", {}, active, kT0));
  EXPECT_FALSE(championshipIsDecided(std::nullopt, places, {stages[1]}, kT0));
}

TEST(CompetitionOverview, FinalMatchAndPodium) {
  const auto finished = [](const char* id, const char* phase, const char* at) {
    return matchOf({{"id", id}, {"phase", phase}, {"finishedAt", at}, {"status", "Finished"}});
  };
  const std::vector<ScheduleMatch> matches = {
      finished("f1", "Final", "2024-03-01T10:00:00Z"),
      finished("f2", "Final", "2024-03-02T10:00:00Z"),
      finished("s1", "Semifinal", "2024-03-05T10:00:00Z"),
      matchOf({{"id", "open"}, {"phase", "Final"}, {"status", "Scheduled"}})};
  EXPECT_EQ(finalMatchOf(matches)->id, "f2");
  EXPECT_EQ(finalMatchOf({matches[2]})->id, "s1");
  EXPECT_FALSE(finalMatchOf({matches[3]}));

  const ScheduleMatch final = matchOf(
      {{"id", "f"}, {"status", "Finished"},
       {"matchTeams",
        {{{"teamId", "away"}, {"teamName", "Away"}, {"score", 79}},
         {{"teamId", "home"}, {"teamName", ""}, {"score", 88}, {"countryId", "IT"}},
         {{"teamId", ""}, {"score", 100}}}}});
  const auto podium = finalStandingsOf({}, final, std::nullopt);
  ASSERT_EQ(podium.size(), 2u);
  EXPECT_EQ(podium[0], (CompetitionFinalStanding{1, "home", translate("shared.team"), "IT",
                                                 std::nullopt}));
  EXPECT_EQ(podium[1].teamId, "away");
  EXPECT_EQ(podium[1].place, 2);
  EXPECT_TRUE(finalStandingsOf({}, matchOf({{"matchTeams", {{{"teamId", "a"}}}}}), 1.0).empty());

  const std::vector<CompetitionPlace> places = {placeOf(3, 1.0, "c"), placeOf(4, 1.0, "d"),
                                                placeOf(1, std::nullopt, "a"),
                                                placeOf(1, 2.0, "x")};
  const auto fromPlaces = finalStandingsOf(places, final, 1.0);
  ASSERT_EQ(fromPlaces.size(), 2u);
  EXPECT_EQ(fromPlaces[0].teamId, "a");
  EXPECT_EQ(fromPlaces[1].teamId, "c");
  EXPECT_EQ(finalStandingsOf(places, std::nullopt, std::nullopt).size(), 3u);
}

TEST(CompetitionOverview, StageRoundKeys) {
  EXPECT_EQ(stageRoundKey(StageRound::fromJson({{"phase", "Final"}, {"roundNumber", 2}})),
            "final");
  EXPECT_EQ(stageRoundKey(StageRound::fromJson({{"roundNumber", 3}})), "r3");
  EXPECT_EQ(stageRoundKey(StageRound::fromJson({{"phase", ""}})), "games");
}

StatsStage tableStage(std::vector<const char*> starts, const char* kind = "RoundRobin") {
  StatsStage stage{.kind = kind};
  for (const char* start : starts) {
    stage.rounds.push_back(StageRound::fromJson(start ? Json{{"firstMatchAt", start}} : Json{}));
  }
  return stage;
}

TEST(CompetitionStatsEmptyState, StateByTime) {
  using K = CompetitionStatsEmptyKind;
  const std::vector<StatsStage> stages = {
      tableStage({"2024-03-08T12:00:00Z", "2024-03-01T12:00:00Z", "nonsense"}),
      tableStage({"2024-02-01T00:00:00Z"}, "Knockout")};
  struct Case {
    const char* name;
    std::vector<StatsStage> stages;
    bool hasResults;
    std::int64_t now;
    CompetitionStatsEmptyState state;
  };
  const Case cases[] = {
      {"before the first start", stages, false, kT0 - 1,
       {K::upcoming, "2024-03-01T12:00:00.000Z"}},
      {"results before the start", stages, true, kT0 - 1, {}},
      {"twelve hours in", stages, false, kT0 + 12 * kHour, {K::underway}},
      {"twenty-five hours in", stages, false, kT0 + 25 * kHour, {}},
      {"knockout only", {tableStage({"2024-03-01T12:00:00Z"}, "Knockout")}, false, 0, {}},
      {"no round times", {tableStage({nullptr, nullptr}, "Swiss")}, false, kT0, {K::upcoming}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(statsEmptyStateOf(c.stages, c.hasResults, c.now), c.state);
  }
}

TEST(CompetitionStatsEmptyState, Messages) {
  using K = CompetitionStatsEmptyKind;
  using S = CompetitionStatsScope;
  EXPECT_FALSE(statsEmptyMessage({}, S::edition));
  EXPECT_EQ(statsEmptyMessage({K::underway}, S::stage),
            translate("other.noResultsOfThisStageAreInYet"));
  EXPECT_EQ(statsEmptyMessage({K::upcoming, ""}, S::edition),
            translate("other.noGamesOfThisEditionHaveBeenPlayedYet"));
  EXPECT_EQ(statsEmptyMessage({K::upcoming, "garbage"}, S::stage),
            translate("other.noGamesOfThisStageHaveBeenPlayedYetFirstGamesOn",
                      Json{{"day", "Invalid Date"}, {"time", "Invalid Date"}}));
  const auto dated = statsEmptyMessage({K::upcoming, "2024-03-01T12:00:00.000Z"}, S::stage);
  ASSERT_TRUE(dated);
  EXPECT_NE(*dated, *statsEmptyMessage({K::upcoming}, S::stage));
}

}  // namespace
}  // namespace hf
