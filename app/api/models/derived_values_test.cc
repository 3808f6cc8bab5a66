// View helpers and derived values: season picker and edition lookups, own nation, tactics
// by match type, identity change test, colour drafts, rivalry rows and the competition
// hand-over cache.
#include "app/api/models/derived_values.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/models/rivalry_manager_history.h"
#include "app/api/models/season_bid_records.h"
#include "app/api/models/standings_model.h"
#include "app/api/models/tactic.h"
#include "app/api/models/trophy_next_match.h"
#include "app/api/models/view_helpers.h"
#include "app/components/match/team_identity.h"

namespace hf {
namespace {

using Json = nlohmann::ordered_json;

Competition competitionWithEditions() {
  return Competition::fromJson(Json::parse(R"({"id": "c1", "editions": [
      {"editionId": "e3", "seasonId": "s3", "seasonNumber": 3},
      {"editionId": "e1", "seasonId": "s1", "seasonNumber": 0},
      {"editionId": "e9", "seasonId": "s9", "seasonNumber": 0},
      {"editionId": "e2", "seasonId": "s2", "seasonNumber": 2}]})"));
}

TEST(ViewHelpers, CompetitionEditionsAndSeasonPicker) {
  const Competition competition = competitionWithEditions();
  const std::vector<Season> seasons = {Season::fromJson({{"id", "s1"}, {"number", 1}})};
  const CompetitionSeasonPicker picker = competitionSeasonPicker(&competition, "e1", seasons);
  EXPECT_EQ(picker.seasonNumbers, (std::vector<std::int64_t>{1, 2, 3}));  // e9 unknown
  EXPECT_EQ(picker.selected, 1);
  EXPECT_FALSE(competitionSeasonPicker(&competition, "e9", seasons).selected);
  EXPECT_EQ(competitionSeasonPicker(nullptr, "e1", seasons), CompetitionSeasonPicker{});

  EXPECT_EQ(competitionEditionForSeason(competition, "s2")->editionId, "e2");
  EXPECT_FALSE(competitionEditionForSeason(competition, std::nullopt));
  EXPECT_FALSE(competitionEditionForSeason(competition, "s7"));
  EXPECT_EQ(competitionNeighbourLinkParams(competition, competition.editions[0], std::nullopt,
                                           "standings")
                .dump(),
            R"({"competitionId":"c1","editionId":"e3","view":"standings"})");
  EXPECT_EQ(competitionNeighbourLinkParams(competition, competition.editions[0], "east", "v")
                .at("subview"),
            "east");
}

TEST(ViewHelpers, OwnNationTacticsAndIdentity) {
  EXPECT_EQ(ownNation(std::nullopt, "it"), "IT");
  EXPECT_EQ(ownNation("sco", "gb"), "SCO");
  EXPECT_FALSE(ownNation("", "it"));
  EXPECT_FALSE(ownNation(std::nullopt, std::nullopt));

  const TeamTactics tactics = TeamTactics::fromJson(Json::parse(R"({"competitions": [
      {"id": "a", "matchType": "League"}, {"id": "b", "matchType": "Cup"},
      {"id": "c", "matchType": "Cup"}]})"));
  EXPECT_EQ(competitionTacticFor(&tactics, "Cup")->id, "b");
  EXPECT_FALSE(competitionTacticFor(&tactics, "Friendly"));
  EXPECT_FALSE(competitionTacticFor(nullptr, "Cup"));

  const auto a = std::make_shared<const TeamIdentity>(TeamIdentity{.id = "t", .name = "A"});
  const auto same = std::make_shared<const TeamIdentity>(TeamIdentity{.id = "t", .name = "A"});
  const auto other = std::make_shared<const TeamIdentity>(TeamIdentity{.id = "t", .name = "B"});
  EXPECT_TRUE(teamIdentityEquals(a, a));
  EXPECT_TRUE(teamIdentityEquals(a, same));
  EXPECT_FALSE(teamIdentityEquals(a, other));
  EXPECT_FALSE(teamIdentityEquals(a, nullptr));
  EXPECT_TRUE(teamIdentityEquals(nullptr, nullptr));

  const std::vector<ConferenceStandings> tables = {
      {.rows = std::vector<StandingRow>(3)}, {}, {.rows = std::vector<StandingRow>(2)}};
  EXPECT_EQ(standingsRowCount(tables, [](const ConferenceStandings& t) { return t.rows; }), 5u);
}

TEST(ViewHelpers, MatchCardBrandTakesTheBrandingsLook) {
  EXPECT_FALSE(matchCardBrand(nullptr));
  const CompetitionBranding branding = CompetitionBranding::fromJson(Json::parse(R"({
      "name": "Serie A", "logo": "l.png", "type": "League", "primaryTint": "#112233",
      "accentTint": "#445566", "banner": "b.png", "background": "bg.png", "nameLogo": "n"})"));
  EXPECT_EQ(matchCardBrand(&branding),
            (MatchCardCompetitionBrand{"l.png", "League", "#112233", "#445566", "b.png", "bg.png"}));
  const CompetitionBranding bare = CompetitionBranding::fromJson(Json::parse(R"({"type": "Cup"})"));
  EXPECT_EQ(matchCardBrand(&bare), (MatchCardCompetitionBrand{.type = "Cup"}));
}

TEST(DerivedValues, ColourDraftSlots) {
  struct Case {
    const char* name;
    TeamColorSources sources;
    TeamColorDraft draft;
  };
  const Case cases[] = {
      {"nothing: fallbacks", {}, {"#E0752D", "#3B4A5A", "#E8ECF1"}},
      {"short form expanded", {.identityPrimary = "#a1f"}, {"#AA11FF", "#3B4A5A", "#E8ECF1"}},
      {"invalid first candidate is not skipped",
       {.identityPrimary = "orange", .jerseyHomeMain = "#123456"},
       {"#E0752D", "#3B4A5A", "#E8ECF1"}},
      {"later candidates",
       {.jerseyAwayMain = "#abcdef", .courtHomeShot = "#000000", .courtLines = "#fff"},
       {"#000000", "#ABCDEF", "#FFFFFF"}},
      {"wrong lengths",
       {.identityPrimary = "#12345", .identitySecondary = "#", .identityTertiary = "123456"},
       {"#E0752D", "#3B4A5A", "#E8ECF1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(teamColorDraftOf(c.sources), c.draft);
  }
}

TEST(DerivedValues, RivalryRowCountsRivalryWinsInTheTotalOnly) {
  const RivalrySummaryTeam team = RivalrySummaryTeam::fromJson(
      {{"teamId", "t"}, {"leagueWins", 1}, {"tournamentWins", 2}, {"scrimmageWins", 4},
       {"playoffWins", 8}, {"relegationWins", 16}, {"privateLeagueWins", 32},
       {"rivalryWins", 64}});
  const RivalrySummaryRow row = rivalrySummaryRowOf(team);
  EXPECT_EQ(row.totalWins, 127);
  EXPECT_EQ(row.playoffWins, 8);
  EXPECT_EQ(row.scrimmageWins, 4);
  EXPECT_EQ(rivalrySummaryRowOf(RivalrySummaryTeam::fromJson({{"leagueWins", 2}})).totalWins, 2);
}

TEST(DerivedValues, ResolutionCacheKeepsTheEightNewest) {
  CompetitionResolutionCache cache;
  const auto competition = [](int i) {
    return Competition::fromJson({{"id", "c" + std::to_string(i)}, {"name", std::to_string(i)}});
  };
  for (int i = 1; i <= 8; ++i) cache.remember(competition(i));
  cache.remember(Competition::fromJson({{"id", "c1"}, {"name", "new"}}));  // moves to newest
  EXPECT_EQ(cache.size(), 8u);
  cache.remember(competition(9));  // drops c2, the oldest now
  EXPECT_EQ(cache.size(), 8u);
  EXPECT_FALSE(cache.take("c2"));
  EXPECT_EQ(cache.take("c1")->name, "new");
  EXPECT_FALSE(cache.take("c1"));  // taken once
  EXPECT_FALSE(cache.take(""));
  EXPECT_EQ(cache.size(), 7u);
  EXPECT_EQ((FriendliesDestination{"Scrimmages", "find"}),
            (FriendliesDestination{"Scrimmages", "find"}));
  EXPECT_NE((FriendliesDestination{"Scrimmages", "find"}),
            (FriendliesDestination{"Scrimmages", "list"}));
}

}  // namespace
}  // namespace hf
