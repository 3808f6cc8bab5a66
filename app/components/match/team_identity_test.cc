#include "app/components/match/team_identity.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/components/flags/built_in_flags.h"
#include "app/components/match/match_team_logos.h"
#include "app/config/build_config.h"
#include "toolkit/async/fake_event_loop.h"

namespace hf {
namespace {

const std::string kFlags = std::string(kDefaultFlagImageBaseUrl) + "h240/";

TEST(TeamIdentity, ReadsLenientlyAndWritesEightKeys) {
  const TeamIdentity identity =
      TeamIdentity::fromJson(ui::Json::parse(R"({"id":"t","nationId":12,"logo":[1],"teamType":"Club"})"));
  EXPECT_EQ(identity.nationId, "12");
  EXPECT_EQ(identity.logo, std::nullopt);
  EXPECT_EQ(identity.toJson().dump(),
            R"({"id":"t","name":"","initials":"","countryId":"","nationId":"12","teamType":"Club",)"
            R"("logo":null,"banner":null})");
  EXPECT_EQ(TeamIdentity::fromJson("x").toJson(), TeamIdentity{}.toJson());
}

TEST(TeamLogoUrl, PrefersTheLogoThenNationalFlags) {
  struct Case {
    const char* name;
    std::string countryId;
    std::string teamType;
    std::optional<std::string> logo;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"junior national, uk with blanks", " uk ", "JuniorNationalTeam", std::nullopt, kFlags + "gb.png"},
      {"senior national, scotland", "SCT", "SeniorNationalTeam", "  ", kFlags + "gb-sct.png"},
      {"plain code lower-cased", "IT", "SeniorNationalTeam", std::nullopt, kFlags + "it.png"},
      {"logo wins over the flag", "IT", "SeniorNationalTeam", " logo.png ", "logo.png"},
      {"club without logo", "IT", "Club", std::nullopt, std::nullopt},
      {"national without country", "  ", "SeniorNationalTeam", std::nullopt, std::nullopt},
      {"pseudo-country: the stored picture", " x1 ", "SeniorNationalTeam", std::nullopt,
       builtInFlagDataUri("X1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(teamLogoUrl(c.countryId, c.teamType, c.logo), c.expected);
  }
}

TEST(MatchBannerImage, FallsBackToTheCompetitionBanner) {
  EXPECT_EQ(matchBannerImage("art.png", "Cup", "  "), "art.png");
  EXPECT_EQ(matchBannerImage(" art.png ", "Cup", " bg.png "), "bg.png");
  EXPECT_EQ(matchBannerImage(std::nullopt, "AllStar"),
            std::string(build_config::kAssetHostUrl) +
                "/images/competitions/league-banner-84e737d9d774.png");
  EXPECT_EQ(matchBannerImage(std::nullopt, "Scrimmage"), std::nullopt);
}

class MatchTeamLogosTest : public ::testing::Test {
 protected:
  MatchTeamLogos::Loader loader() {
    return [this](std::string id) {
      calls.push_back(id);
      return pending[id].emplace_back().future();
    };
  }
  void answer(const std::string& id, const char* json, std::size_t index = 0) {
    pending[id].at(index).complete(TeamIdentity::fromJson(ui::Json::parse(json)));
    static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()).flushMicrotasks();
  }
  std::vector<std::string> calls;
  std::map<std::string, std::vector<ui::Completer<TeamIdentity>>> pending;
};

TEST_F(MatchTeamLogosTest, LoadsOnceForTheSameSetOfTeams) {
  MatchTeamLogos logos(loader());
  int notified = 0;
  auto subscription = logos.addListener([&] { ++notified; });
  logos.update({"B", "A"});
  logos.update({"A", "B", std::nullopt, ""});
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
  pending["A"][0].completeError(std::make_exception_ptr(std::runtime_error("down")));
  answer("B", R"({"logo":"b.png"})");
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(logos.logos(), (MatchTeamLogos::Logos{{"B", "b.png"}}));

  logos.update({std::nullopt, ""});
  EXPECT_EQ(notified, 2);
  EXPECT_TRUE(logos.logos().empty());
  logos.update({});
  EXPECT_EQ(notified, 2);  // two empty maps never notify
}

TEST_F(MatchTeamLogosTest, OnlyTheNewestUpdateApplies) {
  MatchTeamLogos logos(loader());
  logos.update({"A"});
  logos.update({"B"});
  answer("B", R"({"logo":"b.png"})");
  answer("A", R"({"logo":"a.png"})");
  EXPECT_EQ(logos.logos(), (MatchTeamLogos::Logos{{"B", "b.png"}}));

  logos.update({"C"});
  logos.dispose();
  answer("C", R"({"logo":"c.png"})");
  EXPECT_EQ(logos.logos(), (MatchTeamLogos::Logos{{"B", "b.png"}}));
}

}  // namespace
}  // namespace hf
