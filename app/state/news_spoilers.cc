#include "app/state/news_spoilers.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "app/api/models/team_api.h"
#include "app/api/json_fields.h"
#include "app/realtime/realtime_consumers.h"
#include "app/realtime/state_updates.h"
#include "app/state/match_results.h"
#include "app/utils/js_date.h"
#include "app/utils/patterns.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

namespace {

std::size_t hashText(const std::optional<std::string>& text) {
  return text ? ui::detail::hashCombine(1, std::hash<std::string>{}(*text)) : 0;
}

std::string utcDate(const ui::DateTime& instant) { return toJsIsoString(instant.toUtc()).substr(0, 10); }

bool isUserTeam(const std::set<std::string>& teams, const TeamCalendarMatch& match) {
  return std::any_of(match.matchTeams.begin(), match.matchTeams.end(),
                     [&teams](const ScheduleMatchTeam& side) { return teams.count(side.teamId) != 0; });
}

bool finishedBefore(const TeamCalendarMatch& match, std::optional<std::int64_t> since) {
  if (!since || !match.finishedAt) return false;
  const std::optional<std::int64_t> finished = parseJsDate(*match.finishedAt);
  return finished && *finished < *since;
}

ui::Future<std::vector<TeamCalendarDay>> readSteps(NewsCalendarReader reader, std::string teamId,
                                                   std::vector<std::pair<std::string, std::string>> steps) {
  std::vector<TeamCalendarDay> days;
  for (const auto& [first, last] : steps) {
    TeamCalendarQuery query;
    query.startDate = first;
    query.endDate = last;
    query.types = std::vector<std::string>{"ClubMatch", "NationalTeamMatch"};
    std::vector<TeamCalendarDay> read = co_await reader(teamId, std::move(query));
    std::move(read.begin(), read.end(), std::back_inserter(days));
  }
  co_return days;
}

ui::Future<NewsMatchList> readNewsMatches(
    NewsCalendarReader reader, std::set<std::string> teams,
    std::vector<std::pair<std::string, std::string>> steps) {
  std::vector<ui::Future<std::vector<TeamCalendarDay>>> reads;
  for (const std::string& team : teams) reads.push_back(readSteps(reader, team, steps));
  std::vector<TeamCalendarMatch> matches;
  std::map<std::string, std::size_t> at;
  std::exception_ptr failure;
  for (ui::Future<std::vector<TeamCalendarDay>>& read : reads) {
    try {
      const std::vector<TeamCalendarDay> days = co_await read;
      for (const TeamCalendarDay& day : days) {
        for (const TeamCalendarEvent& event : day.events) {
          if (!event.match) continue;
          const auto [slot, added] = at.try_emplace(event.match->id, matches.size());
          if (added) {
            matches.push_back(*event.match);
          } else {
            matches[slot->second] = *event.match;
          }
        }
      }
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  co_return std::make_shared<const std::vector<TeamCalendarMatch>>(std::move(matches));
}

}  // namespace

std::size_t ResultNewsKey::hash() const {
  std::size_t seed = hashText(matchId);
  seed = ui::detail::hashCombine(seed, std::hash<std::string>{}(publishedAt));
  seed = ui::detail::hashCombine(seed, scheduledStamp ? 1 : 0);
  return ui::detail::hashCombine(seed, hashText(teamId));
}

bool isResultAchievement(const std::vector<std::string>& parameters) {
  static const std::set<std::string> kResultAchievements = {
      "PerfectSeason", "PointDifferential", "BlowoutWin", "IronShield", "WinningRovida",
      "RivalBeaten",   "TrophyCabinet",     "Mvp",        "FlagCollector"};
  return parameters.empty() || kResultAchievements.count(parameters.front()) != 0;
}

const ui::Provider<NewsCalendarReader> newsCalendarReaderProvider(
    [](ui::Ref&) -> NewsCalendarReader {
      return [](std::string teamId, TeamCalendarQuery query) {
        return TeamApi().getTeamCalendar(std::move(teamId), std::move(query));
      };
    },
    {.name = "newsCalendarReader"});

std::vector<std::pair<std::string, std::string>> newsCalendarSteps(const std::string& date,
                                                                   std::optional<std::int64_t> since) {
  const ui::DateTime day = ui::DateTime::parse(date).toUtc();
  const ui::DateTime end = day.add(std::chrono::seconds(86'400));
  ui::DateTime start = day.subtract(std::chrono::seconds(691'200));
  if (since) {
    const ui::DateTime at = ui::DateTime::fromMillisecondsSinceEpoch(*since, true);
    const ui::DateTime before =
        ui::DateTime::utc(at.year(), at.month(), at.day()).subtract(std::chrono::seconds(86'400));
    if (before.microsecondsSinceEpoch() < start.microsecondsSinceEpoch()) start = before;
  }
  std::vector<std::pair<std::string, std::string>> steps;
  ui::DateTime cursor = start;
  do {
    ui::DateTime stepEnd = cursor.add(std::chrono::seconds(31'536'000));
    if (stepEnd.microsecondsSinceEpoch() > end.microsecondsSinceEpoch()) stepEnd = end;
    steps.emplace_back(utcDate(cursor), utcDate(stepEnd));
    cursor = stepEnd;
  } while (cursor.microsecondsSinceEpoch() < end.microsecondsSinceEpoch());
  return steps;
}

const ui::FutureProviderFamily<NewsMatchList, std::string> newsMatchesProvider(
    [](ui::Ref& ref, const std::string& date) -> ui::Future<NewsMatchList> {
      const std::set<std::string> teams = ref.watch(matchResultTeamIdsProvider);
      ref.watch(matchResultUserProvider);
      StateConnection* connection = ref.watch(stateConnectionProvider);
      auto updates = std::make_shared<StateUpdatesHandle>(connection);
      ref.onDispose([updates] { updates->dispose(); });
      std::vector<StateTopic> topics;
      for (const std::string& team : teams) topics.push_back(StateTopic{StateTopicKind::team, team});
      ui::Ref alive = ref;
      updates->listen(
          {"UpdateTeamSchedule"},
          [alive]() mutable {
            if (alive.mounted()) alive.invalidateSelf();
          },
          [alive, teams](const std::string&, const ui::Json& payload) mutable {
            if (!alive.mounted()) return;
            const auto team = jsonStringOrNull(jsonField(payload, "teamId"));
            if (team && teams.count(*team)) alive.invalidateSelf();
          },
          std::move(topics));
      const std::optional<std::int64_t> since = ref.watch(matchResultsSinceProvider);
      std::vector<std::pair<std::string, std::string>> steps;
      try {
        steps = newsCalendarSteps(date, since);
      } catch (...) {
        return ui::Future<NewsMatchList>::error(std::current_exception());
      }
      return readNewsMatches(ref.watch(newsCalendarReaderProvider), teams, std::move(steps));
    },
    {.name = "newsMatches", .autoDispose = true});

const ui::ProviderFamily<bool, ResultNewsKey> resultNewsHiddenProvider(
    [](ui::Ref& ref, const ResultNewsKey& key) {
      if (!ref.watch(matchResultUserProvider)) return false;
      if (!ref.watch(hideGameScoresProvider)) return false;
      const std::set<std::string>& teams = ref.watch(matchResultTeamIdsProvider);
      if (teams.empty()) return false;
      const std::optional<std::string> matchId =
          key.matchId && !key.matchId->empty() ? key.matchId : std::nullopt;
      const std::set<std::string>& revealed = ref.watch(matchResultsProvider);
      if (matchId && revealed.count(*matchId)) return false;
      const std::optional<std::int64_t> published = parseJsDate(key.publishedAt);
      if (!published) return true;
      const std::optional<std::int64_t> since = ref.watch(matchResultsSinceProvider);
      if (!key.scheduledStamp && since && *published < *since) return false;

      const std::string day = utcDate(ui::DateTime::fromMillisecondsSinceEpoch(*published, true));
      const ui::AsyncValue<NewsMatchList>& listed = ref.watch(newsMatchesProvider(day));
      if (listed.hasError() || !listed.valueOrNull() || !*listed.valueOrNull()) return true;
      const std::vector<TeamCalendarMatch>& matches = **listed.valueOrNull();
      const bool aboutUserTeam = key.teamId && teams.count(*key.teamId);

      if (matchId) {
        const auto match = std::find_if(matches.begin(), matches.end(),
                                        [&](const TeamCalendarMatch& m) { return m.id == *matchId; });
        if (match == matches.end()) return !key.teamId || aboutUserTeam;
        return isUserTeam(teams, *match) && !finishedBefore(*match, since);
      }
      return std::any_of(matches.begin(), matches.end(), [&](const TeamCalendarMatch& match) {
        if (!isUserTeam(teams, match)) return false;
        if (aboutUserTeam &&
            std::none_of(match.matchTeams.begin(), match.matchTeams.end(),
                         [&](const ScheduleMatchTeam& side) { return side.teamId == *key.teamId; })) {
          return false;
        }
        const std::string& stampText =
            key.scheduledStamp || !match.finishedAt ? match.scheduledAt : *match.finishedAt;
        const std::optional<std::int64_t> stamp = parseJsDate(stampText);
        if (stamp && *stamp > *published) return false;
        return !revealed.count(match.id) && !finishedBefore(match, since);
      });
    },
    {.name = "resultNewsHidden", .autoDispose = true});

}  // namespace hf
