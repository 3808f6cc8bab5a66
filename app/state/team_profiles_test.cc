#include "app/state/team_profiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "app/components/match/team_identity.h"
#include "app/state/providers_test_support.h"

namespace hf {
namespace {

using testing::fakeLoop;
using ui::Json;

TEST(TeamProfileRecords, ReadLenientlyAndWriteEveryKey) {
  const ManagedTeamInfo managed = ManagedTeamInfo::fromJson(
      {{"name", "Owls"},
       {"jersey", {{"classicColors", {{"main", "#112233"}, {"trim", 4}}}, {"design", {{"a", 1}}}}}});
  EXPECT_EQ(managed.country.id, "");
  const Json written = managed.toJson();
  EXPECT_EQ(written["country"], (Json{{"id", ""}, {"containerCountryId", nullptr}}));
  EXPECT_EQ(*managed.jersey->classicColors, (std::map<std::string, std::string>{{"main", "#112233"}}));
  EXPECT_EQ(written["jersey"]["design"], (Json{{"a", 1}}));
  EXPECT_FALSE(written["jersey"].contains("extras"));
  EXPECT_TRUE(written["jersey"]["textSize"].is_null());

  const NationalTeamInfo national =
      NationalTeamInfo::fromJson({{"userVoteForManager", "yes"}, {"colorIdentity", "red"}});
  EXPECT_EQ(national.userVoteForManager, std::nullopt);
  EXPECT_FALSE(national.canVoteForManager);
  EXPECT_FALSE(national.colorIdentity);
}

TEST(TeamProfiles, NoProfileForAnEmptyIdOrAFailedReadAndTheAccentFallsBack) {
  std::vector<std::string> asked;
  ui::ProviderContainer container({
      nationalTeamReaderProvider.overrideWithValue([&asked](std::string id) {
        asked.push_back(id);
        return ui::Future<NationalTeamInfo>::error(std::make_exception_ptr(std::runtime_error("404")));
      }),
      managedTeamReaderProvider.overrideWithValue([](std::string) {
        return ui::Future<ManagedTeamInfo>::value(ManagedTeamInfo::fromJson(
            {{"colorIdentity", {{"primaryColor", "zzz"}}},
             {"jersey", {{"homeMainColor", "#000"}}},
             {"court", {{"homeShotColor", "#00ff00"}}}}));
      }),
  });
  auto keep = container.listen(nationalTeamProfileProvider(""), [](const auto*, const auto&) {});
  fakeLoop().flushMicrotasks();
  EXPECT_FALSE(container.read(nationalTeamProfileProvider("")).requireValue());
  EXPECT_TRUE(asked.empty());

  auto keepAccent = container.listen(nationalTeamAccentProvider("n1"), [](const auto*, const auto&) {});
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(asked, (std::vector<std::string>{"n1"}));
  EXPECT_EQ(container.read(nationalTeamAccentProvider("n1")), "#FF9508");

  auto keepClub = container.listen(teamAccentProvider("c1"), [](const auto*, const auto&) {});
  fakeLoop().flushMicrotasks();
  // The unreadable identity colour is skipped; black is lightened to 40 %.
  EXPECT_EQ(container.read(teamAccentProvider("c1")), "#666666");
}

TEST(TeamProfiles, NationalTeamSeenAsAManagedTeam) {
  const NationalTeamInfo national = NationalTeamInfo::fromJson(Json::parse(R"({
      "logo": "n.png", "banner": "b.png", "homeAvatar": 3, "awayAvatar": 4,
      "jersey": {"homeMainColor": "#111111"}, "colorIdentity": {"primaryColor": "#222222"},
      "headquarters": {"floorColor": "#333333"},
      "user": {"id": "u1", "username": "coach"}})"));
  const TeamIdentity identity{.id = "n1", .name = "Italy", .countryId = "IT"};
  const ManagedTeamInfo team = managedTeamInfoOfNational(national, &identity);
  EXPECT_EQ(team.toJson(), Json::parse(R"({
      "name": "Italy", "logo": "n.png", "banner": "b.png", "homeAvatar": 3, "awayAvatar": 4,
      "court": {"background": null, "linesColor": null, "homeShotColor": null,
                "awayShotColor": null},
      "jersey": )" + national.jersey->toJson().dump() + R"(,
      "headquarters": null,
      "colorIdentity": {"primaryColor": "#222222", "secondaryColor": null, "tertiaryColor": null},
      "country": {"id": "IT", "containerCountryId": null}, "league": null,
      "user": {"id": "u1", "username": "coach", "lastActiveAt": null}})"));

  const ManagedTeamInfo bare = managedTeamInfoOfNational(NationalTeamInfo::fromJson(Json::object()),
                                                         nullptr);
  EXPECT_FALSE(bare.name);
  EXPECT_FALSE(bare.user);
  EXPECT_EQ(bare.country.id, "");
  EXPECT_FALSE(bare.country.containerCountryId);
  ASSERT_TRUE(bare.court);
  EXPECT_EQ(bare.court->toJson(), ManagedTeamInfoCourt{}.toJson());
}

TEST(TeamProfiles, ColourDraftOfATeamTakesTheFirstColourThatIsNotNull) {
  struct Case {
    const char* name;
    const char* team;
    TeamColorDraft draft;
  };
  const Case cases[] = {
      {"nothing: fallbacks", "{}", {"#E0752D", "#3B4A5A", "#E8ECF1"}},
      {"short lower-case identity colour expanded",
       R"({"colorIdentity": {"primaryColor": "#a1f"}})", {"#AA11FF", "#3B4A5A", "#E8ECF1"}},
      {"a colour name is not skipped for the jersey",
       R"({"colorIdentity": {"primaryColor": "orange"}, "jersey": {"homeMainColor": "#123456"}})",
       {"#E0752D", "#3B4A5A", "#E8ECF1"}},
      {"jersey before court",
       R"({"jersey": {"homeMainColor": "#123456", "awayMainColor": "#654321"},
           "court": {"homeShotColor": "#000000", "awayShotColor": "#ffffff"}})",
       {"#123456", "#654321", "#E8ECF1"}},
      {"court alone, tertiary from the lines",
       R"({"court": {"homeShotColor": "#0f0", "awayShotColor": "#00F", "linesColor": "#abcdef"}})",
       {"#00FF00", "#0000FF", "#ABCDEF"}},
      {"identity without colours falls through",
       R"({"colorIdentity": {}, "court": {"linesColor": "#fff"}})",
       {"#E0752D", "#3B4A5A", "#FFFFFF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(teamColorDraftOf(ManagedTeamInfo::fromJson(Json::parse(c.team))), c.draft);
  }
}

}  // namespace
}  // namespace hf
