// The country detail records: the participation history reader, the table rows derived from
// the sources, the titles text and the national team's competitions load.
#include "app/api/models/country_detail.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/api/api_test_support.h"
#include "app/api/errors.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;
using hf::testing::fakeLoop;

// Writes "key{params}" so the tests see which text was asked for with what.
std::string echo(std::string_view key, const ui::Json& params) {
  return std::string(key) + (params.is_null() ? "" : params.dump());
}

TEST(ParticipationHistory, ReadsLenientlyAndWritesBack) {
  const auto full = ParticipationHistory::fromJson(Json::parse(
      R"({"teamId":"t1","teamName":"Hawks","seasonId":"s3","wins":"14","teamsCount":16,
          "result":"Champion"})"));
  EXPECT_EQ(full.toJson(), Json::parse(R"({"teamId":"t1","teamName":"Hawks","seasonId":"s3",
      "wins":14.0,"teamsCount":16.0,"result":"Champion"})"));
  const auto empty = ParticipationHistory::fromJson(Json::parse(R"({"wins":true})"));
  EXPECT_EQ(empty.toJson(), Json::parse(R"({"teamId":"","teamName":"","seasonId":"",
      "wins":null,"teamsCount":null,"result":""})"));
  EXPECT_EQ(ParticipationHistory::fromJson(Json::array()), ParticipationHistory{});
}

TEST(CountryDetails, TopWinsRowsNumberTheirWinsAndSeasons) {
  const CountryDetailsSources sources{
      .topWinsPerSeason = std::vector<TopWinsPerSeason>{
          {.seasonId = "s1", .wins = 12.0, .teamId = "a", .teamName = "Alpha"},
          {.seasonId = "s9", .wins = 12.5, .teamId = "b", .teamName = "Beta"},
          {.seasonId = "s1", .wins = 7.126, .teamId = "a", .teamName = "Alpha"}},
      .seasonNumbers = std::map<std::string, double>{{"s1", 4}}};
  const CountryDetailsData data = deriveCountryDetails(sources, echo);
  const std::vector<TopWinsRow> expected = {
      {"tw-a-0", 1, "Alpha", "a", "12", "4"},
      {"tw-b-1", 2, "Beta", "b", "12.50", ""},  // season not in the numbers
      {"tw-a-2", 3, "Alpha", "a", "7.13", "4"},
  };
  EXPECT_EQ(data.topWins, expected);
  EXPECT_TRUE(data.seasonRankGroups.empty());
  EXPECT_TRUE(data.titleTeams.empty());
}

TEST(CountryDetails, SeasonRankGroupsAreLabelledBySeasonNumberWhenKnown) {
  const CountryDetailsSources sources{
      .seasonStartedBestRanks =
          std::vector<SeasonStartedBestRanks>{
              {.seasonId = "s1",
               .teams = {{.id = "a", .name = "Alpha", .worldRank = 40, .countryRank = 1},
                         {.id = "b", .name = "Beta", .worldRank = 55, .countryRank = 2}}},
              {.seasonId = "s2", .teams = {}}},
      .seasonNumbers = std::map<std::string, double>{{"s1", 7}}};
  const CountryDetailsData data = deriveCountryDetails(sources, echo);
  ASSERT_EQ(data.seasonRankGroups.size(), 2u);
  EXPECT_EQ(data.seasonRankGroups[0].label, R"(team.seasonSeasonnumber{"seasonNumber":7})");
  const std::vector<SeasonRankTeam> teams = {{"srt-s1-a", "Alpha", "a", 1, 40},
                                             {"srt-s1-b", "Beta", "b", 2, 55}};
  EXPECT_EQ(data.seasonRankGroups[0].teams, teams);
  EXPECT_EQ(data.seasonRankGroups[1].label, "shared.seasonUpper");
}

TEST(CountryDetails, TitlesTextListsCountsAboveZeroAsASentence) {
  const CountryTextLookup lower = [](std::string_view key, const ui::Json& params) {
    if (key == "other.noMajorTitlesYet") return std::string("no major titles yet");
    const std::string count = params.at("count").dump();
    if (key == "plurals.hk3Wins") return count + " hk3 wins";
    if (key == "plurals.leagueWins") return count + " league wins";
    if (key == "plurals.cupRunnerUps") return "ñ" + count + " cup finals lost";
    if (key == "plurals.cupWins") return "ლ" + count + " cup wins";
    return std::string(key);
  };
  struct Case {
    const char* name;
    TeamWinStats stats;
    const char* text;
  };
  const Case cases[] = {
      {"order of the counts and the full stop",
       {.hk3Wins = 1, .leagueWins = 3, .cupRunnerUps = 2},
       "1 hk3 wins, 3 league wins, ñ2 cup finals lost."},
      {"a multi-byte first letter is upper-cased", {.cupRunnerUps = 2}, "Ñ2 cup finals lost."},
      {"a Georgian first letter stays", {.cupWins = 1}, "ლ1 cup wins."},
      {"no titles", {}, "no major titles yet"},
      {"negative counts are not titles", {.leagueWins = -1}, "no major titles yet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(teamTitlesText(c.stats, lower), c.text);
  }
  // The first letter of a Latin text.
  const CountryTextLookup plain = [](std::string_view, const ui::Json& params) {
    return "league win x" + params.at("count").dump();
  };
  EXPECT_EQ(teamTitlesText({.leagueWins = 2}, plain), "League win x2.");

  const CountryDetailsSources sources{.teamWinStats = std::vector<TeamWinStats>{
                                          {.teamId = "a", .teamName = "Alpha", .hk3Wins = 1},
                                          {.teamId = "b", .teamName = "Beta"}}};
  const CountryDetailsData data = deriveCountryDetails(sources, lower);
  const std::vector<TitleTeamRow> rows = {{"title-a", 1, "Alpha", "a", "1 hk3 wins."},
                                          {"title-b", 2, "Beta", "b", "no major titles yet"}};
  EXPECT_EQ(data.titleTeams, rows);
}

TeamIdentity identityOf(const char* teamType) {
  TeamIdentity identity;
  identity.id = "n1";
  identity.name = "Nation";
  identity.teamType = teamType;
  return identity;
}

TEST(NationalTeamCompetitions, LoadsOnlyForNationalTeams) {
  using Result = std::optional<NationalTeamCompetitions<std::string>>;
  struct Case {
    const char* name;
    std::function<ui::Future<TeamIdentity>(std::string)> identity;
    std::function<ui::Future<std::vector<std::string>>(std::string)> competitions;
    bool present;
    std::vector<std::string> listed;
    bool failed;
    bool identityFailureRecorded;
  };
  const auto competitionsOk = [](std::string teamId) {
    return ui::Future<std::vector<std::string>>::value({"league of " + teamId});
  };
  const auto competitionsFail = [](std::string) {
    return ui::Future<std::vector<std::string>>::error(ApiNetworkError());
  };
  const Case cases[] = {
      {"senior national team",
       [](std::string) { return ui::Future<TeamIdentity>::value(identityOf("SeniorNationalTeam")); },
       competitionsOk, true, {"league of n1"}, false, false},
      {"junior national team whose competitions fail",
       [](std::string) { return ui::Future<TeamIdentity>::value(identityOf("JuniorNationalTeam")); },
       competitionsFail, true, {}, true, false},
      {"a club is no national team",
       [](std::string) { return ui::Future<TeamIdentity>::value(identityOf("Club")); },
       competitionsOk, false, {}, false, false},
      {"an unreadable identity counts as none",
       [](std::string) { return ui::Future<TeamIdentity>::error(ApiNetworkError()); },
       competitionsOk, false, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto failures = std::make_shared<ReadFailures>();
    ui::Future<Result> load =
        loadNationalTeamCompetitions<std::string>("n1", c.identity, c.competitions, failures);
    fakeLoop().flushMicrotasks();
    ASSERT_TRUE(load.isCompleted() && !load.hasError());
    const Result& result = load.peek();
    EXPECT_EQ(result.has_value(), c.present);
    if (result) {
      EXPECT_EQ(result->team.id, "n1");
      EXPECT_EQ(result->competitions, c.listed);
      EXPECT_EQ(result->failed, c.failed);
    }
    EXPECT_EQ(failures->hasFailure("getTeamIdentity"), c.identityFailureRecorded);
  }
}

}  // namespace
}  // namespace hf
