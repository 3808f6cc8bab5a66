// The small team records of the team area's plain reads: name periods, season history
// entries and the matches of a team's schedule. Lenient readers; writers keep the wire keys.
// Immutable values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/trophy_next_match.h"
#include "toolkit/foundation/json.h"

namespace hf {

struct TeamNamePeriod {
  std::string name;
  double firstSeason = 0;
  double lastSeason = 0;
  static TeamNamePeriod fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TeamHistoryEntry {
  std::string teamName;
  std::string seasonId;
  std::string type;
  std::string result;
  std::int64_t seasonNumber = 0;
  std::optional<std::int64_t> tier;
  std::optional<std::int64_t> teamsCount;
  std::optional<std::string> competitionId;
  std::optional<std::string> competitionEditionId;
  static TeamHistoryEntry fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ScheduleMatchTeam {
  std::string id;
  std::string teamId;
  std::string teamName;
  std::string teamInitials;
  std::string currentTeamName;
  std::optional<bool> localizeTeamName;
  std::string logo;
  std::string countryId;
  std::string teamType;
  bool isHome = false;
  std::optional<double> rank;
  std::optional<double> score;
  static ScheduleMatchTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct TeamScheduleMatch {
  std::string id;
  std::string type;
  std::optional<std::string> phase;
  std::string scheduledAt;
  std::optional<std::string> finishedAt;
  bool isLive = false;
  std::optional<std::string> tacticId;
  std::optional<std::string> sourceTacticId;
  std::optional<bool> isTelevised;   // null unless a boolean
  std::optional<bool> isTieBreaker;  // null unless a boolean
  std::optional<CompetitionBranding> competition;  // null unless an object
  std::vector<ScheduleMatchTeam> matchTeams;
  static TeamScheduleMatch fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
