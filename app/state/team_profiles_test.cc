#include "app/state/team_profiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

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

}  // namespace
}  // namespace hf
