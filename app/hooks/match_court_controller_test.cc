#include "app/hooks/match_court_controller.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/hooks/hooks_test_support.h"

namespace hf {
namespace {

using testing::flush;
using Logo = SceneInput<std::string>;

struct Fixture {
  testing::ManualLoader<TeamIdentity> identities;
  testing::ManualLoader<ArenaSceneData> arenas;
  MatchCourtController court{{
      .identityReader = [this](std::string id) { return identities(std::move(id)); },
      .arenaLoader = [this](std::string id, ArenaSceneOverrides) { return arenas(std::move(id)); },
  }};
  int notifications = 0;
  ui::Subscription counting = court.addListener([this] { ++notifications; });
};

TeamIdentity withLogo(std::optional<std::string> logo) {
  TeamIdentity identity;
  identity.teamType = "Club";
  identity.logo = std::move(logo);
  return identity;
}

TEST(MatchCourtController, HomeMatchUsesTheHomeLogoAndArena) {
  Fixture f;
  f.court.update("https://img/home.png", "home", "home");  // host == home: not elsewhere
  EXPECT_FALSE(f.court.hostedElsewhere());
  EXPECT_EQ(f.court.court().logo, Logo::ready("https://img/home.png"));
  EXPECT_EQ(f.identities.calls(), 0u);
  EXPECT_EQ(f.arenas.args, std::vector<std::string>{"home"});
  EXPECT_TRUE(f.court.court().arena.isPending());

  f.court.update(std::nullopt, "home", std::nullopt);
  EXPECT_EQ(f.court.court().logo, Logo::ready(kDefaultTeamIdentityAsset));
  const int before = f.notifications;
  f.court.update(std::nullopt, "home", std::nullopt);  // same values: nothing
  EXPECT_EQ(f.notifications, before);
}

TEST(MatchCourtController, HostArenaWaitsForTheHostLogo) {
  Fixture f;
  f.court.update("home.png", "home", "host");
  EXPECT_TRUE(f.court.hostedElsewhere());
  EXPECT_EQ(f.arenas.args, std::vector<std::string>{"host"});
  EXPECT_EQ(f.identities.args, std::vector<std::string>{"host"});
  EXPECT_TRUE(f.court.court().logo.isPending());
  f.identities.complete(0, withLogo("https://img/host.png"));
  flush();
  EXPECT_EQ(f.court.court().logo, Logo::ready("https://img/host.png"));

  f.court.update("home.png", "home", "host2");
  f.identities.fail(1);  // the default image stands in
  flush();
  EXPECT_EQ(f.court.court().logo, Logo::ready(kDefaultTeamIdentityAsset));
}

TEST(MatchCourtController, SwitchingToAHomeMatchSettlesAtOnceAndDropsTheHostRead) {
  Fixture f;
  f.court.update("home.png", "home", "host");
  f.court.update("home.png", "home", std::nullopt);
  EXPECT_EQ(f.court.court().logo, Logo::ready("home.png"));
  const int before = f.notifications;
  f.identities.complete(0, withLogo("late.png"));
  flush();
  EXPECT_EQ(f.notifications, before);
  EXPECT_EQ(f.court.court().logo, Logo::ready("home.png"));

  f.court.dispose();
  f.court.update("other.png", "home", "host");
  EXPECT_EQ(f.notifications, before);
}

}  // namespace
}  // namespace hf
