#include "app/components/calendar/calendar_event_filter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hf {
namespace {

TeamCalendarEvent eventOf(const char* json) { return TeamCalendarEvent::fromJson(ui::Json::parse(json)); }

TEST(MatchesCalendarFilter, Table) {
  const TeamCalendarEvent foreignLeague = eventOf(
      R"({"type":"ClubMatch","match":{"type":"League","matchTeams":[{"id":"a","teamId":"t1"}]}})");
  const TeamCalendarEvent ownMatch = eventOf(
      R"({"type":"ClubMatch","perspectiveTeamId":"t1","match":{"type":"Cup","matchTeams":[{"id":"a","teamId":"t1"}]}})");
  const TeamCalendarEvent training = eventOf(R"({"type":"Training","perspectiveTeamId":"t1"})");
  const TeamCalendarEvent otherTeamTraining = eventOf(
      R"({"type":"Training","perspectiveTeamId":"t1","sources":[{"type":"Team","entityId":"t2"}]})");
  const TeamCalendarEvent ownTeamTraining = eventOf(
      R"({"type":"Training","perspectiveTeamId":"t1","sources":[{"type":"Team","entityId":"t1"}]})");
  const TeamCalendarEvent leagueSource = eventOf(
      R"({"type":"LeaguePlayoffs","sources":[{"type":"League","entityId":"42"}]})");
  const TeamCalendarEvent deadline = eventOf(R"({"type":"PlayOffTradeDeadline"})");
  const TeamCalendarEvent custom = eventOf(R"({"type":"Custom"})");
  struct Case {
    const char* name;
    const TeamCalendarEvent& event;
    const char* filter;
    bool expected;
  };
  const Case cases[] = {
      {"foreign match passes ALL", foreignLeague, "ALL", true},
      {"foreign match fails MATCHES", foreignLeague, "MATCHES", false},
      {"foreign match fails MY_TEAM", foreignLeague, "MY_TEAM", false},
      {"foreign league match passes LEAGUE", foreignLeague, "LEAGUE", true},
      {"own match passes MATCHES", ownMatch, "MATCHES", true},
      {"own cup match fails LEAGUE", ownMatch, "LEAGUE", false},
      {"training without sources is mine", training, "MY_TEAM", true},
      {"training of another team", otherTeamTraining, "MY_TEAM", false},
      {"training of my team", ownTeamTraining, "MY_TEAM", true},
      {"source with entity", leagueSource, "SOURCE:League:42", true},
      {"source without entity", leagueSource, "SOURCE:League", false},
      {"source of another entity", leagueSource, "SOURCE:League:43", false},
      {"deadline passes LEAGUE", deadline, "LEAGUE", true},
      {"deadline passes EVENTS", deadline, "EVENTS", true},
      {"custom passes EVENTS", custom, "EVENTS", true},
      {"custom passes CUSTOM", custom, "CUSTOM", true},
      {"custom fails LEAGUE", custom, "LEAGUE", false},
      {"match fails EVENTS", ownMatch, "EVENTS", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(matchesCalendarFilter(c.event, c.filter), c.expected);
  }
}

TEST(CalendarKindPriority, KnownKindsBeforeUnknownOnes) {
  const std::pair<const char*, int> cases[] = {
      {"NationalTeamMatch", 0}, {"Custom", 1}, {"Draft", 2}, {"MadnessTradeDeadline", 3},
      {"CompetitionUpdate", 4}, {"NationalTeamDraw", 5}, {"Training", 6}, {"EconomyUpdate", 7},
      {"StaffUpdate", 8}, {"NationalTeamRankings", 9}, {"Parade", 99}};
  for (const auto& [type, priority] : cases) {
    SCOPED_TRACE(type);
    EXPECT_EQ(calendarKindPriority(TeamCalendarEvent{.type = type}), priority);
  }
}

}  // namespace
}  // namespace hf
