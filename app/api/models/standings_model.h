// A stage's standings ("/competition/GetStandings") and the group tables the standings view
// and the league overview draw from them: rows sorted by rank with qualification state,
// recent form and highlight. Lenient readers; the conversion is pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct StandingTeamRef {
  std::string id;
  std::string name;
  std::optional<std::string> logo;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  std::optional<bool> isBotManaged;
  static StandingTeamRef fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct StandingRecentMatchTeam {
  std::optional<std::string> id;
  std::string name;
  std::optional<std::string> logo;
  std::optional<double> score;
  std::optional<bool> isHome;
  static StandingRecentMatchTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
  bool operator==(const StandingRecentMatchTeam&) const = default;
};

struct StandingRecentMatch {
  std::string id;
  std::string scheduledAt;
  std::vector<StandingRecentMatchTeam> teams;
  static StandingRecentMatch fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct StandingTeam {
  std::optional<bool> stillInCup;
  bool holdsChampionshipBelt = false;
  StandingTeamRef team;
  double rank = 0;
  double wins = 0;
  double losses = 0;
  double forfeits = 0;
  double pointsScored = 0;
  double pointsAllowed = 0;
  double gamesBehind = 0;
  std::optional<std::vector<StandingRecentMatch>> lastMatches;
  std::optional<std::string> outcome;  // "Qualified", "Eliminated", "Playoff", ...
  std::optional<bool> inQualificationPosition;
  bool qualificationComplete = false;
  static StandingTeam fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct StandingsGroup {
  std::string id;
  std::optional<std::string> name;
  std::optional<double> tier;
  std::vector<StandingTeam> teams;
  std::optional<std::int64_t> bracketSize;
  bool isFinal = false;
  static StandingsGroup fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct Standings {
  std::vector<StandingsGroup> groups;
  bool worldRankUpdating = false;
  static Standings fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

enum class ConferenceVariant { big, great };

struct StandingRecentMatchSide {
  std::optional<std::string> teamId;
  std::string name;
  std::optional<double> score;
  std::optional<std::string> logo;
  std::optional<bool> isHome;
};

struct StandingRowRecentMatch {
  std::string matchId;
  bool won = false;
  std::string scheduledAt;
  std::vector<StandingRecentMatchSide> sides;
};

struct StandingRow {
  bool stillInCup = false;
  bool holdsChampionshipBelt = false;
  bool isBotManaged = false;
  std::string teamId;
  std::optional<std::string> logo;
  double rank = 0;
  std::string name;
  std::optional<std::string> teamType;
  std::optional<std::string> countryId;
  double wins = 0;
  double losses = 0;
  double pointsScored = 0;
  double pointsAllowed = 0;
  double winShare = 0;
  double pointDifference = 0;
  double gamesBehind = 0;
  std::vector<StandingRowRecentMatch> recentMatches;  // oldest first, at most five
  bool isPositive = false;
  std::optional<std::string> marker;  // "Qualified", "Playoff"
  std::optional<std::string> label;   // translated
  std::optional<std::string> outcome;
  bool isLastQualified = false;
  bool isHighlighted = false;
};

struct ConferenceStandings {
  std::string groupId;
  std::string title;  // upper-cased
  std::size_t teamCount = 0;
  ConferenceVariant variant = ConferenceVariant::big;
  std::vector<StandingRow> rows;
  std::optional<std::int64_t> bracketSize;
  bool isFinal = false;
  bool flag = true;  // the league overview sets it to false
};

// One table per group; none when no group has a row.
std::optional<std::vector<ConferenceStandings>> buildConferenceStandings(
    const Standings& standings, const std::optional<std::string>& ownTeamId,
    const std::optional<std::string>& highlightedCountryCode);

// "big"/"great" found in the name (letters and digits only, any case), else by position.
ConferenceVariant conferenceVariantOf(const std::optional<std::string>& groupName,
                                      std::size_t position);

// The team's side won: both scores known and the team's greater than the first opponent's.
bool recentMatchWon(const StandingRecentMatch& match, const std::string& teamId);

// wins / (wins + losses); 0 when the sum is not above 0.
double winShare(double wins, double losses);

}  // namespace hf
