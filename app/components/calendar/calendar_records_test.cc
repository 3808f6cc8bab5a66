#include "app/components/calendar/calendar_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/components/calendar/calendar_event_kinds.h"
#include "app/i18n/i18n.h"

namespace hf {
namespace {

TEST(TeamCalendarEvent, ReadsLenientlyAndWritesTheSameKeys) {
  const TeamCalendarEvent empty = TeamCalendarEvent::fromJson(ui::Json::object());
  EXPECT_EQ(empty.type, "");
  EXPECT_EQ(empty.at, "");
  EXPECT_FALSE(empty.match || empty.competition || empty.season || empty.perspectiveTeamId ||
               empty.sources || empty.custom);
  EXPECT_EQ(TeamCalendarEvent::fromJson(ui::Json::array()).toJson(), empty.toJson());

  const ui::Json input = ui::Json::parse(R"({
    "type": "ClubMatch", "at": "2025-01-02T18:00:00Z", "perspectiveTeamId": 42,
    "sources": [{"type": "Team", "entityId": "t"}],
    "competition": {"name": "Serie A"},
    "match": {"id": "m", "isTelevised": "yes", "isLive": 1, "isRivalry": "true",
              "isTieBreaker": false,
              "matchTeams": [{"id": "a", "teamId": 7, "score": "81", "isHome": true},
                             {"id": "b", "teamName": "B", "rank": null}]}})");
  const TeamCalendarEvent event = TeamCalendarEvent::fromJson(input);
  ASSERT_TRUE(event.match);
  EXPECT_EQ(event.perspectiveTeamId, "42");
  EXPECT_EQ(event.match->isTelevised, std::nullopt);
  EXPECT_FALSE(event.match->isLive);
  EXPECT_FALSE(event.match->isRivalry);
  EXPECT_EQ(event.match->isTieBreaker, false);
  EXPECT_EQ(event.match->matchTeams[0].teamId, "7");
  EXPECT_EQ(event.match->matchTeams[0].score, 81);
  EXPECT_EQ(event.match->matchTeams[1].rank, std::nullopt);
  EXPECT_EQ(event.match->matchTeams[1].teamId, "");

  const ui::Json written = event.toJson();
  EXPECT_EQ(TeamCalendarEvent::fromJson(written).toJson(), written);
  std::vector<std::string> keys;
  for (const auto& item : written.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"type", "at", "match", "competition", "season",
                                            "perspectiveTeamId", "sources", "custom"}));
  EXPECT_EQ(written["competition"]["name"], "Serie A");
}

TEST(TeamCalendarQuery, EmptyQueryWritesNulls) {
  EXPECT_EQ(TeamCalendarQuery::empty().toJson().dump(),
            R"({"startDate":null,"endDate":null,"types":null,"matchTypes":null})");
  const TeamCalendarQuery query{.startDate = "2025-01-01", .types = {{"ClubMatch"}}};
  EXPECT_EQ(query.toJson()["types"].dump(), R"(["ClubMatch"])");
}

TEST(CalendarEventKinds, LooksUpTextsArtworkAndGroups) {
  ASSERT_NE(calendarEventMeta("Training"), nullptr);
  EXPECT_EQ(calendarEventMeta("Training")->icon, 60020U);
  EXPECT_EQ(calendarEventMeta("Offseason")->manual->titleKey, "other.offseason");
  EXPECT_EQ(calendarEventMeta("Unknown"), nullptr);
  EXPECT_EQ(calendarEventLabel("Unknown"), "Unknown");
  EXPECT_EQ(calendarEventLabel("ClubMatch"), translate("team.clubMatch"));
  EXPECT_EQ(leagueStageLabel("LeagueFinals"), translate("team.finals"));
  EXPECT_EQ(leagueStageLabel("ClubMatch"), std::nullopt);
  EXPECT_EQ(tradeDeadlineCompetitionType("BestTradeDeadline"), "Best");
  EXPECT_EQ(tradeDeadlineCompetitionType("Draft"), std::nullopt);
  EXPECT_EQ(calendarEventInfoLabel("ClubMatch"), std::nullopt);
  EXPECT_EQ(calendarEventInfoLabel("Draft"),
            translate("team.calendarEventInfoLabel",
                      {{"eventTitle", translate("team.newDraftCandidates")}}));

  struct Case {
    const char* name;
    std::optional<std::string> asset;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"league stage", calendarEventIconAsset("LeaguePlayouts"),
       "assets/calendar/icons/event-competition-stage.webp"},
      {"empty day", calendarEventIconAsset("RestDay"), "assets/calendar/icons/event-offseason.webp"},
      {"no artwork", calendarEventIconAsset("DailyUpdate"), std::nullopt},
      {"reminder icon", customEventIconAsset("Reminder"), "assets/calendar/icons/event-deadline.webp"},
      {"unknown icon", customEventIconAsset("Rocket"), std::nullopt},
      {"no icon", customEventIconAsset(std::nullopt), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.asset, c.expected);
  }
}

}  // namespace
}  // namespace hf
