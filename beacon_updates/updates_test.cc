#include "beacon_updates/updates.h"

#include <gtest/gtest.h>

#include "beacon_updates/test_support.h"

namespace beacon {
namespace {

using testing::ErrorLog;
using testing::settle;

class ScriptedBackend final : public BeaconCodePushBackend {
 public:
  ui::Future<bool> isAvailable() override {
    ++checks;
    if (fail) return ui::Future<bool>::error(std::runtime_error("updater crashed"));
    return ui::Future<bool>::value(available);
  }
  ui::Future<std::optional<std::int64_t>> currentPatch() override {
    return ui::Future<std::optional<std::int64_t>>::value(current);
  }
  ui::Future<std::optional<std::int64_t>> nextPatch() override {
    return ui::Future<std::optional<std::int64_t>>::value(next);
  }

  bool available = true;
  bool fail = false;
  int checks = 0;
  std::optional<std::int64_t> current;
  std::optional<std::int64_t> next;
};

struct Fixture {
  ErrorLog errors;
  std::vector<std::pair<std::string, BeaconProps>> reports;
  std::vector<BeaconUpdateState> published;
  std::shared_ptr<BeaconUpdates> make(std::shared_ptr<BeaconCodePushBackend> backend) {
    auto updates = BeaconUpdates::create(
        errors.sink(), BeaconUpdatesOptions{.backend = std::move(backend)},
        [this](const std::string& name, const BeaconProps& props) { reports.emplace_back(name, props); });
    subscription = updates->stateStream().listen([this](const BeaconUpdateState& s) { published.push_back(s); });
    return updates;
  }
  ui::StreamSubscription subscription;
};

TEST(BeaconUpdates, WithoutCodePushTheFirstCheckPublishesUnavailableOnce) {
  Fixture f;
  auto updates = f.make(nullptr);  // this build's backend: unavailable
  EXPECT_EQ(updates->state().toString(), "BeaconUpdateState(unknown, available: false, current: null, next: null)");
  updates->reportLaunch().ignore();
  settle();
  updates->refresh().ignore();
  settle();
  ASSERT_EQ(f.published.size(), 1u);
  EXPECT_EQ(f.published[0], (BeaconUpdateState{.isAvailable = false, .phase = BeaconUpdatePhase::unavailable}));
  EXPECT_TRUE(f.reports.empty());
  updates->dispose();
}

TEST(BeaconUpdates, ReportsTheLaunchOnceWithThePatches) {
  Fixture f;
  auto backend = std::make_shared<ScriptedBackend>();
  backend->current = 3;
  backend->next = 4;
  auto updates = f.make(backend);
  updates->reportLaunch().ignore();
  updates->reportLaunch().ignore();
  settle();
  EXPECT_EQ(updates->state(), (BeaconUpdateState{.isAvailable = true,
                                                 .phase = BeaconUpdatePhase::restartRequired,
                                                 .currentPatch = 3,
                                                 .nextPatch = 4}));
  ASSERT_EQ(f.reports.size(), 1u);
  EXPECT_EQ(f.reports[0].first, "beacon_update");
  EXPECT_EQ(f.reports[0].second, (BeaconProps{{"stage", std::string("launch")},
                                              {"patch", std::int64_t{3}},
                                              {"next_patch", std::int64_t{4}}}));
  EXPECT_EQ(backend->checks, 1);

  // A later check keeps the phase set earlier; a failure only sets the error text.
  backend->next = 3;
  updates->refresh().ignore();
  settle();
  EXPECT_EQ(updates->state().phase, BeaconUpdatePhase::restartRequired);
  EXPECT_EQ(updates->state().nextPatch, 3);
  backend->fail = true;
  const ui::Future<BeaconUpdateState> failed = updates->refresh();
  settle();
  EXPECT_EQ(failed.peek().error, "updater crashed");
  EXPECT_EQ(failed.peek().currentPatch, 3);
  EXPECT_EQ(f.errors.messages, std::vector<std::string>{"updater crashed"});
  updates->dispose();
}

TEST(BeaconUpdates, AnAvailableBackendWithoutPatchesReportsOnlyTheStage) {
  Fixture f;
  auto updates = f.make(std::make_shared<ScriptedBackend>());
  updates->reportLaunch().ignore();
  settle();
  EXPECT_EQ(updates->state().phase, BeaconUpdatePhase::idle);
  ASSERT_EQ(f.reports.size(), 1u);
  EXPECT_EQ(f.reports[0].second, (BeaconProps{{"stage", std::string("launch")}}));
  updates->dispose();
}

}  // namespace
}  // namespace beacon
