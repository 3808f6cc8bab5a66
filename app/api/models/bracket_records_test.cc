// Bracket records and the knockout model built on them: reading, node questions, the
// current round, the finals bracket, the round cards and the finals picture.
#include "app/api/models/bracket_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/knockout_model.h"
#include "app/i18n/i18n.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

Json team(const char* id, std::optional<double> seed = std::nullopt, double gamesWon = 0) {
  Json slot = {{"team", {{"id", id}, {"name", std::string("Team ") + id},
                         {"initials", id}}},
               {"gamesWon", gamesWon}};
  if (seed) slot["seed"] = *seed;
  return slot;
}

Json game(const char* matchId, const char* a, std::optional<int> sa, const char* b,
          std::optional<int> sb) {
  const auto side = [](const char* id, std::optional<int> score) {
    return Json{{"teamId", id}, {"score", score ? Json(*score) : Json(nullptr)}};
  };
  return {{"matchId", matchId}, {"scheduledAt", "2024-05-01T18:00:00Z"},
          {"sides", {side(a, sa), side(b, sb)}}};
}

BracketNode node(const Json& json) { return BracketNode::fromJson(json); }

TEST(BracketRecords, ReadLenientlyAndRoundTrip) {
  const Bracket empty = Bracket::fromJson("not a map");
  EXPECT_TRUE(empty.rounds.empty());
  EXPECT_FALSE(currentRound(empty));
  EXPECT_FALSE(finalsBracket(empty));
  EXPECT_FALSE(buildKnockoutRounds(empty));
  EXPECT_FALSE(buildCompetitionBracketData(empty, 0xFF000000));

  const Json raw = Json::parse(R"({"rounds": [{"index": 1, "nodes": [{
      "roundIndex": 1, "slot": 0, "winnerTeamId": "a", "status": "Finished", "phase": "Final",
      "teams": [{"team": "x", "seed": "2", "gamesWon": 1}, {}],
      "games": [{"matchId": "m", "sides": [{"teamId": "a", "isHome": "yes", "score": 80}]}]}]}]})");
  const Bracket bracket = Bracket::fromJson(raw);
  const BracketNode& n = bracket.rounds.at(0).nodes.at(0);
  EXPECT_FALSE(n.teams.at(0).team);  // a text is not a team
  EXPECT_EQ(n.teams.at(0).seed, 2.0);
  EXPECT_FALSE(n.nextSlot);
  EXPECT_FALSE(n.games.at(0).sides.at(0).isHome);
  EXPECT_EQ(Bracket::fromJson(bracket.toJson()).toJson(), bracket.toJson());
  EXPECT_EQ(bracket.toJson().at("rounds").at(0).at("nodes").at(0).at("teams").at(1).at("team"),
            nullptr);
}

TEST(BracketRecords, NodeQuestions) {
  const BracketNode single =
      node({{"teams", {team("a", 1, 1), team("b", 8, 0)}},
            {"winnerTeamId", "a"},
            {"games", {game("g1", "a", 91, "b", 80)}}});
  EXPECT_EQ(teamResultText(single, "a"), "91");
  EXPECT_EQ(teamResultText(single, "b"), "80");
  EXPECT_EQ(teamResultText(single, "zz"), "-");
  EXPECT_EQ(teamResultText(single, ""), "-");
  EXPECT_EQ(teamResultText(single, std::nullopt), "-");

  const BracketNode series =
      node({{"teams", {team("a", 1, 2), team("b", 8, 0)}},
            {"games", {game("g1", "a", 91, "b", 80), game("g2", "a", 70, "b", 60)}}});
  EXPECT_EQ(teamResultText(series, "a"), "2");
  EXPECT_EQ(teamResultText(series, "b"), "0");

  struct Case {
    const char* name;
    Json node;
    std::optional<std::string> featured;
    bool hasResult;
    bool materialized;
  };
  const Case cases[] = {
      {"undecided: first incomplete game",
       {{"games", {game("g1", "a", 1, "b", 2), game("g2", "a", std::nullopt, "b", 3),
                   game("g3", "a", std::nullopt, "b", std::nullopt)}}},
       "g2", true, true},
      {"decided: last complete game",
       {{"winnerTeamId", "a"},
        {"games", {game("g1", "a", 1, "b", 2), game("g2", "a", 5, "b", 3),
                   game("g3", "a", std::nullopt, "b", std::nullopt)}}},
       "g2", true, true},
      {"no games", {{"teams", {team("a"), team("b")}}}, std::nullopt, false, true},
      {"winner and two teams without games",
       {{"winnerTeamId", "a"}, {"teams", {team("a"), team("b")}}}, std::nullopt, true, true},
      {"one team only", {{"teams", {team("a")}}, {"winnerTeamId", "a"}}, std::nullopt, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BracketNode n = node(c.node);
    EXPECT_EQ(featuredMatchId(n), c.featured);
    EXPECT_EQ(nodeHasResult(n), c.hasResult);
    EXPECT_EQ(nodeIsMaterialized(n), c.materialized);
  }
  EXPECT_TRUE(nodeIsBye(node({{"status", "Bye"}, {"teams", {Json::object(), team("a")}}})));
  EXPECT_FALSE(nodeIsBye(node({{"status", "Bye"}})));
}

Json round(double index, Json nodes) { return {{"index", index}, {"nodes", std::move(nodes)}}; }

TEST(BracketRecords, RoundsAreTakenInIndexOrder) {
  // Rounds 2, 0, 1: round 0 is decided, round 1 still open.
  const Bracket bracket = Bracket::fromJson(
      {{"rounds",
        {round(2, {{{"slot", 0}}}),
         round(0, {{{"slot", 0}, {"winnerTeamId", "a"}, {"teams", {team("a"), team("b")}}}}),
         round(1, {{{"slot", 0}, {"teams", {team("a"), team("c")}}}})}}});
  EXPECT_EQ(currentRound(bracket)->index, 1);
  const auto finals = finalsBracket(bracket);
  ASSERT_EQ(finals->rounds.size(), 3u);
  EXPECT_EQ(finals->rounds[1].nodes[0].teams[1].team->id, "c");
  EXPECT_EQ(finals->rounds[2].nodes[0].roundIndex, 2);

  const Bracket allDecided = Bracket::fromJson(
      {{"rounds",
        {round(0, {{{"winnerTeamId", "a"}, {"teams", {team("a"), team("b")}}}}),
         round(1, {{{"status", "Finished"}, {"teams", {team("a"), team("c")}}}}),
         round(2, Json::array())}}});
  EXPECT_EQ(currentRound(allDecided)->index, 1);
}

TEST(BracketRecords, FinalsBracketKeepsTheLastRounds) {
  const auto bracketOf = [](int rounds, int quarterAt) {
    Json list = Json::array();
    for (int i = 0; i < rounds; ++i) {
      Json n = {{"roundIndex", i}, {"slot", 0}};
      if (i == quarterAt) n["phase"] = "Quarterfinal";
      list.push_back(round(10 + i, {n}));
    }
    return Bracket::fromJson({{"rounds", list}});
  };
  struct Case {
    const char* name;
    int rounds;
    int quarterAt;
    std::size_t kept;
    double firstKeptOriginal;
  };
  const Case cases[] = {
      {"five rounds, no phase: last three", 5, -1, 3, 12},
      {"three rounds: all", 3, -1, 3, 10},
      {"quarter-final round starts the finals", 6, 1, 5, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bracket source = bracketOf(c.rounds, c.quarterAt);
    const auto finals = finalsBracket(source);
    ASSERT_EQ(finals->rounds.size(), c.kept);
    for (std::size_t k = 0; k < c.kept; ++k) {
      EXPECT_EQ(finals->rounds[k].index, static_cast<double>(k));
      EXPECT_EQ(finals->rounds[k].nodes[0].roundIndex, static_cast<double>(k));
    }
    EXPECT_EQ(source.rounds[static_cast<std::size_t>(c.firstKeptOriginal - 10)].index,
              c.firstKeptOriginal);
  }
}

TEST(KnockoutModel, RoundCardsLastRoundFirstWithByesAndLabels) {
  const Bracket bracket = Bracket::fromJson(
      {{"rounds",
        {round(0,
               {{{"slot", 1}, {"teams", {team("c", 4), team("d", 5)}},
                 {"games", {game("m2", "c", 70, "d", 72)}}, {"winnerTeamId", "d"}},
                {{"slot", 0}, {"teams", {team("a", 1), team("b", 8)}},
                 {"games", {game("m1", "a", 90, "b", 60)}}, {"winnerTeamId", "a"}},
                {{"slot", 2}, {"status", "Bye"}, {"teams", {Json::object(), team("e", 3)}}},
                {{"slot", 3}, {"status", "Bye"}, {"teams", {team("g")}}},
                {{"slot", 4}, {"status", "Bye"}, {"teams", {team("h", 1)}}}}),
         round(1, {{{"slot", 0}, {"teams", {team("a", 1), team("d", 5)}}},
                   {{"slot", 1}}})}}});
  const auto rounds = buildKnockoutRounds(bracket);
  ASSERT_TRUE(rounds);
  ASSERT_EQ(rounds->size(), 2u);
  const KnockoutRound& last = (*rounds)[0];
  const KnockoutRound& first = (*rounds)[1];
  EXPECT_EQ(last.key, "round-1");
  EXPECT_TRUE(last.isCurrent);
  EXPECT_FALSE(first.isCurrent);
  // Two nodes without a phase: a field of 4.
  EXPECT_EQ(last.fieldSize, 4);
  EXPECT_EQ(last.label, translate("other.semifinalsUpper"));
  ASSERT_EQ(last.matches.size(), 1u);
  EXPECT_EQ(last.matches[0].key, "r0s0");
  EXPECT_FALSE(last.matches[0].matchId);

  ASSERT_EQ(first.matches.size(), 2u);  // byes are not pairings
  EXPECT_EQ(first.matches[0].matchId, "m1");
  EXPECT_EQ(first.matches[1].matchId, "m2");
  const KnockoutMatch& m1 = first.matches[0];
  EXPECT_TRUE(m1.complete);
  EXPECT_EQ(m1.status, "Finished");
  EXPECT_EQ(m1.upper.score, 90);
  EXPECT_EQ(m1.upper.resultText, "90");
  EXPECT_TRUE(m1.upper.isWinner);
  EXPECT_FALSE(m1.lower.isWinner);
  EXPECT_EQ(m1.lower.seedText, "8");
  ASSERT_EQ(first.byes.size(), 3u);
  EXPECT_EQ(first.byes[0].id, "h");  // seeds 1, 3, none
  EXPECT_EQ(first.byes[1].id, "e");
  EXPECT_EQ(first.byes[2].id, "g");
  EXPECT_FALSE(first.byes[2].seed);
}

TEST(KnockoutModel, RoundsWithoutPlayableMatchesAreLeftOut) {
  const Bracket nothing = Bracket::fromJson(
      {{"rounds", {round(0, {{{"slot", 0}, {"teams", {team("a")}}}}), round(1, {Json{}})}}});
  EXPECT_FALSE(buildKnockoutRounds(nothing));
  EXPECT_FALSE(currentRound(nothing));

  const Bracket byesOnly = Bracket::fromJson(
      {{"rounds",
        {round(0, {{{"status", "Bye"}, {"teams", {team("a")}}}}),
         round(1, {{{"teams", {team("a"), team("b")}}}, Json::object()})}}});
  const auto rounds = buildKnockoutRounds(byesOnly);
  ASSERT_EQ(rounds->size(), 1u);
  EXPECT_EQ((*rounds)[0].key, "round-1");
  EXPECT_EQ((*rounds)[0].label, translate("other.semifinalsUpper"));
  EXPECT_EQ((*rounds)[0].matches[0].lower.name, "Team b");

  const Bracket phased = Bracket::fromJson(
      {{"rounds", {round(0, {{{"phase", "Quarterfinal"}, {"teams", {team("a")}},
                              {"games", {game("q", "a", 1, "b", 2)}}}})}}});
  const auto phasedRounds = buildKnockoutRounds(phased);
  EXPECT_EQ((*phasedRounds)[0].label, translate("other.quarterfinalsUpper"));
  EXPECT_EQ((*phasedRounds)[0].fieldSize, 8);
  const KnockoutMatchTeam& missing = (*phasedRounds)[0].matches[0].lower;
  EXPECT_EQ(missing.placeholderKey, "other.countryTeamName");
  EXPECT_EQ(missing.resultText, "-");
  EXPECT_FALSE(missing.teamId);
}

TEST(KnockoutModel, RoundLabelsFromFieldSizeAndPosition) {
  struct Case {
    std::int64_t fieldSize;
    std::size_t p;
    std::size_t count;
    std::string label;
  };
  const Case cases[] = {
      {2, 0, 1, translate("other.final")},
      {4, 0, 5, translate("other.semifinalsUpper")},
      {8, 0, 5, translate("other.quarterfinalsUpper")},
      {32, 0, 5, translate("other.roundOfFieldsize", Json{{"fieldSize", 32}})},
      {12, 4, 5, translate("other.championship")},
      {12, 3, 5, translate("other.semifinalsUpper")},
      {12, 2, 5, translate("other.quarterfinalsUpper")},
      {12, 1, 5, translate("other.roundValue1", Json{{"value1", 2}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fieldSize * 100 + static_cast<std::int64_t>(c.p));
    EXPECT_EQ(knockoutRoundLabel(c.fieldSize, c.p, c.count), c.label);
  }
}

TEST(KnockoutModel, FinalsPictureSplitsRoundsIntoHalves) {
  const auto pair = [](int slot, const char* a, const char* b, std::optional<double> next) {
    Json n = {{"slot", slot}, {"teams", {team(a), team(b)}}};
    n["nextSlot"] = next ? Json(*next) : Json(nullptr);
    return n;
  };
  const Bracket bracket = Bracket::fromJson(
      {{"rounds",
        {round(0, {pair(0, "a", "b", 0), pair(1, "c", "d", 0), pair(2, "e", "f", 1),
                   pair(3, "g", "h", 1)}),
         round(1, {pair(1, "a", "e", 0), pair(0, "a", "c", 0)}),
         round(2, {{{"slot", 0}, {"phase", "Final"}, {"teams", {team("a"), team("e")}},
                    {"games", {game("f1", "a", 80, "e", 70)}}}})}}});
  const auto data = buildCompetitionBracketData(bracket, 0xFF123456);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->left.size(), 2u);
  ASSERT_EQ(data->right.size(), 2u);
  ASSERT_EQ(data->left[0].size(), 2u);  // quarter-finals, h = 4: slots 0 and 1 left
  EXPECT_EQ(data->left[0][1].up.teamId, "c");
  EXPECT_EQ(data->right[0][0].up.teamId, "e");
  ASSERT_EQ(data->left[1].size(), 1u);  // semi-finals, h = 2: slot 0 left
  EXPECT_EQ(data->left[1][0].down.teamId, "c");
  EXPECT_EQ(data->right[1][0].down.teamId, "e");
  EXPECT_EQ(data->left[0][0].accentColor, 0xFF123456u);
  EXPECT_EQ(data->finals.up.teamId, "a");
  EXPECT_EQ(data->finals.games[0].upScore, 80);
  EXPECT_EQ(data->finals.games[0].downScore, 70);
  EXPECT_FALSE(data->finals.games[1].matchId);

  // 32, 16, 8, 4 teams with the current round of 16: the last round is small enough.
  Json big = Json::array();
  for (int r = 0, nodes = 16; nodes >= 2; ++r, nodes /= 2) {
    Json list = Json::array();
    for (int s = 0; s < nodes; ++s) list.push_back(pair(s, "x", "y", s / 2));
    if (r == 0) {
      for (Json& n : list) n["winnerTeamId"] = "x";
    }
    big.push_back(round(r, list));
  }
  EXPECT_TRUE(buildCompetitionBracketData(Bracket::fromJson({{"rounds", big}}), 0));
  big.erase(big.size() - 1);
  big.erase(big.size() - 1);  // 32 and 16 only
  EXPECT_FALSE(buildCompetitionBracketData(Bracket::fromJson({{"rounds", big}}), 0));
}

TEST(KnockoutModel, MatchDataOfByesAndEmptyPairings) {
  const BracketNode bye = node({{"status", "Bye"}, {"teams", {team("a", 2)}}});
  const CompetitionMatchData byeData = nodeToMatchData(bye, 7);
  EXPECT_TRUE(byeData.isBye);
  EXPECT_TRUE(byeData.hasResult);
  EXPECT_TRUE(byeData.up.isWinner);
  EXPECT_EQ(byeData.up.seedText, "2");
  EXPECT_TRUE(byeData.down.isPlaceholder);
  EXPECT_EQ(byeData.down.shortLabel, translate("other.byeUpper"));
  EXPECT_FALSE(byeData.matchId);

  const CompetitionMatchData empty = nodeToMatchData(node({{"teams", {team("a")}}}), 7);
  EXPECT_FALSE(empty.accentColor);
  EXPECT_EQ(empty.up, CompetitionMatchTeam{});

  const CompetitionMatchData open = nodeToMatchData(
      node({{"teams", {team("a"), team("b")}},
            {"games", {game("g1", "a", 1, "b", 2), game("g2", "a", std::nullopt, "b", 0)}}}),
      7);
  EXPECT_TRUE(open.series);
  EXPECT_EQ(open.matchId, "g2");
  EXPECT_TRUE(open.hasResult);
  EXPECT_EQ(open.up.resultText, "0");  // games won of a series
}

}  // namespace
}  // namespace hf
