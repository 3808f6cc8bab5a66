// The competition, world and season-event endpoints against a fake transport: paths and
// parameter maps per read, the stage page normalisation, sharing while in flight, and the
// reads each write drops only after it succeeded.
#include "app/api/models/competition_api.h"

#include <gtest/gtest.h>

#include "app/api/api_test_support.h"
#include "app/api/models/season_event_api.h"
#include "app/api/models/world_api.h"
#include "app/api/read_post.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

class CompetitionApiTest : public testing::EndpointTest {};

TEST_F(CompetitionApiTest, ReadsSendTheirPathAndParameters) {
  struct Case {
    const char* name;
    std::function<ui::Future<std::string>()> call;
    const char* path;
    const char* body;
    Json answer;
    const char* result;
  };
  const auto text = [](auto future, auto pick) {
    return future.then([pick](const auto& value) { return std::string(pick(value)); });
  };
  const Case cases[] = {
      {"competition is normalised",
       [&] {
         return text(CompetitionApi().getCompetition("c1"),
                     [](const Competition& c) { return c.primaryTint.value_or("-"); });
       },
       "/competition/GetCompetition", R"({"competitionId":"c1"})",
       {{"id", "c1"}, {"appearance", {{"primaryTint", "#010203"}}}}, "#010203"},
      {"listing sends the request body",
       [&] {
         return text(CompetitionApi().getCompetitions(
                         {.type = "Cup", .offset = 30, .size = 30, .explicitKeys = {"level"}}),
                     [](const CompetitionListing& l) { return l.competitions.at(0).id; });
       },
       "/competition/GetCompetitions", R"({"type":"Cup","level":null,"offset":30,"size":30})",
       {{"competitions", {{{"id", "x"}}}}}, "x"},
      {"stage page defaults, capped size, empty team id left out",
       [&] {
         return text(CompetitionApi().getMatches({.competitionStageId = "s", .size = 50}, ""),
                     [](const CompetitionMatches& m) { return std::to_string(m.matches.size()); });
       },
       "/competition/GetMatches",
       R"({"competitionStageId":"s","phase":null,"roundNumber":null,"sortType":"Asc","offset":0,"size":30})",
       {{"matches", {Json::object()}}}, "1"},
      {"stage page with team and filters",
       [&] {
         return text(CompetitionApi().getMatches({.competitionStageId = "s", .phase = "Final",
                                                  .roundNumber = 3, .sortType = "Desc",
                                                  .offset = 30, .size = 10},
                                                 "t1"),
                     [](const CompetitionMatches& m) { return std::to_string(m.matches.size()); });
       },
       "/competition/GetMatches",
       R"({"competitionStageId":"s","teamId":"t1","phase":"Final","roundNumber":3,"sortType":"Desc","offset":30,"size":10})",
       {{"matches", "none"}}, "0"},
      {"league injuries",
       [&] {
         return text(CompetitionApi().getLeagueInjuries("s"),
                     [](const LeagueInjuries& i) { return i.players.at(0).teamName; });
       },
       "/competition/GetLeagueInjuries", R"({"competitionStageId":"s"})",
       {{"players", {{{"team", {{"name", "Owls"}}}}}}}, "Owls"},
      {"salary stats",
       [&] {
         return text(CompetitionApi().getSalaryStats("s"), [](const SalaryStats& s) {
           return std::to_string(s.teams.at(0).total);
         });
       },
       "/competition/GetSalaryStats", R"({"competitionStageId":"s"})",
       {{"teams", {{{"total", "900"}}}}}, "900"},
      {"national rankings default paging",
       [&] {
         return text(WorldApi().getNationalTeamRankings({}),
                     [](const std::vector<NationalTeamRanking>& r) {
                       return std::to_string(r.size());
                     });
       },
       "/world/GetNationalTeamRankings", R"({"isSenior":true,"offset":0,"size":200})",
       {{"rankings", {Json::object(), Json::object()}}}, "2"},
      {"best teams",
       [&] {
         return text(WorldApi().getBestTeams(),
                     [](const BestTeams& b) { return b.hk3History.at(0).teamId; });
       },
       "/world/GetBestTeams", "{}", {{"hk3History", {{{"teamId", "w"}}}}}, "w"},
      {"season celebration that is not a map",
       [&] {
         return text(SeasonCelebrationApi().getSeasonCelebration("t1"),
                     [](const std::optional<SeasonCelebration>& c) { return c ? "some" : "none"; });
       },
       "/seasoncelebration/GetSeasonCelebration", R"({"teamId":"t1"})",
       {{"celebration", "done"}}, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http_->requests.clear();
    auto first = c.call();
    auto shared = c.call();
    fakeLoop().flushMicrotasks();
    ASSERT_EQ(http_->requests.size(), 1u);  // shared while in flight
    answer(c.answer);
    EXPECT_EQ(path(0), c.path);
    EXPECT_EQ(body(0).dump(), Json::parse(c.body).dump());
    EXPECT_EQ(first.peek(), c.result);
    EXPECT_EQ(shared.peek(), c.result);
    auto again = c.call();  // nothing is held afterwards
    answer(c.answer);
    EXPECT_EQ(http_->requests.size(), 2u);
    EXPECT_EQ(again.peek(), c.result);
  }
}

TEST_F(CompetitionApiTest, StagePageMatchesGetStatusAndScores) {
  auto page = CompetitionApi().getMatches({.competitionStageId = "s1"});
  answer({{"matches",
           {{{"id", "done"}, {"finishedAt", "2024-01-01T00:00:00Z"}, {"isLive", true},
             {"competitionEditionId", "e"},
             {"matchTeams",
              {{{"teamId", "a"}, {"periodsScore", {20, "x", 18}}},
               {{"teamId", "b"}, {"score", 99}}}}},
            {{"id", "live"}, {"isLive", true}},
            {{"id", "later"}, {"isLive", "yes"}}}}});
  const auto& matches = page.peek().matches;
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[0].status, "Finished");
  EXPECT_EQ(matches[0].matchTeams[0].score, 38);
  EXPECT_FALSE(matches[0].matchTeams[1].score);  // no periods: no score
  EXPECT_EQ(matches[0].competitionStageId, "s1");
  EXPECT_FALSE(matches[0].competitionEditionId);
  EXPECT_EQ(matches[1].status, "InProgress");
  EXPECT_EQ(matches[2].status, "Scheduled");
}

TEST_F(CompetitionApiTest, WritesDropTheirReadsOnlyAfterSuccess) {
  struct Case {
    const char* name;
    std::function<ui::Future<void>()> call;
    const char* path;
    const char* body;
    const char* dropped;
  };
  const auto done = [](auto future) { return future.then([](const auto&) {}); };
  const Case cases[] = {
      {"MVP ballot",
       [&] {
         return done(MvpVoteApi().castMvpBallot("e1", "t1", {.firstPlayerId = "p1",
                                                             .thirdPlayerId = "p3"}));
       },
       "/mvpvote/CastMvpBallot",
       R"({"competitionEditionId":"e1","teamId":"t1","firstPlayerId":"p1","secondPlayerId":null,"thirdPlayerId":"p3"})",
       "/mvpvote/GetMvpBallot"},
      {"celebration acknowledged",
       [&] { return SeasonCelebrationApi().acknowledgeSeasonCelebration("c9"); },
       "/seasoncelebration/AcknowledgeSeasonCelebration", R"({"celebrationId":"c9"})",
       "/seasoncelebration/GetSeasonCelebration"},
      {"home tip-off", [&] { return done(HomeTipOffApi().setHomeTipOff("t1", -30)); },
       "/hometipoff/SetHomeTipOff", R"({"teamId":"t1","shiftMinutes":-30})",
       "/hometipoff/GetHomeTipOff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool succeed : {false, true}) {
      SCOPED_TRACE(succeed ? "success" : "failure");
      http_->requests.clear();
      auto before = readPost<ui::Json>(c.dropped, Json{{"teamId", "t1"}}, nullptr);
      fakeLoop().flushMicrotasks();
      auto write = c.call();
      write.ignore();
      fakeLoop().flushMicrotasks();
      ASSERT_EQ(http_->requests.size(), 2u);
      EXPECT_EQ(path(1), c.path);
      EXPECT_EQ(body(1).dump(), Json::parse(c.body).dump());
      // Answer the write (the second open request) first.
      ui::HttpResponse response;
      response.status = succeed ? 200 : 500;
      response.body = succeed ? Json{{"response", Json::object()}}.dump() : "";
      response.url = http_->requests.at(1)->request.url;
      http_->requests.at(1)->answer.complete(std::move(response));
      fakeLoop().flushMicrotasks();
      EXPECT_EQ(write.hasError(), !succeed);
      auto after = readPost<ui::Json>(c.dropped, Json{{"teamId", "t1"}}, nullptr);
      fakeLoop().flushMicrotasks();
      // Dropped: the read is sent anew instead of sharing the one in flight.
      EXPECT_EQ(http_->requests.size(), succeed ? 3u : 2u);
      while (http_->openCount() != 0) http_->answer(200, R"({"response": {}})");
      fakeLoop().flushMicrotasks();
      EXPECT_FALSE(before.hasError());
      EXPECT_FALSE(after.hasError());
    }
  }
}

}  // namespace
}  // namespace hf
