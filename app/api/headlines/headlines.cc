#include "app/api/headlines/headlines.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/api/headlines/headline_story_private.h"
#include "app/api/headlines/headline_text.h"
#include "app/api/headlines/headline_variants.h"
#include "app/api/headlines/training_breakthroughs.h"
#include "app/i18n/i18n.h"
#include "toolkit/foundation/utf.h"

namespace hf {
namespace {

using Text = std::optional<std::string>;

bool present(const Text& text) { return text && !text->empty(); }

Text lookup(const std::map<std::string, std::string, std::less<>>& map, const Text& key) {
  if (!key) return std::nullopt;
  const auto it = map.find(*key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

std::string orEmpty(const Text& text) { return text.value_or(std::string()); }

HeadlineTarget target(std::string route) { return HeadlineTarget{std::move(route), std::nullopt}; }
HeadlineTarget target(std::string route, std::string key, std::string value) {
  return HeadlineTarget{std::move(route), {{{std::move(key), std::move(value)}}}};
}

// The achievement families the game knows; their labels are "common.achievementFamily" + code.
bool isAchievementFamily(const Text& code) {
  static const char* const kFamilies[] = {
      "PerfectSeason", "PointDifferential", "BlowoutWin", "FlagCollector", "Anniversary",
      "ConsecutiveLogins", "YoungRoster", "VeteranRoster", "SkeletonCrew", "SameFirstName",
      "SameLastName", "SameFullName", "IdenticalFace", "BigSale", "DayTrader",
      "DraftReturn", "NationalTeamPlayer", "JuniorNationalTeamPlayer", "DualNationalTeamPlayer",
      "HomegrownNationalPlayer", "Mvp", "NationalCoach", "FederationBuilder", "ForumKarma",
      "PopularThread", "Supporter", "MonsterArena", "IronShield", "SkillExplosion",
      "FoundingManager", "FranchisePlayer", "Recruiter", "Recruit", "Veteran",
      "WinningRovida", "TrophyCabinet", "WeeklyStreak", "RivalBeaten"};
  if (!code) return false;
  return std::find(std::begin(kFamilies), std::end(kFamilies), *code) != std::end(kFamilies);
}

std::string achievementFamilyLabel(const std::string& code) { return translate("common.achievementFamily" + code); }

std::string formatJerseyNumber(std::int64_t number) { return number == 100 ? "00" : std::to_string(number); }

// The kicker keys and named deck lists of a story kind.
struct StoryKind {
  std::vector<std::string> kickers;
  std::map<std::string, std::vector<std::string>, std::less<>> decks;
};

const std::map<std::string, StoryKind, std::less<>>& storyKinds() {
  static const auto* kinds = [] {
    auto* out = new std::map<std::string, StoryKind, std::less<>>;
    const auto n = [](const char* stem, int count) { return numberedKeys(std::string("shared.") + stem, count); };
    const auto k = [](std::initializer_list<const char*> names) {
      std::vector<std::string> keys;
      for (const char* name : names) keys.push_back(std::string("shared.") + name);
      return keys;
    };
    (*out)["PlayerBought"] = {k({"newsKickerTransfer1", "newsKickerTransfer2", "newsKickerSigning"}),
                              {{"decks", n("newsBoughtDeck", 2)}, {"decksFrom", n("newsBoughtDeckFrom", 3)}}};
    (*out)["PlayerSold"] = {k({"newsKickerTransfer1", "newsKickerTransfer2", "newsKickerDeparture"}),
                            {{"decks", n("newsSoldDeck", 2)}, {"decksTo", n("newsSoldDeckTo", 3)}}};
    (*out)["PlayerListed"] = {n("newsKickerListed", 2), {{"decks", n("newsListedDeck", 3)}}};
    (*out)["TrophyFirst"] = {k({"newsKickerChampions", "newsKickerSilverware", "newsKickerGlory"}),
                             {{"decks", n("newsTrophyDeck", 2)}}};
    (*out)["TrophySecond"] = {k({"newsKickerPodium"}), {{"decks", n("newsTrophySecondDeck", 2)}}};
    (*out)["TrophyThird"] = {k({"newsKickerPodium"}), {{"decks", n("newsTrophyThirdDeck", 2)}}};
    (*out)["TrainingCompleted"] = {n("newsKickerTraining", 2),
                                   {{"decksCoach", n("newsTrainingDeckCoach", 2)}, {"decks", n("newsTrainingDeckFan", 2)}}};
    (*out)["EconomyUpdated"] = {n("newsKickerFinance", 2), {{"decks", n("newsEconomyDeck", 3)}}};
    (*out)["InjuryHealed"] = {n("newsKickerInjury", 2), {{"decks", n("newsInjuryDeck", 3)}}};
    (*out)["ArenaExpansionStarted"] = {n("newsKickerArena", 2), {{"decks", n("newsArenaStartDeck", 2)}}};
    (*out)["ArenaExpansionCompleted"] = {n("newsKickerArena", 2), {{"decks", n("newsArenaDoneDeck", 2)}}};
    (*out)["PlayerCalledUp"] = {n("newsKickerNational", 2), {{"decks", n("newsCalledUpDeck", 3)}}};
    (*out)["ManagerNewClub"] = {n("newsKickerNewClub", 2), {{"decks", n("newsNewClubDeck", 2)}}};
    (*out)["AchievementUnlocked"] = {n("newsKickerMilestone", 2), {{"decks", n("newsAchievementDeck", 3)}}};
    (*out)["JerseyRetired"] = {n("newsKickerHistory", 2), {{"decks", n("newsJerseyDeck", 2)}}};
    (*out)["ClubLegend"] = {k({"newsKickerHallOfFame", "newsKickerHistory1"}), {{"decks", n("newsLegendDeck", 2)}}};
    (*out)["RoundPreview"] = {n("newsKickerPreview", 3), {}};
    (*out)["LeagueChampion"] = {k({"newsKickerChampions", "newsKickerTitle", "newsKickerGlory"}),
                                {{"decksPrize", n("newsChampionDeckPrize", 2)}, {"decks", n("newsChampionDeck", 2)}}};
    (*out)["LeagueMvp"] = {n("newsKickerMvp", 2), {{"decks", n("newsMvpDeck", 3)}}};
    (*out)["Promoted"] = {n("newsKickerPromotion", 2), {{"decks", n("newsPromotedDeck", 2)}}};
    (*out)["PrivateLeagueChampion"] = {k({"newsKickerPrivateLeague", "newsKickerChampions"}),
                                       {{"decksRunnerUp", n("newsPrivateDeckRunnerUp", 2)}}};
    (*out)["MvpRaceLeader"] = {n("newsKickerMvpRace", 2), {{"decks", n("newsMvpRaceDeck", 2)}}};
    (*out)["TrainingBreakthrough"] = {n("newsKickerBreakthrough", 2), {}};
    (*out)["WeeklyRecap"] = {n("newsKickerWeek", 2), {{"decks", n("newsWeekDeck", 2)}}};
    return out;
  }();
  return *kinds;
}

// One raw headline with its feed's lookups, read the way the catalogue's rules read it.
class Raw {
 public:
  Raw(const HeadlineFeedHeadline& headline, const HeadlineLookups& lookups) : h(headline), l(lookups) {}

  Text param(std::size_t n) const {
    if (n >= h.parameters.size()) return std::nullopt;
    return h.parameters[n];
  }
  bool has(std::size_t n) const { return present(param(n)); }
  std::optional<std::int64_t> digits(std::size_t n) const { return parseDigits(param(n)); }
  Text player(std::size_t n) const { return lookup(l.players, param(n)); }
  Text team(std::size_t n) const { return lookup(l.teams, param(n)); }
  Text staff(std::size_t n) const { return lookup(l.staff, param(n)); }
  Text competition(std::size_t n) const { return lookup(l.competitions, param(n)); }
  const HeadlineTrophy* trophy(std::size_t n) const {
    const Text id = param(n);
    if (!id) return nullptr;
    const auto it = l.trophies.find(*id);
    return it == l.trophies.end() ? nullptr : &it->second;
  }
  std::optional<HeadlineStoryTeam> storyTeamAt(std::size_t n) const { return storyTeam(l, param(n)); }
  std::string variant(const std::string& baseKey, const HeadlineFacets& facets = {}) const {
    return headlineVariantKey(baseKey, h.id, facets);
  }

  const HeadlineFeedHeadline& h;
  const HeadlineLookups& l;
};

// The parts of an item a type's rule decides.
struct ItemLine {
  std::string headline;
  HeadlineTarget target;
  std::optional<HeadlineTrophy> trophy;
};

// The winner's star, the facets and the star translation values of a won match.
struct MatchFacts {
  std::optional<HeadlineStar> star;
  std::optional<HeadlineStar> rival;
  HeadlineFacets facets;
  ui::Json params;
};

MatchFacts matchFacts(const HeadlineLookups& lookups, const Text& matchId, const std::string& teamId) {
  MatchFacts out;
  const StoryMatch* match = nullptr;
  if (matchId) {
    const auto it = lookups.matches.find(*matchId);
    if (it != lookups.matches.end()) match = &it->second;
  }
  if (match && !match->sides.empty()) {
    const auto& sides = match->sides;
    const StoryMatchSide* winner = nullptr;
    for (const auto& side : sides) {
      if (side.teamId == teamId) {
        winner = &side;
        break;
      }
    }
    const StoryMatchSide* loser = nullptr;
    for (const auto& side : sides) {
      if (&side != winner) {
        loser = &side;
        break;
      }
    }
    if (winner && winner->star && winner->star->points > 0) out.star = winner->star;
    if (loser && loser->star && loser->star->points > 0) out.rival = loser->star;
    out.facets.overtime = winner && winner->periods.size() > 4;
  }
  out.facets.star = out.star.has_value();
  if (out.rival) out.facets.rivalPoints = out.rival->points;
  out.params = {{"star", out.star ? ui::Json(out.star->name) : ui::Json("")},
                {"points", out.star ? jsNumber(out.star->points) : ui::Json("")},
                {"rivalStar", out.rival ? ui::Json(out.rival->name) : ui::Json("")},
                {"rivalPoints", out.rival ? jsNumber(out.rival->points) : ui::Json("")}};
  return out;
}

std::string competitionOf(const HeadlineTrophy& trophy) {
  return trophy.competitionName ? *trophy.competitionName : translate("shared.headlineCompetitionLeague");
}

std::int64_t placeOf(const HeadlineTrophy& trophy) {
  return trophyPlace(trophy.trophyType,
                     trophy.place ? std::optional<std::int64_t>(static_cast<std::int64_t>(*trophy.place)) : std::nullopt);
}

const char* trophyKindOf(std::int64_t place) {
  return place == 1 ? "TrophyFirst" : place == 2 ? "TrophySecond" : "TrophyThird";
}

std::optional<ItemLine> transferLine(const Raw& r, const std::string& team, bool bought) {
  if (!r.has(0) || !present(r.player(0))) return std::nullopt;
  const double price = parseJsNumber(r.param(1));
  if (!std::isfinite(price)) return std::nullopt;
  const Text other = r.has(2) ? r.team(2) : std::nullopt;
  ui::Json params = {{"team", team}, {"player", *r.player(0)}};
  std::string key;
  if (other) {
    params[bought ? "seller" : "buyer"] = *other;
    key = bought ? "shared.headlinePlayerBoughtFrom" : "shared.headlinePlayerSoldTo";
  } else {
    key = bought ? "shared.headlinePlayerBought" : "shared.headlinePlayerSold";
  }
  params["price"] = formatCurrency(price);
  return ItemLine{translate(r.variant(key), params), target("Player", "playerId", *r.param(0))};
}

std::optional<ItemLine> playerLine(const Raw& r, const std::string& key, ui::Json params, bool variant = true) {
  if (!r.has(0) || !present(r.player(0))) return std::nullopt;
  params["player"] = *r.player(0);
  return ItemLine{translate(variant ? r.variant(key) : key, params), target("Player", "playerId", *r.param(0))};
}

std::optional<ItemLine> resultLine(const Raw& r, const std::string& team, bool upset) {
  if (!r.has(0) || !present(r.team(1))) return std::nullopt;
  const auto winnerScore = r.digits(2);
  const auto loserScore = r.digits(3);
  if (!winnerScore || !loserScore) return std::nullopt;
  const MatchFacts facts = matchFacts(r.l, r.param(0), r.h.teamId);
  HeadlineFacets facets = facts.facets;
  facets.margin = *winnerScore - *loserScore;
  ui::Json params = {{"team", team}, {"loser", *r.team(1)}, {"winnerScore", *winnerScore}, {"loserScore", *loserScore}};
  for (auto it = facts.params.begin(); it != facts.params.end(); ++it) params[it.key()] = it.value();
  const std::string key = upset ? "shared.headlineUpsetWin" : "shared.headlineRivalryResult";
  return ItemLine{translate(r.variant(key, facets), params), target("Match", "matchId", *r.param(0))};
}

std::optional<ItemLine> lastShotLine(const Raw& r, const std::string& team) {
  if (!r.has(0) || !present(r.player(1)) || !present(r.team(2))) return std::nullopt;
  const auto winnerScore = r.digits(3);
  const auto loserScore = r.digits(4);
  if (!winnerScore || !loserScore) return std::nullopt;
  const MatchFacts facts = matchFacts(r.l, r.param(0), r.h.teamId);
  std::optional<double> points;
  if (facts.star && facts.star->playerId == r.param(1)) points = facts.star->points;
  const HeadlineFacets facets{.margin = std::nullopt,
                              .star = points && *points > 0,
                              .rivalPoints = facts.facets.rivalPoints,
                              .overtime = facts.facets.overtime};
  const ui::Json params = {
      {"player", *r.player(1)},
      {"team", team},
      {"loser", *r.team(2)},
      {"winnerScore", *winnerScore},
      {"loserScore", *loserScore},
      {"points", points ? jsNumber(*points) : ui::Json("")},
      {"rivalStar", facts.facets.rivalPoints ? facts.params.at("rivalStar") : ui::Json("")},
      {"rivalPoints", facts.facets.rivalPoints ? jsNumber(*facts.facets.rivalPoints) : ui::Json("")}};
  return ItemLine{translate(r.variant("shared.headlineHoopforge", facets), params),
                  target("Match", "matchId", *r.param(0))};
}

const char* roundPreviewAngleKey(const Text& angle) {
  if (!angle) return nullptr;
  if (*angle == "TopOfTable") return "shared.headlineRoundPreviewTopOfTable";
  if (*angle == "Rematch") return "shared.headlineRoundPreviewRematch";
  if (*angle == "ManagerDuel") return "shared.headlineRoundPreviewManagerDuel";
  if (*angle == "Televised") return "shared.headlineRoundPreviewTelevised";
  return nullptr;
}

std::string roundPreviewLead(const Raw& r, const std::string& home, const std::string& away) {
  return translate(r.variant("shared.headlineRoundPreview"), {{"round", orEmpty(r.param(1))}, {"home", home}, {"away", away}});
}

std::optional<ItemLine> roundPreviewLine(const Raw& r) {
  if (!r.has(1) || !r.has(2) || !present(r.team(3)) || !present(r.team(4))) return std::nullopt;
  std::vector<std::string> sentences = {roundPreviewLead(r, *r.team(3), *r.team(4))};
  if (const char* angle = roundPreviewAngleKey(r.param(5))) sentences.push_back(translate(angle));
  if (present(r.team(7)) && present(r.team(8))) {
    sentences.push_back(
        translate("shared.headlineRoundPreviewRelegationBattle", {{"home", *r.team(7)}, {"away", *r.team(8)}}));
  }
  const double run = parseJsNumber(r.param(10));
  if (present(r.team(9)) && std::isfinite(run) && run == std::trunc(run) && run != 0) {
    const bool winning = run > 0;
    sentences.push_back(translate(winning ? "shared.headlineRoundPreviewWinningRun" : "shared.headlineRoundPreviewLosingRun",
                                  {{"team", *r.team(9)}, {"games", jsNumber(std::fabs(run))}}));
  }
  return ItemLine{joinSentences(sentences), target("Match", "matchId", *r.param(2))};
}

std::optional<ItemLine> achievementLine(const Raw& r, const std::string& team) {
  if (!isAchievementFamily(r.param(0)) || !r.has(1)) return std::nullopt;
  std::string headline = translate(r.variant("shared.headlineAchievementUnlocked"),
                                   {{"team", team}, {"achievement", achievementFamilyLabel(*r.param(0))}, {"level", *r.param(1)}});
  if (r.has(3) && present(r.player(3))) {
    headline += " " + translate("shared.player") + " " + *r.player(3);
    return ItemLine{std::move(headline), target("Player", "playerId", *r.param(3))};
  }
  return ItemLine{std::move(headline), target("Team", "teamId", r.h.teamId)};
}

std::optional<ItemLine> awardLine(const Raw& r, const std::string& team) {
  const HeadlineTrophy* trophy = r.trophy(0);
  if (!trophy) return std::nullopt;
  const std::string competition = competitionOf(*trophy);
  const double prize = parseJsNumber(r.param(1));
  std::string headline;
  if (std::isfinite(prize) && prize > 0) {
    headline = translate(r.variant("shared.headlineLeagueChampion"),
                         {{"team", team}, {"competition", competition}, {"prize", formatCurrency(prize)}});
  } else {
    headline = translate(r.variant("shared.headlineTrophyWon"), {{"team", team}, {"competition", competition}});
  }
  return ItemLine{std::move(headline), target("Team", "teamId", r.h.teamId), *trophy};
}

std::optional<ItemLine> mvpLine(const Raw& r, const std::string& team, bool seasonAward) {
  const HeadlineTrophy* trophy = r.trophy(1);
  if (!r.has(0) || !present(r.player(0)) || !trophy) return std::nullopt;
  std::string key;
  if (!seasonAward) {
    key = r.variant("shared.headlineLeagueMvp");
  } else if (trophy->trophyType == "RookieOfTheSeason") {
    key = "shared.headlineRookieOfTheSeason";
  } else if (trophy->trophyType == "DefensivePlayer") {
    key = "shared.headlineDefensivePlayer";
  } else if (trophy->trophyType == "SixthMan") {
    key = "shared.headlineSixthMan";
  } else {
    return std::nullopt;
  }
  return ItemLine{translate(key, {{"player", *r.player(0)}, {"team", team}, {"competition", competitionOf(*trophy)}}),
                  target("Player", "playerId", *r.param(0)), *trophy};
}

struct WeeklyStar {
  std::string name;
  std::int64_t points = 0;
  std::int64_t rebounds = 0;
  std::int64_t assists = 0;
};

std::optional<WeeklyStar> weeklyRecapStar(const Raw& r) {
  const Text name = r.player(12);
  const auto points = r.digits(15);
  const auto rebounds = r.digits(16);
  const auto assists = r.digits(17);
  if (!present(name) || !points || !rebounds || !assists) return std::nullopt;
  return WeeklyStar{*name, *points, *rebounds, *assists};
}

std::optional<ItemLine> weeklyRecapLine(const Raw& r, const std::string& team) {
  const auto wins = r.digits(1);
  const auto losses = r.digits(2);
  if (!wins || !losses) return std::nullopt;
  const auto rank = r.digits(3);
  if (!rank) return ItemLine{translate("shared.weeklyRecapReady", {{"team", team}}), target("Home")};
  const auto star = weeklyRecapStar(r);
  const ui::Json params = {{"team", team},
                           {"wins", *wins},
                           {"losses", *losses},
                           {"rank", *rank},
                           {"star", star ? ui::Json(star->name) : ui::Json("")},
                           {"points", star ? ui::Json(star->points) : ui::Json("")},
                           {"rebounds", star ? ui::Json(star->rebounds) : ui::Json("")},
                           {"assists", star ? ui::Json(star->assists) : ui::Json("")}};
  return ItemLine{translate(r.variant("shared.headlineWeeklyRecap", {.star = star.has_value()}), params), target("Home")};
}

std::optional<ItemLine> itemLine(const Raw& r, const std::string& team) {
  const std::string& type = r.h.type;
  const ui::Json teamOnly = {{"team", team}};
  if (type == "PlayerBought" || type == "PlayerSold") return transferLine(r, team, type == "PlayerBought");
  if (type == "PlayerListed") {
    if (!std::isfinite(parseJsNumber(r.param(1)))) return std::nullopt;
    return playerLine(r, "shared.headlinePlayerListed",
                      {{"team", team}, {"price", formatCurrency(parseJsNumber(r.param(1)))}});
  }
  if (type == "TrophyWon") {
    const HeadlineTrophy* trophy = r.trophy(0);
    if (!trophy) return std::nullopt;
    const std::string competition = trophy->competitionName ? *trophy->competitionName : competitionLabel(trophy->trophyType);
    const std::int64_t place = placeOf(*trophy);
    const char* key = place == 1   ? "shared.headlineTrophyWon"
                      : place == 2 ? "shared.headlineTrophySecond"
                                   : "shared.headlineTrophyThird";
    return ItemLine{translate(r.variant(key), {{"team", team}, {"competition", competition}}),
                    target("Team", "teamId", r.h.teamId), *trophy};
  }
  if (type == "TrainingCompleted") {
    const auto regimen = regimenLabel(orEmpty(r.param(0)));
    if (!present(regimen)) return std::nullopt;
    const Text coach = r.has(1) ? r.staff(1) : std::nullopt;
    if (present(coach)) {
      return ItemLine{translate(r.variant("shared.headlineTrainingCompleted"),
                                {{"coach", *coach}, {"team", team}, {"regimen", *regimen}}),
                      target("Training")};
    }
    return ItemLine{translate(r.variant("shared.headlineTrainingCompletedNoCoach"), {{"team", team}, {"regimen", *regimen}}),
                    target("Training")};
  }
  if (type == "EconomyUpdated") {
    return ItemLine{translate(r.variant("shared.headlineEconomyUpdated"), teamOnly), target("Economy")};
  }
  if (type == "PlayerInjured") return playerLine(r, "shared.headlinePlayerInjured", teamOnly, false);
  if (type == "InjuryHealed") return playerLine(r, "shared.headlineInjuryHealed", teamOnly);
  if (type == "PlayerCalledUp") {
    if (!present(r.team(1))) return std::nullopt;
    return playerLine(r, "shared.headlinePlayerCalledUp", {{"team", team}, {"nationalTeam", *r.team(1)}});
  }
  if (type == "ManagerNewClub") {
    if (!r.has(0) || !present(r.team(0))) return std::nullopt;
    return ItemLine{translate(r.variant("shared.headlineManagerNewClub"), {{"team", team}, {"newClub", *r.team(0)}}),
                    target("Team", "teamId", *r.param(0))};
  }
  if (type == "ArenaExpansionStarted" || type == "ArenaExpansionCompleted") {
    return ItemLine{translate(r.variant("shared.headline" + type), teamOnly), target("Team", "teamId", r.h.teamId)};
  }
  if (type == "AchievementUnlocked") return achievementLine(r, team);
  if (type == "UpsetWin" || type == "RivalryResult") return resultLine(r, team, type == "UpsetWin");
  if (type == "Hoopforge") return lastShotLine(r, team);
  if (type == "JerseyRetired") {
    const auto number = r.digits(1);
    if (!number) return std::nullopt;
    return playerLine(r, "shared.headlineJerseyRetired", {{"team", team}, {"number", formatJerseyNumber(*number)}});
  }
  if (type == "ClubLegend") return playerLine(r, "shared.headlineClubLegend", teamOnly);
  if (type == "RoundPreview") return roundPreviewLine(r);
  if (type == "MvpRaceLeader") {
    if (!r.has(1) || !r.has(2) || !present(r.player(2)) || !present(r.team(3)) || !present(r.player(4)) ||
        !present(r.team(5))) {
      return std::nullopt;
    }
    return ItemLine{translate(r.variant("shared.headlineMvpRaceLeader"), {{"player", *r.player(2)},
                                                                         {"team", team},
                                                                         {"round", *r.param(1)},
                                                                         {"previous", *r.player(4)},
                                                                         {"previousTeam", *r.team(5)}}),
                    target("Player", "playerId", *r.param(2))};
  }
  if (type == "TrainingBreakthrough") {
    auto line = breakthroughHeadline(r.h, team, r.l);
    if (!line) return std::nullopt;
    return ItemLine{std::move(line->headline), std::move(line->target)};
  }
  if (type == "LeagueChampion") return awardLine(r, team);
  if (type == "LeagueMvp" || type == "SeasonAward") return mvpLine(r, team, type == "SeasonAward");
  if (type == "Promoted") {
    const auto division = r.digits(1);
    const double bonus = parseJsNumber(r.param(2));
    if (!division || *division <= 0 || !std::isfinite(bonus)) return std::nullopt;
    return ItemLine{translate(r.variant("shared.headlinePromoted"), {{"team", team},
                                                                    {"division", romanNumeralText(*division)},
                                                                    {"bonus", formatCurrency(bonus)}}),
                    target("Team", "teamId", r.h.teamId)};
  }
  if (type == "RoundRecap") {
    const auto wins = r.digits(3);
    const auto losses = r.digits(4);
    if (!r.has(1) || !present(r.team(2)) || !wins || !losses) return std::nullopt;
    HeadlineTarget to = r.has(10)               ? target("Match", "matchId", *r.param(10))
                        : r.has(6) && r.has(5) ? target("Match", "matchId", *r.param(5))
                                                : target("Team", "teamId", *r.param(2));
    return ItemLine{translate("shared.headlineRoundRecap",
                              {{"round", *r.param(1)}, {"leader", *r.team(2)}, {"wins", *wins}, {"losses", *losses}}),
                    std::move(to)};
  }
  if (type == "WeeklyRecap") return weeklyRecapLine(r, team);
  if (type == "ChampionshipBeltWon") {
    if (!present(r.team(0))) return std::nullopt;
    return ItemLine{translate(r.variant("shared.headlineChampionshipBeltWon"), {{"team", team}, {"loser", *r.team(0)}}),
                    r.has(1) ? target("Match", "matchId", *r.param(1)) : target("Team", "teamId", r.h.teamId)};
  }
  if (type == "PrivateLeagueChampion") {
    if (!r.has(0)) return std::nullopt;
    const Text league = r.competition(0);
    std::string headline =
        league ? translate(r.variant("shared.headlinePrivateLeagueChampion"), {{"team", team}, {"league", *league}})
               : translate(r.variant("shared.headlinePrivateLeagueChampionUnnamed"), teamOnly);
    return ItemLine{std::move(headline), target("Competition", "competitionId", *r.param(0))};
  }
  return std::nullopt;
}

// --- stories ---

std::vector<HeadlineStoryTeam> teamsOf(std::initializer_list<std::optional<HeadlineStoryTeam>> teams) {
  std::vector<HeadlineStoryTeam> out;
  for (const auto& team : teams) {
    if (team) out.push_back(*team);
  }
  return out;
}

// A story of a kinds-table entry; `deck` is an explicit deck text, else `deckList` names the
// entry's deck list (none, or an empty list, gives no deck).
HeadlineStory kindStory(const Raw& r, const HeadlineItem& item, std::string_view kind, const ui::Json& params,
                        std::vector<HeadlineStoryTeam> teams, std::optional<std::string_view> deckList = "decks",
                        std::optional<std::string> deck = std::nullopt, std::string relation = "move") {
  const StoryKind& entry = storyKinds().find(kind)->second;
  HeadlineStory story{.kicker = pickVariantText(entry.kickers, r.h.id, "kicker", params),
                      .title = item.headline,
                      .teams = std::move(teams),
                      .relation = std::move(relation)};
  if (deck) {
    story.deck = std::move(deck);
  } else if (deckList) {
    const auto list = entry.decks.find(*deckList);
    if (list != entry.decks.end() && !list->second.empty()) {
      story.deck = pickVariantText(list->second, r.h.id, "deck", params);
    }
  }
  return story;
}

HeadlineStory moveStory(const Raw& r, const HeadlineItem& item) {
  return HeadlineStory{.kicker = ui::toUpperCase(item.teamName),
                       .title = item.headline,
                       .teams = teamsOf({storyTeam(r.l, r.h.teamId)}),
                       .relation = "move"};
}

// The text after `lead` at the start of `headline`, trimmed; none when the headline does not
// begin with it.
std::optional<std::string> remainderAfter(const std::string& headline, const std::string& lead) {
  if (headline.compare(0, lead.size(), lead) != 0) return std::nullopt;
  return ui::trim(std::string_view(headline).substr(lead.size()));
}

std::optional<RoundResult> roundResultAt(const Raw& r, std::size_t k) {
  const auto winner = r.storyTeamAt(k + 1);
  const auto loser = r.storyTeamAt(k + 2);
  const auto winnerScore = r.digits(k + 3);
  const auto loserScore = r.digits(k + 4);
  if (!winner || !loser || !winnerScore || !loserScore) return std::nullopt;
  return RoundResult{*winner, *loser, *winnerScore, *loserScore};
}

HeadlineStory roundRecapStory(const Raw& r, const HeadlineItem& item) {
  const auto leader = r.storyTeamAt(2);
  if (!leader) return moveStory(r, item);
  const auto bigWin = roundResultAt(r, 5);
  const auto upset = roundResultAt(r, 10);
  std::optional<HeadlineStar> star;
  if (present(r.player(15)) && r.storyTeamAt(16) && r.digits(17)) {
    star = HeadlineStar{.playerId = *r.param(15),
                        .name = *r.player(15),
                        .points = static_cast<double>(*r.digits(17)),
                        .rebounds = static_cast<double>(r.digits(18).value_or(0)),
                        .assists = static_cast<double>(r.digits(19).value_or(0)),
                        .careerHigh = false,
                        .teamName = r.storyTeamAt(16)->name};
  }
  const std::int64_t wins = r.digits(3).value_or(0);
  const std::int64_t losses = r.digits(4).value_or(0);
  ui::Json params = {{"round", orEmpty(r.param(1))}, {"leader", leader->name}, {"wins", wins}, {"losses", losses}};
  if (upset) {
    params["upsetWinner"] = upset->winner.name;
    params["upsetLoser"] = upset->loser.name;
    params["upsetWinnerScore"] = upset->winnerScore;
    params["upsetLoserScore"] = upset->loserScore;
  }
  if (bigWin) {
    params["bigWinner"] = bigWin->winner.name;
    params["bigLoser"] = bigWin->loser.name;
    params["bigWinnerScore"] = bigWin->winnerScore;
    params["bigLoserScore"] = bigWin->loserScore;
  }
  if (star) params["player"] = star->name;
  const bool bigAngle = !upset && bigWin && bigWin->winnerScore - bigWin->loserScore >= 25;
  std::string deck = translate("shared.newsRoundDeckLeader", params);
  if (bigWin && !bigAngle) deck += " " + translate("shared.newsRoundDeckBigWin", params);
  HeadlineStory story{
      .kicker = pickVariantText(numberedKeys("shared.newsKickerRound", 3), r.h.id, "kicker", params),
      .title = item.headline,
      .deck = std::move(deck),
      .teams = {*leader},
      .relation = "move",
  };
  const std::optional<RoundResult>& featured = upset ? upset : bigWin;
  if (featured && featured->winner.id != leader->id) story.teams.push_back(featured->winner);
  story.star = star;
  story.board = RoundBoard{*leader, wins, losses, upset, bigWin};
  return story;
}

std::optional<ResultFacts> resultFactsOf(const Raw& r, const HeadlineItem& item, std::size_t loserAt, std::size_t scoresAt) {
  const auto winner = storyTeam(r.l, r.h.teamId);
  const auto loser = r.storyTeamAt(loserAt);
  const auto winnerScore = r.digits(scoresAt);
  const auto loserScore = r.digits(scoresAt + 1);
  if (!winner || !loser || !winnerScore || !loserScore) return std::nullopt;
  ResultFacts facts{.id = item.id, .winner = *winner, .loser = *loser, .winnerScore = *winnerScore, .loserScore = *loserScore};
  if (const Text matchId = r.param(0)) {
    const auto match = r.l.matches.find(*matchId);
    if (match != r.l.matches.end()) facts.match = match->second;
  }
  return facts;
}

HeadlineStory storyOf(const Raw& r, const HeadlineItem& item) {
  const std::string& type = r.h.type;
  const std::string& team = item.teamName;
  const auto self = storyTeam(r.l, r.h.teamId);
  const ui::Json teamOnly = {{"team", team}};
  const std::string player0 = orEmpty(r.player(0));
  if (type == "PlayerBought" || type == "PlayerSold") {
    const bool bought = type == "PlayerBought";
    const auto other = r.storyTeamAt(2);
    const ui::Json params = {{"team", team},
                             {"player", player0},
                             {"price", priceText(r.param(1))},
                             {bought ? "seller" : "buyer", other ? other->name : std::string()}};
    return kindStory(r, item, type, params, teamsOf({self, other}),
                     other ? (bought ? "decksFrom" : "decksTo") : "decks");
  }
  if (type == "PlayerListed") {
    return kindStory(r, item, type, {{"team", team}, {"player", player0}, {"price", priceText(r.param(1))}},
                     teamsOf({self}));
  }
  if (type == "TrophyWon" && item.trophy) {
    const HeadlineTrophy& trophy = *item.trophy;
    const std::string competition = trophy.competitionName ? *trophy.competitionName : competitionLabel(trophy.trophyType);
    return kindStory(r, item, trophyKindOf(placeOf(trophy)),
                     {{"team", team}, {"competition", competition}, {"season", jsNumber(trophy.seasonNumber)}},
                     teamsOf({self}));
  }
  if (type == "TrainingCompleted") {
    const Text coach = r.has(1) ? r.staff(1) : std::nullopt;
    return kindStory(r, item, type,
                     {{"team", team}, {"regimen", orEmpty(regimenLabel(orEmpty(r.param(0))))}, {"coach", orEmpty(coach)}},
                     teamsOf({self}), present(coach) ? "decksCoach" : "decks");
  }
  if (type == "EconomyUpdated" || type == "ArenaExpansionStarted" || type == "ArenaExpansionCompleted") {
    return kindStory(r, item, type, teamOnly, teamsOf({self}));
  }
  if (type == "PlayerInjured") {
    return HeadlineStory{.kicker = translate("shared.injuredUpper"),
                         .title = item.headline,
                         .deck = team,
                         .teams = teamsOf({self}),
                         .relation = "move"};
  }
  if (type == "InjuryHealed" || type == "ClubLegend") {
    return kindStory(r, item, type, {{"team", team}, {"player", player0}}, teamsOf({self}));
  }
  if (type == "PlayerCalledUp") {
    const auto national = r.storyTeamAt(1);
    if (!national) return moveStory(r, item);
    return kindStory(r, item, type, {{"team", team}, {"player", player0}, {"nationalTeam", national->name}},
                     teamsOf({self, national}));
  }
  if (type == "ManagerNewClub") {
    const auto club = r.storyTeamAt(0);
    if (!club) return moveStory(r, item);
    return kindStory(r, item, type, {{"team", team}, {"newClub", club->name}}, teamsOf({self, club}));
  }
  if (type == "AchievementUnlocked") {
    if (!isAchievementFamily(r.param(0))) return moveStory(r, item);
    HeadlineStory story = kindStory(
        r, item, type,
        {{"team", team}, {"achievement", achievementFamilyLabel(*r.param(0))}, {"level", orEmpty(r.param(1))}},
        teamsOf({self}));
    if (const Text player = r.player(3); present(player)) {
      story.deck = (story.deck ? *story.deck + " " : std::string()) + translate("shared.player") + " " + *player;
    }
    return story;
  }
  if (type == "UpsetWin" || type == "RivalryResult") {
    const auto facts = resultFactsOf(r, item, 1, 2);
    if (!facts) return moveStory(r, item);
    if (type == "RivalryResult") return rivalryStory(*facts);
    return upsetStory(*facts, r.digits(5), r.digits(4));
  }
  if (type == "Hoopforge") {
    const auto facts = resultFactsOf(r, item, 2, 3);
    if (!facts) return moveStory(r, item);
    return lastShotStory(*facts, orEmpty(r.player(1)));
  }
  if (type == "JerseyRetired") {
    return kindStory(r, item, type,
                     {{"team", team}, {"player", player0}, {"number", formatJerseyNumber(r.digits(1).value_or(0))}},
                     teamsOf({self}));
  }
  if (type == "RoundPreview") {
    const auto home = r.storyTeamAt(3);
    const auto away = r.storyTeamAt(4);
    if (!home || !away) return moveStory(r, item);
    auto deck = remainderAfter(item.headline, roundPreviewLead(r, home->name, away->name));
    if (deck && deck->empty()) deck.reset();
    return kindStory(r, item, type, {{"round", orEmpty(r.param(1))}, {"home", home->name}, {"away", away->name}},
                     {*home, *away}, std::nullopt, deck ? deck : std::optional<std::string>(), "versus");
  }
  if (type == "MvpRaceLeader") {
    const auto leaderTeam = r.storyTeamAt(3);
    const auto previousTeam = r.storyTeamAt(5);
    if (!leaderTeam || !previousTeam) return moveStory(r, item);
    const ui::Json params = {{"player", orEmpty(r.player(2))},
                             {"team", leaderTeam->name},
                             {"round", orEmpty(r.param(1))},
                             {"previous", orEmpty(r.player(4))},
                             {"previousTeam", previousTeam->name}};
    std::vector<HeadlineStoryTeam> teams = {*leaderTeam};
    if (previousTeam->id != leaderTeam->id) teams.push_back(*previousTeam);
    return kindStory(r, item, type, params, std::move(teams), "decks", std::nullopt, "versus");
  }
  if (type == "TrainingBreakthrough") {
    for (const ParsedBreakthrough& b : parseBreakthroughs(r.h.parameters)) {
      const Text player = b.playerId ? lookup(r.l.players, b.playerId) : std::nullopt;
      if (!player) continue;
      const std::string lead =
          ui::trim(translate(r.variant("shared.headlineTrainingBreakthrough"), {{"team", team}, {"story", ""}}));
      std::string deck = remainderAfter(item.headline, lead).value_or(item.headline);
      return kindStory(r, item, type, {{"team", team}, {"player", *player}}, teamsOf({self}), std::nullopt,
                       std::move(deck));
    }
    return moveStory(r, item);
  }
  if (type == "LeagueChampion") {
    const std::string competition =
        item.trophy ? competitionOf(*item.trophy) : translate("shared.headlineCompetitionLeague");
    const double prize = parseJsNumber(r.param(1));
    const bool paid = std::isfinite(prize) && prize > 0;
    return kindStory(r, item, type,
                     {{"team", team}, {"competition", competition}, {"prize", paid ? formatCurrency(prize) : std::string()}},
                     teamsOf({self}), paid ? "decksPrize" : "decks");
  }
  if (type == "LeagueMvp") {
    const std::string competition =
        item.trophy ? competitionOf(*item.trophy) : translate("shared.headlineCompetitionLeague");
    return kindStory(r, item, type, {{"team", team}, {"player", player0}, {"competition", competition}},
                     teamsOf({self}));
  }
  if (type == "Promoted") {
    const auto division = r.digits(1);
    if (!division) return moveStory(r, item);
    return kindStory(r, item, type,
                     {{"team", team}, {"division", romanNumeralText(*division)}, {"bonus", priceText(r.param(2))}},
                     teamsOf({self}));
  }
  if (type == "RoundRecap") return roundRecapStory(r, item);
  if (type == "WeeklyRecap") {
    const auto rank = r.digits(3);
    return kindStory(r, item, type,
                     {{"team", team},
                      {"wins", orEmpty(r.param(1))},
                      {"losses", orEmpty(r.param(2))},
                      {"rank", rank ? ui::Json(*rank) : ui::Json("")}},
                     teamsOf({self}), rank ? std::optional<std::string_view>("decks") : std::nullopt);
  }
  if (type == "PrivateLeagueChampion") {
    const auto runnerUp = r.storyTeamAt(1);
    return kindStory(r, item, type,
                     {{"team", team},
                      {"league", orEmpty(r.competition(0))},
                      {"runnerUp", runnerUp ? runnerUp->name : std::string()}},
                     teamsOf({self, runnerUp}),
                     runnerUp ? std::optional<std::string_view>("decksRunnerUp") : std::nullopt);
  }
  return moveStory(r, item);
}

}  // namespace

std::optional<HeadlineItem> buildHeadlineItem(const HeadlineFeedHeadline& raw, const HeadlineLookups& lookups) {
  const auto teamName = lookups.teams.find(raw.teamId);
  if (teamName == lookups.teams.end() || teamName->second.empty()) return std::nullopt;
  auto line = itemLine(Raw(raw, lookups), teamName->second);
  if (!line) return std::nullopt;
  return HeadlineItem{.id = raw.id,
                      .teamId = raw.teamId,
                      .teamName = teamName->second,
                      .type = raw.type,
                      .headline = std::move(line->headline),
                      .publishedAt = raw.publishedAt,
                      .isPublic = raw.isPublic,
                      .target = std::move(line->target),
                      .trophy = std::move(line->trophy)};
}

HeadlineStory buildHeadlineStory(const HeadlineFeedHeadline& raw, const HeadlineItem& item,
                                 const HeadlineLookups& lookups) {
  return storyOf(Raw(raw, lookups), item);
}

std::vector<HeadlineItem> buildHeadlineItems(const HeadlineFeed& feed) {
  const HeadlineLookups lookups = buildLookups(feed);
  std::vector<HeadlineItem> out;
  for (const HeadlineFeedHeadline& raw : feed.headlines) {
    auto item = buildHeadlineItem(raw, lookups);
    if (!item) continue;
    HeadlineStory story = buildHeadlineStory(raw, *item, lookups);
    story.title = item->headline;
    item->parameters = raw.parameters;
    item->story = std::move(story);
    out.push_back(std::move(*item));
  }
  return out;
}

}  // namespace hf
