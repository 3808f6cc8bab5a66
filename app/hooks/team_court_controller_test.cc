#include "app/hooks/team_court_controller.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/hooks/hooks_test_support.h"

namespace hf {
namespace {

using testing::flush;
using Logo = SceneInput<std::string>;

TeamIdentity club(std::optional<std::string> logo) {
  TeamIdentity identity;
  identity.id = "team-1";
  identity.countryId = "FR";
  identity.teamType = "Club";
  identity.logo = std::move(logo);
  return identity;
}

struct Fixture {
  testing::ManualLoader<TeamIdentity> identities;
  testing::ManualLoader<ArenaSceneData> arenas;
  ui::ValueNotifier<bool> focus{true};
  TeamCourtController court{{
      .focus = &focus,
      .identityReader = [this](std::string id) { return identities(std::move(id)); },
      .arenaLoader = [this](std::string id, ArenaSceneOverrides) { return arenas(std::move(id)); },
  }};
  int notifications = 0;
  ui::Subscription counting = court.addListener([this] { ++notifications; });
};

TEST(TeamCourtController, KnownImmediateLogoShowsAtOnceAndTheIdentityCorrectsIt) {
  Fixture f;
  f.court.setTeam("team-1", "https://img/old.png");
  EXPECT_EQ(f.court.logo(), Logo::ready("https://img/old.png"));
  EXPECT_EQ(f.arenas.args, std::vector<std::string>{"team-1"});
  EXPECT_EQ(f.court.arena().requestKey(), R"(team-1|{"includeCourt":true})");
  f.identities.complete(0, club(std::nullopt));
  flush();
  EXPECT_EQ(f.court.logo(), Logo::ready());  // a club without a logo
  EXPECT_EQ(f.notifications, 1);

  f.court.setTeam("team-1", "https://img/old.png");  // same arguments: no second read
  EXPECT_EQ(f.identities.calls(), 1u);
}

TEST(TeamCourtController, UnknownLogoWaitsForTheIdentity) {
  Fixture f;
  f.court.setTeam("team-1", "ignored.png", /*immediateLogoKnown=*/false);
  EXPECT_TRUE(f.court.logo().isPending());
  f.identities.complete(0, club(" https://img/crest.png "));
  flush();
  EXPECT_EQ(f.court.logo(), Logo::ready("https://img/crest.png"));
}

TEST(TeamCourtController, FailedReadSettlesEmptyUnlessALogoIsShown) {
  Fixture f;
  f.court.setTeam("team-1", std::nullopt, false);
  f.identities.fail(0);
  flush();
  EXPECT_EQ(f.court.logo(), Logo::ready());
  EXPECT_EQ(f.notifications, 1);

  f.court.setTeam("team-2", "known.png");
  f.identities.fail(1);
  flush();
  EXPECT_EQ(f.court.logo(), Logo::ready("known.png"));
  EXPECT_EQ(f.notifications, 1);
}

TEST(TeamCourtController, EmptyTeamSettlesAtOnceAndCancelsTheReadInFlight) {
  Fixture f;
  f.court.setTeam("team-1", std::nullopt, false);
  f.court.setTeam("");
  EXPECT_EQ(f.court.logo(), Logo::ready());
  EXPECT_TRUE(f.court.arenaState().isReady());
  f.identities.complete(0, club("late.png"));
  flush();
  EXPECT_EQ(f.court.logo(), Logo::ready());
  EXPECT_EQ(f.notifications, 0);
}

TEST(TeamCourtController, WithoutArenaKeepsTheLogoLogic) {
  Fixture f;
  f.court.setTeam("team-1", std::nullopt, false, /*withArena=*/false);
  EXPECT_EQ(f.court.arenaState(), SceneInput<ArenaSceneData>::ready());
  EXPECT_EQ(f.arenas.calls(), 0u);
  EXPECT_EQ(f.identities.calls(), 1u);
}

TEST(TeamCourtController, RegainedFocusRefreshesArenaAndLogo) {
  Fixture f;
  f.court.setTeam("team-1", "a.png");
  f.arenas.complete(0, std::make_shared<const ui::Json>(ui::Json{{"sig", "s"}}));
  f.identities.complete(0, club("a.png"));
  flush();
  f.focus.setValue(false);
  f.focus.setValue(true);
  EXPECT_EQ(f.arenas.calls(), 2u);
  EXPECT_EQ(f.identities.calls(), 2u);
  EXPECT_TRUE(f.court.arenaState().isReady());

  f.court.dispose();
  f.focus.setValue(false);
  f.focus.setValue(true);
  EXPECT_EQ(f.identities.calls(), 2u);
}

}  // namespace
}  // namespace hf
