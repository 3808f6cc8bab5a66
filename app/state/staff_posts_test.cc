#include "app/state/staff_posts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>

#include "app/state/providers_test_support.h"

namespace hf {
namespace {

using testing::fakeLoop;
using ui::Json;

TEST(StaffDeskRecord, ReadsTheDeskOnlyForStaff) {
  const Json desk = {{"isStaff", false},
                     {"canModeratePress", true},
                     {"dashboardOrigin", "https://desk"},
                     {"waiting", {{"openCases", 3}}}};
  EXPECT_EQ(StaffDesk::fromJson(desk), StaffDesk{});
  Json staff = desk;
  staff["isStaff"] = true;
  staff["waiting"] = {{"openCases", 3.9}, {"apiApplications", "7"}, {"supportTickets", "x"}};
  const StaffDesk read = StaffDesk::fromJson(staff);
  EXPECT_TRUE(read.canModeratePress);
  EXPECT_EQ(read.dashboardOrigin, "https://desk");
  ASSERT_TRUE(read.waiting);
  EXPECT_EQ(read.waiting->openCases, 3);
  EXPECT_EQ(read.waiting->supportTickets, 0);
  EXPECT_EQ(read.waiting->apiApplications, 7);
}

class StaffStateTest : public ::testing::Test {
 protected:
  StaffStateTest() {
    auto overrides = testing::baseOverrides(connection.get());
    overrides.push_back(staffPostsReaderProvider.overrideWithValue([this] {
      posts.emplace_back();
      return posts.back().future();
    }));
    overrides.push_back(staffDeskReaderProvider.overrideWithValue([this] {
      ++deskReads;
      return ui::Future<StaffDesk>::value(StaffDesk::fromJson({{"isStaff", true}}));
    }));
    container = std::make_unique<ui::ProviderContainer>(std::move(overrides));
  }
  std::shared_ptr<StateConnection> connection = testing::offlineStateConnection();
  std::deque<ui::Completer<std::vector<NationalStaffPost>>> posts;
  int deskReads = 0;
  std::unique_ptr<ui::ProviderContainer> container;
};

TEST_F(StaffStateTest, TheDeskIsReadOnlyForAUserWithARole) {
  auto keep = container->listen(staffDeskProvider, [](const auto*, const auto&) {});
  testing::auth(*container).set(testing::signedIn("u1", {}, ""));
  container->read(staffDeskProvider);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(container->read(staffDeskProvider), StaffDeskState{});
  EXPECT_EQ(deskReads, 0);

  testing::auth(*container).set(testing::signedIn("u1", {}, "Admin"));
  container->read(staffDeskProvider);
  fakeLoop().flushMicrotasks();
  const StaffDeskState state = container->read(staffDeskProvider);
  EXPECT_EQ(deskReads, 1);
  EXPECT_EQ(state.userId, "u1");
  EXPECT_TRUE(state.hasStaffRole);
  ASSERT_TRUE(state.desk);
  EXPECT_TRUE(state.desk->isStaff);
}

TEST_F(StaffStateTest, OnlyTheLatestOfOverlappingPostReadsIsApplied) {
  auto keep = container->listen(nationalStaffPostsProvider, [](const auto*, const auto&) {});
  testing::auth(*container).set(testing::signedIn("u1", {}));
  container->read(nationalStaffPostsProvider);
  fakeLoop().flushMicrotasks();
  container->read(nationalStaffPostsProvider.notifier()).refresh();
  ASSERT_EQ(posts.size(), 2u);
  posts[1].complete({NationalStaffPost::fromJson({{"nationalTeamId", "new"}})});
  posts[0].complete({NationalStaffPost::fromJson({{"nationalTeamId", "old"}})});
  fakeLoop().flushMicrotasks();
  const auto list = container->read(nationalStaffPostsProvider);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].nationalTeamId, "new");
}

}  // namespace
}  // namespace hf
