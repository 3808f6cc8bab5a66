#include "app/api/models/knockout_model.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/components/match/team_identity.h"
#include "app/i18n/formats.h"
#include "app/i18n/i18n.h"
#include "app/utils/js_date.h"
#include "app/api/models/model_json_private.h"
#include "toolkit/foundation/date_time.h"

namespace hf {

namespace {

constexpr double kMissingSeed = 9007199254740991.0;

const BracketTeamSlot* slotAt(const BracketNode& node, std::size_t i) {
  return i < node.teams.size() ? &node.teams[i] : nullptr;
}

std::optional<std::string> slotTeamId(const BracketTeamSlot* slot) {
  if (slot == nullptr || !slot->team) return std::nullopt;
  return slot->team->id;
}

std::optional<std::string> logoOf(const BracketTeamRef& team) {
  return teamLogoUrl(team.countryId.value_or(""), team.teamType.value_or(""), team.logo);
}

std::string seedText(const BracketTeamSlot* slot) {
  return slot != nullptr && slot->seed ? bracketNumberText(*slot->seed) : std::string();
}

const BracketGameSide* sideOf(const BracketGame* game, const std::optional<std::string>& teamId) {
  if (game == nullptr || !teamId) return nullptr;
  for (const BracketGameSide& side : game->sides) {
    if (side.teamId == teamId) return &side;
  }
  return nullptr;
}

bool isWinner(const BracketNode& node, const std::optional<std::string>& teamId) {
  return teamId.has_value() && node.winnerTeamId == teamId;
}

const BracketGame* shownGame(const BracketNode& node) {
  if (const auto id = featuredMatchId(node)) {
    for (const BracketGame& game : node.games) {
      if (game.matchId == *id) return &game;
    }
  }
  return node.games.empty() ? nullptr : &node.games.front();
}

KnockoutMatchTeam knockoutTeam(const BracketNode& node, const BracketTeamSlot* slot,
                               const BracketGame* game) {
  const BracketTeamRef* team = slot != nullptr && slot->team ? &*slot->team : nullptr;
  const std::optional<std::string> id = slotTeamId(slot);
  const BracketGameSide* side = sideOf(game, id);
  KnockoutMatchTeam out;
  out.name = team != nullptr ? team->name : translate("other.countryTeamName");
  if (team != nullptr) out.initials = team->initials;
  if (team == nullptr) out.placeholderKey = "other.countryTeamName";
  out.teamId = id;
  if (team != nullptr) {
    out.teamType = team->teamType;
    out.countryId = team->countryId;
    out.logo = logoOf(*team);
  }
  out.seedText = seedText(slot);
  out.resultText = teamResultText(node, id);
  if (side != nullptr) {
    out.score = side->score;
    out.isHome = side->isHome;
  }
  out.isWinner = isWinner(node, id);
  return out;
}

bool knockoutMatchIsPlayable(const KnockoutMatch& match) {
  return (match.upper.teamId && match.lower.teamId) || match.hasGames;
}

CompetitionMatchTeam matchTeam(const BracketNode& node, const BracketTeamSlot* slot,
                               bool hasResult) {
  const BracketTeamRef* team = slot != nullptr && slot->team ? &*slot->team : nullptr;
  const std::optional<std::string> id = slotTeamId(slot);
  CompetitionMatchTeam out;
  if (team != nullptr) {
    out.teamId = team->id;
    out.shortLabel = team->initials;
    out.name = team->name;
    out.teamType = team->teamType;
    out.countryId = team->countryId;
    out.logo = logoOf(*team);
  }
  out.seedText = seedText(slot);
  if (id && hasResult) out.resultText = teamResultText(node, id);
  out.isWinner = isWinner(node, id);
  return out;
}

}  // namespace

std::optional<std::string> knockoutPhaseKey(const std::string& phase) {
  static const std::map<std::string, std::string> keys = {
      {"Repechage", "other.repechageUpper"},  {"Relegation", "team.relegation"},
      {"Qualification", "other.qualifyingUpper"}, {"RoundOf64", "other.roundOf64Upper"},
      {"RoundOf32", "other.roundOf32Upper"},  {"RoundOf16", "other.roundOf16Upper"},
      {"Quarterfinal", "other.quarterfinalsUpper"}, {"Semifinal", "other.semifinalsUpper"},
      {"Final", "other.final"}};
  const auto it = keys.find(phase);
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

std::int64_t roundFieldSize(const BracketRound& round) {
  static const std::map<std::string, std::int64_t> sizes = {
      {"RoundOf64", 64}, {"RoundOf32", 32}, {"RoundOf16", 16},
      {"Quarterfinal", 8}, {"Semifinal", 4}, {"Final", 2}};
  for (const BracketNode& node : round.nodes) {
    if (!node.phase) continue;
    const auto it = sizes.find(*node.phase);
    if (!node.phase->empty() && it != sizes.end()) return it->second;
    break;
  }
  return 2 * static_cast<std::int64_t>(round.nodes.size());
}

std::string knockoutRoundLabel(std::int64_t fieldSize, std::size_t p, std::size_t roundCount) {
  if (fieldSize == 2) return translate("other.final");
  if (fieldSize == 4) return translate("other.semifinalsUpper");
  if (fieldSize == 8) return translate("other.quarterfinalsUpper");
  if (fieldSize > 15 && (fieldSize & (fieldSize - 1)) == 0) {
    return translate("other.roundOfFieldsize", ui::Json{{"fieldSize", fieldSize}});
  }
  if (p + 1 == roundCount) return translate("other.championship");
  if (p + 2 == roundCount) return translate("other.semifinalsUpper");
  if (p + 3 == roundCount) return translate("other.quarterfinalsUpper");
  return translate("other.roundValue1", ui::Json{{"value1", p + 1}});
}

std::string knockoutDateLabel(const std::optional<std::string>& scheduledAt) {
  if (!scheduledAt || scheduledAt->empty()) return "";
  const std::optional<ui::DateTime> local = parseJsDateString(*scheduledAt);
  if (!local) return "";
  return formatDate(*local, HfDatePreset::dateTime2Digit);
}

KnockoutMatch nodeToKnockoutMatch(const BracketNode& node) {
  const BracketGame* game = shownGame(node);
  KnockoutMatch match;
  match.matchId = featuredMatchId(node);
  match.key = match.matchId ? *match.matchId
                            : "r" + bracketNumberText(node.roundIndex) + "s" +
                                  bracketNumberText(node.slot);
  match.upper = knockoutTeam(node, slotAt(node, 0), game);
  match.lower = knockoutTeam(node, slotAt(node, 1), game);
  if (game != nullptr) {
    match.dateLabel = knockoutDateLabel(game->scheduledAt);
    match.scheduledAt = game->scheduledAt;
  }
  match.decided = node.winnerTeamId.has_value();
  match.hasGames = !node.games.empty();
  match.complete = game != nullptr && bracketGameIsComplete(*game);
  if (match.complete) match.status = "Finished";
  match.phase = node.phase;
  return match;
}

KnockoutByeTeam nodeToByeTeam(const BracketNode& node) {
  KnockoutByeTeam bye;
  const BracketTeamSlot* slot = byeSlot(node);
  if (slot == nullptr) return bye;
  bye.seed = slot->seed;
  if (slot->team) {
    bye.id = slot->team->id;
    bye.name = slot->team->name;
    bye.teamType = slot->team->teamType;
    bye.countryId = slot->team->countryId;
    bye.logo = logoOf(*slot->team);
  }
  return bye;
}

bool byeSeedOrder(const KnockoutByeTeam& a, const KnockoutByeTeam& b) {
  return a.seed.value_or(kMissingSeed) < b.seed.value_or(kMissingSeed);
}

std::optional<std::vector<KnockoutRound>> buildKnockoutRounds(const Bracket& bracket) {
  const std::vector<BracketRound> rounds = sortedRounds(&bracket);
  if (rounds.empty()) return std::nullopt;
  const std::optional<BracketRound> current = currentRound(bracket);
  std::vector<KnockoutRound> out;
  for (std::size_t p = rounds.size(); p-- > 0;) {
    const BracketRound& round = rounds[p];
    const std::vector<BracketNode> nodes = nodesBySlot(round.nodes);
    std::vector<const BracketNode*> kept;
    for (const BracketNode& node : nodes) {
      if (nodeIsMaterialized(node)) kept.push_back(&node);
    }
    if (kept.empty()) continue;
    KnockoutRound card;
    for (const BracketNode& node : nodes) {
      if (nodeIsBye(node)) card.byes.push_back(nodeToByeTeam(node));
    }
    std::stable_sort(card.byes.begin(), card.byes.end(), byeSeedOrder);
    for (const BracketNode& node : nodes) {
      if (node.phase) {
        card.phase = node.phase;
        break;
      }
    }
    card.fieldSize = roundFieldSize(round);
    if (card.phase && !card.phase->empty()) {
      const auto key = knockoutPhaseKey(*card.phase);
      card.label = key ? translate(*key) : std::string();
    } else {
      card.label = knockoutRoundLabel(card.fieldSize, p, rounds.size());
    }
    for (const BracketNode* node : kept) card.matches.push_back(nodeToKnockoutMatch(*node));
    card.isCurrent = current ? round.index == current->index : p + 1 == rounds.size();
    card.key = "round-" + std::to_string(p);
    card.index = round.index;
    if (std::any_of(card.matches.begin(), card.matches.end(), knockoutMatchIsPlayable)) {
      out.push_back(std::move(card));
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

CompetitionMatchData byeNodeToMatchData(const BracketNode& node, std::uint32_t accentColor) {
  CompetitionMatchData data;
  const BracketTeamSlot* slot = byeSlot(node);
  if (slot != nullptr && slot->team) {
    const BracketTeamRef& team = *slot->team;
    data.up = {.teamId = team.id,
               .shortLabel = team.initials,
               .name = team.name,
               .teamType = team.teamType,
               .countryId = team.countryId,
               .seedText = seedText(slot),
               .logo = logoOf(team),
               .isWinner = true};
  }
  data.down.shortLabel = translate("other.byeUpper");
  data.down.isPlaceholder = true;
  data.hasResult = true;
  data.accentColor = accentColor;
  data.isBye = true;
  return data;
}

CompetitionMatchData nodeToMatchData(const BracketNode& node, std::uint32_t accentColor) {
  if (nodeIsBye(node)) return byeNodeToMatchData(node, accentColor);
  CompetitionMatchData data;
  const BracketGame* game = featuredGame(node);
  data.matchId = featuredMatchId(node);
  if (game != nullptr) data.scheduledAt = game->scheduledAt;
  data.series = node.games.size() >= 2;
  if (!nodeIsMaterialized(node)) return data;
  data.hasResult = nodeHasResult(node);
  data.up = matchTeam(node, slotAt(node, 0), data.hasResult);
  data.down = matchTeam(node, slotAt(node, 1), data.hasResult);
  data.accentColor = accentColor;
  return data;
}

LeagueFinalsData finalsDataOf(const BracketNode* node) {
  LeagueFinalsData finals;
  if (node == nullptr || !nodeIsMaterialized(*node)) return finals;
  const bool hasResult = nodeHasResult(*node);
  finals.up = matchTeam(*node, slotAt(*node, 0), hasResult);
  finals.down = matchTeam(*node, slotAt(*node, 1), hasResult);
  const std::optional<std::string> upId = slotTeamId(slotAt(*node, 0));
  const std::optional<std::string> downId = slotTeamId(slotAt(*node, 1));
  for (std::size_t i = 0; i < finals.games.size() && i < node->games.size(); ++i) {
    const BracketGame& game = node->games[i];
    LeagueFinalsGame& out = finals.games[i];
    out.matchId = game.matchId;
    out.scheduledAt = game.scheduledAt;
    if (const BracketGameSide* side = sideOf(&game, upId)) out.upScore = side->score;
    if (const BracketGameSide* side = sideOf(&game, downId)) out.downScore = side->score;
    out.complete = bracketGameIsComplete(game);
  }
  return finals;
}

std::optional<CompetitionBracketData> buildCompetitionBracketData(const Bracket& bracket,
                                                                  std::uint32_t accentColor) {
  const std::vector<BracketRound> rounds = sortedRounds(&bracket);
  std::optional<BracketRound> reference = currentRound(bracket);
  if (!reference && !rounds.empty()) reference = rounds.front();
  const bool drawable =
      !reference || roundFieldSize(*reference) < 9 ||
      std::any_of(rounds.begin(), rounds.end(),
                  [](const BracketRound& round) { return roundFieldSize(round) < 9; });
  if (!drawable) return std::nullopt;
  const std::optional<Bracket> finals = finalsBracket(bracket);
  if (!finals) return std::nullopt;
  const std::vector<BracketRound> kept = sortedRounds(&*finals);
  if (kept.empty()) return std::nullopt;
  const auto isFinalNode = [](const BracketNode& node) {
    return node.phase == "Final" || !node.nextSlot.has_value();
  };
  std::size_t c = kept.size() - 1;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (std::any_of(kept[i].nodes.begin(), kept[i].nodes.end(), isFinalNode)) {
      c = i;
      break;
    }
  }
  CompetitionBracketData data;
  const std::vector<BracketNode> finalNodes = nodesBySlot(kept[c].nodes);
  const BracketNode* finalNode = nullptr;
  for (const BracketNode& node : finalNodes) {
    if (isFinalNode(node)) {
      finalNode = &node;
      break;
    }
  }
  if (finalNode == nullptr && !finalNodes.empty()) finalNode = &finalNodes.front();
  data.finals = finalsDataOf(finalNode);
  for (std::size_t i = 0; i < c; ++i) {
    const std::vector<BracketNode> nodes = nodesBySlot(kept[i].nodes);
    if (nodes.empty()) continue;
    const double h = std::ldexp(1.0, static_cast<int>(c - i));
    std::vector<CompetitionMatchData> left;
    std::vector<CompetitionMatchData> right;
    for (const BracketNode& node : nodes) {
      (node.slot < h / 2 ? left : right).push_back(nodeToMatchData(node, accentColor));
    }
    data.left.push_back(std::move(left));
    data.right.push_back(std::move(right));
  }
  return data;
}

}  // namespace hf
