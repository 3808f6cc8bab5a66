#include "app/state/player_card_watermark.h"

#include <gtest/gtest.h>

#include "app/components/match/team_identity.h"
#include "app/state/providers_test_support.h"
#include "app/state/team_profiles.h"

namespace hf {
namespace {

using testing::fakeLoop;

const HfColorValue kDefaultAccent = HfColorValue::fromArgb8(0xFF, 0xFF, 0x95, 0x08);
const HfColorValue kRed = HfColorValue::fromArgb8(0xFF, 0xFF, 0, 0);

TEST(PlayerCardWatermark, ChoosesArtworkFitAndAccent) {
  const auto fallback = [](const std::string& teamId) -> std::optional<std::string> {
    if (teamId == "viewed") return "viewed.png";
    return std::nullopt;
  };
  const auto accentOf = [](const std::string& teamId) {
    return teamId == "bad" ? std::string("teal-ish") : std::string("#FF0000");
  };
  struct Case {
    const char* name;
    WatermarkCardPlayer player;
    PlayerCardWatermark expected;
  };
  const std::string flag = countryFlagUrl("FR");
  const Case cases[] = {
      {"no team, no call-up: nothing", {}, {}},
      {"empty team id: nothing", {.teamId = ""}, {}},
      {"club crest contained and washed",
       {.teamId = "c1", .teamLogo = "c1.png"},
       {.artwork = "c1.png", .fit = WatermarkArtworkFit::contain, .accent = kRed}},
      {"called-up player: covering flag with fold, no wash",
       {.teamId = "c1", .teamLogo = "c1.png", .calledUp = true, .callUpCountry = "FR"},
       {.artwork = flag, .fit = WatermarkArtworkFit::cover, .flagFold = true}},
      {"blank logo of the viewed team's player: the viewed team's logo",
       {.teamId = "viewed", .teamLogo = "  "},
       {.artwork = "viewed.png", .accent = kRed}},
      {"no logo anywhere: the wash alone", {.teamId = "other"}, {.accent = kRed}},
      {"accent that is not a colour: the theme accent",
       {.teamId = "bad", .teamLogo = "b.png"},
       {.artwork = "b.png", .accent = kDefaultAccent}},
      {"call-up without a country keeps the crest and never washes",
       {.teamId = "c1", .teamLogo = "c1.png", .calledUp = true, .callUpCountry = ""},
       {.artwork = "c1.png", .fit = WatermarkArtworkFit::contain, .flagFold = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayerCardWatermark mark = resolvePlayerCardWatermark(c.player, fallback, accentOf);
    EXPECT_EQ(mark, c.expected);
    EXPECT_EQ(mark.empty(), !c.expected.artwork && !c.expected.accent);
  }
}

class FixedAccent final : public TeamAccentNotifier {
 public:
  explicit FixedAccent(std::string id) : TeamAccentNotifier(std::move(id), false) {}
  std::string build() override { return "#00FF00"; }
};

TEST(PlayerCardWatermark, ProviderFollowsTheViewedTeamAndTheTeamAccent) {
  auto connection = testing::offlineStateConnection();
  auto overrides = testing::baseOverrides(connection.get());
  overrides.push_back(viewedTeamProvider.overrideWithValue(
      std::optional<ViewedTeam>(ViewedTeam{.id = "c1", .logo = "viewed-c1.png"})));
  overrides.push_back(teamAccentProvider.overrideWith(
      [](const std::string& id) { return std::make_unique<FixedAccent>(id); }));
  ui::ProviderContainer container(std::move(overrides));
  fakeLoop().flushMicrotasks();

  const PlayerCardWatermark viewed =
      container.read(playerCardWatermarkProvider(WatermarkCardPlayer{.teamId = "c1"}));
  EXPECT_EQ(viewed.artwork, "viewed-c1.png");
  EXPECT_EQ(viewed.accent, HfColorValue::fromArgb8(0xFF, 0, 0xFF, 0));

  const PlayerCardWatermark stranger =
      container.read(playerCardWatermarkProvider(WatermarkCardPlayer{.teamId = "c2"}));
  EXPECT_EQ(stranger.artwork, std::nullopt);
  EXPECT_TRUE(stranger.accent.has_value());
}

}  // namespace
}  // namespace hf
