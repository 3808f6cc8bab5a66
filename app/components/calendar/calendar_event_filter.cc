#include "app/components/calendar/calendar_event_filter.h"

#include <algorithm>
#include <initializer_list>

#include "app/components/calendar/calendar_event_kinds.h"

namespace hf {
namespace {

bool oneOf(std::string_view value, std::initializer_list<std::string_view> options) {
  return std::find(options.begin(), options.end(), value) != options.end();
}

bool hasSource(const TeamCalendarEvent& event, std::string_view type, std::string_view entityId) {
  if (!event.sources) return false;
  return std::any_of(event.sources->begin(), event.sources->end(),
                     [&](const CalendarEventSource& s) { return s.type == type && s.entityId == entityId; });
}

}  // namespace

bool isForeignCalendarMatch(const TeamCalendarEvent& event) {
  if (!isMatchKind(event.type) || !event.match) return false;
  if (!event.perspectiveTeamId) return true;
  return std::none_of(event.match->matchTeams.begin(), event.match->matchTeams.end(),
                      [&](const ScheduleMatchTeam& side) {
                        return !side.teamId.empty() && side.teamId == *event.perspectiveTeamId;
                      });
}

bool matchesCalendarFilter(const TeamCalendarEvent& event, std::string_view filterId) {
  const bool match = isMatchKind(event.type);
  if (filterId == "ALL") return true;
  if (filterId == "MATCHES") return match && !isForeignCalendarMatch(event);
  if (filterId == "MY_TEAM") {
    if (match) return !isForeignCalendarMatch(event);
    const bool ownKind =
        oneOf(event.type, {"Training", "EconomyUpdate", "Draft", "LeagueRegularSeason",
                           "LeaguePlayoffs", "LeaguePlayouts", "LeagueFinals",
                           "PlayOffTradeDeadline", "BestTradeDeadline", "MadnessTradeDeadline",
                           "AllStarContest", "SeasonStarted", "SeasonEnded", "Offseason"});
    if (!ownKind || !event.perspectiveTeamId) return false;
    return !event.sources || hasSource(event, "Team", *event.perspectiveTeamId);
  }
  if (filterId == "EVENTS") return !match;
  if (filterId == "CUSTOM") return event.type == "Custom";
  constexpr std::string_view kSource = "SOURCE:";
  if (filterId.substr(0, kSource.size()) == kSource) {
    const std::string_view rest = filterId.substr(kSource.size());
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return false;  // no entity id: never matches
    return hasSource(event, rest.substr(0, colon), rest.substr(colon + 1));
  }
  if (oneOf(event.type, {"LeagueRegularSeason", "LeaguePlayoffs", "LeaguePlayouts", "LeagueFinals",
                         "PlayOffTradeDeadline"})) {
    return true;
  }
  return match && event.match && (event.match->type == "League" || event.match->type == "PrivateLeague");
}

int calendarKindPriority(const TeamCalendarEvent& event) {
  const std::string_view t = event.type;
  if (oneOf(t, {"ClubMatch", "NationalTeamMatch"})) return 0;
  if (oneOf(t, {"SeasonStarted", "SeasonEnded", "Offseason", "Custom"})) return 1;
  if (t == "Draft") return 2;
  if (oneOf(t, {"PlayOffTradeDeadline", "BestTradeDeadline", "MadnessTradeDeadline"})) return 3;
  if (oneOf(t, {"LeagueRegularSeason", "LeaguePlayoffs", "LeaguePlayouts", "LeagueFinals",
                "CompetitionUpdate"})) {
    return 4;
  }
  if (oneOf(t, {"AllStarContest", "NationalTeamDraw", "NationalTeamElectionOpening",
                "NationalTeamElectionCut", "NationalTeamElectionResult"})) {
    return 5;
  }
  if (t == "Training") return 6;
  if (t == "EconomyUpdate") return 7;
  if (t == "StaffUpdate") return 8;
  if (oneOf(t, {"RankingsUpdate", "NationalTeamRankings"})) return 9;
  return 99;
}

}  // namespace hf
