// The two motion forms and the "delta-v1" decoding with its errors.
#include "app/api/models/match_motion.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/match_chunk.h"
#include "app/api/models/model_read_error.h"

namespace hf {
namespace {

TEST(MatchMotion, DecodesDeltaV1PersonAndBallFrames) {
  const auto person = readPersonMotion(ui::Json::parse(R"({"encoding": "delta-v1",
      "frames": [[5000, 1000, -2000, "run"], [2500, 500, 0, "cut"]]})"));
  ASSERT_EQ(person.size(), 2u);
  EXPECT_DOUBLE_EQ(person[0].t, 0.5);
  EXPECT_DOUBLE_EQ(person[0].x, 1.0);
  EXPECT_DOUBLE_EQ(person[0].y, -2.0);
  EXPECT_EQ(person[0].tag, "run");
  EXPECT_DOUBLE_EQ(person[1].t, 0.75);
  EXPECT_DOUBLE_EQ(person[1].x, 1.5);
  EXPECT_DOUBLE_EQ(person[1].y, -2.0);
  EXPECT_EQ(person[1].tag, "cut");

  const auto ball = readBallMotion(ui::Json::parse(R"({"encoding": "delta-v1",
      "frames": [[10000, 0, 0, 3050, "Shot", null], [1, 1, 1, -50, "Held", "p7"]]})"));
  ASSERT_EQ(ball.size(), 2u);
  EXPECT_DOUBLE_EQ(ball[0].t, 1.0);
  EXPECT_DOUBLE_EQ(ball[0].z, 3.05);
  EXPECT_EQ(ball[0].state, "Shot");
  EXPECT_EQ(ball[0].holderId, std::nullopt);
  EXPECT_DOUBLE_EQ(ball[1].t, 1.0001);
  EXPECT_DOUBLE_EQ(ball[1].z, 3.0);
  EXPECT_EQ(ball[1].holderId, "p7");
}

TEST(MatchMotion, ReadsKeyframeListsAndNothingElse) {
  const auto list = readPersonMotion(
      ui::Json::parse(R"([{"t": "1.5", "x": 2, "y": -1, "tag": 7}, 3, {"t": 2}])"));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_DOUBLE_EQ(list[0].t, 1.5);
  EXPECT_EQ(list[0].tag, "7");  // a keyframe list is never refused
  EXPECT_EQ(list[1].t, 0);
  EXPECT_EQ(list[2].tag, "");
  for (const char* value : {"null", "12", R"("frames")"}) {
    SCOPED_TRACE(value);
    EXPECT_TRUE(readPersonMotion(ui::Json::parse(value)).empty());
  }
  EXPECT_TRUE(readBallMotion(ui::Json::parse(R"({"encoding": "delta-v1", "frames": []})")).empty());
}

TEST(MatchMotion, RefusesMalformedCompactMotionWithItsMessageAndPath) {
  struct Case {
    const char* name;
    bool ball;
    const char* motion;
    const char* message;
    const char* path;
  };
  const Case cases[] = {
      {"no encoding", false, R"({"frames": []})", "Unsupported match motion encoding", "$"},
      {"other encoding", false, R"({"encoding": "delta-v2", "frames": []})",
       "Unsupported match motion encoding", "$"},
      {"frames not a list", false, R"({"encoding": "delta-v1", "frames": {}})",
       "Unsupported match motion encoding", "$"},
      {"person frame of six", false,
       R"({"encoding": "delta-v1", "frames": [[1, 1, 1, 1, "Held", null]]})",
       "Invalid motion frame width", "frames[0]"},
      {"ball frame of four", true, R"({"encoding": "delta-v1", "frames": [[1, 1, 1, "x"]]})",
       "Invalid motion frame width", "frames[0]"},
      {"frame that is an object", false, R"({"encoding": "delta-v1", "frames": [{"t": 1}]})",
       "Invalid motion frame width", "frames[0]"},
      {"real delta", false, R"({"encoding": "delta-v1", "frames": [[1.5, 0, 0, "a"]]})",
       "Invalid motion delta", "frames[0][0]"},
      {"integral real delta", false,
       R"({"encoding": "delta-v1", "frames": [[1, 0, 0, "a"], [1, 10.0, 0, "a"]]})",
       "Invalid motion delta", "frames[1][1]"},
      {"text delta", false, R"({"encoding": "delta-v1", "frames": [[1, 0, "5", "a"]]})",
       "Invalid motion delta", "frames[0][2]"},
      {"delta beyond 2^53 - 1", false,
       R"({"encoding": "delta-v1", "frames": [[9007199254740992, 0, 0, "a"]]})",
       "Invalid motion delta", "frames[0][0]"},
      {"negative delta beyond the limit", true,
       R"({"encoding": "delta-v1", "frames": [[0, 0, 0, -9007199254740992, "Held", null]]})",
       "Invalid motion delta", "frames[0][3]"},
      {"sum beyond the limit", false,
       R"({"encoding": "delta-v1", "frames": [[9007199254740991, 0, 0, "a"],
                                              [9007199254740991, 0, 0, "a"]]})",
       "Motion delta overflow", "frames[1][0]"},
      {"tag that is a number", false, R"({"encoding": "delta-v1", "frames": [[1, 0, 0, 7]]})",
       "Invalid motion state", "frames[0][3]"},
      {"state that is null", true,
       R"({"encoding": "delta-v1", "frames": [[1, 0, 0, 0, null, null]]})",
       "Invalid motion state", "frames[0][4]"},
      {"holder that is a number", true,
       R"({"encoding": "delta-v1", "frames": [[1, 0, 0, 0, "Held", 12]]})",
       "Invalid motion state", "frames[0][5]"},
      {"delta checked before the state", false,
       R"({"encoding": "delta-v1", "frames": [[0.5, 0, 0, 7]]})", "Invalid motion delta",
       "frames[0][0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ui::Json motion = ui::Json::parse(c.motion);
    try {
      if (c.ball) {
        readBallMotion(motion);
      } else {
        readPersonMotion(motion);
      }
      ADD_FAILURE() << "no error";
    } catch (const ModelReadError& error) {
      EXPECT_EQ(error.message(), c.message);
      EXPECT_STREQ(error.what(), c.message);
      EXPECT_EQ(error.path(), c.path);
    }
  }
}

TEST(MatchMotion, SumsCarryWithinOneMotionAndRestartPerTrack) {
  const MatchChunk chunk = MatchChunk::fromJson(ui::Json::parse(R"({
      "players": [
        {"playerId": "p1", "teamIndex": 0,
         "keyframes": {"encoding": "delta-v1", "frames": [[10, 1000, 0, "a"], [10, 1000, 0, "b"]]}},
        {"playerId": "p2", "teamIndex": 1,
         "keyframes": {"encoding": "delta-v1", "frames": [[10, 1000, 0, "a"]]}}],
      "ball": {"encoding": "delta-v1", "frames": [[10, 1000, 0, 0, "Loose", null]]}})"));
  ASSERT_EQ(chunk.players.size(), 2u);
  EXPECT_DOUBLE_EQ(chunk.players[0].keyframes[1].x, 2.0);
  EXPECT_DOUBLE_EQ(chunk.players[0].keyframes[1].t, 0.002);
  EXPECT_DOUBLE_EQ(chunk.players[1].keyframes[0].x, 1.0);
  EXPECT_DOUBLE_EQ(chunk.ball[0].x, 1.0);
  // Written form: keyframe lists only.
  const ui::Json written = chunk.toJson();
  EXPECT_TRUE(written["players"][0]["keyframes"].is_array());
  EXPECT_EQ(written["ball"][0], ui::Json::parse(
      R"({"t": 0.001, "x": 1.0, "y": 0.0, "z": 0.0, "state": "Loose", "holderId": null})"));
}

TEST(MatchMotion, AMalformedTrackFailsTheWholeChunkWithItsPath) {
  struct Case {
    const char* name;
    const char* chunk;
    const char* path;
  };
  const Case cases[] = {
      {"player track", R"({"players": [{"keyframes": []},
          {"keyframes": {"encoding": "delta-v1", "frames": [[1, 2, 3, "a"], [1, 2]]}}]})",
       "players[1].keyframes.frames[1]"},
      {"official track", R"({"officials": [{"keyframes": {"encoding": "x"}}]})",
       "officials[0].keyframes"},
      {"ball", R"({"ball": {"encoding": "delta-v1", "frames": [[1, 2, 3, 4, "Held", 5]]}})",
       "ball.frames[0][5]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      MatchChunk::fromJson(ui::Json::parse(c.chunk));
      ADD_FAILURE() << "no error";
    } catch (const ApiInvalidResponseError& error) {
      const auto* read = dynamic_cast<const ModelReadError*>(&error);
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->path(), c.path);
    }
  }
}

}  // namespace
}  // namespace hf
