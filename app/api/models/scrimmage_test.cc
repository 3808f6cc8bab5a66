// Scrimmage and pickup records, the friendly requests, and the booking and jersey
// retirement writes with the reads they drop.
#include <gtest/gtest.h>

#include <functional>

#include "app/api/api_test_support.h"
#include "app/api/models/model_test_support.h"
#include "app/api/models/scrimmage_api.h"
#include "app/api/models/scrimmage_records.h"
#include "app/api/read_post.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using hf::testing::readWrite;
using hf::testing::runRecordCases;
using Json = nlohmann::ordered_json;

template <class T>
ui::Json written(const T& input) {
  return input.toJson();
}

TEST(ScrimmageRecords, OffersAndEligibilityReadLenientlyAndWriteBack) {
  runRecordCases({
      {"offers", readWrite<ScrimmageOffers>(),
       R"({"scrimmages": [{"id": 7, "isIncoming": true, "homeTeam": {"id": "t1", "name": "Owls"},
                           "scheduledAt": "2024-03-01T18:00:00Z"}],
           "pickups": [{"id": "p1", "isNeutral": "yes", "awayTeam": "t2", "arenaName": "Dome"}]})",
       {{"/scrimmages/0/id", R"("7")"},
        {"/scrimmages/0/homeTeam",
         R"({"id": "t1", "name": "Owls", "logo": null, "countryId": null, "teamType": null})"},
        {"/scrimmages/0/awayTeam/id", R"("")"},
        {"/scrimmages/0/arenaName", "null"},
        {"/pickups/0/isNeutral", "false"},
        {"/pickups/0/arenaName", R"("Dome")"}}},
      {"offers from a list", readWrite<ScrimmageOffers>(), "[1]",
       {{"/scrimmages", "[]"}, {"/pickups", "[]"}}},
      {"booked scrimmage", readWrite<BookedScrimmage>(),
       R"({"matchId": "m1", "teamName": true, "isHome": "true"})",
       {{"/teamName", R"("true")"}, {"/isHome", "null"}, {"/countryId", R"("")"}}},
      {"eligibility with a text flag", readWrite<FriendlyEligibility>(),
       R"({"canOffer": "true", "reason": 12, "closedFrom": "2024-01-01"})",
       {{"/canOffer", "false"}, {"/reason", R"("12")"}, {"/scheduledAt", "null"}}},
      {"play window", readWrite<ScrimmagePlayWindow>(), R"({"min": 5})",
       {{"/min", R"("5")"}, {"/max", R"("")"}}},
  });
}

TEST(ScrimmageRecords, TheListingHasABookedScrimmageOnlyForATextMatchId) {
  struct Case {
    const char* input;
    bool booked;
  };
  const Case cases[] = {
      {R"({"matchId": "m1", "teamName": "Owls", "teams": [{"id": "t9"}]})", true},
      {R"({"matchId": "", "teams": [{"id": "t9"}]})", false},
      {R"({"matchId": 42})", false},
      {"null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const ScrimmageListing listing = ScrimmageListing::fromJson(Json::parse(c.input));
    EXPECT_EQ(listing.booked.has_value(), c.booked);
    EXPECT_EQ(BookedScrimmage::fromOverview(Json::parse(c.input)).has_value(), c.booked);
  }
  const ScrimmageListing listing = ScrimmageListing::fromJson(Json::parse(cases[0].input));
  EXPECT_EQ(listing.booked->teamName, "Owls");
  ASSERT_EQ(listing.teams.size(), 1u);
  EXPECT_EQ(listing.teams[0].id, "t9");
  EXPECT_FALSE(listing.teams[0].logo.has_value());

  const ScrimmageBookingWeek week = ScrimmageBookingWeek::fromJson(
      Json::parse(R"({"gameDate": "2024-03-02", "status": "Booked", "matchId": "m1"})"));
  EXPECT_EQ(week.status, "Booked");
  EXPECT_EQ(week.matchId, "m1");
  EXPECT_FALSE(week.opponentName.has_value());
}

TEST(ScrimmageRecords, PlayWindowAndTipOffOrder) {
  constexpr std::int64_t kMin = 1709287200000;  // 2024-03-01T10:00:00Z
  constexpr std::int64_t kMax = 1709316000000;  // 2024-03-01T18:00:00Z
  const ScrimmagePlayWindow window{"2024-03-01T10:00:00Z", "2024-03-01T18:00:00Z"};
  EXPECT_TRUE(window.contains(kMin));
  EXPECT_TRUE(window.contains(kMax - 1));
  EXPECT_FALSE(window.contains(kMax));
  EXPECT_FALSE(window.contains(kMin - 1));
  EXPECT_FALSE(window.hasEndedAt(kMax - 1));
  EXPECT_TRUE(window.hasEndedAt(kMax));

  const ScrimmagePlayWindow noStart{"soon", "2024-03-01T18:00:00Z"};
  EXPECT_FALSE(noStart.contains(kMin));
  EXPECT_TRUE(noStart.hasEndedAt(kMax));
  const ScrimmagePlayWindow noEnd{"2024-03-01T10:00:00Z", ""};
  EXPECT_FALSE(noEnd.hasEndedAt(kMax));

  const auto at = [](const char* time) { return ScrimmageOffer{.scheduledAt = time}; };
  EXPECT_LT(compareTipOff(at("2024-03-01T10:00:00Z"), at("2024-03-02T10:00:00Z")), 0);
  EXPECT_GT(compareTipOff(at("2024-03-02T10:00:00Z"), at("2024-03-01T10:00:00Z")), 0);
  EXPECT_EQ(compareTipOff(at("later"), at("2024-03-01T10:00:00Z")), 0);
  EXPECT_EQ(compareTipOff(at("2024-03-01T10:00:00Z"), at("")), 0);
}

TEST(ScrimmageRecords, OffersOfKindTurnPickupsIntoScrimmageOffers) {
  const ScrimmageOffers offers = ScrimmageOffers::fromJson(Json::parse(
      R"({"scrimmages": [{"id": "s1"}],
          "pickups": [{"id": "p1", "isIncoming": true, "arenaName": "Dome", "isNeutral": true},
                      {"id": "p2"}]})"));
  const auto scrimmages = offersOfKind(offers, ScrimmageOfferKind::scrimmage);
  ASSERT_EQ(scrimmages.size(), 1u);
  EXPECT_EQ(scrimmages[0].id, "s1");
  const auto pickups = offersOfKind(offers, ScrimmageOfferKind::pickup);
  ASSERT_EQ(pickups.size(), 2u);
  EXPECT_EQ(pickups[0].toJson(), Json::parse(R"({"id": "p1", "isIncoming": true,
      "homeTeam": {"id": "", "name": "", "logo": null, "countryId": null, "teamType": null},
      "awayTeam": {"id": "", "name": "", "logo": null, "countryId": null, "teamType": null},
      "scheduledAt": "", "arenaName": "Dome"})"));
  EXPECT_EQ(pickups[1].id, "p2");
  EXPECT_TRUE(offersOfKind(ScrimmageOffers{}, ScrimmageOfferKind::pickup).empty());
}

TEST(ScrimmageRecords, RequestBodies) {
  EXPECT_EQ(written(FindScrimmageInput{.teamId = "t1", .arena = "Home", .rank = {.max = 10}}),
            Json::parse(R"({"teamId": "t1", "arena": "Home", "rank": {"min": null, "max": 10},
                            "countries": null})"));
  EXPECT_EQ(written(FindScrimmageInput{.teamId = "t1",
                                       .arena = "Away",
                                       .gameDate = "2024-03-02",
                                       .rank = {.min = 1, .max = 5},
                                       .countries = std::vector<std::string>{"12", "40"}}),
            Json::parse(R"({"teamId": "t1", "arena": "Away", "rank": {"min": 1, "max": 5},
                            "countries": ["12", "40"], "gameDate": "2024-03-02"})"));
  EXPECT_EQ(written(SendScrimmageInput{.teamId = "t1", .opponentTeamId = "t2", .isHome = true}),
            Json::parse(R"({"teamId": "t1", "opponentTeamId": "t2", "isHome": true,
                            "arenaTeamId": null})"));
  EXPECT_EQ(written(FriendlyEligibilityInput{
                .teamId = "t1", .opponentTeamId = "t2", .arenaTeamId = "t2"}),
            Json::parse(R"({"teamId": "t1", "opponentTeamId": "t2", "arenaTeamId": "t2"})"));
}

class ScrimmageApiTest : public testing::EndpointTest {
 protected:
  void holdReads(const std::vector<std::string>& paths) {
    invalidateReads();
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

TEST_F(ScrimmageApiTest, WritesDropTheReadsThatShowTheirResultOnlyAfterSuccess) {
  const std::vector<std::string> watched = {
      "/team/GetSchedule", "/team/GetCalendar", "/calendar/GetCalendar",
      "/clublegacy/GetRetiredJerseys", "/clublegacy/GetClubTimeline",
      "/clublegacy/GetHomegrownPlayers"};
  const std::vector<std::string> schedule = {"/team/GetSchedule", "/team/GetCalendar"};
  const std::vector<std::string> legacy = {"/clublegacy/GetRetiredJerseys",
                                           "/clublegacy/GetClubTimeline"};
  struct Case {
    const char* name;
    std::function<ui::Future<void>()> call;
    const char* path;
    const char* body;
    std::vector<std::string> dropped;
  };
  const Case cases[] = {
      {"accept scrimmage", [] { return ScrimmageApi().acceptScrimmage("t1", "o1"); },
       "/scrimmage/AcceptScrimmage", R"({"teamId": "t1", "offerId": "o1"})", schedule},
      {"delete offer", [] { return ScrimmageApi().deleteOffer("t1", "o1"); },
       "/scrimmage/DeleteOffer", R"({"teamId": "t1", "offerId": "o1"})", schedule},
      {"accept pickup", [] { return ScrimmageApi().acceptPickup("t1", "o2"); },
       "/scrimmage/AcceptPickup", R"({"teamId": "t1", "offerId": "o2"})", schedule},
      {"bot pickup",
       [] {
         return ScrimmageApi().scheduleBotPickup(
             {"t1", "Hard", "Neutral", "2024-03-01T18:00:00Z"});
       },
       "/scrimmage/ScheduleBotPickup",
       R"({"teamId": "t1", "difficulty": "Hard", "arenaType": "Neutral",
           "scheduledAt": "2024-03-01T18:00:00Z"})",
       schedule},
      {"retire", [] { return ClubLegacyApi().retireJersey("t1", "p1", 23); },
       "/clublegacy/RetireJersey", R"({"teamId": "t1", "playerId": "p1", "number": 23})", legacy},
      {"renumber", [] { return ClubLegacyApi().updateRetiredJerseyNumber("t1", "p1", 100); },
       "/clublegacy/UpdateRetiredJerseyNumber",
       R"({"teamId": "t1", "playerId": "p1", "number": 100})", legacy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holdReads(watched);
    auto refused = c.call();
    refused.ignore();
    answer({{"code", "AlreadyRetired"}}, 400);
    EXPECT_TRUE(refused.hasError());
    EXPECT_TRUE(droppedOf(watched).empty());

    auto write = c.call();
    answer(nullptr);
    EXPECT_FALSE(write.hasError());
    EXPECT_EQ(path(1), c.path);
    EXPECT_EQ(body(1), Json::parse(c.body));
    EXPECT_EQ(droppedOf(watched), c.dropped);
  }
}

}  // namespace
}  // namespace hf
