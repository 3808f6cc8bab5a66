#include "app/state/offseason.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <stdexcept>

#include "app/state/providers_test_support.h"

namespace hf {
namespace {

using namespace std::chrono_literals;
using testing::fakeLoop;

class OffseasonTest : public ::testing::Test {
 protected:
  OffseasonTest() {
    turnover = connection->onSeasonTurnover([this] { ++turnovers; });
    auto overrides = testing::baseOverrides(connection.get());
    overrides.push_back(offseasonStateReaderProvider.overrideWithValue([this](bool force) {
      forced.push_back(force);
      answers.emplace_back();
      return answers.back().future();
    }));
    container = std::make_unique<ui::ProviderContainer>(std::move(overrides));
    keep = container->listen(offseasonProvider, [](const auto*, const auto&) {});
    fakeLoop().flushMicrotasks();
  }
  void answer(std::size_t i, bool inProgress) {
    answers.at(i).complete(OffseasonState{inProgress, "2024-02-01T00:00:00Z"});
    fakeLoop().flushMicrotasks();
    fakeLoop().elapse(0ms);  // the turnover is announced after its delay
  }
  void fail(std::size_t i) {
    answers.at(i).completeError(std::make_exception_ptr(std::runtime_error("offline")));
    fakeLoop().flushMicrotasks();
  }
  OffseasonProgress progress() { return container->read(offseasonProvider); }

  std::shared_ptr<StateConnection> connection = testing::offlineStateConnection();
  ui::Subscription turnover;
  int turnovers = 0;
  std::vector<bool> forced;
  std::deque<ui::Completer<OffseasonState>> answers;
  std::unique_ptr<ui::ProviderContainer> container;
  ui::ProviderSubscription<ui::NotifierProvider<OffseasonNotifier>> keep;
};

TEST_F(OffseasonTest, AnnouncesTheTurnoverOnceWhenASuccessfulReadSeesTheEnd) {
  ASSERT_EQ(forced, (std::vector<bool>{false}));
  answer(0, false);
  EXPECT_EQ(turnovers, 0);  // there was no offseason before

  testing::deliver(*connection, "UpdateOffseasonState", ui::Json::object());
  answer(1, true);
  EXPECT_TRUE(progress().isInProgress);
  testing::deliver(*connection, "UpdateOffseasonEstimate", ui::Json::object());
  fail(2);
  EXPECT_TRUE(progress().isInProgress);
  EXPECT_EQ(progress().failure, "runtime_error: offline");
  testing::deliver(*connection, "UpdateOffseasonState", ui::Json::object());
  answer(3, false);
  EXPECT_EQ(turnovers, 1);
  EXPECT_EQ(progress(), (OffseasonProgress{false, "2024-02-01T00:00:00Z", std::nullopt}));
  // Hub updates read forced, and so does the resync that follows the turnover.
  EXPECT_EQ(forced, (std::vector<bool>{false, true, true, true, true}));
}

TEST_F(OffseasonTest, IgnoresAReadOvertakenByANewerOne) {
  container->read(offseasonProvider.notifier()).read(true);
  answer(1, true);
  answer(0, false);
  EXPECT_TRUE(progress().isInProgress);
  EXPECT_EQ(turnovers, 0);
}

}  // namespace
}  // namespace hf
