// The player record of the player endpoints: lenient reading, the writer's round trip, the
// shirt-number copy, and the squad list read "/player/GetPlayers".
#include "app/api/models/api_player.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/api_test_support.h"
#include "app/api/errors.h"
#include "app/api/models/player_api.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

const char* kWirePlayer = R"({
  "id": "p1", "firstName": "Ada", "lastName": "Stone", "nickname": "Rocket",
  "quote": "Next play.", "number": 100, "countryId": "c9", "age": 23, "height": 201,
  "dmi": 51234, "potential": 7, "gameShape": 12, "chemistry": 64.6,
  "chemistryDaysToFull": 3, "overall": 71.5, "salary": 12000, "bestPosition": "Center",
  "role": "KeyPlayer", "isForSale": true, "isUtopian": false, "isRookie": true,
  "totalTimePlayed": 96, "skinColor": 1, "faceType": 2, "eyebrowType": 3, "eyeType": 4,
  "mouthType": 5, "noseType": 6, "hairColor": 7, "hairType": 8,
  "ineligibilities": ["NoLoans"],
  "injury": {"type": "SoreBack", "minDays": 2, "maxDays": 4, "injuries": []},
  "nationalTeam": {"id": "n1", "name": "North", "countryId": "c9", "teamType": "SeniorNationalTeam"},
  "nationalTeamName": "North",
  "skills": {"driving": 10, "rebound": 14, "stamina": 9},
  "skillChanges": {"driving": "Improved", "rebound": "Worsened"},
  "totalSkillPoints": 180, "positionRatings": [1, 0.5, 0, 0, 0],
  "styles": [{"style": "Rim protector", "elite": true}],
  "owner": {"teamId": "t1", "teamName": "Harbour", "userId": "u1"},
  "somethingNew": 1
})";

TEST(ApiPlayer, ReadsEveryFieldAndWritesItBack) {
  const ApiPlayer player = mapPlayerJson(Json::parse(kWirePlayer));
  EXPECT_EQ(player.id, "p1");
  EXPECT_EQ(player.nickname, "Rocket");
  EXPECT_EQ(player.number, 100);  // the shirt "00"
  EXPECT_EQ(player.chemistry, 64.6);
  EXPECT_EQ(player.overall, 71.5);
  EXPECT_EQ(player.role, "KeyPlayer");
  EXPECT_TRUE(player.isForSale);
  EXPECT_TRUE(player.isRookie);
  EXPECT_EQ(player.face.hairType, 8);
  EXPECT_EQ(player.ineligibilities, std::vector<std::string>{"NoLoans"});
  ASSERT_TRUE(player.injury);
  EXPECT_EQ(player.injury->type, "SoreBack");
  ASSERT_TRUE(player.skills);
  EXPECT_EQ(player.skills->rebound, 14);
  EXPECT_EQ(player.skills->passing, 0);
  ASSERT_TRUE(player.skillChanges);
  EXPECT_EQ(player.skillChanges->driving, "Improved");
  EXPECT_EQ(player.skillChanges->passing, std::nullopt);
  ASSERT_TRUE(player.owner);
  EXPECT_EQ(player.owner->teamName, "Harbour");
  ASSERT_TRUE(player.styles);
  EXPECT_TRUE((*player.styles)[0].elite);

  const Json written = player.toJson();
  EXPECT_FALSE(written.contains("somethingNew"));
  EXPECT_EQ(written.at("hairType"), 8);
  EXPECT_EQ(written.at("skillChanges").at("passing"), nullptr);
  EXPECT_EQ(ApiPlayer::fromJson(written).toJson(), written);

  // The empty player writes every key too, nulls as null, and reads back the same.
  const Json empty = ApiPlayer::fromJson(Json::array()).toJson();
  EXPECT_EQ(empty.size(), written.size());
  EXPECT_EQ(empty.at("number"), nullptr);
  EXPECT_EQ(empty.at("styles"), nullptr);
  EXPECT_EQ(ApiPlayer::fromJson(empty).toJson(), empty);
}

TEST(ApiPlayer, ReadsMistypedFieldsLeniently) {
  struct Case {
    const char* name;
    const char* input;
    const char* pointer;  // in the written form
    const char* expected;
  };
  const Case cases[] = {
      {"numeric text number", R"({"number": "7"})", "/number", "7"},
      {"fractional number truncated", R"({"number": 7.9})", "/number", "7"},
      {"unreadable number", R"({"number": "seven"})", "/number", "null"},
      {"text age", R"({"age": "31"})", "/age", "31.0"},
      {"number as text field", R"({"countryId": 12})", "/countryId", R"("12")"},
      {"flag needs a real boolean", R"({"isForSale": "true"})", "/isForSale", "false"},
      {"injury must be an object", R"({"injury": "SoreBack"})", "/injury", "null"},
      {"skills must be an object", R"({"skills": [1, 2]})", "/skills", "null"},
      {"owner must be an object", R"({"owner": "t1"})", "/owner", "null"},
      {"null ratings stay null", R"({"positionRatings": null})", "/positionRatings", "null"},
      {"non-list ratings are empty", R"({"positionRatings": 5})", "/positionRatings", "[]"},
      {"unreadable rating is 0", R"({"positionRatings": ["x", 2]})", "/positionRatings",
       "[0.0, 2.0]"},
      {"non-list styles are empty", R"({"styles": {"style": "x"}})", "/styles", "[]"},
      {"non-list ineligibilities", R"({"ineligibilities": "NoLoans"})", "/ineligibilities",
       "[]"},
      {"absent overall", R"({})", "/overall", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json written = ApiPlayer::fromJson(Json::parse(c.input)).toJson();
    EXPECT_EQ(written.at(Json::json_pointer(c.pointer)), Json::parse(c.expected));
  }
}

TEST(ApiPlayer, CopyWithNumberChangesOnlyTheNumber) {
  const ApiPlayer player = ApiPlayer::fromJson(Json::parse(kWirePlayer));
  const ApiPlayer copy = player.copyWithNumber(7);
  EXPECT_EQ(copy.number, 7);
  EXPECT_EQ(player.number, 100);
  Json expected = player.toJson();
  expected["number"] = 7;
  EXPECT_EQ(copy.toJson(), expected);
  EXPECT_EQ(player.copyWithNumber(std::nullopt).toJson().at("number"), nullptr);
}

class GetPlayersTest : public testing::EndpointTest {};

TEST_F(GetPlayersTest, SendsTeamIdAlwaysAndSortAndOffsetOnlyWhenSet) {
  struct Case {
    const char* name;
    PlayerFilter filter;
    const char* body;  // exact, key order included
  };
  const Case cases[] = {
      {"team only", {.teamId = "t1"}, R"({"teamId":"t1","size":30})"},
      {"no team is sent as null", {}, R"({"teamId":null,"size":30})"},
      {"sort and offset",
       {.teamId = "t1", .sort = "Default", .offset = 60},
       R"({"teamId":"t1","sort":"Default","offset":60,"size":30})"},
      {"offset 0 is still sent", {.teamId = "t1", .offset = 0},
       R"({"teamId":"t1","offset":0,"size":30})"},
  };
  std::size_t i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto players = PlayerApi().getPlayers(c.filter);
    answer({{"players", Json::array()}});
    EXPECT_EQ(path(i), "/player/GetPlayers");
    EXPECT_EQ(http_->requests.at(i)->request.body, c.body);
    EXPECT_TRUE(players.peek().empty());
    ++i;
  }
}

TEST_F(GetPlayersTest, ReadsThePlayersListInAnswerOrder) {
  auto players = PlayerApi().getPlayers({.teamId = "t1"});
  answer({{"players", {{{"id", "p2"}, {"number", 4}}, "junk", {{"id", "p1"}}}}, {"total", 3}});
  const std::vector<ApiPlayer>& list = players.peek();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].id, "p2");
  EXPECT_EQ(list[0].number, 4);
  EXPECT_EQ(list[1].id, "");  // a non-object item reads as an empty player
  EXPECT_EQ(list[2].id, "p1");

  auto none = PlayerApi().getPlayers({.teamId = "t2"});
  answer({{"players", "none"}});
  EXPECT_TRUE(none.peek().empty());
}

TEST_F(GetPlayersTest, FailuresReachTheCaller) {
  auto players = PlayerApi().getPlayers({.teamId = "t1"});
  players.ignore();
  testing::fakeLoop().flushMicrotasks();
  http_->answer(400, Json{{"error", {{"code", "TeamNotFound"}}}}.dump());
  testing::fakeLoop().flushMicrotasks();
  ASSERT_TRUE(players.hasError());
  try {
    std::rethrow_exception(players.errorOrNull());
  } catch (const ApiError& e) {
    EXPECT_EQ(e.code, "TeamNotFound");
  }
}

}  // namespace
}  // namespace hf
