// Completing a loaded team card from the caller's fallback.
#include "app/api/models/team_card.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(TeamCardData, WithFallbackTakesTheFirstTextThatIsNotBlank) {
  using Text = std::optional<std::string>;
  struct Case {
    const char* name;
    Text own;
    Text fallback;
    Text expected;
  };
  const Case cases[] = {
      {"own text kept untrimmed", " own.png ", "fb.png", " own.png "},
      {"blanks give way to the fallback", "  \t", "fb.png", "fb.png"},
      {"none gives way to the fallback", std::nullopt, " fb.png", " fb.png"},
      {"both blank: none", " ", "", std::nullopt},
      {"own blank, no fallback text: none", "", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TeamCardData card{
        .logo = c.own, .banner = c.own, .managerName = c.own, .accentColor = c.own};
    const TeamCardFallback fallback{
        .logo = c.fallback, .banner = c.fallback, .managerName = c.fallback,
        .accentColor = c.fallback};
    const TeamCardData merged = card.withFallback(&fallback);
    EXPECT_EQ(merged.logo, c.expected);
    EXPECT_EQ(merged.banner, c.expected);
    EXPECT_EQ(merged.managerName, c.expected);
    EXPECT_EQ(merged.accentColor, c.expected);
  }
}

TEST(TeamCardData, WithFallbackFillsOnlyMissingLeagueAndArenaAndKeepsTheRest) {
  const TeamCardData loaded{.id = "t1", .name = "Owls", .nationId = "IT", .logo = "",
                            .managerProfilePicture = "me.png",
                            .arena = TeamCardDataArena{.name = "", .capacity = 0},
                            .wins = 3, .topPlayers = {TeamCardPlayer{.id = "p1"}}};
  const TeamCardFallback fallback{
      .id = "other", .name = "Other", .countryId = "FR", .logo = "fb.png",
      .league = TeamCardDataLeague{.id = "l1", .name = "Serie A", .level = 1},
      .arena = TeamCardDataArena{.name = "Dome", .capacity = 9000}, .wins = 10,
      .topPlayers = std::vector<TeamCardPlayer>{}};
  const TeamCardData merged = loaded.withFallback(&fallback);
  EXPECT_EQ(merged.logo, "fb.png");
  ASSERT_TRUE(merged.league);
  EXPECT_EQ(merged.league->name, "Serie A");
  ASSERT_TRUE(merged.arena);
  EXPECT_EQ(merged.arena->name, "");  // present, though empty: the loaded arena stays
  EXPECT_EQ(merged.id, "t1");
  EXPECT_EQ(merged.name, "Owls");
  EXPECT_EQ(merged.countryId, "");
  EXPECT_EQ(merged.nationId, "IT");
  EXPECT_EQ(merged.managerProfilePicture, "me.png");
  EXPECT_EQ(merged.wins, 3);
  ASSERT_EQ(merged.topPlayers.size(), 1u);
  EXPECT_EQ(merged.topPlayers[0].id, "p1");

  // Without a fallback blank texts still read as none.
  const TeamCardData alone = loaded.withFallback(nullptr);
  EXPECT_FALSE(alone.logo);
  EXPECT_FALSE(alone.league);
  EXPECT_EQ(alone.managerProfilePicture, "me.png");
}

}  // namespace
}  // namespace hf
