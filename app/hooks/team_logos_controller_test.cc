#include "app/hooks/team_logos_controller.h"

#include <gtest/gtest.h>

#include "app/hooks/hooks_test_support.h"

namespace hf {
namespace {

using testing::flush;

TeamIdentity identity(std::string countryId, std::string teamType, std::optional<std::string> logo) {
  TeamIdentity i;
  i.countryId = std::move(countryId);
  i.teamType = std::move(teamType);
  i.logo = std::move(logo);
  return i;
}

struct Fixture {
  testing::ManualLoader<TeamIdentity> reader;
  TeamLogosController controller{[this](std::string id) { return reader(std::move(id)); }};
  int notifications = 0;
  ui::Subscription counting = controller.addListener([this] { ++notifications; });
};

TEST(JoinDistinctNonEmpty, KeepsFirstAppearanceOrder) {
  EXPECT_EQ(joinDistinctNonEmpty({"b", std::nullopt, "a", "", "b"}), "b,a");
  EXPECT_EQ(joinDistinctNonEmpty({}), "");
}

TEST(TeamLogosController, ReadsAtMostFourAtATimeAndPublishesOneMap) {
  Fixture f;
  f.controller.setTeams({"t1", "t2", "t1", "", "t3", "t4", "t5", "t6"});
  EXPECT_EQ(f.reader.calls(), 4u);
  f.reader.complete(0, identity("FR", "Club", "https://img/1.png"));
  flush();
  EXPECT_EQ(f.reader.calls(), 5u);  // a worker moved on
  EXPECT_TRUE(f.controller.logos().empty());
  f.reader.complete(1, identity("FR", "Club", std::nullopt));  // no logo, not national
  f.reader.fail(2);
  f.reader.complete(3, identity("ES", "SeniorNationalTeam", std::nullopt));
  flush();
  f.reader.complete(4, identity("FR", "Club", "https://img/5.png"));
  flush();
  ASSERT_EQ(f.reader.calls(), 6u);
  f.reader.complete(5, identity("FR", "Club", "https://img/6.png"));
  flush();
  EXPECT_EQ(f.notifications, 1);
  const auto& logos = f.controller.logos();
  EXPECT_EQ(logos.size(), 4u);
  EXPECT_EQ(logos.at("t1"), "https://img/1.png");
  EXPECT_FALSE(logos.count("t2"));
  EXPECT_FALSE(logos.count("t3"));
  EXPECT_EQ(logos.at("t4").find("es.png") != std::string::npos, true);

  f.controller.setTeams({"t6", "t5"});  // another order is a new request
  EXPECT_EQ(f.reader.calls(), 8u);
}

TEST(TeamLogosController, ReadsOnlyTheFirst24Teams) {
  Fixture f;
  std::vector<std::optional<std::string>> ids;
  for (int i = 0; i < 30; ++i) ids.push_back("t" + std::to_string(i));
  f.controller.setTeams(ids);
  for (std::size_t i = 0; i < f.reader.calls(); ++i) {
    f.reader.complete(i, identity("", "Club", "logo"));
    flush();
  }
  EXPECT_EQ(f.reader.calls(), 24u);
  EXPECT_EQ(f.controller.logos().size(), 24u);
  EXPECT_FALSE(f.controller.logos().count("t24"));
}

TEST(TeamLogosController, EmptyListClearsOnceAndStaleRequestsAreDropped) {
  Fixture f;
  f.controller.setTeams({"t1"});
  f.reader.complete(0, identity("", "Club", "a.png"));
  flush();
  ASSERT_EQ(f.notifications, 1);
  f.controller.setTeams({});
  f.controller.setTeams({std::nullopt});
  EXPECT_TRUE(f.controller.logos().empty());
  EXPECT_EQ(f.notifications, 2);

  f.controller.setTeams({"t2"});
  f.controller.setTeams({"t3"});
  f.reader.complete(1, identity("", "Club", "stale.png"));
  f.reader.complete(2, identity("", "Club", "fresh.png"));
  flush();
  EXPECT_EQ(f.controller.logos(), (TeamLogosController::Logos{{"t3", "fresh.png"}}));

  f.controller.setTeams({"t4"});
  f.controller.dispose();
  f.reader.complete(3, identity("", "Club", "late.png"));
  flush();
  EXPECT_EQ(f.notifications, 3);
}

}  // namespace
}  // namespace hf
