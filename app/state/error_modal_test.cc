#include "app/state/error_modal.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/api/api_test_support.h"
#include "app/api/errors.h"
#include "app/i18n/i18n.h"
#include "app/realtime/error_modal_port.h"

namespace hf {
namespace {

using namespace std::chrono_literals;
using testing::fakeLoop;

std::exception_ptr apiError(const std::string& code) {
  return std::make_exception_ptr(ApiError(code, code));
}

UserFacingError titled(const std::string& title, const std::string& message = "m") {
  UserFacingError error;
  error.explicitTitle = title;
  error.explicitMessage = message;
  return error;
}

// A fresh process-wide service on the fake loop's wall clock; the container is made on demand
// so that reports can arrive before the notifier exists.
class ErrorModalTest : public ::testing::Test {
 protected:
  ErrorModalTest() : previous_(ErrorModalService::install(std::make_shared<ErrorModalService>())) {}
  ~ErrorModalTest() override {
    if (presenterInstalled_) setErrorModalPresenter(previousPresenter_);
    container_.reset();
    ErrorModalService::install(std::move(previous_));
  }

  ui::ProviderContainer& container() {
    if (!container_) container_ = std::make_unique<ui::ProviderContainer>();
    return *container_;
  }
  const ErrorModalState& state() { return container().read(errorModalProvider); }
  ErrorModalNotifier& notifier() { return container().read(errorModalProvider.notifier()); }
  std::vector<std::string> shownTitles() {
    std::vector<std::string> titles;
    if (state().current) titles.push_back(state().current->title());
    for (const UserFacingError& e : state().queue) titles.push_back(e.title());
    return titles;
  }

  std::shared_ptr<ErrorModalService> previous_;
  ErrorModalPresenter previousPresenter_;
  bool presenterInstalled_ = false;
  std::unique_ptr<ui::ProviderContainer> container_;
};

TEST_F(ErrorModalTest, DropsARepeatOfTheSameTextWithinTheWindow) {
  struct Case {
    const char* name;
    UserFacingError second;
    ui::Duration gap;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"same text 500 ms later", titled("A"), 500ms, {"A"}},
      {"same text 1300 ms later", titled("A"), 1300ms, {"A", "A"}},
      {"same title, other message", titled("A", "other"), 10ms, {"A", "A"}},
      {"other title", titled("B"), 0ms, {"A", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    container_.reset();  // the service outlives the notifier's subscription
    ErrorModalService::install(std::make_shared<ErrorModalService>());
    state();
    ErrorModalService::instance().show(titled("A"));
    fakeLoop().elapse(c.gap);
    ErrorModalService::instance().show(c.second);
    EXPECT_EQ(shownTitles(), c.titles);
  }
}

TEST_F(ErrorModalTest, KeepsOnlyTheLatestReportUntilTheNotifierSubscribes) {
  ErrorModalService::instance().show(titled("A"));
  ErrorModalService::instance().show(titled("B"));
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"B"}));
  EXPECT_FALSE(ErrorModalService::instance().hasPendingError());

  // Once the notifier is gone, reports are held again for the next one.
  container_.reset();
  ErrorModalService::instance().show(titled("C"));
  EXPECT_TRUE(ErrorModalService::instance().hasPendingError());
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"C"}));
}

TEST_F(ErrorModalTest, DismissShowsQueuedErrorsInArrivalOrderThenCloses) {
  state();
  for (const char* title : {"A", "B", "C", "D"}) ErrorModalService::instance().show(titled(title));
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"A", "B", "C", "D"}));
  for (const char* next : {"B", "C", "D"}) {
    notifier().dismissCurrent();
    ASSERT_TRUE(state().current);
    EXPECT_EQ(state().current->title(), next);
  }
  notifier().dismissCurrent();
  EXPECT_EQ(state(), ErrorModalState{});
  notifier().dismissCurrent();  // nothing shown: stays closed
  EXPECT_EQ(state(), ErrorModalState{});
}

TEST_F(ErrorModalTest, ReportErrorMapsOptionsAndSkipsManagerNameRequired) {
  state();
  reportError(apiError("ManagerNameRequired"));
  EXPECT_FALSE(state().current);

  reportError(apiError("Retry"), {.title = "", .fallbackMessage = ""});
  ASSERT_TRUE(state().current);
  EXPECT_EQ(state().current->title(), translate("shared.somethingWentWrong"));
  EXPECT_EQ(state().current->message(),
            translate("shared.weCouldNotCompleteThatActionPleaseTryAgain"));
  ASSERT_TRUE(state().current->developerData);
  EXPECT_NE(state().current->developerData->find("Retry"), std::string::npos);

  reportError(apiError("Retry"), {.title = "Bids", .fallbackMessage = "Bid not placed"});
  ASSERT_EQ(state().queue.size(), 1u);
  EXPECT_EQ(state().queue[0].title(), "Bids");
  EXPECT_EQ(state().queue[0].message(), "Bid not placed");
}

TEST_F(ErrorModalTest, DetailsModalAndInstalledPresenterReachTheModal) {
  state();
  previousPresenter_ = installErrorModalPresenter();
  presenterInstalled_ = true;
  showErrorDetailsModal("Saved nothing", std::nullopt, {"row 1"}, "trace");
  ASSERT_TRUE(state().current);
  EXPECT_EQ(state().current->title(), translate("shared.somethingWentWrong"));
  EXPECT_EQ(state().current->message(), "Saved nothing");
  EXPECT_EQ(state().current->rows, (std::vector<std::string>{"row 1"}));

  showErrorModal(ErrorModalMessage{.title = "Chat", .message = "Offline", .rows = {}, .developerData = {}});
  showErrorModal(apiError("Retry"), "Try later");
  ASSERT_EQ(state().queue.size(), 2u);
  EXPECT_EQ(state().queue[0].title(), "Chat");
  EXPECT_EQ(state().queue[0].message(), "Offline");
  EXPECT_EQ(state().queue[1].message(), "Try later");
}

}  // namespace
}  // namespace hf
