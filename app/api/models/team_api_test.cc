// The team area's reads against a fake transport: parameters, list fields, the schedule
// defaults, jersey numbers, transfer positions, trophies with their seasons, the hall of
// fame and the checked weekly statistics.
#include "app/api/models/team_api.h"

#include <gtest/gtest.h>

#include "app/api/api_test_support.h"
#include "app/api/models/model_read_error.h"
#include "app/api/read_post.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

class TeamApiTest : public testing::EndpointTest {};

TEST_F(TeamApiTest, ListReadsSendTheTeamIdAndReadTheirField) {
  struct Case {
    const char* name;
    std::function<ui::Future<std::size_t>()> call;
    const char* path;
    const char* field;
  };
  const auto count = [](auto future) {
    return future.then([](const auto& list) { return list.size(); });
  };
  const Case cases[] = {
      {"name history", [&] { return count(TeamApi().getTeamNameHistory("t1")); },
       "/team/GetTeamNameHistory", "periods"},
      {"managers", [&] { return count(TeamApi().getManagerHistory("t1")); },
       "/team/GetManagerHistory", "managers"},
      {"seasons", [&] { return count(TeamApi().getTeamHistory("t1")); }, "/team/GetTeamHistory",
       "seasons"},
      {"flags", [&] { return count(TeamApi().getFlags("t1")); }, "/team/GetFlags", "flags"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http_->requests.clear();
    auto read = c.call();
    answer({{c.field, {{{"name", "x"}}, Json::object()}}});
    EXPECT_EQ(path(0), c.path);
    EXPECT_EQ(body(0), Json::parse(R"({"teamId": "t1"})"));
    EXPECT_EQ(read.peek(), 2u);
    http_->requests.clear();
    auto wrongShape = c.call();
    answer({{c.field, "none"}});
    EXPECT_EQ(wrongShape.peek(), 0u);
  }
}

TEST_F(TeamApiTest, JerseyNumbersScheduleAndTransfers) {
  auto numbers = TeamApi().getUsedJerseyNumbers("t1");
  answer({{"jerseyNumbers", {4, "x", 12}}});
  EXPECT_EQ(numbers.peek(), (std::vector<double>{4, 0, 12}));

  auto schedule = TeamApi().getSchedule("t1", "s9");
  answer({{"matches",
           {{{"id", "m1"}, {"competition", {{"name", "Cup"}}}, {"isTelevised", "yes"}},
            {{"id", "m2"}, {"competition", "Cup"}},
            7}}});
  EXPECT_EQ(body(1), Json::parse(R"({"teamId": "t1", "seasonId": "s9", "offset": 0, "size": 50})"));
  const auto& matches = schedule.peek();
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_TRUE(matches[0].competition.has_value());
  EXPECT_FALSE(matches[0].isTelevised.has_value());
  EXPECT_FALSE(matches[1].competition.has_value());
  EXPECT_EQ(matches[2].id, "");

  auto paged = TeamApi().getSchedule("t1", "s9", {.offset = 50, .size = 25});
  answer(Json::array({{{"id", "m3"}}}));  // the answer itself is the list
  EXPECT_EQ(body(2).at("offset"), 50);
  EXPECT_EQ(body(2).at("size"), 25);
  EXPECT_EQ(paged.peek().at(0).id, "m3");

  auto transfers = TeamApi().getTransferHistory("t1", true, 30, 10);
  answer({{"entries",
           {{{"transferredAt", "2024-01-02"}, {"player", {{"id", "p1"}}}},
            {{"transferredAt", "2024-01-03"}, {"player", {{"id", "p2"}}}}}}});
  EXPECT_EQ(body(3), Json::parse(R"({"teamId": "t1", "offset": 30, "size": 10, "marketOnly": true})"));
  const auto& entries = transfers.peek();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "p1-2024-01-02-30");
  EXPECT_EQ(entries[1].key, "p2-2024-01-03-31");
}

TEST_F(TeamApiTest, TrophiesTakeTheirSeasonNumberFromTheSeasonListing) {
  auto first = TeamApi().getTrophies("a b/c");
  auto shared = TeamApi().getTrophies("a b/c");
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 2u);  // one trophy read, shared, and the season list
  EXPECT_EQ(path(0), "/team/GetTrophies?id=a%20b%2Fc");
  EXPECT_TRUE(body(0).is_null());
  EXPECT_EQ(path(1), "/season/GetSeasons");
  http_->answer(200, Json{{"response",
                           {{"trophies",
                             {{{"trophyType", "LeagueTrophy"}, {"seasonId", "s1"}},
                              {{"seasonId", "s1"}, {"season", 3}},
                              {{"seasonId", "s404"}},
                              {{"seasonId", ""}},
                              {{"seasonId", 5}}}}}}}
                             .dump());
  answer({{"seasons", {{{"id", "s1"}, {"number", 7}}, {{"id", "s1"}, {"number", 8}}}}});
  const auto& trophies = first.peek();
  ASSERT_EQ(trophies.size(), 5u);
  EXPECT_EQ(trophies[0].season, 8);  // a later season with the same id wins
  EXPECT_EQ(trophies[1].season, 3);
  EXPECT_FALSE(trophies[2].season.has_value());
  EXPECT_FALSE(trophies[3].season.has_value());
  EXPECT_FALSE(trophies[4].season.has_value());
  EXPECT_EQ(shared.peek().size(), 5u);

  auto failing = TeamApi().getTrophies("t1");
  failing.ignore();
  fakeLoop().flushMicrotasks();
  http_->answer(500, "");
  answer({{"seasons", Json::array()}});
  EXPECT_TRUE(failing.hasError());
}

TEST_F(TeamApiTest, HallOfFameReadsTheNestedPlayers) {
  auto hall = TeamApi().getHallOfFame("t1");
  answer(Json::parse(R"({
      "canElect": true, "gamesRequired": "12",
      "hallOfFamers": [
        {"id": "entry-1", "number": 9, "joinedTeamDate": "2020-01-01", "leftTeamDate": null,
         "onRoster": false,
         "player": {"id": "p1", "firstName": "Al", "lastName": "Bo", "number": 23,
                    "skinColor": 2, "hairType": "4", "bestPosition": "C"}},
        {"joinedTeamDate": "2021-02-02"}],
      "eligiblePlayers": [
        {"id": "entry-2", "gamesPlayed": "40", "onRoster": "no",
         "player": {"id": "p2", "firstName": "Cy", "bestPosition": "PG", "eyeType": 3}}]})"));
  EXPECT_EQ(path(0), "/team/GetHallOfFame");
  EXPECT_EQ(body(0), Json::parse(R"({"teamId": "t1"})"));
  const HallOfFameInfo& info = hall.peek();
  EXPECT_TRUE(info.canElect);
  EXPECT_EQ(info.gamesRequired, 12);
  ASSERT_EQ(info.players.size(), 2u);
  const Json first = info.players[0].toJson();
  EXPECT_EQ(first.at("playerId"), "p1");  // the player's id, not the entry's
  EXPECT_TRUE(first.at("number").is_null());
  EXPECT_EQ(first.at("skinColor"), 2);
  EXPECT_EQ(first.at("hairType"), 4);
  EXPECT_EQ(first.at("careerStartDate"), "2020-01-01");
  EXPECT_TRUE(first.at("careerEndDate").is_null());
  EXPECT_EQ(first.at("onRoster"), false);
  EXPECT_EQ(first.at("bestPosition"), "C");
  const Json second = info.players[1].toJson();  // no player object: the reader's defaults
  EXPECT_EQ(second.at("playerId"), "");
  EXPECT_EQ(second.at("firstName"), "");
  EXPECT_EQ(second.at("careerStartDate"), "2021-02-02");
  ASSERT_EQ(info.eligiblePlayers.size(), 1u);
  EXPECT_EQ(info.eligiblePlayers[0].playerId, "p2");
  EXPECT_EQ(info.eligiblePlayers[0].bestPosition, "PG");
  EXPECT_EQ(info.eligiblePlayers[0].gamesPlayed, 40);
  EXPECT_TRUE(info.eligiblePlayers[0].onRoster);
  EXPECT_EQ(info.eligiblePlayers[0].toJson().at("eyeType"), 3);

  auto unreadable = TeamApi().getHallOfFame("t1");
  answer({{"gamesRequired", true}, {"hallOfFamers", "none"}});
  EXPECT_FALSE(unreadable.peek().gamesRequired.has_value());
  EXPECT_TRUE(unreadable.peek().players.empty());
  EXPECT_FALSE(unreadable.peek().canElect);
}

TEST_F(TeamApiTest, HallOfFameNationalMatchesAndElection) {
  auto seasons = TeamApi().getHallOfFameNationalMatchesSeasons("t1", "p1");
  answer({{"seasons", {"s1", 2, nullptr}}});
  EXPECT_EQ(path(0), "/team/GetHallOfFameNationalMatchesSeasons");
  EXPECT_EQ(body(0), Json::parse(R"({"teamId": "t1", "playerId": "p1"})"));
  EXPECT_EQ(seasons.peek(), (std::vector<std::string>{"s1", "2", ""}));

  auto matches = TeamApi().getHallOfFameNationalMatches("t1", "p1", "s1");
  answer({{"matches", {{{"id", "m1"}, {"playerStats", {{"points", "17"}}}}}}});
  EXPECT_EQ(path(1), "/team/GetHallOfFameNationalMatches");
  EXPECT_EQ(body(1), Json::parse(R"({"teamId": "t1", "playerId": "p1", "seasonId": "s1"})"));
  ASSERT_EQ(matches.peek().size(), 1u);
  EXPECT_EQ(matches.peek()[0].playerStats.points, 17);

  // A held hall-of-fame read is dropped only after a successful election.
  const auto heldCount = [&] {
    const std::size_t before = http_->requests.size();
    auto read = TeamApi().getHallOfFameNationalMatchesSeasons("t1", "p1");
    read.ignore();
    fakeLoop().flushMicrotasks();
    return http_->requests.size() - before;
  };
  auto pending = TeamApi().getHallOfFameNationalMatchesSeasons("t1", "p1");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(heldCount(), 0u);  // shared while in flight

  auto failed = TeamApi().addHallOfFamePlayer("t1", "p9");
  failed.ignore();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(path(3), "/team/AddHallOfFamePlayer");
  EXPECT_EQ(body(3), Json::parse(R"({"teamId": "t1", "playerId": "p9"})"));
  http_->requests[3]->answer.complete(
      ui::HttpResponse{.status = 500, .url = http_->requests[3]->request.url});
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(failed.hasError());
  EXPECT_EQ(heldCount(), 0u);  // nothing dropped

  auto elected = TeamApi().addHallOfFamePlayer("t1", "p9");
  fakeLoop().flushMicrotasks();
  http_->requests.back()->answer.complete(
      ui::HttpResponse{.status = 200,
                       .body = Json{{"response", nullptr}}.dump(),
                       .url = http_->requests.back()->request.url});
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(elected.hasError());
  EXPECT_EQ(heldCount(), 1u);  // the in-flight read was dropped: the next one is sent anew
  pending.ignore();
  while (http_->openCount() > 0) answer({{"seasons", Json::array()}});
}

TEST_F(TeamApiTest, WeeklyStatsFlattenRowsAndCheckTheMinutes) {
  const auto row = [](const char* id, double minutes) {
    return Json{{"minutes", minutes},
                {"points", 10},
                {"player",
                 {{"id", id},
                  {"firstName", "F"},
                  {"skinColor", 1},
                  {"avatar", {{"skinColor", 5}, {"hairType", 2}}}}}};
  };
  const auto breakdown = [](const char* id, double total, double centerMinutes) {
    return Json{{"totalMinutes", total},
                {"pointGuardStats", {{"minutes", total - centerMinutes}}},
                {"centerStats", {{"minutes", centerMinutes}, {"trainingPerformance", "A"}}},
                {"player", {{"id", id}, {"lastName", "L"}}}};
  };

  auto good = TeamApi().getWeeklyStats("t1");
  answer({{"weekStart", "2024-01-01"},
          {"isMatchInProgress", true},
          {"stats", {row("p1", 32), row("p2", 0)}},
          {"matchBreakdown", {breakdown("p2", 0, 0), breakdown("p1", 32, 12)}},
          {"breakdown", {breakdown("p3", 5, 99)}}});  // the season list is not checked
  EXPECT_EQ(path(0), "/team/GetWeeklyStats");
  EXPECT_EQ(body(0), Json::parse(R"({"teamId": "t1"})"));
  const WeeklyStats& week = good.peek();
  EXPECT_EQ(week.weekStart, "2024-01-01");
  EXPECT_TRUE(week.isMatchInProgress);
  ASSERT_EQ(week.stats.size(), 2u);
  EXPECT_EQ(week.stats[0].id, "p1");
  EXPECT_EQ(week.stats[0].firstName, "F");
  EXPECT_EQ(week.stats[0].points, 10);
  EXPECT_EQ(week.stats[0].face.skinColor, 5);  // the avatar wins over the player's own key
  EXPECT_EQ(week.stats[0].face.hairType, 2);
  EXPECT_EQ(week.matchBreakdown[1].lastName, "L");
  EXPECT_EQ(week.matchBreakdown[1].centerStats.trainingPerformance, "A");
  EXPECT_EQ(week.breakdown.at(0).id, "p3");

  struct Case {
    const char* name;
    Json response;
    const char* message;
    const char* path;
  };
  const char* differ = "Weekly box score and position minutes differ";
  const Case cases[] = {
      {"no position data", {{"stats", {row("p1", 0)}}, {"matchBreakdown", nullptr}},
       "Weekly match position data is missing", "$"},
      {"a row without its player",
       {{"stats", {row("p1", 0), {{"minutes", 0}}}}, {"matchBreakdown", Json::array()}},
       "GetWeeklyStats: a row without its player", "stats[1]"},
      {"a player without a breakdown",
       {{"stats", {row("p1", 0)}}, {"matchBreakdown", Json::array()}}, differ, "$"},
      {"a breakdown without a player",
       {{"stats", Json::array()}, {"matchBreakdown", {breakdown("p1", 0, 0)}}}, differ, "$"},
      {"positions short of the total",
       {{"stats", {row("p1", 32)}},
        {"matchBreakdown",
         {{{"totalMinutes", 32},
           {"pointGuardStats", {{"minutes", 19}}},
           {"centerStats", {{"minutes", 12}}},
           {"player", {{"id", "p1"}}}}}}},
       differ, "$"},
      {"box score against the total",
       {{"stats", {row("p1", 30)}}, {"matchBreakdown", {breakdown("p1", 32, 12)}}}, differ, "$"},
      {"a repeated player",
       {{"stats", {row("p1", 32), row("p1", 32)}},
        {"matchBreakdown", {breakdown("p1", 32, 12)}}},
       differ, "$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = TeamApi().getWeeklyStats("t1");
    read.ignore();
    answer(c.response);
    ASSERT_TRUE(read.hasError());
    const auto* error = errorAs<ModelReadError>(read.errorOrNull());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), c.message);
    EXPECT_EQ(error->path(), c.path);
  }
}

}  // namespace
}  // namespace hf
