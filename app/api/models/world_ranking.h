// National teams at world level: the nations overview ("/world/GetNationsOverview": both
// rankings, last season's confederation champions, the national competitions running now)
// and the paged national team rankings ("/world/GetNationalTeamRankings"). Lenient readers;
// writers write exactly their keys, nulls as null. Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct WorldRankingManager {
  std::string id;
  std::string username;
  std::optional<std::string> profilePicture;
  static WorldRankingManager fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The two-field country form shared by both rankings.
struct NationsRankingTeamCountry {
  std::string id;
  std::optional<std::string> confederation;
  static NationsRankingTeamCountry fromJson(const ui::Json& value);
  ui::Json toJson() const;
};
using NationalTeamRankingTeamCountry = NationsRankingTeamCountry;

struct NationsRankingTeam {
  std::string id;
  std::string name;
  std::optional<double> managerPopularity;
  std::optional<WorldRankingManager> manager;
  NationsRankingTeamCountry country;
  static NationsRankingTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NationsRanking {
  double rank = 0;
  double previousWeekRank = 0;
  double points = 0;
  NationsRankingTeam team;
  static NationsRanking fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NationsLastSeasonChampion {
  std::optional<std::string> confederation;
  std::string teamId;
  std::string teamName;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  static NationsLastSeasonChampion fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ActiveNationalCompetitionTeam {
  std::string id;
  std::string initials;
  static ActiveNationalCompetitionTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ActiveNationalCompetitionGroup {
  std::string id;
  std::optional<std::string> name;
  std::vector<ActiveNationalCompetitionTeam> competitionTeams;
  static ActiveNationalCompetitionGroup fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ActiveNationalCompetitionStage {
  std::string id;
  std::string type;
  std::vector<ActiveNationalCompetitionGroup> competitionGroups;
  static ActiveNationalCompetitionStage fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ActiveNationalCompetition {
  std::string id;
  std::string editionId;
  std::string type;
  std::optional<std::string> ageCategory;
  std::optional<std::string> confederation;
  std::optional<std::vector<ActiveNationalCompetitionStage>> competitionStages;
  static ActiveNationalCompetition fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NationsOverview {
  std::vector<NationsRanking> seniorNationalTeamRanking;
  std::vector<NationsRanking> juniorNationalTeamRanking;
  std::vector<NationsLastSeasonChampion> lastSeasonSeniorChampions;
  std::vector<NationsLastSeasonChampion> lastSeasonJuniorChampions;
  std::vector<ActiveNationalCompetition> activeCompetitions;
  static NationsOverview fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NationalTeamRankingTeam {
  std::string id;
  std::string name;
  double wins = 0;
  double losses = 0;
  double pointsScored = 0;
  double pointsAllowed = 0;
  std::optional<double> managerPopularity;
  std::optional<WorldRankingManager> manager;
  NationalTeamRankingTeamCountry country;
  static NationalTeamRankingTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct NationalTeamRanking {
  double rank = 0;
  double previousWeekRank = 0;
  double points = 0;
  NationalTeamRankingTeam team;
  static NationalTeamRanking fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// The request of one page of national team rankings, built by the screens.
struct NationalTeamRankingFilter {
  bool isSenior = true;
  std::optional<std::int64_t> offset;
  std::optional<std::int64_t> size;
  // "isSenior", "offset", "size" as stored, nulls included.
  ui::Json toJson() const;
  // What the rankings read sends: "isSenior", "offset" (0 when null), "size" (200 when null).
  ui::Json requestParams() const;
};

}  // namespace hf
