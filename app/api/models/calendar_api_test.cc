// The team and personal calendar reads with their range defaults and fallbacks, the custom
// event writes, and the personal calendar records.
#include "app/api/models/calendar_api.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/api/errors.h"
#include "app/api/models/community_test_support.h"
#include "app/api/models/team_api.h"
#include "app/i18n/i18n.h"
#include "app/utils/js_date.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;

// Runs in UTC so that local days are the days of the texts; the fake wall clock is
// 2024-01-01T00:00:00Z.
class CalendarApiTest : public testing::CommunityEndpointTest {
 protected:
  void SetUp() override {
    CommunityEndpointTest::SetUp();
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  void TearDown() override {
    setCompetitionCalendarSource(nullptr);
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    CommunityEndpointTest::TearDown();
  }
  static std::vector<std::string> dates(const std::vector<TeamCalendarDay>& days) {
    std::vector<std::string> out;
    for (const auto& d : days) out.push_back(d.date);
    return out;
  }
  static Json event(const char* type, const char* at) { return {{"type", type}, {"at", at}}; }

 private:
  std::optional<std::string> saved_;
};

TEST_F(CalendarApiTest, WithoutAQueryBothCalendarsAskForAWeekFromToday) {
  auto team = TeamApi().getTeamCalendar("t1");
  answer({{"events", Json::array()}});
  EXPECT_EQ(path(0), "/team/GetCalendar");
  EXPECT_EQ(body(0), Json::parse(R"({"teamId": "t1",
      "startDate": "2024-01-01T00:00:00.000Z", "endDate": "2024-01-07T23:59:59.999Z",
      "types": [], "matchTypes": []})"));
  EXPECT_TRUE(team.peek().empty());

  auto personal = CalendarApi().getCalendar("t1");
  answer({{"events", Json::array()}});
  EXPECT_EQ(path(1), "/calendar/GetCalendar");
  EXPECT_EQ(body(1), body(0));

  auto typed = TeamApi().getTeamCalendar(
      "t1", TeamCalendarQuery{.startDate = "2024-02-27T08:00:00", .types = {{"ClubMatch"}}});
  answer({{"events", Json::array()}});
  EXPECT_EQ(body(2).at("endDate"), "2024-03-04T23:59:59.999Z");  // leap day counted
  EXPECT_EQ(body(2).at("types"), Json::parse(R"(["ClubMatch"])"));
}

TEST_F(CalendarApiTest, UnreadableStartsFailTheTeamCalendarButNotThePersonalOne) {
  auto team = TeamApi().getTeamCalendar("t1", TeamCalendarQuery{.startDate = "soon"});
  team.ignore();
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(http_->requests.empty());
  ASSERT_TRUE(team.hasError());
  const auto* error = errorAs<InvalidCalendarDateError>(team.errorOrNull());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->message(),
            translate("other.invalidCalendarDateStart", ui::Json{{"start", "soon"}}));

  // The personal calendar reads only the first ten characters: a compact date-time does
  // not parse there, so the range ends where it starts.
  auto personal = CalendarApi().getCalendar(
      "t1", PersonalCalendarQuery{.startDate = "20240105T100000Z"});
  answer({{"events", Json::array()}});
  EXPECT_EQ(body(0).at("startDate"), "2024-01-05T10:00:00.000Z");
  EXPECT_EQ(body(0).at("endDate"), "2024-01-05T10:00:00.000Z");
}

TEST_F(CalendarApiTest, EventsAreSortedGroupedByDayAndSeenFromTheTeam) {
  auto read = TeamApi().getTeamCalendar("t1");
  answer({{"events",
           {event("ClubMatch", "2024-01-02T18:00:00Z"),
            {{"type", "Custom"},
             {"at", "2024-01-02T20:00:00Z"},
             {"custom", {{"id", "c1"}, {"isAllDay", true}}}},
            event("SeasonEnded", "2024-01-01T23:59:59Z"),
            event("Training", "2024-01-02T09:00:00Z"),
            {{"type", "ClubMatch"}, {"at", "2024-01-01T10:00:00Z"}, {"match", "m1"}}}}});
  const auto& days = read.peek();
  // A season end at 23:59:59 shows on the next day.
  ASSERT_EQ(dates(days), (std::vector<std::string>{"2024-01-01", "2024-01-02"}));
  ASSERT_EQ(days[0].events.size(), 1u);
  EXPECT_FALSE(days[0].events[0].match.has_value());
  EXPECT_EQ(days[0].events[0].perspectiveTeamId, "t1");
  ASSERT_TRUE(days[0].events[0].sources.has_value());
  EXPECT_TRUE(days[0].events[0].sources->empty());
  std::vector<std::string> second;
  for (const auto& e : days[1].events) second.push_back(e.type);
  EXPECT_EQ(second, (std::vector<std::string>{"Custom", "SeasonEnded", "Training", "ClubMatch"}));
}

TEST_F(CalendarApiTest, MissingPermissionFallsBackToTheCompetitionCalendar) {
  const std::vector<TeamCalendarDay> built{
      {"2024-01-02", {TeamCalendarEvent{.type = "ClubMatch"}, TeamCalendarEvent{.type = "Other"}}},
      {"2024-01-03", {TeamCalendarEvent{.type = "Other"}}}};
  std::vector<std::string> asked;
  setCompetitionCalendarSource([&](std::string teamId, std::string start, std::string end) {
    asked = {teamId, start, end};
    return ui::Future<std::vector<TeamCalendarDay>>::value(built);
  });
  struct Case {
    const char* name;
    std::optional<std::vector<std::string>> types;
    std::vector<std::string> dates;
    std::size_t firstDayEvents;
  };
  const Case cases[] = {
      {"no types keep everything", std::nullopt, {"2024-01-02", "2024-01-03"}, 2},
      {"types filter events and drop empty days", {{"ClubMatch"}}, {"2024-01-02"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = TeamApi().getTeamCalendar("t1", TeamCalendarQuery{.types = c.types});
    answerError({{"code", "MissingPermission"}});
    EXPECT_EQ(asked, (std::vector<std::string>{"t1", "2024-01-01", "2024-01-07"}));
    EXPECT_EQ(dates(read.peek()), c.dates);
    EXPECT_EQ(read.peek().at(0).events.size(), c.firstDayEvents);
  }

  setCompetitionCalendarSource(nullptr);
  auto refused = TeamApi().getTeamCalendar("t1");
  refused.ignore();
  answerError({{"code", "MissingPermission"}});
  ASSERT_NE(errorAs<ApiError>(refused.errorOrNull()), nullptr);
  EXPECT_EQ(errorAs<ApiError>(refused.errorOrNull())->code, "MissingPermission");

  auto other = TeamApi().getTeamCalendar("t1");
  other.ignore();
  answerError({{"code", "BadRequest"}, {"description", "Malformed request."}}, 200);
  ASSERT_NE(errorAs<ApiError>(other.errorOrNull()), nullptr);  // no 400 status: thrown
  EXPECT_EQ(http_->requests.size(), 4u);
}

TEST_F(CalendarApiTest, AMalformedRequestIsAskedAgainInTheOlderForm) {
  auto read = TeamApi().getTeamCalendar(
      "t1", TeamCalendarQuery{.startDate = "2024-01-01T00:00:00Z", .types = {{"ClubMatch",
                                                                              "SeasonEnded"}}});
  answerError({{"code", "BadRequest"}, {"description", "Malformed request."}}, 400);
  EXPECT_EQ(body(1), Json::parse(R"({"id": "t1", "teamId": "t1",
      "startDate": "2024-01-01", "endDate": "2024-01-07"})"));
  answer(Json::parse(R"([
    {"date": "2024-01-03", "events": [
      {"calendarEvent": "Match", "matchType": "World", "time": "18:30:00.5"},
      {"calendarEvent": "Match", "matchType": "League", "time": "25h", "match": {"id": "m2"}},
      {"calendarEvent": "Offseason"}]},
    {"date": "2024-01-02", "events": [{"calendarEvent": "NationalTeamUpdate"}]}])"));
  const auto& days = read.peek();
  ASSERT_EQ(dates(days), (std::vector<std::string>{"2024-01-03"}));  // response order kept
  ASSERT_EQ(days[0].events.size(), 2u);
  EXPECT_EQ(days[0].events[0].type, "ClubMatch");
  EXPECT_EQ(days[0].events[0].at, "2024-01-03T00:00:00Z");
  EXPECT_EQ(days[0].events[0].match->id, "m2");
  EXPECT_EQ(days[0].events[1].type, "SeasonEnded");

  const auto all = legacyCalendarDays(
      Json::parse(R"([{"date": "2024-01-03", "events": [
          {"calendarEvent": "Match", "matchType": "World", "time": "18:30:00.5"}]}])"),
      "t1");
  EXPECT_EQ(all.at(0).events.at(0).type, "NationalTeamMatch");
  EXPECT_EQ(all.at(0).events.at(0).at, "2024-01-03T18:30:00.5Z");
  EXPECT_EQ(all.at(0).events.at(0).perspectiveTeamId, "t1");

  // The older form refused for permission falls back as well.
  setCompetitionCalendarSource([](std::string, std::string, std::string) {
    return ui::Future<std::vector<TeamCalendarDay>>::value({{"2024-01-05", {}}});
  });
  auto twice = TeamApi().getTeamCalendar("t1");
  answerError({{"code", "BadRequest"}, {"description", "Malformed request."}}, 400);
  answerError({{"code", "MissingPermission"}}, 403);
  EXPECT_EQ(dates(twice.peek()), (std::vector<std::string>{"2024-01-05"}));
}

TEST_F(CalendarApiTest, PersonalCalendarKeepsItsRangeAndTheTruncatedSources) {
  auto read = CalendarApi().getCalendar(
      "t1", PersonalCalendarQuery{.startDate = "2024-01-02", .endDate = "2024-01-03T10:00:00"});
  answer({{"events",
           {event("A", "2024-01-01T12:00:00Z"), event("B", "2024-01-02T12:00:00Z"),
            event("C", "2024-01-03T23:00:00Z"), event("D", "2024-01-04T00:00:00Z")}},
          {"truncatedSources", {{{"type", "Competition"}, {"entityId", "c1"}, {"matchLimit", "50"}}}}});
  EXPECT_EQ(body(0).at("endDate"), "2024-01-03T10:00:00.000Z");
  EXPECT_EQ(dates(read.peek().days), (std::vector<std::string>{"2024-01-02", "2024-01-03"}));
  EXPECT_EQ(read.peek().toJson().at("truncatedSources"),
            Json::parse(R"([{"type": "Competition", "entityId": "c1", "matchLimit": 50}])"));

  auto empty = CalendarApi().getCalendar("t1", PersonalCalendarQuery{.startDate = "2024-02-01"});
  answer({{"events", {event("A", "2024-01-31T12:00:00Z")}},
          {"truncatedSources", {{{"type", "Team"}, {"entityId", "x"}}}}});
  EXPECT_TRUE(empty.peek().days.empty());
  EXPECT_EQ(empty.peek().truncatedSources.size(), 1u);
}

TEST_F(CalendarApiTest, CustomEventWritesDropOnlyThePersonalCalendarReads) {
  const std::vector<std::string> reads{"/calendar/GetCalendar", "/team/GetCalendar"};
  const CustomCalendarEventInput input{.title = "Scouting trip",
                                       .startsAt = "2024-01-02T09:00:00Z",
                                       .endsAt = "2024-01-02T11:00:00Z",
                                       .recurrence = "Weekly"};
  holdReads(reads);
  auto refused = CalendarApi().createCustomEvent(input);
  refused.ignore();
  answerError({{"code", "Invalid"}});
  EXPECT_TRUE(droppedOf(reads).empty());

  auto created = CalendarApi().createCustomEvent(input);
  answer({{"id", "e1"}, {"title", "Scouting trip"}});
  EXPECT_EQ(path(3), "/calendar/CreateCustomEvent");
  EXPECT_EQ(body(3), Json::parse(R"({"title": "Scouting trip", "description": null,
      "icon": null, "startsAt": "2024-01-02T09:00:00Z", "endsAt": "2024-01-02T11:00:00Z",
      "isAllDay": false, "recurrence": "Weekly", "recurrenceEndsAt": null})"));
  EXPECT_EQ(created.peek().id, "e1");
  EXPECT_EQ(droppedOf(reads), (std::vector<std::string>{"/calendar/GetCalendar"}));

  holdReads(reads);
  auto updated = CalendarApi().updateCustomEvent("e1", input);
  answer({{"id", "e1"}});
  EXPECT_EQ(path(5), "/calendar/UpdateCustomEvent");
  std::vector<std::string> keys;
  const Json sent = body(5);
  for (const auto& [key, value] : sent.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"eventId", "title", "description", "icon",
                                            "startsAt", "endsAt", "isAllDay", "recurrence",
                                            "recurrenceEndsAt"}));
  EXPECT_EQ(droppedOf(reads), (std::vector<std::string>{"/calendar/GetCalendar"}));

  holdReads(reads);
  auto deleted = CalendarApi().deleteCustomEvent("e1");
  answer(nullptr);
  EXPECT_EQ(path(7), "/calendar/DeleteCustomEvent");
  EXPECT_EQ(body(7), Json::parse(R"({"eventId": "e1"})"));
  EXPECT_FALSE(deleted.hasError());
  EXPECT_EQ(droppedOf(reads), (std::vector<std::string>{"/calendar/GetCalendar"}));
}

TEST(CustomCalendarEventInput, RecursBeforeItEnds) {
  struct Case {
    const char* name;
    const char* startsAt;
    const char* endsAt;
    bool allDay;
    const char* recurrence;
    bool overlaps;
  };
  const Case cases[] = {
      {"two hours daily", "2024-01-02T09:00:00Z", "2024-01-02T11:00:00Z", false, "Daily", false},
      {"one all-day date daily", "2024-01-02", "2024-01-02", true, "Daily", false},
      {"two all-day dates daily", "2024-01-02", "2024-01-03", true, "Daily", true},
      {"thirty days monthly", "2024-01-01T00:00:00Z", "2024-01-31T00:00:00Z", false, "Monthly",
       true},
      {"eight days weekly", "2024-01-01T00:00:00Z", "2024-01-09T00:00:00Z", false, "Weekly", true},
      {"no recurrence", "2024-01-01T00:00:00Z", "2025-01-09T00:00:00Z", false, "None", false},
      {"no end", "2024-01-01T00:00:00Z", "", false, "Daily", false},
      {"unknown recurrence", "2024-01-01T00:00:00Z", "2024-01-09T00:00:00Z", false, "Hourly",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CustomCalendarEventInput input{
        .title = "x", .startsAt = c.startsAt, .endsAt = c.endsAt, .isAllDay = c.allDay,
        .recurrence = c.recurrence};
    EXPECT_EQ(input.recursBeforeItEnds(), c.overlaps);
  }
}

TEST(PersonalCalendarRecords, LenientReadsAndWriters) {
  EXPECT_EQ(CalendarEventSource::fromJson(7).toJson(), Json::parse(R"({"type": "", "entityId": ""})"));
  EXPECT_EQ(CalendarEventSource::fromJson(Json{{"type", 3}, {"entityId", true}}).toJson(),
            Json::parse(R"({"type": "3", "entityId": "true"})"));
  EXPECT_EQ(PersonalCalendarQuery{.endDate = "2024-01-02"}.toJson(),
            Json::parse(R"({"startDate": null, "endDate": "2024-01-02", "types": null,
                            "matchTypes": null})"));
  const PersonalCalendar calendar{{{"2024-01-02", {}}}, {{"Team", "t9", 20}}};
  EXPECT_EQ(calendar.toJson(), Json::parse(R"({"days": [{"date": "2024-01-02", "events": []}],
      "truncatedSources": [{"type": "Team", "entityId": "t9", "matchLimit": 20}]})"));
}

}  // namespace
}  // namespace hf
