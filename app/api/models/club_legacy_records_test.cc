// Club timeline, retired jersey, homegrown player, achievement unlock and team identity edit
// records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/achievement_unlocks.h"
#include "app/api/models/club_legacy.h"
#include "app/api/models/club_timeline.h"
#include "app/api/models/model_test_support.h"
#include "app/api/models/team_identity_edit.h"

namespace hf {
namespace {

using testing::readWrite;

TEST(ClubLegacyRecords, ReadLenientlyAndRoundTrip) {
  testing::runRecordCases({
      {"timeline from a non-object", readWrite<ClubTimeline>(), "[1, 2]",
       {{"/team", R"({"id": "", "name": ""})"},
        {"/summary",
         R"({"seasonsPlayed": 0, "titles": 0, "promotions": 0, "relegations": 0,
             "bestFinish": null, "mostWins": null})"},
        {"/seasons", "[]"},
        {"/managers", "[]"}}},
      {"timeline summary finishes", readWrite<ClubTimeline>(),
       R"({"team": {"id": 7, "name": "Owls"},
           "summary": {"seasonsPlayed": "12", "titles": 2, "mostWins": {"seasonNumber": 4},
                       "bestFinish": "first"}})",
       {{"/team/id", R"("7")"},
        {"/summary/seasonsPlayed", "12"},
        {"/summary/bestFinish", "null"},
        {"/summary/mostWins",
         R"({"seasonNumber": 4, "league": {"competitionId": "", "name": "", "division": 0,
             "rank": 0, "wins": 0, "losses": 0}})"}}},
      {"timeline seasons and managers", readWrite<ClubTimeline>(),
       R"({"seasons": [
             {"id": "s2", "number": 2, "isCurrent": "yes"},
             {"id": "s1", "number": 1, "isCurrent": true, "movement": "Promoted",
              "league": {"competitionId": "c1", "name": "Div 2", "division": 2, "rank": "1",
                         "wins": 20, "losses": 4},
              "trophies": [{"trophyType": "MvpTrophy", "place": "1",
                            "player": {"id": "p1", "firstName": "Al"}},
                           {"trophyType": "LeagueTrophy", "player": "p1"}],
              "achievements": [{"code": "FirstTitle", "level": "2"}],
              "managers": [{"username": "coach"}],
              "retiredJerseys": [{"playerId": "p9", "number": "23"}]}],
           "managers": [{"id": "u1", "username": "coach", "startedAt": "2024-01-01",
                         "firstSeason": 1},
                        {"username": 5, "endedAt": "2024-06-01", "lastSeason": "3"}]})",
       {{"/seasons/0/league", "null"},
        {"/seasons/0/isCurrent", "false"},
        {"/seasons/0/trophies", "[]"},
        {"/seasons/0/retiredJerseys", "[]"},
        {"/seasons/0/leagueResult", "null"},
        {"/seasons/1/id", R"("s1")"},
        {"/seasons/1/league/rank", "1"},
        {"/seasons/1/movement", R"("Promoted")"},
        {"/seasons/1/trophies/0",
         R"({"trophyType": "MvpTrophy", "place": 1, "competitionId": null,
             "competitionName": null, "player": {"id": "p1", "firstName": "Al", "lastName": ""}})"},
        {"/seasons/1/trophies/1/player", "null"},
        {"/seasons/1/achievements/0/level", "2"},
        {"/seasons/1/managers/0", R"({"id": null, "username": "coach"})"},
        {"/seasons/1/retiredJerseys/0",
         R"({"playerId": "p9", "firstName": "", "lastName": "", "number": 23})"},
        {"/managers/0/endedAt", "null"},
        {"/managers/0/lastSeason", "null"},
        {"/managers/1",
         R"({"id": null, "username": "5", "startedAt": "", "endedAt": "2024-06-01",
             "firstSeason": null, "lastSeason": 3})"}}},
      {"retired jerseys and candidates", readWrite<RetiredJerseys>(),
       R"({"jerseys": [{"playerId": "p1", "number": "8", "seasonNumber": 9,
                        "retiredAt": "2024-05-01T10:00:00Z"}],
           "canRetire": 1, "minimumSeasons": "5",
           "candidates": [{"id": "p2", "team": "Free agent"},
                          {"id": "p3", "team": {}, "number": 11, "isRetired": true,
                           "titles": "3"}]})",
       {{"/jerseys/0",
         R"({"playerId": "p1", "firstName": "", "lastName": "", "number": 8,
             "seasonsAtClub": 0, "seasonNumber": 9, "retiredAt": "2024-05-01T10:00:00Z"})"},
        {"/canRetire", "false"},
        {"/minimumSeasons", "5"},
        {"/candidates/0/team", "null"},
        {"/candidates/0/number", "null"},
        {"/candidates/0/isRetired", "false"},
        {"/candidates/1/team", R"({"id": "", "name": ""})"},
        {"/candidates/1/number", "11"},
        {"/candidates/1/titles", "3"},
        {"/candidates/1/isRetired", "true"}}},
      {"homegrown players", readWrite<HomegrownPlayers>(),
       R"({"franchiseSeasons": "10",
           "players": [{"id": "p1", "age": "24", "team": {"id": "t1", "name": "Owls"},
                        "isAtClub": true, "oneClubSeasons": 6, "isFranchisePlayer": "true"},
                       {"id": "p2", "team": null, "isRetired": true}]})",
       {{"/franchiseSeasons", "10"},
        {"/players/0",
         R"({"id": "p1", "firstName": "", "lastName": "", "age": 24, "draftSeasonNumber": 0,
             "team": {"id": "t1", "name": "Owls"}, "isAtClub": true, "oneClubSeasons": 6,
             "isFranchisePlayer": false, "isRetired": false})"},
        {"/players/1/team", "null"},
        {"/players/1/isRetired", "true"}}},
      {"homegrown players from a list", readWrite<HomegrownPlayers>(), "[]",
       {{"/players", "[]"}, {"/franchiseSeasons", "0"}}},
  });
}

TEST(AchievementRecords, ReadLenientlyAndRoundTrip) {
  testing::runRecordCases({
      {"unlocked achievements", readWrite<UnlockedAchievements>(),
       R"({"achievements": [
             {"code": "Scorer", "levelCount": "3",
              "levels": [{"level": 1, "points": "10", "achieversCount": 412,
                          "achievedAt": 1700000000, "teamId": "t1"}],
              "nextLevel": {"level": 2, "points": 20}},
             {"code": "Veteran", "levels": [], "nextLevel": null},
             {"code": "Maxed", "nextLevel": []}]})",
       {{"/achievements/0/levelCount", "3"},
        {"/achievements/0/levels/0",
         R"({"level": 1, "points": 10, "achieversCount": 412, "achievedAt": "1700000000",
             "playerId": null, "teamId": "t1"})"},
        {"/achievements/0/nextLevel",
         R"({"level": 2, "points": 20, "achieversCount": 0, "achievedAt": null,
             "playerId": null, "teamId": null})"},
        {"/achievements/1/nextLevel", "null"},
        {"/achievements/2/nextLevel", "null"},
        {"/achievements/2/levels", "[]"}}},
      {"achievements not a list", readWrite<UnlockedAchievements>(),
       R"({"achievements": {"code": "x"}})", {{"/achievements", "[]"}}},
      {"unseen unlocks", readWrite<UnseenUnlocks>(),
       R"({"unlocks": [{"id": "ua1", "code": "Scorer", "level": "2", "points": 20,
                        "levelCount": 3, "achievedAt": "2024-02-03T04:05:06Z",
                        "playerId": "p1"},
                       "junk"]})",
       {{"/unlocks/0",
         R"({"id": "ua1", "code": "Scorer", "level": 2, "points": 20, "levelCount": 3,
             "achievedAt": "2024-02-03T04:05:06Z", "playerId": "p1", "teamId": null})"},
        {"/unlocks/1",
         R"({"id": "", "code": "", "level": 0, "points": 0, "levelCount": 0,
             "achievedAt": "", "playerId": null, "teamId": null})"}}},
  });
}

TEST(TeamIdentityEditRecords, FreeNameChangeDateIsReadAsUtcUnlessZoned) {
  struct Case {
    const char* input;
    std::optional<ui::DateTime> expected;
  };
  const Case cases[] = {
      {R"({"freeUntil": "2024-03-04T05:06:07"})", ui::DateTime::utc(2024, 3, 4, 5, 6, 7)},
      {R"({"freeUntil": "2024-03-04T05:06:07Z"})", ui::DateTime::utc(2024, 3, 4, 5, 6, 7)},
      {R"({"freeUntil": "2024-03-04T05:06:07+02:00"})", ui::DateTime::utc(2024, 3, 4, 3, 6, 7)},
      {R"({"freeUntil": "soon"})", std::nullopt},
      {R"({"freeUntil": 0})", std::nullopt},
      {R"({"freeUntil": null})", std::nullopt},
      {R"("2024-03-04")", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const TeamNameChange change = TeamNameChange::fromJson(ui::Json::parse(c.input));
    ASSERT_EQ(change.freeUntil.has_value(), c.expected.has_value());
    if (c.expected) {
      EXPECT_EQ(change.freeUntil->millisecondsSinceEpoch(), c.expected->millisecondsSinceEpoch());
      EXPECT_EQ(change.toJson().at("freeUntil"), change.freeUntil->toUtc().toIso8601String());
      EXPECT_EQ(TeamNameChange::fromJson(change.toJson()).freeUntil->millisecondsSinceEpoch(),
                c.expected->millisecondsSinceEpoch());
    } else {
      EXPECT_EQ(change.toJson(), ui::Json::parse(R"({"freeUntil": null})"));
    }
  }
}

TEST(TeamIdentityEditRecords, ClubSharingReadsLenientlyAndRoundTrips) {
  testing::runRecordCases({
      {"no players, text flag", readWrite<ClubSharing>(), R"({"isShared": "true"})",
       {{"/isShared", "false"}, {"/players", "[]"}}},
      {"players keep only their id, country and flag", readWrite<ClubSharing>(),
       R"({"isShared": true, "players": [{"id": "p1", "countryId": 31, "isShared": true,
           "firstName": "Al", "lastName": "Bo", "age": 22}, 4]})",
       {{"/isShared", "true"},
        {"/players/0", R"({"id": "p1", "countryId": "31", "isShared": true})"},
        {"/players/1", R"({"id": "", "countryId": "", "isShared": false})"}}},
      {"not an object", readWrite<ClubSharing>(), R"("shared")",
       {{"/isShared", "false"}, {"/players", "[]"}}},
  });
}

TEST(TeamIdentityEditRecords, EditorRecordsWriteEveryKeyInOrder) {
  const UpdateTeamData team{.initials = "OWL",
                            .homeAvatar = 3,
                            .awayAvatar = std::nullopt,
                            .court = {.linesColor = "#FFFFFF", .homeShotColor = std::nullopt,
                                      .awayShotColor = "#000000"}};
  EXPECT_EQ(team.toJson().dump(),
            R"({"initials":"OWL","homeAvatar":3.0,"awayAvatar":null,)"
            R"("court":{"linesColor":"#FFFFFF","homeShotColor":null,"awayShotColor":"#000000"}})");

  UpdateJerseyData jersey{.design = "Stripes",
                          .awayDesign = "Plain",
                          .number = std::nullopt,
                          .hasLogo = true,
                          .textFont = 2,
                          .textSize = 1.5,
                          .textColor = "#111111",
                          .textBorderColor = std::nullopt,
                          .awayTextColor = "#222222",
                          .awayTextBorderColor = "#333333",
                          .frontText = {.textValue = "OWLS", .posX = 0.5, .posY = 0.25, .size = 12},
                          .backText = {},
                          .extras = nullptr};
  ui::Json written = jersey.toJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"design", "awayDesign", "number", "hasLogo", "textFont",
                                            "textSize", "textColor", "textBorderColor",
                                            "awayTextColor", "awayTextBorderColor", "frontText",
                                            "backText", "extras"}));
  EXPECT_TRUE(written.at("number").is_null());
  EXPECT_TRUE(written.at("textBorderColor").is_null());
  EXPECT_EQ(written.at("frontText"),
            ui::Json::parse(R"({"textValue": "OWLS", "posX": 0.5, "posY": 0.25, "size": 12})"));
  EXPECT_EQ(written.at("backText"),
            ui::Json::parse(R"({"textValue": null, "posX": 0, "posY": 0, "size": 0})"));
  EXPECT_EQ(written.at("extras"), ui::Json::object());
  jersey.number = 100;  // the shirt "00"
  jersey.extras = std::make_shared<const ui::Json>(
      ui::Json::parse(R"({"frontArc": 0.2, "lockedFixed": true, "layers": []})"));
  written = jersey.toJson();
  EXPECT_EQ(written.at("number"), 100);
  EXPECT_EQ(written.at("extras").dump(), R"({"frontArc":0.2,"lockedFixed":true,"layers":[]})");

  const JerseySideColors sides{.home = {"#A", "#B", "#C"}, .away = {"#D", "#E", "#F"}};
  EXPECT_EQ(sides.toJson().dump(),
            R"({"home":{"main":"#A","secondary":"#B","tertiary":"#C"},)"
            R"("away":{"main":"#D","secondary":"#E","tertiary":"#F"}})");
}

}  // namespace
}  // namespace hf
