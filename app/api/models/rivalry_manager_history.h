// A team's history against one rival ("/team/GetRivalrySummary",
// "/team/GetRivalryBreakdown") and the managers who ran the team ("/team/GetManagerHistory").
// Lenient readers; flags keep null for anything but a real boolean; writers write every key,
// nulls as null. Immutable values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct RivalrySummaryTeam {
  std::string teamId;
  std::string teamName;
  double leagueWins = 0;
  double tournamentWins = 0;
  double scrimmageWins = 0;
  double playoffWins = 0;
  double relegationWins = 0;
  double privateLeagueWins = 0;
  std::optional<double> rivalryWins;
  static RivalrySummaryTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct RivalrySummary {
  std::vector<RivalrySummaryTeam> teams;
  std::optional<std::string> declaredRivalrySince;  // null when not declared
  static RivalrySummary fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct RivalryBreakdownMatchTeam {
  std::string id;
  std::string teamName;
  std::optional<bool> isHome;
  double score = 0;
  static RivalryBreakdownMatchTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct RivalryBreakdownMatch {
  std::string id;
  std::optional<bool> isTelevised;
  std::vector<RivalryBreakdownMatchTeam> matchTeams;
  std::string scheduledAt;
  std::string seasonId;
  std::optional<bool> isDeclaredRivalry;
  static RivalryBreakdownMatch fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct RivalryBreakdown {
  std::vector<RivalryBreakdownMatch> matches;
  static RivalryBreakdown fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ManagerHistoryEntryClub {
  std::string id;
  std::string name;
  static ManagerHistoryEntryClub fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ManagerHistorySeason {
  double number = 0;
  double wins = 0;
  double losses = 0;
  std::optional<double> approval;
  static ManagerHistorySeason fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct ManagerHistoryEntry {
  std::optional<std::string> id;  // the manager's user id
  std::string name;
  std::optional<std::string> profilePicture;
  std::optional<ManagerHistoryEntryClub> club;
  double wins = 0;
  double losses = 0;
  std::vector<ManagerHistorySeason> seasons;
  static ManagerHistoryEntry fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

}  // namespace hf
