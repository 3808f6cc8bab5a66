#include "app/components/calendar/calendar_event_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/components/calendar/match_context_labels.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/date_time.h"

namespace hf {
namespace {

TeamCalendarEvent eventOf(const char* json) { return TeamCalendarEvent::fromJson(ui::Json::parse(json)); }

std::string localText(int y, int mo, int d, int h, int mi, int s) {
  return ui::DateTime::local(y, mo, d, h, mi, s).toIso8601String();
}

TEST(CalendarEventTime, SeasonEndAtTheLastSecondShowsOnTheNextDay) {
  TeamCalendarEvent end{.type = "SeasonEnded", .at = localText(2025, 3, 31, 23, 59, 59)};
  EXPECT_EQ(displayTime(end), localText(2025, 4, 1, 0, 0, 0));
  EXPECT_EQ(timeLabel(end), "00:00");
  end.at = localText(2025, 3, 31, 23, 59, 58);
  EXPECT_EQ(displayTime(end), end.at);
  EXPECT_EQ(timeLabel(end), "23:59");
  end.at = "soon";
  EXPECT_EQ(displayTime(end), "soon");
  EXPECT_EQ(timeLabel(end), "");

  const TeamCalendarEvent allDay{.type = "Custom", .at = end.at,
                                 .custom = CustomCalendarEvent{.title = "Gym", .isAllDay = true}};
  EXPECT_EQ(timeLabel(allDay), translate("team.allDay"));
  EXPECT_EQ(eventTitle(allDay), "Gym");
}

TEST(CalendarEventTitle, FollowsTheFirstRuleThatApplies) {
  const char* match = R"("match":{"id":"m","matchTeams":[
      {"id":"a","teamId":"away","teamName":" Away "},
      {"id":"h","teamId":"home","teamName":"Home","isHome":true}]})";
  const auto vs = [](const std::string& home, const std::string& away) {
    return translate("team.hometeamVsAwayteam", {{"homeTeam", home}, {"awayTeam", away}});
  };
  struct Case {
    const char* name;
    TeamCalendarEvent event;
    std::string expected;
  };
  const Case cases[] = {
      {"empty event", eventOf("{}"), ""},
      {"no perspective: neutral",
       eventOf((std::string(R"({"type":"ClubMatch",)") + match + "}").c_str()), vs("Home", "Away")},
      {"own team plays",
       eventOf((std::string(R"({"type":"NationalTeamMatch","perspectiveTeamId":"home",)") + match + "}").c_str()),
       translate("team.nationalTeamMatch")},
      {"single side", eventOf(R"({"type":"ClubMatch","match":{"matchTeams":[{"id":"x","teamName":"X"}]}})"),
       vs("X", translate("other.tbd"))},
      {"season with number", eventOf(R"({"type":"SeasonStarted","season":{"number":12}})"),
       translate("team.seasonSeasonnumberStarts", {{"seasonNumber", "12"}})},
      {"season without record", eventOf(R"({"type":"SeasonEnded"})"), translate("team.seasonEnds")},
      {"deadline with competition",
       eventOf(R"({"type":"PlayOffTradeDeadline","competition":{"name":"Serie A"}})"),
       translate("team.competitionnameDeadline", {{"competitionName", "Serie A"}})},
      {"deadline without name", eventOf(R"({"type":"PlayOffTradeDeadline","competition":{"name":""}})"),
       translate("team.playoffDeadline")},
      {"league stage",
       eventOf(R"({"type":"LeaguePlayoffs","competition":{"name":"Serie A"}})"),
       translate("team.competitionnameStage",
                 {{"competitionName", "Serie A"}, {"stage", translate("team.playoffs")}})},
      {"unknown kind", eventOf(R"({"type":"Parade"})"), "Parade"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(eventTitle(c.event), c.expected);
  }
}

TEST(CalendarMatchLabel, OpensWithContextSuffixAndBothSides) {
  const auto matchOf = [](const char* json) { return TeamCalendarMatch::fromJson(ui::Json::parse(json)); };
  const std::string open = translate("shared.openTheMatch") + ": ";
  struct Case {
    const char* name;
    TeamCalendarMatch match;
    std::string expected;
  };
  const Case cases[] = {
      {"home side marked", matchOf(R"({"type":"League","phase":"Final","isTieBreaker":true,
           "competition":{"type":"League"},
           "matchTeams":[{"teamName":"Away"},{"teamName":"Home","isHome":true}]})"),
       open + matchContextLabels("League", true, "League", "Final") + ", televised, Home, Away"},
      {"no side marked: first is home",
       matchOf(R"({"type":"Cup","matchTeams":[{"teamName":"First"},{"teamName":"Second"}]})"),
       open + matchContextLabels("", false, "Cup", "") + ", televised, First, Second"},
      {"competition type decides the post-season friendly",
       matchOf(R"({"type":"Scrimmage","competition":{"type":"League"},
           "matchTeams":[{"teamName":"Solo","isHome":true}]})"),
       open + translate("shared.postseasonFriendly") + ", televised, Solo, "},
      {"no sides", matchOf(R"({"type":""})"), open + ", televised, , "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(calendarMatchLabel(c.match, ", televised"), c.expected);
  }
}

TEST(MatchSides, PicksPerspectiveAndOpponent) {
  const TeamCalendarMatch match = TeamCalendarMatch::fromJson(ui::Json::parse(R"({"matchTeams":[
      {"id":"a","teamId":"ta","teamName":"A"},{"id":"h","teamId":"th","teamName":"H","isHome":true}]})"));
  struct Case {
    const char* name;
    std::optional<std::string> teamId;
    std::optional<bool> isHome;
    const char* opponent;
    const char* perspective;
  };
  const Case cases[] = {
      {"by team", "th", std::nullopt, "a", "h"},
      {"by home flag", std::nullopt, true, "a", "h"},
      {"away flag", std::nullopt, false, "h", "a"},
      {"unknown team: fallback", "zz", std::nullopt, "a", "h"},
      {"nothing given", std::nullopt, std::nullopt, "a", "h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MatchSides sides = matchSides(match, c.teamId, c.isHome);
    ASSERT_TRUE(sides.opponent && sides.perspective);
    EXPECT_EQ(sides.opponent->id, c.opponent);
    EXPECT_EQ(sides.perspective->id, c.perspective);
  }
}

TEST(FinalScoreText, HomePointsFirstOnlyForFinishedMatches) {
  const auto matchWith = [](const char* finishedAt) {
    ui::Json json = ui::Json::parse(R"({"matchTeams":[{"id":"a","score":70.5},
                                       {"id":"h","isHome":true,"score":"81"}]})");
    if (finishedAt) json["finishedAt"] = finishedAt;
    return TeamCalendarMatch::fromJson(json);
  };
  EXPECT_EQ(finalScoreText(matchWith("2025-01-02T20:00:00Z")), "81 - 70.5");
  EXPECT_EQ(finalScoreText(matchWith(nullptr)), std::nullopt);
  EXPECT_EQ(finalScoreText(matchWith("later")), std::nullopt);
  EXPECT_EQ(finalScoreText(std::nullopt), std::nullopt);
}

TEST(WithMatchDetail, MergesTimingAndPeriodScores) {
  const TeamCalendarEvent event = eventOf(R"({"type":"ClubMatch","match":{"id":"m","isRivalry":true,
      "scheduledAt":"old","matchTeams":[{"id":"a","score":1},{"id":"b","score":2},{"id":"c","score":3}]}})");
  const std::map<std::string, CalendarMatchDetail> details = {
      {"m", CalendarMatchDetail::fromJson(ui::Json::parse(R"({"scheduledAt":"new","isLive":true,
          "matchTeams":[{"id":"a","periodsScore":[20,21.5]},{"id":"b"}]})"))}};
  const TeamCalendarEvent merged = withMatchDetail(event, details);
  ASSERT_TRUE(merged.match);
  EXPECT_TRUE(merged.match->isRivalry);
  EXPECT_TRUE(merged.match->isLive);
  EXPECT_EQ(merged.match->scheduledAt, "new");
  EXPECT_EQ(merged.match->matchTeams[0].score, 41.5);
  EXPECT_EQ(merged.match->matchTeams[1].score, std::nullopt);
  EXPECT_EQ(merged.match->matchTeams[2].score, 3);
  EXPECT_EQ(withMatchDetail(event, {}).toJson(), event.toJson());
}

}  // namespace
}  // namespace hf
