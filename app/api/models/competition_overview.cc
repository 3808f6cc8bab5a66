#include "app/api/models/competition_overview.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>

#include "app/api/models/bracket_records.h"
#include "app/api/models/model_json_private.h"
#include "app/i18n/i18n.h"
#include "app/screens/competition/model/competition_records.h"
#include "app/utils/patterns.h"

namespace hf {

namespace {

std::optional<std::int64_t> parsedTime(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return parseJsDate(*text);
}

// The home side (first marked home, else first) and the away side (first other, else second).
std::pair<const ScheduleMatchTeam*, const ScheduleMatchTeam*> teamPair(
    const ScheduleMatch& match) {
  const auto& teams = match.matchTeams;
  const ScheduleMatchTeam* home = nullptr;
  for (const ScheduleMatchTeam& team : teams) {
    if (team.isHome) {
      home = &team;
      break;
    }
  }
  if (home == nullptr && !teams.empty()) home = &teams.front();
  const ScheduleMatchTeam* away = nullptr;
  for (const ScheduleMatchTeam& team : teams) {
    if (&team != home) {
      away = &team;
      break;
    }
  }
  return {home, away};
}

}  // namespace

std::string stageStatus(const StageTiming& timing, std::int64_t now) {
  if (!timing.startsAtMs || now < *timing.startsAtMs) return "Upcoming";
  if (timing.endsAtMs && now >= *timing.endsAtMs) return "Finished";
  return "Active";
}

bool matchIsComplete(const ScheduleMatch& match) {
  if (match.status == "Finished" || match.finishedAt) return true;
  if (match.status == "InProgress" || match.status == "Scheduled") return false;
  const auto [home, away] = teamPair(match);
  return home != nullptr && away != nullptr && home->score && away->score;
}

bool hasStartedBy(const ScheduleMatch& match, std::int64_t now) {
  const auto at = parsedTime(match.scheduledAt);
  return at && now >= *at;
}

bool stageHasStarted(const StartableStageSource& source, std::int64_t now) {
  const bool begun = std::any_of(source.matches.begin(), source.matches.end(),
                                 [&](const ScheduleMatch& m) { return hasStartedBy(m, now); });
  if (begun || source.groupShowsProgress || source.knockoutShowsProgress) return true;
  return source.teamStatistics;
}

bool championshipIsDecided(const std::optional<std::string>& knownWinner,
                           const std::vector<CompetitionPlace>& places,
                           const std::vector<ChampionshipStage>& stages, std::int64_t now) {
  if (knownWinner) return true;
  for (const ChampionshipStage& stage : stages) {
    if (stageStatus(stage.timing, now) == "Active") return false;
  }
  std::set<std::optional<double>> tiers;
  for (const ChampionshipStage& stage : stages) {
    if (stage.kind == "Championship") tiers.insert(stage.tiers.begin(), stage.tiers.end());
  }
  if (tiers.empty()) return false;
  return std::all_of(tiers.begin(), tiers.end(), [&](const std::optional<double>& tier) {
    return std::any_of(places.begin(), places.end(), [&](const CompetitionPlace& place) {
      return place.rank == 1 && place.tier == tier;
    });
  });
}

std::optional<ScheduleMatch> finalMatchOf(const std::vector<ScheduleMatch>& matches) {
  std::vector<const ScheduleMatch*> finished;
  for (const ScheduleMatch& match : matches) {
    if (matchIsComplete(match)) finished.push_back(&match);
  }
  const auto timeOf = [](const ScheduleMatch& m) {
    auto t = parsedTime(m.finishedAt);
    return t ? t : parsedTime(m.scheduledAt);
  };
  std::stable_sort(finished.begin(), finished.end(),
                   [&](const ScheduleMatch* a, const ScheduleMatch* b) {
                     const auto ta = timeOf(*a);
                     const auto tb = timeOf(*b);
                     if (ta != tb) {
                       if (!ta) return false;
                       if (!tb) return true;
                       return *ta > *tb;
                     }
                     return a->id > b->id;
                   });
  for (const ScheduleMatch* match : finished) {
    if (match->phase == "Final") return *match;
  }
  if (finished.empty()) return std::nullopt;
  return *finished.front();
}

std::vector<CompetitionFinalStanding> finalStandingsOf(
    const std::vector<CompetitionPlace>& places, const std::optional<ScheduleMatch>& finalMatch,
    const std::optional<double>& tier) {
  std::vector<const CompetitionPlace*> kept;
  for (const CompetitionPlace& place : places) {
    if (!tier || !place.tier || place.tier == tier) kept.push_back(&place);
  }
  std::vector<CompetitionFinalStanding> out;
  if (!kept.empty()) {
    std::vector<const CompetitionPlace*> podium;
    for (const CompetitionPlace* place : kept) {
      if (place->rank <= 3) podium.push_back(place);
    }
    std::stable_sort(podium.begin(), podium.end(),
                     [](const CompetitionPlace* a, const CompetitionPlace* b) {
                       return a->rank < b->rank;
                     });
    for (const CompetitionPlace* place : podium) {
      out.push_back({.place = tryJsonInt(ui::Json(place->rank)).value_or(0),
                     .teamId = place->team.id,
                     .teamName = place->team.name,
                     .countryId = place->team.countryId,
                     .teamType = place->team.teamType});
    }
    return out;
  }
  if (!finalMatch) return out;
  std::vector<const ScheduleMatchTeam*> scored;
  for (const ScheduleMatchTeam& team : finalMatch->matchTeams) {
    if (!team.teamId.empty() && team.score) scored.push_back(&team);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const ScheduleMatchTeam* a, const ScheduleMatchTeam* b) {
                     if (*a->score != *b->score) return *a->score > *b->score;
                     return a->teamId < b->teamId;
                   });
  if (scored.empty()) return out;
  const auto standingOf = [](std::int64_t place, const ScheduleMatchTeam& team) {
    return CompetitionFinalStanding{
        .place = place,
        .teamId = team.teamId,
        .teamName = team.teamName.empty() ? translate("shared.team") : team.teamName,
        .countryId = team.countryId.empty() ? std::nullopt
                                            : std::optional<std::string>(team.countryId),
        .teamType = team.teamType.empty() ? std::nullopt
                                          : std::optional<std::string>(team.teamType)};
  };
  out.push_back(standingOf(1, *scored.front()));
  for (const ScheduleMatchTeam* team : scored) {
    if (team->teamId != scored.front()->teamId) {
      out.push_back(standingOf(2, *team));
      break;
    }
  }
  return out;
}

bool isUpcoming(const ScheduleMatch& match, std::int64_t now) {
  if (matchIsComplete(match)) return false;
  if (match.status == "InProgress") return true;
  const auto at = parsedTime(match.scheduledAt);
  return !at || *at >= now;
}

bool byScheduledTime(const ScheduleMatch& a, const ScheduleMatch& b) {
  const auto ta = parsedTime(a.scheduledAt);
  const auto tb = parsedTime(b.scheduledAt);
  if (ta != tb) {
    if (!ta) return false;
    if (!tb) return true;
    return *ta < *tb;
  }
  return a.id < b.id;
}

std::string stageRoundKey(const StageRound& round) {
  if (round.phase && !round.phase->empty()) {
    std::string key = *round.phase;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
  }
  if (!round.roundNumber) return "games";
  return "r" + bracketNumberText(*round.roundNumber);
}

}  // namespace hf
