#include "app/api/headlines/headline_story.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <nlohmann/json.hpp>

#include "app/api/headlines/headline_story_private.h"
#include "app/api/headlines/headline_variants.h"
#include "app/i18n/i18n.h"
#include "app/utils/country_data.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

double sum(const std::vector<double>& values, std::size_t n = static_cast<std::size_t>(-1)) {
  return std::accumulate(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(std::min(n, values.size())), 0.0);
}

std::string fullName(const std::string& first, const std::string& last) { return ui::trim(first + " " + last); }

std::optional<HeadlineStar> starOf(const std::optional<HeadlineMatchDataSidesLeader>& leader) {
  if (!leader) return std::nullopt;
  return HeadlineStar{
      .playerId = leader->playerId,
      .name = fullName(leader->firstName, leader->lastName),
      .points = leader->points,
      .rebounds = leader->rebounds,
      .assists = leader->assists,
      .face = leader->face,
      .careerHigh = leader->careerHigh && leader->careerHigh->is_boolean() && leader->careerHigh->get<bool>(),
  };
}

// The angle's kicker and sentence stems.
const char* angleStem(std::string_view angle) {
  if (angle == "overtime") return "Overtime";
  if (angle == "comeback") return "Comeback";
  if (angle == "thriller") return "Thriller";
  if (angle == "blowout") return "Blowout";
  if (angle == "wireToWire") return "Wire";
  return nullptr;
}

std::optional<std::string> factLine(std::string_view id, const MatchGame& game, const ui::Json& params) {
  const auto fact = [&](const char* stem, ui::Json extra) {
    ui::Json p = params;
    for (auto it = extra.begin(); it != extra.end(); ++it) p[it.key()] = it.value();
    return pickVariantText(numberedKeys(std::string("shared.newsFact") + stem, 2), id, "fact", p);
  };
  if (game.star && game.star->careerHigh) {
    return fact("CareerHigh", {{"player", game.star->name},
                               {"points", jsNumber(game.star->points)},
                               {"pts", translate("shared.pts")}});
  }
  if (!game.facts) return std::nullopt;
  const StoryFacts& facts = *game.facts;
  if (facts.revenge) return fact("Revenge", ui::Json::object());
  if (facts.winnerEndedLosingRun >= 3) return fact("SlumpEnded", {{"count", jsNumber(facts.winnerEndedLosingRun)}});
  if (facts.winnerRun >= 3) return fact("WinRun", {{"count", jsNumber(facts.winnerRun)}});
  if (facts.loserLosingRun >= 3) return fact("LoserSlump", {{"count", jsNumber(facts.loserLosingRun)}});
  if (facts.winnerRank == 1.0) return fact("Top", ui::Json::object());
  if (facts.winnerRank) return fact("Rank", {{"rank", jsNumber(*facts.winnerRank)}});
  return std::nullopt;
}

std::optional<std::string> storyDeckOf(std::string_view id, const MatchGame& game, const ui::Json& params,
                                       const std::optional<std::string>& lead, bool skipStar) {
  std::vector<std::string> sentences;
  if (lead) {
    sentences.push_back(*lead);
  } else if (const char* stem = angleStem(game.angle)) {
    ui::Json p = params;
    p["margin"] = jsNumber(game.margin);
    p["deficit"] = jsNumber(game.deficit);
    sentences.push_back(pickVariantText(numberedKeys(std::string("shared.newsAngle") + stem, 3), id, "angle", p));
  }
  if (auto fact = factLine(id, game, params)) sentences.push_back(std::move(*fact));
  if (sentences.empty() && game.star && !skipStar) {
    ui::Json p = params;
    p["player"] = game.star->name;
    p["line"] = statLine(game.star->assists, game.star->points, game.star->rebounds);
    p["points"] = jsNumber(game.star->points);
    sentences.push_back(pickVariantText(numberedKeys("shared.newsStar", 4), id, "star", p));
  }
  if (sentences.empty()) return std::nullopt;
  return joinSentences(sentences);
}

HeadlineStory storyWithGame(std::optional<std::string> deck, const std::optional<MatchGame>& game, std::string_view id,
                            std::string kicker, const std::optional<std::string>& lead, const ResultFacts& facts,
                            const ui::Json& params, bool skipStar = false) {
  HeadlineStory story{.kicker = std::move(kicker), .teams = {facts.winner, facts.loser}, .relation = "versus"};
  if (!game) {
    story.deck = std::move(deck);
    return story;
  }
  story.deck = storyDeckOf(id, *game, params, lead, skipStar);
  story.lineScore = game->lineScore;
  if (!skipStar) story.star = game->star;
  story.venue = game->venue;
  return story;
}

ui::Json resultParams(const ResultFacts& facts) {
  return {{"team", facts.winner.name},
          {"loser", facts.loser.name},
          {"winnerScore", facts.winnerScore},
          {"loserScore", facts.loserScore}};
}

std::optional<MatchGame> gameOf(const ResultFacts& facts) {
  return matchGame(facts.match ? &*facts.match : nullptr, facts.winner, facts.loser);
}

}  // namespace

std::vector<std::string> numberedKeys(const std::string& stem, int count) {
  std::vector<std::string> keys;
  for (int i = 1; i <= count; ++i) keys.push_back(stem + std::to_string(i));
  return keys;
}

ui::Json jsNumber(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

std::string joinSentences(const std::vector<std::string>& sentences) {
  std::string out;
  for (const std::string& s : sentences) {
    if (!out.empty()) out += ' ';
    out += s;
  }
  return out;
}

StoryMatch storyMatchOf(const HeadlineMatchData& match) {
  StoryMatch out{.arenaName = match.arenaName,
                 .attendance = match.attendance,
                 .isTelevised = match.isTelevised == true,
                 .facts = match.facts};
  for (const HeadlineMatchDataSides& side : match.sides) {
    out.sides.push_back({.teamId = side.teamId, .periods = side.periodsScore, .star = starOf(side.leader)});
  }
  return out;
}

std::string teamDisplayName(const std::optional<std::string>& countryId, const std::optional<std::string>& name,
                            const std::optional<std::string>& teamType) {
  if (teamType == "SeniorNationalTeam" || teamType == "JuniorNationalTeam") {
    const std::string code = countryId ? ui::trim(*countryId) : std::string();
    if (!code.empty()) {
      if (auto country = countryName(code)) {
        return teamType == "JuniorNationalTeam" ? *country + " " + translate("shared.u21") : *country;
      }
    }
  }
  return name ? ui::trim(*name) : std::string();
}

HeadlineLookups buildLookups(const HeadlineFeed& feed) {
  HeadlineLookups out;
  for (const auto& p : feed.players.value_or(std::vector<HeadlineFeedPlayers>{})) {
    out.players[p.id] = fullName(p.firstName, p.lastName);
  }
  for (const auto& t : feed.teams.value_or(std::vector<HeadlineFeedTeams>{})) {
    out.teams[t.id] = teamDisplayName(t.countryId, t.name, t.teamType);
    out.crests[t.id] = HeadlineCrest{.logo = t.logo, .teamType = t.teamType, .countryId = t.countryId};
  }
  for (const auto& m : feed.matches.value_or(std::vector<HeadlineMatchData>{})) {
    out.matches.insert_or_assign(m.id, storyMatchOf(m));
  }
  for (const auto& t : feed.trophies.value_or(std::vector<HeadlineTrophy>{})) out.trophies.insert_or_assign(t.id, t);
  for (const auto& s : feed.staff.value_or(std::vector<HeadlineFeedStaff>{})) {
    out.staff[s.id] = fullName(s.firstName, s.lastName);
  }
  for (const auto& c : feed.competitions.value_or(std::vector<HeadlineFeedCompetitions>{})) {
    if (c.name && !c.name->empty()) out.competitions[c.id] = *c.name;
  }
  return out;
}

std::optional<HeadlineStoryTeam> storyTeam(const HeadlineLookups& lookups, const std::optional<std::string>& teamId) {
  if (!teamId || teamId->empty()) return std::nullopt;
  const auto name = lookups.teams.find(*teamId);
  if (name == lookups.teams.end() || name->second.empty()) return std::nullopt;
  const auto crest = lookups.crests.find(*teamId);
  return HeadlineStoryTeam{.id = *teamId,
                           .name = name->second,
                           .crest = crest == lookups.crests.end() ? HeadlineCrest{} : crest->second};
}

std::string matchAngle(const std::vector<double>& winnerPeriods, const std::vector<double>& loserPeriods) {
  const double margin = sum(winnerPeriods) - sum(loserPeriods);
  const double deficit = std::max(0.0, sum(loserPeriods, 3) - sum(winnerPeriods, 3));
  const std::size_t periods = winnerPeriods.size();
  if (periods > 4) return "overtime";
  if (periods >= 4 && deficit >= 5) return "comeback";
  if (margin <= 3) return "thriller";
  if (margin >= 20) return "blowout";
  if (periods >= 4 && ledAfterPeriods(winnerPeriods, loserPeriods, 1) &&
      ledAfterPeriods(winnerPeriods, loserPeriods, 2) && ledAfterPeriods(winnerPeriods, loserPeriods, 3)) {
    return "wireToWire";
  }
  return "plain";
}

std::optional<MatchGame> matchGame(const StoryMatch* match, const HeadlineStoryTeam& winner,
                                   const HeadlineStoryTeam& loser) {
  if (!match) return std::nullopt;
  const auto& sides = match->sides;
  const auto winnerSide = std::find_if(sides.begin(), sides.end(), [&](const StoryMatchSide& s) { return s.teamId == winner.id; });
  if (winnerSide == sides.end() || winnerSide->periods.empty()) return std::nullopt;
  const auto loserSide = std::find_if(sides.begin(), sides.end(), [&](const StoryMatchSide& s) { return &s != &*winnerSide; });
  if (loserSide == sides.end()) return std::nullopt;
  MatchGame game;
  game.lineScore = {
      {.team = winner, .periods = winnerSide->periods, .total = std::llround(sum(winnerSide->periods)), .isWinner = true},
      {.team = loser, .periods = loserSide->periods, .total = std::llround(sum(loserSide->periods)), .isWinner = false},
  };
  game.angle = matchAngle(winnerSide->periods, loserSide->periods);
  game.margin = sum(winnerSide->periods) - sum(loserSide->periods);
  game.deficit = std::max(0.0, sum(loserSide->periods, 3) - sum(winnerSide->periods, 3));
  if (winnerSide->star && winnerSide->star->points > 0) game.star = winnerSide->star;
  game.venue = {.arenaName = match->arenaName, .attendance = match->attendance, .isTelevised = match->isTelevised};
  game.facts = match->facts;
  return game;
}

std::string statLine(double assists, double points, double rebounds) {
  const auto text = [](double n) { return jsString(jsNumber(n)); };
  return text(points) + " " + translate("shared.pts") + " \u00b7 " + text(rebounds) + " " + translate("other.reb") +
         " \u00b7 " + text(assists) + " " + translate("other.ast");
}

std::optional<std::string> storyDeck(std::string_view id, const MatchGame& game, const ui::Json& params,
                                     const std::optional<std::string>& lead) {
  return storyDeckOf(id, game, params, lead, false);
}

HeadlineStory rivalryStory(const ResultFacts& facts) {
  const ui::Json params = resultParams(facts);
  const auto game = gameOf(facts);
  std::string kicker = pickVariantText(numberedKeys("shared.newsKickerRivalry", 3), facts.id, "kicker", params);
  std::optional<std::string> deck;
  if (!game) deck = pickVariantText(numberedKeys("shared.newsRivalryDeck", 2), facts.id, "deck", params);
  return storyWithGame(std::move(deck), game, facts.id, std::move(kicker), std::nullopt, facts, params);
}

HeadlineStory upsetStory(const ResultFacts& facts, std::optional<std::int64_t> loserRank,
                         std::optional<std::int64_t> winnerRank) {
  const ui::Json params = resultParams(facts);
  const auto game = gameOf(facts);
  std::string kicker;
  if (loserRank == 1) {
    kicker = translate("shared.newsKickerLeadersBeaten");
  } else if (!game || game->angle == "plain" || fnv1a32(facts.id + ":kickerAngle") % 2 == 1) {
    kicker = pickVariantText(numberedKeys("shared.newsKickerUpset", 3), facts.id, "kicker", params);
  } else {
    kicker = translate(std::string("shared.newsKicker") + angleStem(game->angle));
  }
  std::optional<std::string> lead;
  if (loserRank && winnerRank) {
    ui::Json p = params;
    p["winnerRank"] = *winnerRank;
    if (*loserRank == 1) {
      lead = pickVariantText(numberedKeys("shared.newsUpsetDeckLeaders", 2), facts.id, "rank", p);
    } else {
      p["loserRank"] = *loserRank;
      lead = pickVariantText(numberedKeys("shared.newsUpsetDeckRanks", 3), facts.id, "rank", p);
    }
  }
  return storyWithGame(lead, game, facts.id, std::move(kicker), lead, facts, params);
}

HeadlineStory lastShotStory(const ResultFacts& facts, const std::string& scorer) {
  ui::Json params = resultParams(facts);
  params["player"] = scorer;
  const auto game = gameOf(facts);
  std::string kicker = pickVariantText(numberedKeys("shared.newsKickerRovida", 3), facts.id, "kicker", params);
  std::optional<std::string> lead = pickVariantText(numberedKeys("shared.newsRovidaDeck", 3), facts.id, "deck", params);
  return storyWithGame(lead, game, facts.id, std::move(kicker), lead, facts, params, /*skipStar=*/true);
}

std::optional<HeadlineStory> resultStory(std::string_view seed, const HeadlineStoryTeam& loser, const StoryMatch& match,
                                         const HeadlineStoryTeam& winner) {
  const auto game = matchGame(&match, winner, loser);
  if (!game) return std::nullopt;
  const ui::Json params = {{"team", winner.name},
                           {"loser", loser.name},
                           {"winnerScore", game->lineScore[0].total},
                           {"loserScore", game->lineScore[1].total}};
  HeadlineStory story{.teams = {winner, loser}, .relation = "versus"};
  const char* stem = angleStem(game->angle);
  if (!stem) {
    story.kicker = pickVariantText({"shared.newsKickerFinal", "shared.newsKickerMatchReport"}, seed, "kicker", params);
    story.title = pickVariantText(numberedKeys("shared.newsResultTitle", 4), seed, "title", params);
  } else {
    story.kicker = translate(std::string("shared.newsKicker") + stem);
    story.title = pickVariantText(numberedKeys(std::string("shared.newsResult") + stem + "Title", 2), seed, "title", params);
  }
  story.deck = storyDeck(seed, *game, params, std::nullopt);
  story.lineScore = game->lineScore;
  story.star = game->star;
  story.venue = game->venue;
  return story;
}

}  // namespace hf
