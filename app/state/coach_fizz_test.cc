#include "app/state/coach_fizz.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>

#include "app/api/errors.h"
#include "app/realtime/app_lifecycle.h"
#include "app/state/providers_test_support.h"

namespace hf {
namespace {

using testing::fakeLoop;
using namespace std::chrono_literals;

class CoachFizzTest : public ::testing::Test {
 protected:
  void start(std::optional<std::string> stored, SitePreferences prefs = {}) {
    stored_ = std::move(stored);
    auto overrides = testing::baseOverrides(connection.get(), prefs);
    overrides.push_back(coachFizzServiceStoreProvider.overrideWithValue(CoachFizzServiceStore{
        [this] { return stored_; },
        [this](std::string value) {
          writes.push_back(value);
          stored_ = value;
          return ui::Future<void>::value();
        }}));
    overrides.push_back(coachFizzServiceReaderProvider.overrideWithValue([this] {
      answers.emplace_back();
      return answers.back().future();
    }));
    overrides.push_back(coachClubProjectReaderProvider.overrideWithValue([this] {
      ++clubReads;
      return ui::Future<bool>::value(true);
    }));
    overrides.push_back(coachFizzServiceProvider.overrideWith(
        [this] { return std::make_unique<CoachFizzServiceNotifier>([this] { return nowMicros; }); }));
    container = std::make_unique<ui::ProviderContainer>(std::move(overrides));
    subscription.emplace(container->listen(coachFizzServiceProvider, [](const auto*, const auto&) {}));
    fakeLoop().flushMicrotasks();
  }
  void TearDown() override {
    subscription.reset();
    clubSubscription.reset();
    container.reset();
    resetAppLifecycleForTesting();
    fakeLoop().flushMicrotasks();
  }
  void signIn(const std::string& id) {
    testing::auth(*container).set(testing::signedIn(id, {}));
    fakeLoop().flushMicrotasks();
  }
  void signOut() {
    testing::auth(*container).set(AuthState{.isLoading = false});
    fakeLoop().flushMicrotasks();
  }
  void answer(std::size_t i, bool on) {
    answers.at(i).complete(on);
    fakeLoop().flushMicrotasks();
  }
  void resumeAfter(std::chrono::microseconds pause) {
    setAppLifecycleState(AppLifecycleState::paused);
    nowMicros += pause.count();
    setAppLifecycleState(AppLifecycleState::resumed);
    fakeLoop().flushMicrotasks();
  }
  bool offered() { return container->read(coachFizzServiceProvider); }

  std::shared_ptr<StateConnection> connection = testing::offlineStateConnection();
  std::optional<std::string> stored_;
  std::vector<std::string> writes;
  std::deque<ui::Completer<bool>> answers;
  int clubReads = 0;
  std::int64_t nowMicros = 1'000'000;
  std::unique_ptr<ui::ProviderContainer> container;
  std::optional<ui::ProviderSubscription<ui::NotifierProvider<CoachFizzServiceNotifier>>> subscription;
  std::optional<ui::ProviderSubscription<ui::FutureProvider<bool>>> clubSubscription;
};

TEST_F(CoachFizzTest, StartsFromTheStoredAnswer) {
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {"on", true}, {"off", false}, {std::nullopt, false}, {"ON", false}, {"yes", false}};
  for (const auto& [stored, expected] : cases) {
    SCOPED_TRACE(stored.value_or("<none>"));
    start(stored);
    EXPECT_EQ(offered(), expected);
    EXPECT_TRUE(answers.empty());  // nobody signed in: not asked
    subscription.reset();
    container.reset();
  }
}

TEST_F(CoachFizzTest, OnlyTheLatestAnswerIsAppliedAndStored) {
  start("off");
  signIn("u1");
  ASSERT_EQ(answers.size(), 1u);
  container->read(coachFizzServiceProvider.notifier()).refresh();
  answer(1, true);
  answer(0, false);
  EXPECT_TRUE(offered());
  EXPECT_EQ(writes, std::vector<std::string>{"on"});
  // A failed question keeps the state and the stored answer.
  container->read(coachFizzServiceProvider.notifier()).refresh();
  answers[2].completeError(ApiError("Boom", "x"));
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(offered());
  EXPECT_EQ(writes.size(), 1u);
}

TEST_F(CoachFizzTest, AsksAgainOnSignInButNotOnSignOut) {
  start("on");
  signIn("u1");
  EXPECT_EQ(answers.size(), 1u);
  signOut();
  EXPECT_EQ(answers.size(), 1u);
  signIn("u1");
  EXPECT_EQ(answers.size(), 2u);
}

TEST_F(CoachFizzTest, AResumeAfterFiveMinutesAsksAgainAndRereadsClubProjects) {
  start("on");
  signIn("u1");
  answer(0, true);
  clubSubscription.emplace(container->listen(coachClubProjectsAvailableProvider, [](const auto*, const auto&) {}));
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(clubReads, 1);
  resumeAfter(299s);
  EXPECT_EQ(answers.size(), 1u);
  resumeAfter(1s);  // 300 s after the last question
  EXPECT_EQ(answers.size(), 2u);
  container->read(coachClubProjectsAvailableProvider);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(clubReads, 2);
}

TEST_F(CoachFizzTest, EnabledNeedsTheServiceAndTheManagersSwitch) {
  struct Case {
    const char* name;
    const char* stored;
    bool showCoachFizz;
    bool enabled;
  };
  const Case cases[] = {
      {"service off", "off", true, false},
      {"switched off by the manager", "on", false, false},
      {"both on", "on", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SitePreferences prefs;
    prefs.showCoachFizz = c.showCoachFizz;
    start(c.stored, prefs);
    EXPECT_EQ(container->read(coachFizzEnabledProvider), c.enabled);
    subscription.reset();
    container.reset();
  }
}

}  // namespace
}  // namespace hf
