// The reads of the team, player, market, scrimmage and app directory areas added beside the
// older endpoint methods: path, parameters, decoding, sharing, the forced name-change read,
// the retried next-match read and the busy-retried scrimmage searches.
#include <gtest/gtest.h>

#include "app/api/api_test_support.h"
#include "app/api/errors.h"
#include "app/api/models/app_directory_api.h"
#include "app/api/models/draft_shortlist_api.h"
#include "app/api/models/market_api.h"
#include "app/api/models/player_api.h"
#include "app/api/models/scrimmage_api.h"
#include "app/api/models/tactic_api.h"
#include "app/api/models/team_api.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

class EndpointMethodsTest : public testing::EndpointTest {};

TEST_F(EndpointMethodsTest, PathsParametersAndDecoding) {
  struct Case {
    const char* name;
    std::function<ui::Future<Json>()> call;
    const char* path;
    const char* body;      // "null" for no body
    const char* response;
    const char* result;    // what the test reads back from the decoded value
    bool shared;           // a second call in flight sends nothing
  };
  const Case cases[] = {
      {"next match",
       [] {
         return TeamApi().getNextMatch("t1").then([](const std::optional<NextMatch>& m) {
           return m ? Json(m->id + "/" + m->opponentTeam.name) : Json();
         });
       },
       "/team/GetNextMatch", R"({"teamId":"t1"})",
       R"({"id":"m7","opponentTeam":{"name":"Owls"}})", R"("m7/Owls")", true},
      {"no next match",
       [] {
         return TeamApi().getNextMatch("t1").then(
             [](const std::optional<NextMatch>& m) { return Json(m.has_value()); });
       },
       "/team/GetNextMatch", R"({"teamId":"t1"})", "null", "false", true},
      {"national team advert",
       [] {
         return TeamApi().getNationalTeamAd("n1").then(
             [](const std::optional<NationalTeamAd>& ad) {
               return ad ? Json(ad->message) : Json();
             });
       },
       "/team/GetNationalTeamAdBySide", R"({"nationalTeamId":"n1"})",
       R"({"message":"Join us"})", R"("Join us")", true},
      {"national team advert answered null",
       [] {
         return TeamApi().getNationalTeamAd("n1").then(
             [](const std::optional<NationalTeamAd>& ad) { return Json(ad.has_value()); });
       },
       "/team/GetNationalTeamAdBySide", R"({"nationalTeamId":"n1"})", "null", "false", true},
      {"name change is forced",
       [] {
         return TeamApi().getTeamNameChange("t1").then(
             [](const TeamNameChange& c) { return Json(c.freeUntil.has_value()); });
       },
       "/team/GetTeamNameChange", R"({"teamId":"t1"})", R"({"freeUntil":"2026-01-02T00:00:00Z"})",
       "true", false},
      {"hall of fame showcase",
       [] {
         return TeamApi().getHallOfFamePlayerShowcase("t1", "p1").then(
             [](const HofPlayerShowcase& s) { return Json(s.player.lastName); });
       },
       "/team/GetHallOfFamePlayerShowcase", R"({"teamId":"t1","playerId":"p1"})",
       R"({"player":{"lastName":"Reed"}})", R"("Reed")", true},
      {"player's national team adverts from \"ads\"",
       [] {
         return PlayerApi().getPlayerNationalTeamAd("p1").then(
             [](const std::vector<NationalTeamAd>& ads) {
               Json out = Json::array();
               for (const auto& ad : ads) out.push_back(ad.nationalTeamId);
               return out;
             });
       },
       "/player/GetNationalTeamAd", R"({"playerId":"p1"})",
       R"({"ads":[{"nationalTeamId":"n1"},{"nationalTeamId":"n2"}]})", R"(["n1","n2"])", true},
      {"a bare list is not the adverts",
       [] {
         return PlayerApi().getPlayerNationalTeamAd("p1").then(
             [](const std::vector<NationalTeamAd>& ads) { return Json(ads.size()); });
       },
       "/player/GetNationalTeamAd", R"({"playerId":"p1"})", R"([{"nationalTeamId":"n1"}])", "0",
       true},
      {"suggested player",
       [] {
         return MarketApi().getSuggestedPlayer("t1").then(
             [](const std::optional<MarketPlayer>& p) { return p ? Json(p->id) : Json(); });
       },
       "/market/GetSuggestedPlayer", R"({"teamId":"t1"})", R"({"id":"p9"})", R"("p9")", true},
      {"no suggested player",
       [] {
         return MarketApi().getSuggestedPlayer("t1").then(
             [](const std::optional<MarketPlayer>& p) { return Json(p.has_value()); });
       },
       "/market/GetSuggestedPlayer", R"({"teamId":"t1"})", R"("none")", "false", true},
      {"scrimmage play time",
       [] {
         return ScrimmageApi().getScrimmagePlayTime().then(
             [](const ScrimmagePlayWindow& w) { return w.toJson(); });
       },
       "/scrimmage/GetScrimmagePlayTime", "null", R"({"min":"a","max":"b"})",
       R"({"min":"a","max":"b"})", true},
      {"booking weeks",
       [] {
         return ScrimmageApi().getBookingWeeks("t1").then(
             [](const std::vector<ScrimmageBookingWeek>& weeks) {
               Json out = Json::array();
               for (const auto& w : weeks) out.push_back(w.status);
               return out;
             });
       },
       "/scrimmage/GetBookingWeeks", R"({"teamId":"t1"})",
       R"({"weeks":[{"status":"Booked"},{"status":"Available"}]})", R"(["Booked","Available"])",
       true},
      {"match preparation history (direct)",
       [] {
         return TacticApi().getMatchPreparationHistory("t1", "m1").then(
             [](const std::vector<ui::Json>& changes) { return Json(changes); });
       },
       "/tactic/GetMatchPreparationHistory", R"({"teamId":"t1","matchId":"m1"})",
       R"({"changes":[{"at":"x","kind":"lineup"}]})", R"([{"at":"x","kind":"lineup"}])", false},
      {"app directory",
       [] {
         return AppDirectoryApi().getApps().then([](const std::vector<DirectoryApp>& apps) {
           Json out = Json::array();
           for (const auto& a : apps) out.push_back(a.name);
           return out;
         });
       },
       "/appdirectory/GetApps", "null", R"({"apps":[{"name":"Scout"}]})", R"(["Scout"])", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http_->requests.clear();
    apiClient().reads().invalidateAll();
    auto first = c.call();
    auto second = c.call();
    fakeLoop().flushMicrotasks();
    ASSERT_EQ(http_->requests.size(), c.shared ? 1u : 2u);
    EXPECT_EQ(path(0), c.path);
    EXPECT_EQ(body(0), Json::parse(c.body));
    answer(Json::parse(c.response));
    if (!c.shared) answer(Json::parse(c.response));
    ASSERT_TRUE(first.isCompleted() && !first.hasError());
    ASSERT_TRUE(second.isCompleted() && !second.hasError());
    EXPECT_EQ(first.peek(), Json::parse(c.result));
    EXPECT_EQ(second.peek(), first.peek());
  }
}

TEST_F(EndpointMethodsTest, NextMatchRetriesOneTransientFailure) {
  auto next = TeamApi().getNextMatch("t1");
  fakeLoop().flushMicrotasks();
  http_->answer(503, "busy");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(http_->requests.size(), 1u);
  fakeLoop().elapse(749ms);
  EXPECT_EQ(http_->requests.size(), 1u);
  fakeLoop().elapse(1ms);
  ASSERT_EQ(http_->requests.size(), 2u);
  answer(Json::parse(R"({"id":"m1"})"));
  ASSERT_TRUE(next.isCompleted() && !next.hasError());
  EXPECT_EQ(next.peek()->id, "m1");

  // The second transient failure is the caller's.
  auto failing = TeamApi().getNextMatch("t2");
  failing.ignore();
  fakeLoop().flushMicrotasks();
  http_->answer(503, "busy");
  fakeLoop().flushMicrotasks();
  fakeLoop().elapse(750ms);
  http_->answer(502, "still");
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(failing.isCompleted() && failing.hasError());
  EXPECT_EQ(http_->requests.size(), 4u);
}

FindScrimmageInput searchInput() {
  FindScrimmageInput input;
  input.teamId = "t1";
  input.arena = "Home";
  input.rank = {.min = 1, .max = 50};
  return input;
}

TEST_F(EndpointMethodsTest, ScrimmageSearchesRetryWhileBusyThenDropTheSchedule) {
  // Hold a schedule read so its drop is visible.
  auto schedule = readPost<ui::Json>("/team/GetSchedule", nullptr, nullptr,
                                     {.holdUntil = [](const ui::Json&) {
                                       return std::optional<std::int64_t>(INT64_MAX);
                                     }});
  fakeLoop().flushMicrotasks();
  answer(Json::object());
  ASSERT_TRUE(droppedOf({"/team/GetSchedule"}).empty());

  auto bulk = ScrimmageApi().bulkScrimmage(searchInput());
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(path(1), "/scrimmage/BulkScrimmage");
  EXPECT_EQ(body(1), searchInput().toJson());
  http_->answer(200, R"({"error":{"code":"Retry","retryInMilliseconds":100}})");
  fakeLoop().flushMicrotasks();
  fakeLoop().elapse(99ms);  // first retry after 1 x 100 ms
  EXPECT_EQ(http_->requests.size(), 2u);
  fakeLoop().elapse(1ms);
  ASSERT_EQ(http_->requests.size(), 3u);
  http_->answer(200, R"({"error":{"code":"GameServerUnavailable"}})");
  fakeLoop().flushMicrotasks();
  fakeLoop().elapse(399ms);  // second retry after 2 x the 200 ms fallback
  EXPECT_EQ(http_->requests.size(), 3u);
  fakeLoop().elapse(1ms);
  ASSERT_EQ(http_->requests.size(), 4u);
  EXPECT_TRUE(droppedOf({"/team/GetSchedule"}).empty());  // nothing dropped before success
  answer(Json(3));
  ASSERT_TRUE(bulk.isCompleted() && !bulk.hasError());
  EXPECT_EQ(bulk.peek(), 3);
  EXPECT_EQ(droppedOf({"/team/GetSchedule"}), std::vector<std::string>{"/team/GetSchedule"});

  // Any other failure ends the search at once.
  auto quick = ScrimmageApi().quickScrimmage(searchInput());
  quick.ignore();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(path(4), "/scrimmage/QuickScrimmage");
  http_->answer(200, R"({"error":{"code":"NoOpponentFound"}})");
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(quick.isCompleted() && quick.hasError());
  fakeLoop().elapse(10s);
  EXPECT_EQ(http_->requests.size(), 5u);
}

TEST_F(EndpointMethodsTest, BusyRetryGivesUpAfterFiveRetries) {
  auto quick = ScrimmageApi().quickScrimmage(searchInput());
  quick.ignore();
  for (int attempt = 1; attempt <= 6; ++attempt) {
    fakeLoop().flushMicrotasks();
    ASSERT_EQ(http_->requests.size(), static_cast<std::size_t>(attempt));
    http_->answer(200, R"({"error":{"code":"Retry","retryInMilliseconds":10}})");
    fakeLoop().flushMicrotasks();
    fakeLoop().elapse(std::chrono::milliseconds(10 * attempt));
  }
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(quick.isCompleted() && quick.hasError());
  EXPECT_EQ(http_->requests.size(), 6u);
}

TEST(DraftShortlist, DecodingKeepsOnlyListsOfTexts) {
  using Map = std::map<std::string, std::vector<std::string>>;
  struct Case {
    const char* name;
    std::optional<std::string> text;
    Map expected;
  };
  const Case cases[] = {
      {"absent", std::nullopt, {}},
      {"empty text", "", {}},
      {"not JSON", "{oops", {}},
      {"not an object", R"(["t1:s1"])", {}},
      {"entries", R"({"t1:s1":["a","b"],"t1:s2":[],"t2:s1":["a",1],"t3:s1":"a"})",
       {{"t1:s1", {"a", "b"}}, {"t1:s2", {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeDraftShortlist(c.text), c.expected);
  }
}

TEST_F(EndpointMethodsTest, DraftShortlistIsReadAndSavedThroughThePreferences) {
  const Json stored = Json::parse(R"({"settings":[{"key":"Theme","value":"Dark"},
      {"key":"DraftShortlist","value":"Text",
       "additionalText":"{\"t1:s2\":[\"x\"],\"t1:s1\":[\"a\",\"a\",\"b\",\"c\",\"d\"],\"bad\":[1]}"}]})");
  auto listed = DraftShortlistApi().getDraftShortlist("t1", "s1");
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(path(0), "/userpreferences/GetAllPreferences");
  answer(stored);
  ASSERT_TRUE(listed.isCompleted() && !listed.hasError());
  EXPECT_EQ(listed.peek(), (std::vector<std::string>{"a", "b", "c"}));

  auto saved = DraftShortlistApi().saveDraftShortlist("t1", "s3", {"p", "q", "p", "r", "s"});
  fakeLoop().flushMicrotasks();
  answer(stored);
  ASSERT_EQ(http_->requests.size(), 3u);
  EXPECT_EQ(path(2), "/userpreferences/SetPreference");
  const Json sent = body(2);
  EXPECT_EQ(sent.at("key"), "DraftShortlist");
  EXPECT_EQ(sent.at("value"), "Text");
  EXPECT_EQ(Json::parse(sent.at("additionalText").get<std::string>()),
            Json::parse(R"({"t1:s2":["x"],"t1:s1":["a","a","b","c","d"],"t1:s3":["p","q","r"]})"));
  answer(nullptr);
  ASSERT_TRUE(saved.isCompleted() && !saved.hasError());

  // No ids left: the key goes.
  auto cleared = DraftShortlistApi().saveDraftShortlist("t1", "s2", {});
  fakeLoop().flushMicrotasks();
  answer(stored);
  EXPECT_EQ(Json::parse(body(4).at("additionalText").get<std::string>()),
            Json::parse(R"({"t1:s1":["a","a","b","c","d"]})"));
  answer(nullptr);
  ASSERT_TRUE(cleared.isCompleted() && !cleared.hasError());

  // A failed preference read fails the save before anything is written.
  auto failed = DraftShortlistApi().saveDraftShortlist("t1", "s1", {"a"});
  failed.ignore();
  fakeLoop().flushMicrotasks();
  http_->answer(500, "");
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(failed.isCompleted() && failed.hasError());
  EXPECT_EQ(http_->requests.size(), 6u);
}

}  // namespace
}  // namespace hf
