// The player, staff, draft and national-staff endpoints against a fake transport: paths,
// bodies, what the cache shares or holds, and what each write drops and reports only after
// it succeeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "app/api/api_notifications.h"
#include "app/api/api_test_support.h"
#include "app/api/models/draft_api.h"
#include "app/api/models/player_api.h"
#include "app/api/models/staff_api.h"
#include "app/api/read_post.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

class PlayerEndpointsTest : public testing::EndpointTest {
 protected:

  // Holds a read under each path (forever), so that a later invalidation shows.
  void holdReads(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
      auto read = readPost<Json>(p, nullptr, nullptr,
                                 {.holdUntil = [](const Json&) {
                                   return std::optional<std::int64_t>(INT64_MAX);
                                 }});
      answer(1);
    }
    http_->requests.clear();
  }
};

TEST_F(PlayerEndpointsTest, PlayerReadsSendTheirParametersAndShareOnlyWhileInFlight) {
  struct Case {
    const char* name;
    std::function<ui::Future<std::size_t>()> call;
    const char* path;
    const char* body;
    Json answer;
    std::size_t size;
  };
  const auto count = [](auto future) {
    return future.then([](const auto& list) { return list.size(); });
  };
  const Json two = Json::array({Json::object(), Json::object()});
  const Case cases[] = {
      {"rankings",
       [&] {
         return PlayerApi().getPlayerRankings("p1", "s2").then(
             [](const PlayerRankings& r) { return r.scopes.size(); });
       },
       "/player/GetPlayerRankings", R"({"playerId": "p1", "seasonId": "s2"})",
       {{"scopes", two}}, 2},
      {"best performances",
       [&] {
         return PlayerApi().getBestPerformances("p1").then(
             [](const PlayerBestPerformances& b) { return b.entries.size(); });
       },
       "/player/GetBestPerformances", R"({"playerId": "p1"})", Json::object(), 6},
      {"salary projection",
       [&] {
         return PlayerApi().getSalaryProjection("p1").then(
             [](const SalaryProjection& s) { return s.steps.size(); });
       },
       "/player/GetSalaryProjection", R"({"playerId": "p1"})", {{"steps", two}}, 2},
      {"records",
       [&] {
         return PlayerApi().getRecords("p1", {"League", "Cup"}).then(
             [](const PlayerRecords& r) { return r.moments.size(); });
       },
       "/player/GetRecords", R"({"playerId": "p1", "categories": ["League", "Cup"]})",
       {{"moments", two}}, 2},
      {"history", [&] { return count(PlayerApi().getPlayerHistory("p1")); },
       "/player/GetPlayerHistory", R"({"playerId": "p1"})", {{"entries", two}}, 2},
      {"salaries", [&] { return count(PlayerApi().getSalaryHistory("p1")); },
       "/player/GetSalaryHistory", R"({"playerId": "p1"})", {{"seasons", two}}, 2},
      {"injuries", [&] { return count(PlayerApi().getInjuryHistory("p1")); },
       "/player/GetInjuryHistory", R"({"playerId": "p1"})", {{"injuries", two}}, 2},
      {"recovery", [&] { return count(PlayerApi().getInjuryRecovery("i1")); },
       "/player/GetInjuryRecovery", R"({"injuryId": "i1"})", {{"days", two}}, 2},
      {"transfers", [&] { return count(PlayerApi().getTransferHistory("p1")); },
       "/player/GetTransferHistory", R"({"playerId": "p1", "offset": 0, "size": 30})",
       {{"transfers", two}}, 2},
      {"transfers, second page", [&] { return count(PlayerApi().getTransferHistory("p1", 30)); },
       "/player/GetTransferHistory", R"({"playerId": "p1", "offset": 30, "size": 30})",
       {{"transfers", "none"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http_->requests.clear();
    auto first = c.call();
    auto shared = c.call();
    fakeLoop().flushMicrotasks();
    ASSERT_EQ(http_->requests.size(), 1u);
    answer(c.answer);
    EXPECT_EQ(path(0), c.path);
    EXPECT_EQ(body(0), Json::parse(c.body));
    EXPECT_EQ(first.peek(), c.size);
    EXPECT_EQ(shared.peek(), c.size);
    auto later = c.call();  // nothing is held once answered
    answer(c.answer);
    EXPECT_EQ(http_->requests.size(), 2u);
  }
}

TEST_F(PlayerEndpointsTest, TransferEstimateAndShirtNumbersAlwaysAskAnew) {
  auto first = PlayerApi().getTransferEstimate("p1");
  auto second = PlayerApi().getTransferEstimate("p1");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(http_->requests.size(), 2u);
  answer({{"salesCount", 3}});
  answer({{"salesCount", 4}});
  EXPECT_EQ(path(0), "/player/GetTransferEstimate");
  EXPECT_EQ(body(0), Json::parse(R"({"playerId": "p1"})"));
  EXPECT_EQ(second.peek().salesCount, 4);

  http_->requests.clear();
  auto numbers = PlayerApi().getNumberOptions("p1");
  auto again = PlayerApi().getNumberOptions("p1");
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 2u);  // the second call dropped the first's request
  EXPECT_EQ(path(0), "/player/GetNumberOptions");
  EXPECT_EQ(body(0), Json::parse(R"({"playerId": "p1"})"));
  answer(Json::array({{{"number", 100}}, {{"number", 7}, {"unavailable", true}}}));
  answer({{"numbers", Json::array()}});  // not a list: no options
  ASSERT_EQ(numbers.peek().size(), 2u);
  EXPECT_TRUE(numbers.peek()[0].isDoubleZero());
  EXPECT_TRUE(numbers.peek()[1].unavailable);
  EXPECT_TRUE(again.peek().empty());
}

TEST_F(PlayerEndpointsTest, PlayerWritesDropTheirReadsAndReportOnlyAfterSuccess) {
  const std::vector<std::string> watched = {
      "/player/GetPlayer", "/player/GetNumberOptions", "/player/GetRecords", "/team/GetRoster",
      "/market/GetMarketPlayers", "/auction/GetAuction", "/tactic/GetTactic",
      "/training/GetTraining", "/staff/GetStaff", "/economy/GetSummary", "/calendar/GetCalendar"};
  const std::vector<std::string> refreshed = {"/player/GetPlayer", "/player/GetNumberOptions",
                                              "/team/GetRoster", "/market/GetMarketPlayers",
                                              "/auction/GetAuction"};
  std::vector<PlayerChange> changes;
  int economy = 0;
  const auto changeListener =
      addPlayerChangeListener([&](const PlayerChange& c) { changes.push_back(c); });
  const auto economyListener = addEconomyListener([&] { ++economy; });
  PlayerFaceParts face;
  face.eyeType = 3;
  struct Case {
    const char* name;
    std::function<ui::Future<void>()> call;
    const char* path;
    const char* body;
    const char* kind;
    std::optional<double> number;
    std::vector<std::string> dropped;
    int economy;
  };
  const Case cases[] = {
      {"avatar", [&] { return PlayerApi().updatePlayerAvatar("p1", face); }, "/player/UpdateAvatar",
       R"({"playerId": "p1", "skinColor": 0, "faceType": 0, "eyebrowType": 0, "eyeType": 3,
           "mouthType": 0, "noseType": 0, "hairColor": 0, "hairType": 0})",
       "updated", std::nullopt, refreshed, 0},
      {"quote", [&] { return PlayerApi().updatePlayerQuote("p1", "Hi"); }, "/player/UpdateQuote",
       R"({"playerId": "p1", "quote": "Hi"})", "updated", std::nullopt, refreshed, 0},
      {"no quote", [&] { return PlayerApi().updatePlayerQuote("p1", std::nullopt); },
       "/player/UpdateQuote", R"({"playerId": "p1", "quote": null})", "updated", std::nullopt,
       refreshed, 0},
      {"no nickname", [&] { return PlayerApi().updatePlayerNickname("p1", std::nullopt); },
       "/player/UpdateNickname", R"({"playerId": "p1", "nickname": null})", "updated",
       std::nullopt, refreshed, 0},
      {"number", [&] { return PlayerApi().updatePlayerNumber("p1", 23); }, "/player/UpdateNumber",
       R"({"playerId": "p1", "number": 23})", "updated", 23, refreshed, 0},
      {"fire", [&] { return PlayerApi().firePlayer("p1"); }, "/player/FirePlayer",
       R"({"playerId": "p1"})", "fired", std::nullopt,
       {"/player/GetPlayer", "/player/GetNumberOptions", "/player/GetRecords", "/team/GetRoster",
        "/market/GetMarketPlayers", "/auction/GetAuction", "/tactic/GetTactic",
        "/training/GetTraining", "/staff/GetStaff", "/economy/GetSummary"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    changes.clear();
    economy = 0;
    holdReads(watched);
    auto refused = c.call();
    refused.ignore();
    answer(nullptr, 409);
    EXPECT_TRUE(refused.hasError());
    EXPECT_TRUE(droppedOf(watched).empty());
    EXPECT_TRUE(changes.empty());

    auto write = c.call();
    answer(nullptr);
    EXPECT_FALSE(write.hasError());
    EXPECT_EQ(path(1), c.path);
    EXPECT_EQ(body(1), Json::parse(c.body));
    EXPECT_EQ(droppedOf(watched), c.dropped);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].playerId, "p1");
    EXPECT_EQ(changes[0].kind, c.kind);
    EXPECT_EQ(changes[0].number, c.number);
    EXPECT_EQ(economy, c.economy);
    invalidateReads();
  }
}

TEST_F(PlayerEndpointsTest, StaffWrites) {
  const std::vector<std::string> watched = {"/staff/Get", "/staff/GetStaffHistory",
                                            "/player/GetPlayer", "/economy/GetSummary",
                                            "/team/GetRoster"};
  int economy = 0;
  const auto economyListener = addEconomyListener([&] { ++economy; });
  holdReads(watched);
  auto fire = StaffApi().fireStaff("t1", "s1");
  answer(nullptr);
  EXPECT_EQ(path(0), "/staff/Fire");
  EXPECT_EQ(body(0), Json::parse(R"({"teamId": "t1", "staffId": "s1"})"));
  EXPECT_EQ(droppedOf(watched), (std::vector<std::string>{"/staff/Get", "/staff/GetStaffHistory",
                                                          "/economy/GetSummary"}));
  EXPECT_EQ(economy, 1);

  invalidateReads();
  holdReads(watched);
  auto hire = StaffApi().internalHire("t1", "p1", "Coach", "Advanced", "Beginner");
  answer(nullptr);
  EXPECT_EQ(path(0), "/staff/InternalHire");
  EXPECT_EQ(body(0), Json::parse(R"({"teamId": "t1", "playerId": "p1", "type": "Coach",
                                     "skill": "Advanced", "specialty": "Beginner"})"));
  EXPECT_EQ(droppedOf(watched),
            (std::vector<std::string>{"/staff/Get", "/staff/GetStaffHistory", "/player/GetPlayer",
                                      "/economy/GetSummary"}));
  EXPECT_EQ(economy, 2);

  auto candidates = StaffApi().getInternalHirePlayers("t1");
  answer({{"players", {{{"id", "p1"}}}}, {"terms", Json::array()}});
  EXPECT_EQ(path(1), "/staff/GetInternalHirePlayers");
  EXPECT_EQ(body(1), Json::parse(R"({"teamId": "t1"})"));
  EXPECT_EQ(candidates.peek().players.size(), 1u);
}

TEST_F(PlayerEndpointsTest, DraftProspectsAreNumberedByTheirIdsAndOrderedByViewOrder) {
  const Json forward = {{"players",
                         {{{"id", "a"}, {"viewOrder", 2}},
                          {{"id", "b"}, {"viewOrder", 0}},
                          {{"id", "c"}, {"viewOrder", 1}},
                          {{"id", "d"}, {"viewOrder", 1}}}}};
  auto first = DraftApi().getTeamDraftPlayers("t1");
  answer(forward);
  EXPECT_EQ(path(0), "/draft/GetTeamDraftPlayers");
  EXPECT_EQ(body(0), Json::parse(R"({"teamId": "t1"})"));
  std::vector<std::string> order;
  std::map<std::string, double> numbers;
  for (const Prospect& p : first.peek()) {
    order.push_back(p.id);
    numbers[p.id] = p.prospectNumber;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "d", "a"}));
  // Numbered by the text order of the ids' SHA-256 digests: d 18ac.., c 2e7d.., b 3e23..,
  // a ca97...
  EXPECT_EQ(numbers, (std::map<std::string, double>{{"a", 4}, {"b", 3}, {"c", 2}, {"d", 1}}));

  Json reversed = forward;
  std::reverse(reversed["players"].begin(), reversed["players"].end());
  auto second = DraftApi().getTeamDraftPlayers("t1");
  answer(reversed);
  for (const Prospect& p : second.peek()) EXPECT_EQ(p.prospectNumber, numbers[p.id]) << p.id;
  // Equal view orders keep the answer's order.
  EXPECT_EQ(second.peek()[1].id, "d");
  EXPECT_EQ(second.peek()[2].id, "c");

  auto asList = DraftApi().getTeamDraftPlayers("t2");
  answer(Json::array({{{"id", "x"}}}));
  EXPECT_EQ(asList.peek().at(0).prospectNumber, 1);
}

TEST_F(PlayerEndpointsTest, DraftStepsAndDrills) {
  const std::vector<std::string> watched = {"/draft/GetTeamDraft", "/draft/GetTeamDraftPlayers",
                                            "/draft/GetDraftHistory"};
  holdReads(watched);
  auto scouted = DraftApi().scoutPlayer("t1", "d1");
  answer({{"id", "d1"}, {"state", "Scouted"}, {"bestPosition", "Center"}});
  EXPECT_EQ(path(0), "/draft/ScoutPlayer");
  EXPECT_EQ(body(0), Json::parse(R"({"teamId": "t1", "draftPlayerId": "d1"})"));
  EXPECT_EQ(scouted.peek().status, "scouted");
  EXPECT_EQ(scouted.peek().position, "C");
  EXPECT_EQ(droppedOf(watched),
            (std::vector<std::string>{"/draft/GetTeamDraft", "/draft/GetTeamDraftPlayers"}));

  auto interviewed = DraftApi().interviewPlayer("t1", "d1");
  answer({{"id", "d1"}, {"state", "Interviewed"}, {"grade", "B"}});
  EXPECT_EQ(path(1), "/draft/InterviewPlayer");
  EXPECT_EQ(interviewed.peek().grade, "B");

  const std::pair<const char*, const char*> drills[] = {
      {"combine", "/draft/ScoutCombine"},   {"group", "/draft/GroupDemonstration"},
      {"gather", "/draft/GatherAndShoot"},  {"extra", "/draft/ExtraPass"},
      {"postup", "/draft/PostUpDribble"},   {"onball", "/draft/OnBallDefense"},
      {"cut", "/draft/CutInside"}};
  for (const auto& [key, drillPath] : drills) {
    SCOPED_TRACE(key);
    http_->requests.clear();
    invalidateReads();
    holdReads(watched);
    auto drill = DraftApi().runDraftDrill("t1", key);
    answer(nullptr);
    EXPECT_EQ(path(0), drillPath);
    EXPECT_EQ(body(0), Json::parse(R"({"id": "t1"})"));
    EXPECT_EQ(droppedOf(watched).size(), 2u);
  }
  http_->requests.clear();
  auto unknown = DraftApi().runDraftDrill("t1", "Combine");
  unknown.ignore();
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(unknown.hasError());
  EXPECT_TRUE(http_->requests.empty());
}

TEST_F(PlayerEndpointsTest, NationalProspectExportPagesUntilNothingNewOrAShortPage) {
  const auto pageBody = [](const std::string& id, std::int64_t offset, std::int64_t size) {
    return Json{{"nationalTeamId", id}, {"offset", offset}, {"size", size}, {"sort", "Potential"}};
  };
  const auto page = [](int first, int count) {
    Json prospects = Json::array();
    for (int i = 0; i < count; ++i) prospects.push_back({{"id", "n" + std::to_string(first + i)}});
    return Json{{"total", 999}, {"prospects", prospects}};
  };
  const auto size = NationalStaffApi::kExportPageSize;
  {
    auto exported = NationalStaffApi().exportProspects("nt1", pageBody);
    answer(page(0, size));
    answer(page(size, size));
    answer(page(2 * size, 5));
    ASSERT_EQ(http_->requests.size(), 3u);
    EXPECT_EQ(path(2), "/nationalstaff/ExportProspects");
    EXPECT_EQ(body(2), (Json{{"nationalTeamId", "nt1"},
                             {"offset", 2 * size},
                             {"size", size},
                             {"sort", "Potential"}}));
    EXPECT_EQ(exported.peek().size(), static_cast<std::size_t>(2 * size + 5));
    EXPECT_EQ(exported.peek().back().at("id"), "n" + std::to_string(2 * size + 4));
  }
  {
    http_->requests.clear();
    auto repeated = NationalStaffApi().exportProspects("nt2", pageBody);
    answer(page(0, size));
    answer(page(0, size));  // only prospects already seen: the export ends
    EXPECT_EQ(http_->requests.size(), 2u);
    EXPECT_EQ(repeated.peek().size(), static_cast<std::size_t>(size));
  }
  {
    http_->requests.clear();
    auto failed = NationalStaffApi().exportProspects("nt3", pageBody);
    failed.ignore();
    answer(page(0, size));
    answer(nullptr, 500);
    EXPECT_TRUE(failed.hasError());
  }
  {
    http_->requests.clear();
    auto capped = NationalStaffApi().exportProspects("nt4", pageBody);
    for (int i = 0; i < NationalStaffApi::kExportMaxPages; ++i) answer(page(i * size, size));
    fakeLoop().flushMicrotasks();
    EXPECT_EQ(http_->requests.size(), static_cast<std::size_t>(NationalStaffApi::kExportMaxPages));
    EXPECT_EQ(capped.peek().size(),
              static_cast<std::size_t>(NationalStaffApi::kExportMaxPages * size));
  }
}

TEST_F(PlayerEndpointsTest, NationalStaffWrites) {
  const std::vector<std::string> watched = {
      "/nationalstaff/GetStaff", "/nationalstaff/GetMyStaffPosts", "/nationalstaff/GetProspects",
      "/nationalstaff/GetClubSharing", "/nationalstaff/GetElection"};
  holdReads(watched);
  auto leave = NationalStaffApi().leaveStaff("nt1");
  answer(nullptr);
  EXPECT_EQ(path(0), "/nationalstaff/LeaveStaff");
  EXPECT_EQ(body(0), Json::parse(R"({"nationalTeamId": "nt1"})"));
  EXPECT_EQ(droppedOf(watched),
            (std::vector<std::string>{"/nationalstaff/GetStaff", "/nationalstaff/GetMyStaffPosts",
                                      "/nationalstaff/GetProspects"}));

  invalidateReads();
  holdReads(watched);
  auto club = NationalStaffApi().updateClubSharing("t1", true);
  answer({{"isShared", true}, {"players", {{{"id", "p1"}, {"isShared", true}}}}});
  EXPECT_EQ(path(0), "/nationalstaff/UpdateClubSharing");
  EXPECT_EQ(body(0), Json::parse(R"({"teamId": "t1", "isShared": true})"));
  EXPECT_TRUE(club.peek().isShared);
  EXPECT_EQ(droppedOf(watched), (std::vector<std::string>{"/nationalstaff/GetClubSharing"}));

  auto player = NationalStaffApi().updatePlayerSharing("t1", "p1", false);
  answer({{"isShared", false}});
  EXPECT_EQ(path(1), "/nationalstaff/UpdatePlayerSharing");
  EXPECT_EQ(body(1), Json::parse(R"({"teamId": "t1", "playerId": "p1", "isShared": false})"));
  EXPECT_FALSE(player.peek().isShared);
}

}  // namespace
}  // namespace hf
