#include "app/api/headlines/headlines.h"

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "app/api/headlines/headline_text.h"
#include "app/api/headlines/headline_variants.h"
#include "app/api/headlines/training_breakthroughs.h"
#include "app/i18n/i18n.h"
#include "app/utils/country_data.h"
#include "toolkit/async/fake_event_loop.h"

namespace hf {
namespace {

using ui::Json;

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

// Every message echoes its key and all the values a headline or story can pass, so a wrong
// key or a wrong value shows in the compared text.
std::string echoCatalogText() {
  static const char* const kNames[] = {
      "team", "player", "price", "seller", "buyer", "competition", "season", "regimen", "coach", "nationalTeam",
      "newClub", "achievement", "level", "loser", "winnerScore", "loserScore", "star", "points", "rivalStar",
      "rivalPoints", "number", "round", "home", "away", "previous", "previousTeam", "story", "prize", "division",
      "bonus", "leader", "wins", "losses", "rank", "rebounds", "assists", "league", "runnerUp", "count", "games",
      "margin", "deficit", "line", "pts", "winnerRank", "loserRank", "upsetWinner", "upsetLoser",
      "upsetWinnerScore", "upsetLoserScore", "bigWinner", "bigLoser", "bigWinnerScore", "bigLoserScore"};
  static const char* const kStems[] = {
      "headlineUpsetWin", "headlineRivalryResult", "headlineHoopforge", "headlineWeeklyRecap",
      "headlinePlayerBought", "headlinePlayerBoughtFrom", "headlinePlayerSold", "headlinePlayerSoldTo",
      "headlineTrophyWon", "headlineLeagueChampion", "headlineLeagueMvp", "headlinePromoted",
      "headlineMvpRaceLeader", "headlineRoundPreview", "headlinePlayerListed", "headlineInjuryHealed",
      "headlinePlayerCalledUp", "headlineJerseyRetired", "headlineClubLegend", "headlinePrivateLeagueChampion",
      "headlineTrophySecond", "headlineTrophyThird", "headlineArenaExpansionStarted",
      "headlineArenaExpansionCompleted", "headlineManagerNewClub", "headlineAchievementUnlocked",
      "headlinePrivateLeagueChampionUnnamed", "headlineTrainingCompleted", "headlineTrainingCompletedNoCoach",
      "headlineEconomyUpdated", "headlineTrainingBreakthrough", "headlineChampionshipBeltWon",
      "headlinePlayerInjured", "headlineRoundRecap", "weeklyRecapReady", "headlineRoundPreviewRematch",
      "headlineRoundPreviewRelegationBattle", "headlineRoundPreviewWinningRun", "headlineRoundPreviewLosingRun",
      "headlineSixthMan", "newsRoundDeckLeader", "newsRoundDeckBigWin", "newsKickerLeadersBeaten",
      "trainingBreakthroughNewTier", "trainingBreakthroughHidden"};
  static const char* const kNumbered[] = {
      "newsKickerTransfer", "newsBoughtDeckFrom", "newsBoughtDeck", "newsKickerRound", "newsKickerUpset",
      "newsUpsetDeckRanks", "newsUpsetDeckLeaders", "newsKickerRovida", "newsRovidaDeck", "newsKickerRivalry",
      "newsRivalryDeck", "newsAngleThriller", "newsAngleWire", "newsFactCareerHigh", "newsFactRevenge",
      "newsFactWinRun", "newsStar", "newsKickerPreview", "newsKickerBreakthrough", "newsResultTitle",
      "newsResultWireTitle", "newsKickerPrivateLeague", "newsPrivateDeckRunnerUp"};
  static const char* const kFamilies[] = {"V", "Close", "Blowout", "Star", "Vain", "Overtime"};
  std::string tail = "{";
  for (const char* name : kNames) tail += std::string(name) + "={{" + name + "}};";
  tail += "}";
  Json catalog = Json::object();
  const auto add = [&](const std::string& key) { catalog[key] = key + tail; };
  for (const char* stem : kStems) {
    add(std::string("shared.") + stem);
    const std::string name = stem;
    // Only the match results have the close, blowout, star, vain and overtime families.
    const bool result = name == "headlineUpsetWin" || name == "headlineRivalryResult" ||
                        name == "headlineHoopforge" || name == "headlineWeeklyRecap";
    for (const char* family : kFamilies) {
      if (!result && std::string_view(family) != "V") continue;
      for (int i = 2; i <= 8; ++i) add(std::string("shared.") + stem + family + std::to_string(i));
      if (std::string_view(family) != "V") add(std::string("shared.") + stem + family + "1");
    }
  }
  for (const char* stem : kNumbered) {
    for (int i = 1; i <= 4; ++i) add(std::string("shared.") + stem + std::to_string(i));
  }
  add("plurals.trainingBreakthroughsMore");
  return Json{{"catalog", catalog}}.dump();
}

const char* kFeed = R"({
  "headlines": [],
  "players": [{"id":"p1","firstName":"Ada","lastName":"Lovelace"},
              {"id":"p2","firstName":"Bo","lastName":"Diddley "},
              {"id":"p3","firstName":"","lastName":"Solo"}],
  "teams": [{"id":"t1","name":" Rockets "},
            {"id":"t2","name":"Comets","logo":"c.png"},
            {"id":"t3","name":"Meteors"},
            {"id":"t4","name":""},
            {"id":"nt","name":"Italy U21 squad","countryId":"IT","teamType":"JuniorNationalTeam"}],
  "trophies": [{"id":"tr1","trophyType":"LeagueRunnerUp","seasonNumber":3},
               {"id":"tr2","trophyType":"CupTrophy","competitionName":"Grand Cup","place":1},
               {"id":"tr3","trophyType":"SixthMan"},
               {"id":"tr4","trophyType":"Mvp"}],
  "staff": [{"id":"s1","firstName":"Cy","lastName":"Young"}],
  "competitions": [{"id":"c1","name":"Friends League"},{"id":"c2","name":null}],
  "matches": [{"id":"m1","arenaName":"Dome","attendance":1200,"isTelevised":true,
               "sides":[{"teamId":"t1","periodsScore":[30,25,20,25],
                         "leader":{"playerId":"p1","firstName":"Ada","lastName":"Lovelace","points":31,
                                   "rebounds":5,"assists":7,"careerHigh":true}},
                        {"teamId":"t2","periodsScore":[20,20,20,22],
                         "leader":{"playerId":"p2","firstName":"Bo","lastName":"Diddley","points":27,
                                   "rebounds":9,"assists":2}}],
               "facts":{"winnerRun":1,"revenge":false}}]
})";

class Headlines : public ::testing::Test {
 protected:
  void SetUp() override {
    setCatalogAssetReader([](std::string key) -> ui::Future<std::string> {
      static const std::string text = echoCatalogText();
      if (key == "assets/i18n/fi.json") return ui::Future<std::string>::value(text);
      return ui::Future<std::string>::error(std::make_exception_ptr(std::runtime_error("no asset " + key)));
    });
    I18n::instance().reset();
    I18n::instance().setLanguage(AppLanguage::fi);
    loop().flushMicrotasks();
    ASSERT_EQ(I18n::instance().currentLanguage(), AppLanguage::fi);
    base = HeadlineFeed::fromJson(Json::parse(kFeed));
    lookups = buildLookups(base);
  }
  void TearDown() override {
    I18n::instance().reset();
    setCatalogAssetReader(nullptr);
  }

  static HeadlineFeedHeadline raw(std::string type, std::vector<std::string> parameters, std::string id = "h1",
                                  std::string teamId = "t1") {
    return {.id = std::move(id), .teamId = std::move(teamId), .type = std::move(type), .publishedAt = "2025-03-01",
            .parameters = std::move(parameters)};
  }
  std::optional<HeadlineItem> item(const HeadlineFeedHeadline& h) const {
    HeadlineFeed feed = base;
    feed.headlines = {h};
    auto items = buildHeadlineItems(feed);
    if (items.empty()) return std::nullopt;
    return items.front();
  }

  HeadlineFeed base;
  HeadlineLookups lookups;
};

std::string V(const std::string& key, const HeadlineFacets& facets = {}) { return headlineVariantKey(key, "h1", facets); }

TEST_F(Headlines, LookupsTrimNamesAndNameNationalTeamsByCountry) {
  EXPECT_EQ(lookups.players.at("p2"), "Bo Diddley");
  EXPECT_EQ(lookups.players.at("p3"), "Solo");
  EXPECT_EQ(lookups.teams.at("t1"), "Rockets");
  EXPECT_EQ(lookups.teams.at("nt"), *countryName("IT") + " " + translate("shared.u21"));
  EXPECT_EQ(lookups.staff.at("s1"), "Cy Young");
  EXPECT_EQ(lookups.competitions.count("c2"), 0u);
  EXPECT_EQ(storyTeam(lookups, "t2")->crest.logo, "c.png");
  EXPECT_FALSE(storyTeam(lookups, "t4"));  // no name
  EXPECT_FALSE(storyTeam(lookups, std::string()));
  const StoryMatch& m1 = lookups.matches.at("m1");
  EXPECT_TRUE(m1.isTelevised);
  EXPECT_TRUE(m1.sides[0].star->careerHigh);
  EXPECT_FALSE(m1.sides[1].star->careerHigh);
}

TEST_F(Headlines, ItemsByTypeGiveTextAndTarget) {
  const Json team = "Rockets";
  const std::string player = translate("shared.player");
  struct Case {
    const char* name;
    HeadlineFeedHeadline raw;
    std::optional<std::string> headline;  // none: no item
    const char* target = "";
  };
  const Case cases[] = {
      {"bought from a named club, hexadecimal price", raw("PlayerBought", {"p1", "0x10", "t2"}),
       translate(V("shared.headlinePlayerBoughtFrom"),
                 {{"team", team}, {"player", "Ada Lovelace"}, {"seller", "Comets"}, {"price", formatCurrency(16)}}),
       R"({"route":"Player","params":{"playerId":"p1"}})"},
      {"price that is no number", raw("PlayerBought", {"p1", "abc", "t2"}), std::nullopt},
      {"unknown player", raw("PlayerBought", {"p9", "10"}), std::nullopt},
      {"sold to an unknown club", raw("PlayerSold", {"p1", "1000", "zz"}),
       translate(V("shared.headlinePlayerSold"), {{"team", team}, {"player", "Ada Lovelace"}, {"price", formatCurrency(1000)}}),
       R"({"route":"Player","params":{"playerId":"p1"}})"},
      {"runner-up trophy without place reads second", raw("TrophyWon", {"tr1"}),
       translate(V("shared.headlineTrophySecond"), {{"team", team}, {"competition", competitionLabel("LeagueRunnerUp")}}),
       R"({"route":"Team","params":{"teamId":"t1"}})"},
      {"unknown trophy", raw("TrophyWon", {"tr9"}), std::nullopt},
      {"training with coach", raw("TrainingCompleted", {"JumpShot", "s1"}),
       translate(V("shared.headlineTrainingCompleted"),
                 {{"coach", "Cy Young"}, {"team", team}, {"regimen", *regimenLabel("JumpShot")}}),
       R"({"route":"Training"})"},
      {"training with unknown coach", raw("TrainingCompleted", {"Passing", "s9"}),
       translate(V("shared.headlineTrainingCompletedNoCoach"), {{"team", team}, {"regimen", *regimenLabel("Passing")}}),
       R"({"route":"Training"})"},
      {"unknown regimen", raw("TrainingCompleted", {"Dancing"}), std::nullopt},
      {"injured has one wording", raw("PlayerInjured", {"p1"}),
       translate("shared.headlinePlayerInjured", {{"team", team}, {"player", "Ada Lovelace"}}),
       R"({"route":"Player","params":{"playerId":"p1"}})"},
      {"called up to a junior national team", raw("PlayerCalledUp", {"p1", "nt"}),
       translate(V("shared.headlinePlayerCalledUp"),
                 {{"team", team}, {"player", "Ada Lovelace"}, {"nationalTeam", lookups.teams.at("nt")}}),
       R"({"route":"Player","params":{"playerId":"p1"}})"},
      {"new club opens that club", raw("ManagerNewClub", {"t2"}),
       translate(V("shared.headlineManagerNewClub"), {{"team", team}, {"newClub", "Comets"}}),
       R"({"route":"Team","params":{"teamId":"t2"}})"},
      {"achievement of a player", raw("AchievementUnlocked", {"PerfectSeason", "3", "", "p2"}),
       translate(V("shared.headlineAchievementUnlocked"),
                 {{"team", team}, {"achievement", translate("common.achievementFamilyPerfectSeason")}, {"level", "3"}}) +
           " " + player + " Bo Diddley",
       R"({"route":"Player","params":{"playerId":"p2"}})"},
      {"unknown achievement family", raw("AchievementUnlocked", {"Dancing", "3"}), std::nullopt},
      {"upset with star, vain rival", raw("UpsetWin", {"m1", "t2", "100", "82", "4", "1"}),
       translate(V("shared.headlineUpsetWin", {.margin = 18, .star = true, .rivalPoints = 27.0, .overtime = false}),
                 {{"team", team}, {"loser", "Comets"}, {"winnerScore", 100}, {"loserScore", 82},
                  {"star", "Ada Lovelace"}, {"points", 31}, {"rivalStar", "Bo Diddley"}, {"rivalPoints", 27}}),
       R"({"route":"Match","params":{"matchId":"m1"}})"},
      {"rivalry without match data", raw("RivalryResult", {"m9", "t2", "90", "70"}),
       translate(V("shared.headlineRivalryResult", {.margin = 20}),
                 {{"team", team}, {"loser", "Comets"}, {"winnerScore", 90}, {"loserScore", 70},
                  {"star", ""}, {"points", ""}, {"rivalStar", ""}, {"rivalPoints", ""}}),
       R"({"route":"Match","params":{"matchId":"m9"}})"},
      {"score that is no whole number", raw("UpsetWin", {"m1", "t2", "100.5", "82"}), std::nullopt},
      {"last shot by the star", raw("Hoopforge", {"m1", "p1", "t2", "100", "82"}),
       translate(V("shared.headlineHoopforge", {.star = true, .rivalPoints = 27.0}),
                 {{"player", "Ada Lovelace"}, {"team", team}, {"loser", "Comets"}, {"winnerScore", 100},
                  {"loserScore", 82}, {"points", 31}, {"rivalStar", "Bo Diddley"}, {"rivalPoints", 27}}),
       R"({"route":"Match","params":{"matchId":"m1"}})"},
      {"jersey 100 shows as 00", raw("JerseyRetired", {"p1", "100"}),
       translate(V("shared.headlineJerseyRetired"), {{"team", team}, {"player", "Ada Lovelace"}, {"number", "00"}}),
       R"({"route":"Player","params":{"playerId":"p1"}})"},
      {"preview with angle, relegation battle and losing run",
       raw("RoundPreview", {"", "5", "m2", "t2", "t3", "Rematch", "", "t2", "t3", "t1", "-3"}),
       translate(V("shared.headlineRoundPreview"), {{"round", "5"}, {"home", "Comets"}, {"away", "Meteors"}}) + " " +
           translate("shared.headlineRoundPreviewRematch") + " " +
           translate("shared.headlineRoundPreviewRelegationBattle", {{"home", "Comets"}, {"away", "Meteors"}}) + " " +
           translate("shared.headlineRoundPreviewLosingRun", {{"team", "Rockets"}, {"games", 3}}),
       R"({"route":"Match","params":{"matchId":"m2"}})"},
      {"preview with an unknown angle and a fractional run",
       raw("RoundPreview", {"", "5", "m2", "t2", "t3", "Derby", "", "", "", "t1", "2.5"}),
       translate(V("shared.headlineRoundPreview"), {{"round", "5"}, {"home", "Comets"}, {"away", "Meteors"}}),
       R"({"route":"Match","params":{"matchId":"m2"}})"},
      {"mvp race", raw("MvpRaceLeader", {"", "7", "p1", "t1", "p2", "t2"}),
       translate(V("shared.headlineMvpRaceLeader"), {{"player", "Ada Lovelace"}, {"team", team}, {"round", "7"},
                                                     {"previous", "Bo Diddley"}, {"previousTeam", "Comets"}}),
       R"({"route":"Player","params":{"playerId":"p1"}})"},
      {"league title without prize", raw("LeagueChampion", {"tr2", "abc"}),
       translate(V("shared.headlineTrophyWon"), {{"team", team}, {"competition", "Grand Cup"}}),
       R"({"route":"Team","params":{"teamId":"t1"}})"},
      {"league title with prize", raw("LeagueChampion", {"tr1", "5000"}),
       translate(V("shared.headlineLeagueChampion"), {{"team", team},
                                                      {"competition", translate("shared.headlineCompetitionLeague")},
                                                      {"prize", formatCurrency(5000)}}),
       R"({"route":"Team","params":{"teamId":"t1"}})"},
      {"season award", raw("SeasonAward", {"p1", "tr3"}),
       translate("shared.headlineSixthMan", {{"player", "Ada Lovelace"}, {"team", team},
                                            {"competition", translate("shared.headlineCompetitionLeague")}}),
       R"({"route":"Player","params":{"playerId":"p1"}})"},
      {"season award of another trophy type", raw("SeasonAward", {"p1", "tr4"}), std::nullopt},
      {"promotion", raw("Promoted", {"", "2", "50000"}),
       translate(V("shared.headlinePromoted"), {{"team", team}, {"division", "II"}, {"bonus", formatCurrency(50000)}}),
       R"({"route":"Team","params":{"teamId":"t1"}})"},
      {"promotion to division 0", raw("Promoted", {"", "0", "1"}), std::nullopt},
      {"round recap opens its upset", raw("RoundRecap", {"", "4", "t2", "4", "0", "m5", "t2", "t3", "9", "1", "m6"}),
       translate("shared.headlineRoundRecap", {{"round", "4"}, {"leader", "Comets"}, {"wins", 4}, {"losses", 0}}),
       R"({"route":"Match","params":{"matchId":"m6"}})"},
      {"round recap opens its biggest win", raw("RoundRecap", {"", "4", "t2", "4", "0", "m5", "t2"}),
       translate("shared.headlineRoundRecap", {{"round", "4"}, {"leader", "Comets"}, {"wins", 4}, {"losses", 0}}),
       R"({"route":"Match","params":{"matchId":"m5"}})"},
      {"round recap opens the leader", raw("RoundRecap", {"", "4", "t2", "4", "0", "m5"}),
       translate("shared.headlineRoundRecap", {{"round", "4"}, {"leader", "Comets"}, {"wins", 4}, {"losses", 0}}),
       R"({"route":"Team","params":{"teamId":"t2"}})"},
      {"weekly recap without rank, whatever the star",
       raw("WeeklyRecap", {"", "3", "1", "", "", "", "", "", "", "", "", "", "p1", "", "", "30", "5", "6"}),
       translate("shared.weeklyRecapReady", {{"team", team}}), R"({"route":"Home"})"},
      {"weekly recap with rank and star",
       raw("WeeklyRecap", {"", "3", "1", "2", "", "", "", "", "", "", "", "", "p1", "", "", "30", "5", "6"}),
       translate(V("shared.headlineWeeklyRecap", {.star = true}),
                 {{"team", team}, {"wins", 3}, {"losses", 1}, {"rank", 2}, {"star", "Ada Lovelace"},
                  {"points", 30}, {"rebounds", 5}, {"assists", 6}}),
       R"({"route":"Home"})"},
      {"belt without match", raw("ChampionshipBeltWon", {"t2"}),
       translate(V("shared.headlineChampionshipBeltWon"), {{"team", team}, {"loser", "Comets"}}),
       R"({"route":"Team","params":{"teamId":"t1"}})"},
      {"private league without name", raw("PrivateLeagueChampion", {"c2"}),
       translate(V("shared.headlinePrivateLeagueChampionUnnamed"), {{"team", team}}),
       R"({"route":"Competition","params":{"competitionId":"c2"}})"},
      {"type compared case-sensitively", raw("playerbought", {"p1", "1"}), std::nullopt},
      {"unknown team", raw("EconomyUpdated", {}, "h1", "t9"), std::nullopt},
      {"team without name", raw("EconomyUpdated", {}, "h1", "t4"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto built = item(c.raw);
    ASSERT_EQ(built.has_value(), c.headline.has_value());
    if (!built) continue;
    EXPECT_EQ(built->headline, *c.headline);
    EXPECT_EQ(built->target.toJson().dump(), c.target);
    EXPECT_EQ(built->teamName, "Rockets");
    EXPECT_EQ(built->parameters, c.raw.parameters);
    ASSERT_TRUE(built->story);
    EXPECT_EQ(built->story->title, built->headline);
  }
}

TEST_F(Headlines, TrainingBreakthroughNamesTheFirstKnownPlayer) {
  const std::vector<std::string> two = {"p9", "JumpShot", "8", "9", "1", "19", "NewTier",
                                        "p1", "Passing", "", "", "1", "20", ""};
  const auto built = item(raw("TrainingBreakthrough", two));
  ASSERT_TRUE(built);
  const ParsedBreakthrough second = *parseBreakthroughAt(two, 7);
  const std::string story = breakthroughStoryText("Ada Lovelace", second);
  EXPECT_EQ(built->headline, translate(V("shared.headlineTrainingBreakthrough"), {{"team", "Rockets"}, {"story", story}}) +
                                 " " + translate("plurals.trainingBreakthroughsMore", {{"count", 1}}));
  EXPECT_EQ(built->target.toJson().dump(), R"({"route":"Player","params":{"playerId":"p1"}})");
  // The echo catalogue's headline does not begin with its lead, so the deck is the whole line.
  EXPECT_EQ(built->story->deck, built->headline);

  const auto hidden = item(raw("TrainingBreakthrough", std::vector<std::string>(14, "")));
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->headline, hiddenBreakthroughText("Rockets"));
  EXPECT_EQ(hidden->target.toJson().dump(), R"({"route":"Team","params":{"teamId":"t1"}})");
  EXPECT_FALSE(item(raw("TrainingBreakthrough", {"p9", "JumpShot", "8", "9", "1", "19", ""})));
  EXPECT_FALSE(item(raw("TrainingBreakthrough", {})));
}

TEST_F(Headlines, FeedKeepsOrderDropsUnphrasableAndReadsTheSameForTheSameId) {
  HeadlineFeed feed = base;
  feed.headlines = {raw("EconomyUpdated", {}, "a"), raw("Nope", {}, "b"), raw("EconomyUpdated", {}, "c"),
                    raw("EconomyUpdated", {}, "a")};
  const auto items = buildHeadlineItems(feed);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, "a");
  EXPECT_EQ(items[1].id, "c");
  EXPECT_EQ(items[0].headline, items[2].headline);
  EXPECT_EQ(items[0].story->kicker, items[2].story->kicker);

  // Some pair of ids reads differently.
  std::set<std::string> texts;
  for (int i = 0; i < 12; ++i) {
    texts.insert(buildHeadlineItem(raw("EconomyUpdated", {}, "id" + std::to_string(i)), lookups)->headline);
  }
  EXPECT_GT(texts.size(), 1u);

  feed.teams.reset();
  EXPECT_TRUE(buildHeadlineItems(feed).empty());
  EXPECT_TRUE(buildHeadlineItems(HeadlineFeed{}).empty());
}

TEST_F(Headlines, KindStoriesPickTheirDeckListAndTeams) {
  const auto bought = item(raw("PlayerBought", {"p1", "2500", "t2"}));
  ASSERT_TRUE(bought);
  const Json params = {{"team", "Rockets"}, {"player", "Ada Lovelace"}, {"price", priceText("2500")}, {"seller", "Comets"}};
  const HeadlineStory& story = *bought->story;
  EXPECT_EQ(story.kicker, pickVariantText({"shared.newsKickerTransfer1", "shared.newsKickerTransfer2",
                                           "shared.newsKickerSigning"},
                                          "h1", "kicker", params));
  EXPECT_EQ(story.deck, pickVariantText({"shared.newsBoughtDeckFrom1", "shared.newsBoughtDeckFrom2",
                                         "shared.newsBoughtDeckFrom3"},
                                        "h1", "deck", params));
  ASSERT_EQ(story.teams.size(), 2u);
  EXPECT_EQ(story.teams[1].id, "t2");
  EXPECT_EQ(story.relation, "move");

  const auto privateLeague = item(raw("PrivateLeagueChampion", {"c1"}));
  EXPECT_EQ(privateLeague->story->deck, std::nullopt);
  EXPECT_EQ(privateLeague->story->teams.size(), 1u);

  // No story rule: the move story with the team's name upper-cased.
  const auto award = item(raw("SeasonAward", {"p1", "tr3"}));
  EXPECT_EQ(award->story->kicker, "ROCKETS");
  EXPECT_EQ(award->story->deck, std::nullopt);
  EXPECT_EQ(award->story->teams.size(), 1u);

  const auto injured = item(raw("PlayerInjured", {"p1"}));
  EXPECT_EQ(injured->story->kicker, translate("shared.injuredUpper"));
  EXPECT_EQ(injured->story->deck, "Rockets");
}

TEST_F(Headlines, RoundPreviewDeckIsWhatFollowsTheLead) {
  const auto withAngle = item(raw("RoundPreview", {"", "5", "m2", "t2", "t3", "TopOfTable"}));
  ASSERT_TRUE(withAngle);
  EXPECT_EQ(withAngle->story->deck, translate("shared.headlineRoundPreviewTopOfTable"));
  EXPECT_EQ(withAngle->story->relation, "versus");
  EXPECT_EQ(withAngle->story->teams[0].id, "t2");
  const auto plain = item(raw("RoundPreview", {"", "5", "m2", "t2", "t3"}));
  EXPECT_EQ(plain->story->deck, std::nullopt);
  const auto winning = item(raw("RoundPreview", {"", "5", "m2", "t2", "t3", "", "", "", "", "t3", "4"}));
  EXPECT_EQ(winning->story->deck, translate("shared.headlineRoundPreviewWinningRun", {{"team", "Meteors"}, {"games", 4}}));
}

TEST_F(Headlines, RoundRecapDeckFollowsItsAngle) {
  // 5..9 the biggest win, 10..14 the upset.
  const auto recap = [&](std::vector<std::string> bigWin, std::vector<std::string> upset) {
    std::vector<std::string> p = {"", "4", "t1", "4", "0"};
    bigWin.resize(5);
    upset.resize(5);
    p.insert(p.end(), bigWin.begin(), bigWin.end());
    p.insert(p.end(), upset.begin(), upset.end());
    return *item(raw("RoundRecap", p))->story;
  };
  const Json leaderParams = {{"round", "4"}, {"leader", "Rockets"}, {"wins", 4}, {"losses", 0}};
  Json bigParams = leaderParams;
  bigParams.update({{"bigWinner", "Comets"}, {"bigLoser", "Meteors"}, {"bigWinnerScore", 110}, {"bigLoserScore", 80}});
  Json bothParams = bigParams;
  bothParams.update(
      {{"upsetWinner", "Meteors"}, {"upsetLoser", "Comets"}, {"upsetWinnerScore", 70}, {"upsetLoserScore", 69}});
  Json smallParams = leaderParams;
  smallParams.update({{"bigWinner", "Comets"}, {"bigLoser", "Meteors"}, {"bigWinnerScore", 90}, {"bigLoserScore", 80}});

  const HeadlineStory both = recap({"m5", "t2", "t3", "110", "80"}, {"m6", "t3", "t2", "70", "69"});
  EXPECT_EQ(both.deck, translate("shared.newsRoundDeckLeader", bothParams) + " " +
                           translate("shared.newsRoundDeckBigWin", bothParams));
  ASSERT_EQ(both.teams.size(), 2u);
  EXPECT_EQ(both.teams[1].id, "t3");  // the upset's winner
  ASSERT_TRUE(both.board);
  EXPECT_TRUE(both.board->upset && both.board->bigWin);

  const HeadlineStory big = recap({"m5", "t2", "t3", "110", "80"}, {});
  EXPECT_EQ(big.deck, translate("shared.newsRoundDeckLeader", bigParams));
  const HeadlineStory small = recap({"m5", "t2", "t3", "90", "80"}, {});
  EXPECT_EQ(small.deck, translate("shared.newsRoundDeckLeader", smallParams) + " " +
                            translate("shared.newsRoundDeckBigWin", smallParams));
  EXPECT_EQ(small.teams.size(), 2u);
}

TEST_F(Headlines, ResultStoriesCarryTheGame) {
  const auto upset = item(raw("UpsetWin", {"m1", "t2", "100", "82", "4", "1"}));
  ASSERT_TRUE(upset);
  const HeadlineStory& story = *upset->story;
  EXPECT_EQ(story.kicker, translate("shared.newsKickerLeadersBeaten"));  // the loser led the table
  EXPECT_EQ(story.relation, "versus");
  ASSERT_TRUE(story.lineScore);
  EXPECT_EQ((*story.lineScore)[0].total, 100);
  EXPECT_EQ((*story.lineScore)[1].total, 82);
  EXPECT_TRUE((*story.lineScore)[0].isWinner);
  ASSERT_TRUE(story.star);
  EXPECT_EQ(story.star->name, "Ada Lovelace");
  EXPECT_EQ(story.venue, (HeadlineVenue{"Dome", 1200.0, true}));
  // The rank lead, then the career-high fact (the lead replaces the angle sentence).
  const Json params = {{"team", "Rockets"}, {"loser", "Comets"}, {"winnerScore", 100}, {"loserScore", 82}};
  Json lead = params;
  lead["winnerRank"] = 4;
  Json fact = params;
  fact.update({{"player", "Ada Lovelace"}, {"points", 31}, {"pts", translate("shared.pts")}});
  EXPECT_EQ(story.deck, pickVariantText({"shared.newsUpsetDeckLeaders1", "shared.newsUpsetDeckLeaders2"}, "h1", "rank", lead) +
                            " " +
                            pickVariantText({"shared.newsFactCareerHigh1", "shared.newsFactCareerHigh2"}, "h1", "fact", fact));

  // The last-shot story never has a star.
  const auto lastShot = item(raw("Hoopforge", {"m1", "p1", "t2", "100", "82"}));
  EXPECT_FALSE(lastShot->story->star);
  EXPECT_TRUE(lastShot->story->lineScore);

  // Without match data: no line score, the rivalry deck.
  const auto rivalry = item(raw("RivalryResult", {"m9", "t2", "90", "70"}));
  EXPECT_FALSE(rivalry->story->lineScore);
  EXPECT_EQ(rivalry->story->deck,
            pickVariantText({"shared.newsRivalryDeck1", "shared.newsRivalryDeck2"}, "h1", "deck",
                            {{"team", "Rockets"}, {"loser", "Comets"}, {"winnerScore", 90}, {"loserScore", 70}}));
}

TEST(MatchAngle, FollowsTheFirstRuleThatHolds) {
  struct Case {
    const char* name;
    std::vector<double> winner;
    std::vector<double> loser;
    const char* angle;
  };
  const Case cases[] = {
      {"five periods", {20, 20, 20, 20, 10}, {20, 20, 20, 20, 5}, "overtime"},
      {"trailed by 5 after three", {10, 10, 10, 40}, {15, 10, 10, 10}, "comeback"},
      {"trailed by 4 after three, won by 3", {10, 10, 10, 20}, {14, 10, 10, 13}, "thriller"},
      {"won by 20", {30, 30, 30, 30}, {25, 25, 25, 15}, "blowout"},
      {"led after every period", {25, 25, 25, 25}, {20, 20, 20, 30}, "wireToWire"},
      {"level after one", {20, 25, 25, 25}, {20, 20, 20, 30}, "plain"},
      {"three periods only", {30, 30, 30}, {25, 25, 30}, "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(matchAngle(c.winner, c.loser), c.angle);
  }
}

TEST_F(Headlines, ResultStoryKickerAndTitleFollowTheAngle) {
  const HeadlineStoryTeam winner{"t1", "Rockets", {}};
  const HeadlineStoryTeam loser{"t2", "Comets", {}};
  StoryMatch match{.arenaName = "Dome", .sides = {{"t2", {20, 20, 20, 30}, {}}, {"t1", {25, 25, 25, 25}, {}}}};
  const auto wire = resultStory("m1", loser, match, winner);
  ASSERT_TRUE(wire);
  const Json params = {{"team", "Rockets"}, {"loser", "Comets"}, {"winnerScore", 100}, {"loserScore", 90}};
  EXPECT_EQ(wire->kicker, translate("shared.newsKickerWire"));
  EXPECT_EQ(wire->title, pickVariantText({"shared.newsResultWireTitle1", "shared.newsResultWireTitle2"}, "m1", "title", params));
  EXPECT_EQ((*wire->lineScore)[0].team.id, "t1");  // the winner first, whatever the feed order
  Json angle = params;
  angle.update({{"margin", 10}, {"deficit", 0}});
  EXPECT_EQ(wire->deck, pickVariantText({"shared.newsAngleWire1", "shared.newsAngleWire2", "shared.newsAngleWire3"},
                                        "m1", "angle", angle));

  match.sides[1].periods = {20, 25, 25, 25};
  const auto plain = resultStory("m1", loser, match, winner);
  Json plainParams = params;
  plainParams["winnerScore"] = 95;
  plainParams["loserScore"] = 90;
  EXPECT_EQ(plain->kicker, pickVariantText({"shared.newsKickerFinal", "shared.newsKickerMatchReport"}, "m1", "kicker",
                                           plainParams));
  EXPECT_EQ(plain->deck, std::nullopt);  // plain angle, no facts, no star

  match.sides[1].periods.clear();
  EXPECT_FALSE(resultStory("m1", loser, match, winner));
  match.sides = {{"t1", {25}, {}}};
  EXPECT_FALSE(resultStory("m1", loser, match, winner));
}

}  // namespace
}  // namespace hf
