#include "app/errors/client_error_reporter.h"

#include <gtest/gtest.h>

#include "app/api/errors.h"
#include "app/api/read_failures.h"
#include "toolkit/testing/uncaught_errors.h"

namespace hf {
namespace {

class ClientErrorReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearRememberedReadFailures();
    previousLogger_ = setReadFailureLogger(
        [this](const std::string& line, const std::exception_ptr&) { lines_.push_back(line); });
  }
  void TearDown() override { setReadFailureLogger(std::move(previousLogger_)); }

  static FailureNote note() {
    return [](const std::string& label, const std::exception_ptr& e, std::optional<std::string> t) {
      noteReadFailure(label, e, std::move(t));
    };
  }

  std::vector<std::string> lines_;
  ReadFailureLogger previousLogger_;
};

TEST_F(ClientErrorReporterTest, NotesEscapedErrorsOnceAndChainsThePreviousHandlers) {
  int platformCalls = 0;
  int frameworkCalls = 0;
  ClientErrorReporter reporter(note(), [&](const FrameworkErrorDetails&) { ++frameworkCalls; },
                               [&](std::exception_ptr) { ++platformCalls; });
  const auto error = std::make_exception_ptr(std::runtime_error("boom"));
  reporter.onFrameworkError({"hoopforge boot", error, "#0 main"});
  EXPECT_TRUE(reporter.onPlatformError(error));  // the same object: noted once
  EXPECT_TRUE(reporter.onPlatformError(std::make_exception_ptr(ApiError("StatsUnavailable", ""))));
  EXPECT_TRUE(reporter.onPlatformError(std::make_exception_ptr(ApiNetworkError())));
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        "[read] hoopforge boot failed: runtime_error: boom",
                        "[read] Unhandled client error failed: The server could not be reached "
                        "(no response)"}));
  EXPECT_EQ(rememberedReadFailures()[0].trace, "#0 main");
  EXPECT_EQ(platformCalls, 3);
  EXPECT_EQ(frameworkCalls, 1);

  ClientErrorReporter alone(note(), nullptr, nullptr);
  EXPECT_TRUE(alone.onPlatformError(std::make_exception_ptr(std::runtime_error("x"))));
}

TEST_F(ClientErrorReporterTest, InstallsOnceAndReceivesUnhandledAsyncErrors) {
  ClientErrorReporter::install();
  ClientErrorReporter* first = ClientErrorReporter::instance();
  ClientErrorReporter::install();
  EXPECT_EQ(ClientErrorReporter::instance(), first);
  ASSERT_NE(first, nullptr);
  ui::testing::UncaughtErrors chained;  // the handler in force before is still called
  ui::reportUncaughtError(std::make_exception_ptr(std::runtime_error("lost")));
  EXPECT_EQ(chained.messages(), std::vector<std::string>{"lost"});
  ASSERT_FALSE(rememberedReadFailures().empty());
  EXPECT_EQ(rememberedReadFailures().back().label, "Unhandled client error");
}

}  // namespace
}  // namespace hf
