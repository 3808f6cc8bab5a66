#include "app/api/models/bracket_records.h"

#include <algorithm>
#include <set>

#include "app/api/models/model_json_private.h"
#include "app/i18n/i18n.h"

namespace hf {

using namespace model_json;

BracketTeamRef BracketTeamRef::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.id = str(m, "id"),
          .name = str(m, "name"),
          .initials = str(m, "initials"),
          .logo = strOrNull(m, "logo"),
          .countryId = strOrNull(m, "countryId"),
          .teamType = strOrNull(m, "teamType")};
}

ui::Json BracketTeamRef::toJson() const {
  return {{"id", id},
          {"name", name},
          {"initials", initials},
          {"logo", orNull(logo)},
          {"countryId", orNull(countryId)},
          {"teamType", orNull(teamType)}};
}

BracketTeamSlot BracketTeamSlot::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.team = recordField<BracketTeamRef>(m, "team"),
          .seed = numOrNull(m, "seed"),
          .gamesWon = num(m, "gamesWon")};
}

ui::Json BracketTeamSlot::toJson() const {
  return {{"team", recordOrNull(team)}, {"seed", orNull(seed)}, {"gamesWon", gamesWon}};
}

BracketGameSide BracketGameSide::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.teamId = strOrNull(m, "teamId"),
          .isHome = booleanOrNull(m, "isHome"),
          .score = numOrNull(m, "score")};
}

ui::Json BracketGameSide::toJson() const {
  return {{"teamId", orNull(teamId)}, {"isHome", orNull(isHome)}, {"score", orNull(score)}};
}

BracketGame BracketGame::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.matchId = str(m, "matchId"),
          .scheduledAt = str(m, "scheduledAt"),
          .isTieBreaker = boolean(m, "isTieBreaker"),
          .sides = listOf<BracketGameSide>(m, "sides")};
}

ui::Json BracketGame::toJson() const {
  return {{"matchId", matchId},
          {"scheduledAt", scheduledAt},
          {"isTieBreaker", isTieBreaker},
          {"sides", listJson(sides)}};
}

BracketNode BracketNode::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.roundIndex = num(m, "roundIndex"),
          .slot = num(m, "slot"),
          .nextSlot = numOrNull(m, "nextSlot"),
          .winnerTeamId = strOrNull(m, "winnerTeamId"),
          .status = str(m, "status"),
          .phase = strOrNull(m, "phase"),
          .teams = listOf<BracketTeamSlot>(m, "teams"),
          .games = listOf<BracketGame>(m, "games")};
}

ui::Json BracketNode::toJson() const {
  return {{"roundIndex", roundIndex},
          {"slot", slot},
          {"nextSlot", orNull(nextSlot)},
          {"winnerTeamId", orNull(winnerTeamId)},
          {"status", status},
          {"phase", orNull(phase)},
          {"teams", listJson(teams)},
          {"games", listJson(games)}};
}

BracketRound BracketRound::fromJson(const ui::Json& value) {
  const ui::Json& m = jsonMap(value);
  return {.index = num(m, "index"), .nodes = listOf<BracketNode>(m, "nodes")};
}

ui::Json BracketRound::toJson() const { return {{"index", index}, {"nodes", listJson(nodes)}}; }

Bracket Bracket::fromJson(const ui::Json& value) {
  return {.rounds = listOf<BracketRound>(jsonMap(value), "rounds")};
}

ui::Json Bracket::toJson() const { return {{"rounds", listJson(rounds)}}; }

std::string bracketNumberText(double value) { return jsString(ui::Json(value)); }

bool bracketGameIsComplete(const BracketGame& game) {
  if (game.sides.size() < 2) return false;
  return std::all_of(game.sides.begin(), game.sides.end(),
                     [](const BracketGameSide& side) { return side.score.has_value(); });
}

namespace {

std::size_t knownTeamIdCount(const BracketNode& node) {
  std::set<std::string> ids;
  for (const BracketTeamSlot& slot : node.teams) {
    if (slot.team) ids.insert(slot.team->id);
  }
  for (const BracketGame& game : node.games) {
    for (const BracketGameSide& side : game.sides) {
      if (side.teamId && !side.teamId->empty()) ids.insert(*side.teamId);
    }
  }
  return ids.size();
}

}  // namespace

bool nodeIsMaterialized(const BracketNode& node) {
  return !node.games.empty() || knownTeamIdCount(node) >= 2;
}

bool nodeIsDecided(const BracketNode& node) {
  return node.winnerTeamId.has_value() || node.status == "Finished";
}

bool nodeIsBye(const BracketNode& node) { return node.status == "Bye" && byeSlot(node) != nullptr; }

const BracketTeamSlot* byeSlot(const BracketNode& node) {
  for (const BracketTeamSlot& slot : node.teams) {
    if (slot.team) return &slot;
  }
  return nullptr;
}

const BracketGame* featuredGame(const BracketNode& node) {
  if (!node.winnerTeamId) {
    for (const BracketGame& game : node.games) {
      if (!bracketGameIsComplete(game)) return &game;
    }
  }
  for (auto it = node.games.rbegin(); it != node.games.rend(); ++it) {
    if (bracketGameIsComplete(*it)) return &*it;
  }
  return nullptr;
}

std::optional<std::string> featuredMatchId(const BracketNode& node) {
  const BracketGame* game = featuredGame(node);
  if (game == nullptr) return std::nullopt;
  return game->matchId;
}

bool nodeHasResult(const BracketNode& node) {
  if (std::any_of(node.games.begin(), node.games.end(), bracketGameIsComplete)) return true;
  if (!node.winnerTeamId) return false;
  return knownTeamIdCount(node) >= 2;
}

std::string teamResultText(const BracketNode& node, const std::optional<std::string>& teamId) {
  if (!teamId || teamId->empty()) return "-";
  const bool singleGame =
      node.games.size() == 1 &&
      std::all_of(node.teams.begin(), node.teams.end(),
                  [](const BracketTeamSlot& slot) { return slot.gamesWon <= 1; }) &&
      bracketGameIsComplete(node.games.front());
  if (singleGame) {
    for (const BracketGameSide& side : node.games.front().sides) {
      if (side.teamId == teamId) {
        if (side.score) return bracketNumberText(*side.score);
        break;
      }
    }
  }
  for (const BracketTeamSlot& slot : node.teams) {
    if (slot.team && slot.team->id == *teamId) return bracketNumberText(slot.gamesWon);
  }
  return "-";
}

std::vector<BracketRound> sortedRounds(const Bracket* bracket) {
  if (bracket == nullptr) return {};
  std::vector<BracketRound> rounds = bracket->rounds;
  std::stable_sort(rounds.begin(), rounds.end(),
                   [](const BracketRound& a, const BracketRound& b) { return a.index < b.index; });
  return rounds;
}

std::optional<BracketRound> currentRound(const Bracket& bracket) {
  const std::vector<BracketRound> rounds = sortedRounds(&bracket);
  for (const BracketRound& round : rounds) {
    for (const BracketNode& node : round.nodes) {
      if (nodeIsMaterialized(node) && !nodeIsDecided(node)) return round;
    }
  }
  for (auto it = rounds.rbegin(); it != rounds.rend(); ++it) {
    if (std::any_of(it->nodes.begin(), it->nodes.end(), nodeIsMaterialized)) return *it;
  }
  return std::nullopt;
}

std::vector<BracketNode> nodesBySlot(const std::vector<BracketNode>& nodes) {
  std::vector<BracketNode> sorted = nodes;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const BracketNode& a, const BracketNode& b) { return a.slot < b.slot; });
  return sorted;
}

std::optional<Bracket> finalsBracket(const Bracket& bracket) {
  const std::vector<BracketRound> rounds = sortedRounds(&bracket);
  if (rounds.empty()) return std::nullopt;
  std::size_t first = rounds.size();
  for (std::size_t i = 0; i < rounds.size() && first == rounds.size(); ++i) {
    for (const BracketNode& node : rounds[i].nodes) {
      if (node.phase == "Quarterfinal") {
        first = i;
        break;
      }
    }
  }
  if (first == rounds.size()) first = rounds.size() >= 4 ? rounds.size() - 3 : 0;
  Bracket result;
  for (std::size_t i = first; i < rounds.size(); ++i) {
    BracketRound round{.index = static_cast<double>(i - first), .nodes = rounds[i].nodes};
    for (BracketNode& node : round.nodes) node.roundIndex = round.index;
    result.rounds.push_back(std::move(round));
  }
  return result;
}

}  // namespace hf
