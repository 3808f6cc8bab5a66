// Chunk records: lenient reading and the court scene's written form.
#include "app/api/models/match_chunk.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/model_test_support.h"

namespace hf {
namespace {

using testing::readWrite;

TEST(MatchChunk, ReadsLenientlyAndWritesTheSceneForm) {
  const auto chunk = readWrite<MatchChunk>();
  const auto beat = readWrite<MatchPlayBeat>();
  testing::runRecordCases({
      {"chunk without optional lists", chunk, R"({"index": 3, "startsAt": 60, "endsAt": 90})",
       {{"/actions", "null"}, {"/beats", "null"}, {"/ceremonies", "null"}, {"/events", "[]"},
        {"/players", "[]"}, {"/ball", "[]"}, {"/homeLineup", "null"},
        {"/injuredPlayerIds", "null"}, {"/choreographerVersion", "null"}, {"/isLast", "false"}}},
      {"event edge cases", chunk,
       R"({"events": [{"sequenceIndex": 5, "t": 61.5, "eventType": "Shot",
                       "shotContested": "yes", "shotClockAfter": 0, "teamWithBall": true,
                       "player1Id": 9, "boxScoreChanges": [{"playerId": "p1", "points": 2}],
                       "teamChanges": [{"teamIndex": 1, "points": 2, "periodPoints": "12"}]}]})",
       {{"/events/0/shotContested", nullptr}, {"/events/0/shotClockAfter", "0"},
        {"/events/0/shotOpenness", nullptr}, {"/events/0/primaryDefenderId", nullptr},
        {"/events/0/detail", "null"}, {"/events/0/homeLineup", "null"},
        {"/events/0/teamWithBall", "true"}, {"/events/0/player1Id", R"("9")"},
        {"/events/0/boxScoreChanges/0/secondsPlayedByPosition", "null"},
        {"/events/0/boxScoreChanges/0/points", "2"},
        {"/events/0/teamChanges/0/periodPoints", nullptr},
        {"/events/0/teamChanges/0/inPenalty", nullptr}}},
      {"box score and team lines", chunk,
       R"({"boxScore": [{"playerId": "p1", "secondsPlayedByPosition": ["30", "x"]}],
           "teams": [{"teamIndex": 0, "periodPoints": [20, 18], "inPenalty": 1}],
           "homeLineup": ["p1", 2, null], "ceremonies": [{"kind": "Intro", "homeLineup": 5}]})",
       {{"/boxScore/0/secondsPlayedByPosition", "[30, 0]"}, {"/teams/0/periodPoints", "[20, 18]"},
        {"/teams/0/inPenalty", "1"}, {"/teams/0/nextFoulInPenalty", nullptr},
        {"/homeLineup", R"(["p1", "2", ""])"}, {"/ceremonies/0/homeLineup", "[]"}}},
      {"tactical actions", chunk,
       R"({"actions": [{"sequenceIndex": 1, "action": "PickAndRoll", "compactEntry": 1,
                        "recordedAction": "true",
                        "roles": [{"playerId": "p1", "role": "Handler"}]}]})",
       {{"/actions/0/compactEntry", "null"}, {"/actions/0/recordedAction", "false"},
        {"/actions/0/variant", "null"}, {"/actions/0/roles/0/markId", "null"}}},
      {"beat with a null feeder", beat, R"({"feederId": null})", {{"/feederId", "null"}}},
      {"beat without a feeder", beat, R"({"sequenceIndex": 2})",
       {{"/feederId", nullptr}, {"/nearestDefenderId", "null"}, {"/defenderDistance", "null"}}},
      {"beat with a feeder", beat, R"({"feederId": 17, "fastBreak": true})",
       {{"/feederId", R"("17")"}, {"/fastBreak", "true"}}},
  });
}

TEST(MatchChunk, EventKeysKeepTableOrder) {
  const ui::Json written = MatchChunkEvent::fromJson(ui::Json::parse(
      R"({"shotClockAfter": 4, "shotOpenness": 0.5, "shotContested": false,
          "primaryDefenderId": "d", "helpDefenderId": "h"})")).toJson();
  std::vector<std::string> keys;
  for (const auto& item : written.items()) keys.push_back(item.key());
  const std::vector<std::string> expected = {
      "sequenceIndex", "t", "eventType", "isCommentary", "period", "clock", "teamWithBall",
      "homePoints", "awayPoints", "shotType", "shotResult", "isHelped", "reboundType",
      "shotClockAfter", "detail", "teamIndex", "timeoutReason", "shotOpenness", "shotContested",
      "primaryDefenderId", "helpDefenderId", "player1Id", "player2Id", "homeLineup",
      "awayLineup", "secondsCharged", "boxScoreChanges", "teamChanges"};
  EXPECT_EQ(keys, expected);
}

}  // namespace
}  // namespace hf
