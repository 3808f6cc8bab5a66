// Match viewer status and setup, events pages, match analysis and season recap records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/match_analysis.h"
#include "app/api/models/match_events_page.h"
#include "app/api/models/match_viewer_records.h"
#include "app/api/models/model_test_support.h"
#include "app/api/models/season_recap.h"

namespace hf {
namespace {

using testing::readWrite;
using testing::RecordCase;

TEST(MatchViewerRecords, ReadLenientlyAndWriteEveryKey) {
  const auto status = readWrite<MatchViewerStatus>();
  const auto setup = readWrite<MatchViewerSetup>();
  testing::runRecordCases({
      {"status body that is not an object", status, R"([1, 2])",
       {{"/matchId", R"("")"}, {"/isReady", "false"}, {"/releasedChunks", "0"},
        {"/chunkCount", "0"}, {"/isFinished", "false"}, {"/playbackStartsAt", "null"}}},
      {"status of a released match", status,
       R"({"matchId": "m1", "scheduledAt": "2025-03-01T18:00:00Z", "isReady": true,
           "playbackStartsAt": "2025-03-01T18:05:00Z", "releasedChunks": "4",
           "chunkCount": 24, "isFinished": false})",
       {{"/isReady", "true"}, {"/releasedChunks", "4"}, {"/chunkCount", "24"}}},
      {"only real booleans count", status, R"({"isReady": "true"})", {{"/isReady", "false"}}},
      {"setup with two sides", setup,
       R"({"matchId": "m1", "chunkSeconds": 2.5, "chunkCount": 48, "arenaName": "Dome",
           "teams": [
             {"matchTeamId": "mt1", "teamId": "t1", "name": 12, "initials": "HOM",
              "isHome": "true", "teamIndex": "1", "jersey": "red",
              "gameDay": {"offenseStrategy": "Inside", "predictionFocus": "Balanced",
                          "predictionPace": "Fast", "ownEffort": "3"},
              "players": [{"playerId": "p1", "firstName": "Ana", "lastName": "Rix",
                           "jerseyNumber": "7a", "isStarter": true,
                           "avatar": {"skinColor": 2, "hairType": "11"}}]},
             7]})",
       {{"/chunkSeconds", "2.5"}, {"/attendance", "null"}, {"/viewerDurationSeconds", "null"},
        {"/teams/0/name", R"("12")"}, {"/teams/0/isHome", "null"}, {"/teams/0/teamIndex", "1"},
        {"/teams/0/jersey", "null"}, {"/teams/0/staff", "null"},
        {"/teams/0/gameDay/ownEffort", "3"}, {"/teams/0/gameDay/defensiveStrategy", "null"},
        {"/teams/0/players/0/jerseyNumber", "0"}, {"/teams/0/players/0/avatar/hairType", "11"},
        {"/teams/0/players/0/avatar/eyeType", "0"},
        {"/teams/1/matchTeamId", R"("")"}, {"/teams/1/teamIndex", "0"},
        {"/teams/1/players", "[]"}}},
      {"side with staff and jersey", setup,
       R"({"teams": [{"jersey": {"mainColor": "#ff0000"},
                      "staff": [{"staffId": "s1", "type": "Coach", "avatar": null}]}]})",
       {{"/teams/0/jersey/mainColor", R"("#ff0000")"}, {"/teams/0/jersey/tertiaryColor", "null"},
        {"/teams/0/staff/0/type", R"("Coach")"}, {"/teams/0/staff/0/avatar", "null"}}},
  });
}

TEST(MatchViewerRecords, KeysAreWrittenInWireOrder) {
  const ui::Json written = MatchViewerSetup::fromJson(ui::Json::object()).toJson();
  std::vector<std::string> keys;
  for (const auto& item : written.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"matchId", "scheduledAt", "playbackStartsAt",
                                            "viewerDurationSeconds", "chunkSeconds", "chunkCount",
                                            "arenaName", "attendance", "teams"}));
}

TEST(MatchEventsPage, TakesEventTimeFromRealClockAndCutsIntegers) {
  const MatchEventsPage page = MatchEventsPage::fromJson(ui::Json::parse(R"({
      "matchId": "m1", "totalEvents": 120.9, "nextCursor": "40",
      "events": [{"sequenceIndex": 1, "t": 12, "realClock": 30},
                 {"sequenceIndex": 2, "t": 12}]})"));
  EXPECT_EQ(page.matchId, "m1");
  EXPECT_EQ(page.totalEvents, 120);
  EXPECT_EQ(page.nextCursor, 40);
  ASSERT_EQ(page.events.size(), 2u);
  EXPECT_EQ(page.events[0].t, 30);
  EXPECT_EQ(page.events[1].t, 0);

  const MatchEventsPage last = MatchEventsPage::fromJson(ui::Json::parse(R"({"nextCursor": null})"));
  EXPECT_EQ(last.nextCursor, std::nullopt);
  EXPECT_EQ(last.totalEvents, 0);
}

TEST(MatchAnalysis, ReadsSidesContestsAndChecks) {
  const MatchAnalysis analysis = MatchAnalysis::fromJson(ui::Json::parse(R"({
      "recorded": true, "gameSeconds": 2879.9, "flow": null,
      "sides": [
        {"teamIndex": 0, "teamId": 42,
         "contests": [{"level": "Contested", "shots": {"made": 3, "attempts": "9", "points": 7}},
                      {"level": "open ", "shots": {"made": 1}},
                      {"shots": {"made": 5}},
                      {"level": "SMOTHERED", "shots": "x"}],
         "assists": [{"passerId": "a", "shooterId": "b", "assists": 2, "points": 5}]},
        {"teamIndex": 0, "teamId": "second"},
        {"teamIndex": 1, "lineups": [{"playerIds": ["p1", 2], "seconds": 300.7}]}]})"));
  EXPECT_TRUE(analysis.recorded);
  EXPECT_EQ(analysis.gameSeconds, 2879);
  EXPECT_TRUE(analysis.flow.points.empty());
  EXPECT_EQ(analysis.flow.leadChanges, 0);
  ASSERT_EQ(analysis.sides.size(), 3u);
  EXPECT_EQ(analysis.sides[0].teamId, "42");
  ASSERT_EQ(analysis.sides[0].contests.size(), 2u);
  EXPECT_EQ(analysis.sides[0].contests[0].level, ShotContestLevel::contested);
  EXPECT_EQ(analysis.sides[0].contests[0].shots.attempts, 9);
  EXPECT_EQ(analysis.sides[0].contests[1].level, ShotContestLevel::smothered);
  EXPECT_EQ(analysis.sides[0].contests[1].shots.made, 0);
  EXPECT_EQ(analysis.sides[2].lineups[0].playerIds, (std::vector<std::string>{"p1", "2"}));
  EXPECT_EQ(analysis.sides[2].lineups[0].seconds, 300);

  EXPECT_EQ(analysis.find(0), &analysis.sides[0]);
  EXPECT_EQ(analysis.find(5), nullptr);
  EXPECT_TRUE(analysisHasLineups(analysis));
  EXPECT_TRUE(analysisHasContests(analysis));
  EXPECT_TRUE(analysisHasAssists(analysis));
  EXPECT_FALSE(analysisHasDefenders(analysis));
  EXPECT_EQ(MatchAnalysis::fromJson(ui::Json::parse(R"({"gameSeconds": "x"})")).gameSeconds, 0);
  EXPECT_EQ(toString(ShotContestLevel::light), "ShotContestLevel.light");
  EXPECT_EQ(toString(ShotZone::cornerThree), "ShotZone.cornerThree");
  EXPECT_EQ(courtSideFromName("RIGHT"), CourtSide::right);
  EXPECT_EQ(shotZoneFromName("top three"), std::nullopt);
}

TEST(SeasonRecap, ReadsAlwaysAndOptionalRecords) {
  const auto recap = readWrite<SeasonRecap>();
  testing::runRecordCases({
      {"empty recap still has season and team", recap, R"({})",
       {{"/season/id", R"("")"}, {"/season/number", "0"}, {"/team/name", R"("")"},
        {"/league", "null"}, {"/trophies", "[]"}, {"/mvp", "null"}, {"/careerHighs", "[]"}}},
      {"league that is a list reads null", recap, R"({"league": []})", {{"/league", "null"}}},
      {"full recap", recap,
       R"({"season": {"id": "s9", "number": 9, "isFinished": true},
           "league": {"competitionId": "c1", "name": "Div II", "rank": "3", "wins": 20},
           "playoffResult": "Semifinal", "movement": "Promoted",
           "trophies": [{"trophyType": "League", "place": "2"}],
           "biggestWin": {"matchId": "m1", "opponent": {"name": "X"}, "teamScore": 110},
           "mvp": {"games": 30, "pointsPerGame": 21.5},
           "careerHighs": [{"player": {"id": "p1", "skinColor": 3}, "stat": "Points",
                            "value": 41, "matchId": "m2"}]})",
       {{"/league/rank", "3"}, {"/trophies/0/place", "2"}, {"/trophies/0/competitionId", "null"},
        {"/biggestWin/opponent/id", "null"}, {"/biggestWin/opponent/name", R"("X")"},
        {"/biggestComeback", "null"}, {"/mvp/player/id", R"("")"}, {"/mvp/player/hairType", "0"},
        {"/mvp/pointsPerGame", "21.5"}, {"/careerHighs/0/player/skinColor", "3"}}},
  });
}

}  // namespace
}  // namespace hf
