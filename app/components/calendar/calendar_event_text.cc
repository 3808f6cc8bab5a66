#include "app/components/calendar/calendar_event_text.h"

#include <nlohmann/json.hpp>

#include "app/api/json_fields.h"
#include "app/components/calendar/calendar_event_filter.h"
#include "app/components/calendar/calendar_event_kinds.h"
#include "app/components/calendar/match_context_labels.h"
#include "app/i18n/i18n.h"
#include "app/utils/country_data.h"
#include "app/utils/js_date.h"
#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

// The shown name of a side: national sides by their country (juniors with the under-21
// suffix), others by their trimmed name.
std::string sideName(const ScheduleMatchTeam& side) {
  const bool national = side.teamType == "SeniorNationalTeam" || side.teamType == "JuniorNationalTeam";
  if (national) {
    const std::string code = ui::trim(side.countryId);
    if (!code.empty()) {
      if (const std::optional<std::string> name = countryName(code)) {
        std::string shown = localizedCountryName(code, *name);
        if (side.teamType == "JuniorNationalTeam") shown += " " + translate("shared.u21");
        return shown;
      }
    }
  }
  return ui::trim(side.teamName);
}

// The home side is the first marked home, else the first; the away side the first other one.
std::pair<const ScheduleMatchTeam*, const ScheduleMatchTeam*> homeAndAway(
    const TeamCalendarMatch& match) {
  const std::vector<ScheduleMatchTeam>& sides = match.matchTeams;
  const ScheduleMatchTeam* home = nullptr;
  for (const auto& side : sides) {
    if (side.isHome) {
      home = &side;
      break;
    }
  }
  if (!home && !sides.empty()) home = &sides.front();
  const ScheduleMatchTeam* away = nullptr;
  for (const auto& side : sides) {
    if (&side != home) {
      away = &side;
      break;
    }
  }
  return {home, away};
}

std::string neutralMatchTitle(const TeamCalendarMatch& match) {
  const auto [home, away] = homeAndAway(match);
  const auto name = [](const ScheduleMatchTeam* side) {
    return side ? sideName(*side) : translate("other.tbd");
  };
  return translate("team.hometeamVsAwayteam", {{"homeTeam", name(home)}, {"awayTeam", name(away)}});
}

std::string plainNumber(double value) {
  ui::Json number = value;
  if (value == static_cast<double>(static_cast<long long>(value))) {
    number = static_cast<long long>(value);
  }
  return number.dump();
}

}  // namespace

std::string displayTime(const TeamCalendarEvent& event) {
  if (event.type != "SeasonEnded") return event.at;
  const std::optional<ui::DateTime> at = parseJsDateString(event.at);
  if (!at) return event.at;
  const ui::DateTime local = at->toLocal();
  if (local.hour() != 23 || local.minute() != 59 || local.second() != 59) return event.at;
  return ui::DateTime::local(local.year(), local.month(), local.day() + 1).toIso8601String();
}

std::string timeLabel(const TeamCalendarEvent& event) {
  if (event.custom && event.custom->isAllDay) return translate("team.allDay");
  const std::optional<ui::DateTime> at = parseJsDateString(displayTime(event));
  if (!at) return "";
  const ui::DateTime local = at->toLocal();
  return twoDigits(local.hour()) + ":" + twoDigits(local.minute());
}

std::string calendarMatchLabel(const TeamCalendarMatch& match, const std::string& suffix) {
  std::string competitionType;
  if (match.competition) competitionType = jsonString(jsonField(match.competition->json(), "type"));
  const auto [home, away] = homeAndAway(match);
  return translate("shared.openTheMatch") + ": " +
         matchContextLabels(competitionType, match.isTieBreaker.value_or(false), match.type,
                            match.phase.value_or("")) +
         suffix + ", " + (home ? home->teamName : "") + ", " + (away ? away->teamName : "");
}

bool isNeutralMatchEvent(const TeamCalendarEvent& event) { return isForeignCalendarMatch(event); }

std::string eventTitle(const TeamCalendarEvent& event) {
  if (event.type == "Custom" && event.custom) return event.custom->title;
  if (isNeutralMatchEvent(event)) return neutralMatchTitle(*event.match);
  if (event.type == "Offseason") {
    return translate("team.offseasonEstimatedAtTime", {{"time", timeLabel(event)}});
  }
  if (event.type == "SeasonStarted" || event.type == "SeasonEnded") {
    if (!event.season) return calendarEventLabel(event.type);
    return translate(event.type == "SeasonStarted" ? "team.seasonSeasonnumberStarts"
                                                    : "team.seasonSeasonnumberEnds",
                     {{"seasonNumber", plainNumber(event.season->number)}});
  }
  std::string name;
  if (event.competition) name = jsonString(jsonField(event.competition->json(), "name"));
  if (!name.empty() && tradeDeadlineCompetitionType(event.type)) {
    return translate("team.competitionnameDeadline", {{"competitionName", name}});
  }
  if (!name.empty() && isLeagueStageKind(event.type)) {
    return translate("team.competitionnameStage",
                     {{"competitionName", name}, {"stage", *leagueStageLabel(event.type)}});
  }
  return calendarEventLabel(event.type);
}

MatchSides matchSides(const TeamCalendarMatch& match,
                      const std::optional<std::string>& perspectiveTeamId,
                      std::optional<bool> perspectiveIsHome) {
  const std::vector<ScheduleMatchTeam>& sides = match.matchTeams;
  const ScheduleMatchTeam* perspective = nullptr;
  if (perspectiveTeamId && !perspectiveTeamId->empty()) {
    for (const auto& side : sides) {
      if (side.teamId == *perspectiveTeamId) {
        perspective = &side;
        break;
      }
    }
  } else if (perspectiveIsHome) {
    for (const auto& side : sides) {
      if (side.isHome == *perspectiveIsHome) {
        perspective = &side;
        break;
      }
    }
  }
  const ScheduleMatchTeam* opponent = nullptr;
  if (perspective) {
    for (const auto& side : sides) {
      if (side.id != perspective->id) {
        opponent = &side;
        break;
      }
    }
  } else {
    // Read sides always have a name; views build nameless ones for undecided slots.
    for (const auto& side : sides) {
      if (side.teamName.empty()) {
        opponent = &side;
        break;
      }
    }
    if (!opponent) {
      for (const auto& side : sides) {
        if (!side.isHome) {
          opponent = &side;
          break;
        }
      }
    }
    if (!opponent && sides.size() >= 2) opponent = &sides[1];
    for (const auto& side : sides) {
      if (!opponent || side.id != opponent->id) {
        perspective = &side;
        break;
      }
    }
  }
  MatchSides out;
  if (opponent) out.opponent = *opponent;
  if (perspective) out.perspective = *perspective;
  return out;
}

std::optional<std::string> finalScoreText(const std::optional<TeamCalendarMatch>& match) {
  if (!match || !match->finishedAt || !parseJsDateString(*match->finishedAt)) return std::nullopt;
  const MatchSides sides = matchSides(*match, std::nullopt, true);
  if (!sides.perspective || !sides.opponent || !sides.perspective->score ||
      !sides.opponent->score) {
    return std::nullopt;
  }
  return plainNumber(*sides.perspective->score) + " - " + plainNumber(*sides.opponent->score);
}

CalendarMatchDetail CalendarMatchDetail::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {
      .scheduledAt = jsonString(jsonField(m, "scheduledAt")),
      .finishedAt = jsonStringOrNull(jsonField(m, "finishedAt")),
      .isLive = jsonBool(jsonField(m, "isLive")),
      .matchTeams = jsonList(jsonField(m, "matchTeams"),
                             [](const ui::Json& team) {
                               return Team{jsonString(jsonField(team, "id")),
                                           jsonListOrNull(jsonField(team, "periodsScore"), jsonNum)};
                             }),
  };
}

TeamCalendarEvent withMatchDetail(const TeamCalendarEvent& event,
                                  const std::map<std::string, CalendarMatchDetail>& details) {
  if (!event.match) return event;
  const auto found = details.find(event.match->id);
  if (found == details.end()) return event;
  const CalendarMatchDetail& detail = found->second;
  TeamCalendarEvent merged = event;
  TeamCalendarMatch& match = *merged.match;
  match.scheduledAt = detail.scheduledAt;
  match.finishedAt = detail.finishedAt;
  match.isLive = detail.isLive;
  for (ScheduleMatchTeam& side : match.matchTeams) {
    for (const CalendarMatchDetail::Team& team : detail.matchTeams) {
      if (team.id != side.id) continue;
      if (team.periodsScore) {
        double sum = 0;
        for (double points : *team.periodsScore) sum += points;
        side.score = sum;
      } else {
        side.score.reset();
      }
      break;
    }
  }
  return merged;
}

}  // namespace hf
