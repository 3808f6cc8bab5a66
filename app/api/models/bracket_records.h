// The knockout bracket of one competition stage ("/competition/GetBracket"): rounds of
// nodes (one pairing each) with their team slots and games, and the pure questions the
// knockout model and the bracket views ask of them. Lenient readers; writers give every
// key in order (nulls as null), so a bracket survives a write and a read unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/foundation/json.h"

namespace hf {

struct BracketTeamRef {
  std::string id;
  std::string name;
  std::string initials;
  std::optional<std::string> logo;
  std::optional<std::string> countryId;
  std::optional<std::string> teamType;
  static BracketTeamRef fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct BracketTeamSlot {
  std::optional<BracketTeamRef> team;  // null unless an object
  std::optional<double> seed;
  double gamesWon = 0;
  static BracketTeamSlot fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct BracketGameSide {
  std::optional<std::string> teamId;
  std::optional<bool> isHome;  // only a real boolean
  std::optional<double> score;  // null until the game has a result
  static BracketGameSide fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct BracketGame {
  std::string matchId;
  std::string scheduledAt;
  bool isTieBreaker = false;
  std::vector<BracketGameSide> sides;
  static BracketGame fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct BracketNode {
  double roundIndex = 0;
  double slot = 0;  // position in the round from the top, 0-based
  std::optional<double> nextSlot;
  std::optional<std::string> winnerTeamId;
  std::string status;  // "Bye", "Finished", ...
  std::optional<std::string> phase;  // "RoundOf16", "Quarterfinal", "Final", ...
  std::vector<BracketTeamSlot> teams;  // upper, lower
  std::vector<BracketGame> games;      // in the order played
  static BracketNode fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct BracketRound {
  double index = 0;
  std::vector<BracketNode> nodes;
  static BracketRound fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

struct Bracket {
  std::vector<BracketRound> rounds;
  static Bracket fromJson(const ui::Json& value);
  ui::Json toJson() const;
};

// A number as text; an integral value without a fraction ("3", "2.5").
std::string bracketNumberText(double value);

// At least two sides, every one with a score.
bool bracketGameIsComplete(const BracketGame& game);
// A game, or two different known team ids (slots' teams and non-empty side team ids).
bool nodeIsMaterialized(const BracketNode& node);
// A winner, else status "Finished".
bool nodeIsDecided(const BracketNode& node);
// Status "Bye" and some slot with a team.
bool nodeIsBye(const BracketNode& node);
// The first slot that has a team.
const BracketTeamSlot* byeSlot(const BracketNode& node);
// Undecided: the first incomplete game; otherwise (or when none) the last complete game.
const BracketGame* featuredGame(const BracketNode& node);
std::optional<std::string> featuredMatchId(const BracketNode& node);
// Some complete game; else a winner together with two known team ids.
bool nodeHasResult(const BracketNode& node);
// The short result beside a team: the single game's score when the pairing is one complete
// game, else the team's games won; "-" for an empty id or a team not in the node.
std::string teamResultText(const BracketNode& node, const std::optional<std::string>& teamId);

// Stable sort by index; empty for a null bracket.
std::vector<BracketRound> sortedRounds(const Bracket* bracket);
// The first round with a materialized undecided node; else the last round with a
// materialized node; else none.
std::optional<BracketRound> currentRound(const Bracket& bracket);
// Stable sort by slot.
std::vector<BracketNode> nodesBySlot(const std::vector<BracketNode>& nodes);
// The rounds from the first quarter-final round (else the last three of four or more, else
// all), renumbered from 0 with their nodes' roundIndex; none without rounds.
std::optional<Bracket> finalsBracket(const Bracket& bracket);

}  // namespace hf
