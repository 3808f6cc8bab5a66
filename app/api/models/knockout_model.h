// The two view models of a knockout bracket: the round cards of the rounds view (matches
// and byes per round, latest round first) and the two-sided bracket picture with the finals
// in the middle. Pure conversions of a Bracket; the same bracket gives the same result.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/bracket_records.h"

namespace hf {

struct KnockoutMatchTeam {
  std::string name;  // "other.countryTeamName" translated without a team
  std::optional<std::string> initials;
  std::optional<std::string> placeholderKey;  // "other.countryTeamName" without a team
  std::optional<std::string> teamId;
  std::optional<std::string> teamType;
  std::optional<std::string> countryId;
  std::string seedText;
  std::string resultText;
  std::optional<double> score;  // in the shown game
  std::optional<bool> isHome;   // in the shown game
  std::optional<std::string> logo;
  bool isWinner = false;
  bool operator==(const KnockoutMatchTeam&) const = default;
};

struct KnockoutMatch {
  std::string key;  // the featured match id, else "r<roundIndex>s<slot>"
  std::optional<std::string> matchId;
  KnockoutMatchTeam upper;
  KnockoutMatchTeam lower;
  std::string dateLabel;
  std::optional<std::string> scheduledAt;
  std::string text;
  bool decided = false;
  bool hasGames = false;
  bool complete = false;
  std::optional<std::string> status;  // "Finished" when complete
  std::optional<std::string> phase;
};

struct KnockoutByeTeam {
  std::string id;
  std::string name;
  std::optional<std::string> teamType;
  std::optional<std::string> countryId;
  std::optional<double> seed;
  std::optional<std::string> logo;
};

struct KnockoutRound {
  std::string key;  // "round-<position>"
  double index = 0;
  std::optional<std::string> phase;
  std::int64_t fieldSize = 0;
  std::string label;
  std::vector<KnockoutMatch> matches;
  std::vector<KnockoutByeTeam> byes;
  bool isCurrent = false;
};

struct CompetitionMatchTeam {
  std::string teamId;
  std::string shortLabel;  // initials, or the bye label
  std::string name;
  std::optional<std::string> teamType;
  std::optional<std::string> countryId;
  std::string seedText;
  std::string resultText;
  std::optional<std::string> logo;
  bool isWinner = false;
  bool isPlaceholder = false;
  bool operator==(const CompetitionMatchTeam&) const = default;
};

inline constexpr std::uint32_t kDecidedMatchColor = 0xFFFF9C00;
inline constexpr std::uint32_t kUndecidedMatchColor = 0xFF494F57;

struct CompetitionMatchData {
  bool hasResult = false;
  std::optional<std::string> matchId;
  std::optional<std::string> scheduledAt;
  bool series = false;
  CompetitionMatchTeam up;
  CompetitionMatchTeam down;
  std::optional<std::uint32_t> accentColor;  // ARGB
  bool flag = false;
  bool isBye = false;
};

// One game of the finals series; scores of the finals' up and down teams.
struct LeagueFinalsGame {
  std::optional<std::string> matchId;
  std::optional<std::string> scheduledAt;
  std::optional<double> upScore;
  std::optional<double> downScore;
  bool complete = false;
};

// The finals series of the bracket picture; the empty value has empty texts, no flags and
// three empty games.
struct LeagueFinalsData {
  CompetitionMatchTeam up;
  CompetitionMatchTeam down;
  std::array<LeagueFinalsGame, 3> games{};
};

struct CompetitionBracketData {
  std::vector<std::vector<CompetitionMatchData>> left;   // outermost round first
  std::vector<std::vector<CompetitionMatchData>> right;  // outermost round first
  LeagueFinalsData finals;
};

// The round cards, last round first, only rounds with a playable match; none when no
// round has one.
std::optional<std::vector<KnockoutRound>> buildKnockoutRounds(const Bracket& bracket);
// The finals picture; none without rounds, or when every round (the reference round
// included) holds 9 or more teams.
std::optional<CompetitionBracketData> buildCompetitionBracketData(const Bracket& bracket,
                                                                  std::uint32_t accentColor);

// Teams of a round: the field size of its first phased node's phase, else twice its nodes.
std::int64_t roundFieldSize(const BracketRound& round);
// The translated label of a round without a known phase, by field size, else by position
// (p from 0) among `roundCount` rounds.
std::string knockoutRoundLabel(std::int64_t fieldSize, std::size_t p, std::size_t roundCount);
// The translation key of a named phase; none for other texts.
std::optional<std::string> knockoutPhaseKey(const std::string& phase);
// "" for a missing or unparsable date text, else the local date-time in two-digit form.
std::string knockoutDateLabel(const std::optional<std::string>& scheduledAt);

KnockoutMatch nodeToKnockoutMatch(const BracketNode& node);
KnockoutByeTeam nodeToByeTeam(const BracketNode& node);
// Seed ascending, a missing seed last.
bool byeSeedOrder(const KnockoutByeTeam& a, const KnockoutByeTeam& b);
CompetitionMatchData nodeToMatchData(const BracketNode& node, std::uint32_t accentColor);
CompetitionMatchData byeNodeToMatchData(const BracketNode& node, std::uint32_t accentColor);
// Built from the node's first three games; empty when the node is not materialized.
LeagueFinalsData finalsDataOf(const BracketNode* node);

}  // namespace hf
