// Private league records: status from the dates, invites that always have a team, the
// written forms, the competition card entity and the join-by-code preview row.
#include "app/api/models/private_league.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/model_test_support.h"
#include "app/i18n/i18n.h"
#include "app/utils/js_date.h"
#include "toolkit/foundation/date_time.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

TEST(PrivateLeague, StatusFollowsFinishAndStart) {
  const std::string start = "2030-05-01T18:00:00Z";
  const std::int64_t startMs = parseJsDateString(start)->millisecondsSinceEpoch();
  struct Case {
    const char* name;
    std::string startsAt;
    std::optional<std::string> finishedAt;
    std::int64_t nowMs;
    const char* status;
  };
  const Case cases[] = {
      {"finished even before its start", start, "2030-06-01", startMs - 86400000, "Finished"},
      {"one minute before the start", start, std::nullopt, startMs - 60000, "Scheduled"},
      {"at the start", start, std::nullopt, startMs, "Ongoing"},
      {"empty start", "", std::nullopt, 0, "Ongoing"},
      {"malformed start", "soon", std::nullopt, 0, "Ongoing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateLeagueSummary summary;
    summary.startsAt = c.startsAt;
    summary.finishedAt = c.finishedAt;
    EXPECT_EQ(summary.status(c.nowMs), c.status);
  }
}

TEST(PrivateLeague, RecordsReadAndWrite) {
  using testing::readWrite;
  testing::runRecordCases({
      {"summary defaults", readWrite<PrivateLeagueSummary>(), R"({"teams": "6", "isOwner": 1})",
       {{"/competitionId", R"("")"},
        {"/teams", "6"},
        {"/isOwner", "false"},
        {"/rank", "null"},
        {"/finishedAt", "null"}}},
      {"invite without team or sender", readWrite<PrivateLeagueInvite>(),
       R"({"competitionId": "c1", "name": "Friday league", "teamCount": 8})",
       {{"/team", R"({"id": "", "name": ""})"}, {"/invitedBy", "null"}, {"/teamCount", "8"}}},
      {"invite with a sender", readWrite<PrivateLeagueInvite>(),
       R"({"team": {"id": "t1", "name": "Owls"}, "invitedBy": {"id": 7}})",
       {{"/team/name", R"("Owls")"}, {"/invitedBy", R"({"id": "7", "name": ""})"}}},
      {"a sender that is not an object", readWrite<PrivateLeagueInvite>(),
       R"({"invitedBy": "t2"})", {{"/invitedBy", "null"}}},
      {"joined", readWrite<PrivateLeagueJoined>(), R"({"competitionId": "c1", "started": "yes"})",
       {{"/competitionId", R"("c1")"}, {"/started", "false"}}},
  });
  const PrivateLeagueSettings settings{.name = "Friday",
                                       .teamCount = 8,
                                       .gamesPerOpponent = 2,
                                       .isNeutralVenue = true,
                                       .playoffTeams = 4,
                                       .tipOffHour = 20};
  EXPECT_EQ(settings.toJson().dump(),
            R"({"name":"Friday","teamCount":8,"gamesPerOpponent":2,"isNeutralVenue":true,)"
            R"("playoffTeams":4,"tipOffHour":20})");
  const auto listing = PrivateLeagueListing::fromJson(
      Json{{"leagues", {{{"competitionId", "c2"}}, {{"competitionId", "c1"}}}}});
  ASSERT_EQ(listing.leagues.size(), 2u);
  EXPECT_EQ(listing.leagues[0].competitionId, "c2");
}

TEST(PrivateLeague, CardEntityFromSummaryAndFromCompetition) {
  PrivateLeagueSummary summary;
  summary.name = "Friday league";
  summary.code = "AB12";
  summary.editionId = "e1";
  summary.seasonId = "s9";
  summary.startsAt = "2030-05-01T18:00:00Z";
  const auto fromSummary = CompetitionCardEntity::fromPrivateLeague(summary, 0);
  EXPECT_EQ(fromSummary.type, "PrivateLeague");
  EXPECT_EQ(fromSummary.name, "Friday league");
  EXPECT_EQ(fromSummary.textLogo, "AB12");
  EXPECT_EQ(fromSummary.status, "Scheduled");
  EXPECT_EQ(fromSummary.countryId, std::nullopt);
  EXPECT_EQ(fromSummary.logo, std::nullopt);
  ASSERT_EQ(fromSummary.editions.size(), 1u);
  EXPECT_EQ(fromSummary.editions[0].editionId, "e1");
  EXPECT_EQ(fromSummary.editions[0].seasonId, "s9");
  EXPECT_EQ(fromSummary.editions[0].startsAt, summary.startsAt);
  EXPECT_EQ(fromSummary.editions[0].seasonNumber, 0);

  Competition competition;
  competition.type = "PrivateLeague";
  competition.name = "Friday league";
  competition.textLogo = "FL";
  competition.secondaryTint = "#112233";
  competition.editions.resize(2);
  const auto fromCompetition = CompetitionCardEntity::fromCompetition(competition);
  EXPECT_EQ(fromCompetition.textLogo, "FL");
  EXPECT_EQ(fromCompetition.secondaryTint, "#112233");
  EXPECT_EQ(fromCompetition.editions.size(), 2u);
  EXPECT_EQ(fromCompetition.status, std::nullopt);
}

TEST(PrivateLeague, PreviewRowShowsAThirdLineOnlyOnceStarted) {
  const Json found = {{"name", "Friday league"},
                      {"owner", {{"id", "t1"}, {"name", "Owls"}}},
                      {"teams", 5},
                      {"teamCount", 8},
                      {"gamesPerOpponent", 2},
                      {"playoffTeams", 4},
                      {"tipOffHour", 20}};
  const auto row = privateLeaguePreviewRow(PrivateLeaguePreview::fromJson(found));
  EXPECT_EQ(row.title, "Friday league");
  ASSERT_EQ(row.lines.size(), 2u);
  EXPECT_EQ(row.lines[0], translate("other.privateLeagueByTeam", Json{{"team", "Owls"}}));
  EXPECT_EQ(row.lines[1],
            translate("other.privateLeagueClubsCount", Json{{"teams", 5}, {"capacity", 8}}) +
                " · " + translate("other.privateLeagueGamesPerOpponent", Json{{"games", 2}}) +
                " · " + translate("other.privateLeaguePlayoffTeams", Json{{"teams", 4}}) +
                " · " + translate("other.privateLeagueTipOff", Json{{"hour", 20}}));

  Json started = found;
  started["isStarted"] = true;
  const auto startedRow = privateLeaguePreviewRow(PrivateLeaguePreview::fromJson(started));
  ASSERT_EQ(startedRow.lines.size(), 3u);
  EXPECT_EQ(startedRow.lines[2], translate("other.privateLeagueAlreadyStarted"));
}

}  // namespace
}  // namespace hf
