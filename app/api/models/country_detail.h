// What the country screens (history, rankings and statistics tabs, a national team's
// competitions) hold: the read state of each panel, the participation history read from the
// game API, the inputs of the country detail tables and the rows derived from them.
// Immutable values and pure functions, except the national-team load; loop thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/api/read_failures.h"
#include "app/components/match/team_identity.h"
#include "app/utils/team_kind.h"
#include "toolkit/async/future.h"
#include "toolkit/foundation/json.h"

namespace hf {

// Per-screen read states. Each field is the panel state of the read whose failure key
// (the name the screen's ReadFailures remembers it under) is given beside it.
struct CountryHistoryReads {
  PanelRead topWinners;            // "getTopWinners"
  PanelRead participationHistory;  // "getParticipationHistory"
};

struct CountryRankingsReads {
  PanelRead teamRanking;            // "getTeamRanking"
  PanelRead teamRankSeasonStarted;  // "getTeamRankSeasonStarted"
};

struct CountryStatisticsReads {
  PanelRead leaders;           // "getLeaders"
  PanelRead bestPerformance;   // "getBestPerformance"
  PanelRead topWinsPerSeason;  // "getTopWinsPerSeason"
  PanelRead teamWinStats;      // "getTeamWinStats"
};

// One season of a team in the country's history.
struct ParticipationHistory {
  std::string teamId;
  std::string teamName;
  std::string seasonId;
  std::optional<double> wins;
  std::optional<double> teamsCount;
  std::string result;
  static ParticipationHistory fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const ParticipationHistory&) const = default;
};

// Inputs of the detail tables.
struct TopWinsPerSeason {
  std::string seasonId;
  double wins = 0;
  std::string teamId;
  std::string teamName;
};

struct SeasonStartedRankTeam {
  std::string id;
  std::string name;
  double worldRank = 0;
  double countryRank = 0;
};

struct SeasonStartedBestRanks {
  std::string seasonId;
  std::vector<SeasonStartedRankTeam> teams;
};

// A team's title counts.
struct TeamWinStats {
  std::string teamId;
  std::string teamName;
  double hk3Wins = 0;
  double hk3RunnerUps = 0;
  double leagueWins = 0;
  double leagueRunnerUps = 0;
  double cupWins = 0;
  double cupRunnerUps = 0;
};

struct CountryDetailsSources {
  std::optional<std::vector<TopWinsPerSeason>> topWinsPerSeason;
  std::optional<std::vector<SeasonStartedBestRanks>> seasonStartedBestRanks;
  std::optional<std::vector<TeamWinStats>> teamWinStats;
  std::optional<std::map<std::string, double>> seasonNumbers;  // season id -> number
};

// Rows of the detail tables.
struct TopWinsRow {
  std::string key;  // "tw-<team id>-<index>"
  int position = 0;
  std::string teamName;
  std::string teamId;
  std::string wins;          // "12", "12.50"
  std::string seasonNumber;  // "" when unknown
  bool operator==(const TopWinsRow&) const = default;
};

struct SeasonRankTeam {
  std::string key;  // "srt-<season id>-<team id>"
  std::string teamName;
  std::string teamId;
  double countryRank = 0;
  double worldRank = 0;
  bool operator==(const SeasonRankTeam&) const = default;
};

struct SeasonRankGroup {
  std::string label;
  std::vector<SeasonRankTeam> teams;
  bool operator==(const SeasonRankGroup&) const = default;
};

struct TitleTeamRow {
  std::string key;  // "title-<team id>"
  int position = 0;
  std::string teamName;
  std::string teamId;
  std::string titles;
  bool operator==(const TitleTeamRow&) const = default;
};

struct CountryDetailsData {
  std::vector<TopWinsRow> topWins;
  std::vector<SeasonRankGroup> seasonRankGroups;
  std::vector<TitleTeamRow> titleTeams;
};

// (key, params) -> text; null means the app's translate().
using CountryTextLookup = std::function<std::string(std::string_view, const ui::Json&)>;

// A number as a table shows it: integral values without decimals, others with two.
std::string countryStatNumber(double value);

// The titles text of a team: the counts above 0 (Hk3 wins, Hk3 runner-up places, league wins,
// league runner-up places, cup wins, cup runner-up places), each as its plural text, joined by
// ", ", the first character upper-cased (a Georgian letter U+10D0..U+10FF stays as it is) and
// "." appended; "other.noMajorTitlesYet" when every count is 0.
std::string teamTitlesText(const TeamWinStats& stats, const CountryTextLookup& text = nullptr);

// The table rows, in the sources' order; an absent source gives no rows.
CountryDetailsData deriveCountryDetails(const CountryDetailsSources& sources,
                                        const CountryTextLookup& text = nullptr);

// A national team and the competitions it takes part in; `failed` when the competition list
// could not be read (then `competitions` is empty).
template <class Competition>
struct NationalTeamCompetitions {
  TeamIdentity team;
  std::vector<Competition> competitions;
  bool failed = false;
};

// Reads the team's identity (a failure is recorded in `failures` as "getTeamIdentity" and
// counts as no identity); none without an identity or when the team is not a national team.
// Otherwise reads the competitions; a failure there gives an empty list with `failed` set.
template <class Competition>
ui::Future<std::optional<NationalTeamCompetitions<Competition>>> loadNationalTeamCompetitions(
    std::string teamId, std::function<ui::Future<TeamIdentity>(std::string)> readIdentity,
    std::function<ui::Future<std::vector<Competition>>(std::string)> readCompetitions,
    std::shared_ptr<ReadFailures> failures) {
  std::optional<TeamIdentity> team;
  try {
    ui::Future<TeamIdentity> identity = readIdentity(teamId);
    team = co_await identity;
  } catch (...) {
    if (failures) failures->record("getTeamIdentity", std::current_exception());
  }
  if (!team || !isNationalTeamKind(team->teamType)) co_return std::nullopt;
  NationalTeamCompetitions<Competition> result{.team = std::move(*team)};
  try {
    ui::Future<std::vector<Competition>> competitions = readCompetitions(std::move(teamId));
    result.competitions = co_await competitions;
  } catch (...) {
    result.competitions.clear();
    result.failed = true;
  }
  co_return result;
}

}  // namespace hf
