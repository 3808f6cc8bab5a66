#include "app/api/read_failures.h"

#include <gtest/gtest.h>

#include <memory>

namespace hf {
namespace {

class ReadFailuresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearRememberedReadFailures();
    previous_ = setReadFailureLogger(
        [this](const std::string& line, const std::exception_ptr&) { lines_.push_back(line); });
  }
  void TearDown() override { setReadFailureLogger(std::move(previous_)); }

  std::vector<std::string> lines_;
  ReadFailureLogger previous_;
};

std::exception_ptr withDetails(std::exception_ptr error, std::optional<int> status) {
  auto details = std::make_shared<ApiErrorDetails>();
  details->url = "https://api.example.com/tactic/SaveTactic";
  details->status = status;
  details->requestOnceId = "0f8e";
  attachErrorDetails(error, details);
  return error;
}

TEST_F(ReadFailuresTest, DescribesEachKindInOneLine) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    const char* text;
  };
  const Case cases[] = {
      {"api error with details",
       withDetails(std::make_exception_ptr(ApiError("TacticChanged", "", {.status = 409})),
                   std::nullopt),
       "TacticChanged \u00B7 HTTP 409 \u00B7 POST /tactic/SaveTactic \u00B7 request 0f8e"},
      {"api error with description", std::make_exception_ptr(ApiError("Retry", "Later")),
       "Retry: Later"},
      {"details give the status",
       withDetails(std::make_exception_ptr(ApiHttpError(502, "Bad gateway")), 502),
       "ApiHttpError: Bad gateway \u00B7 HTTP 502 \u00B7 POST /tactic/SaveTactic \u00B7 request "
       "0f8e"},
      {"http error without details", std::make_exception_ptr(ApiHttpError(500, "Boom")),
       "ApiHttpError: Boom"},
      {"time-out", std::make_exception_ptr(ApiTimeoutError("x")),
       "Timed out waiting for the server"},
      {"network", std::make_exception_ptr(ApiNetworkError()),
       "The server could not be reached (no response)"},
      {"abort", std::make_exception_ptr(ApiAbortError()), "AbortError: Aborted"},
      {"invalid response", std::make_exception_ptr(ApiInvalidResponseError("Bad body")),
       "Bad body"},
      {"foreign exception", std::make_exception_ptr(std::runtime_error("oops")),
       "runtime_error: oops"},
      {"foreign network words", std::make_exception_ptr(std::runtime_error("Failed To Fetch x")),
       "The server could not be reached (no response)"},
      {"thrown text with network words", std::make_exception_ptr(std::string("failed to fetch")),
       "String: failed to fetch"},
      {"none", nullptr, "Unknown error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describeFailure(c.error), c.text);
  }
}

TEST_F(ReadFailuresTest, NotesEachErrorObjectOnceAndSkipsNoDataCodes) {
  const auto shared = std::make_exception_ptr(ApiHttpError(500, "Boom"));
  noteReadFailure("teamCard", shared);
  noteReadFailure("teamHeader", shared);  // the same failed read seen by a second panel
  const auto foreign = std::make_exception_ptr(std::runtime_error("x"));
  noteReadFailure("a", foreign);
  noteReadFailure("a", foreign);
  noteReadFailure("text", std::make_exception_ptr(std::string("plain")));
  noteReadFailure("text", std::make_exception_ptr(std::string("plain")));
  noteReadFailure("stats", std::make_exception_ptr(ApiError("StatsUnavailable", "")));
  noteReadFailure("live", std::make_exception_ptr(ApiError("MatchStillPlaying", "")));

  EXPECT_EQ(lines_, (std::vector<std::string>{"[read] teamCard failed: ApiHttpError: Boom",
                                              "[read] a failed: runtime_error: x",
                                              "[read] text failed: String: plain",
                                              "[read] text failed: String: plain"}));
  ASSERT_EQ(rememberedReadFailures().size(), 4u);
  EXPECT_EQ(rememberedReadFailures()[0].label, "teamCard");
  EXPECT_EQ(rememberedReadFailures()[0].atMs, 1704067200000);  // the fake loop's wall clock
}

TEST_F(ReadFailuresTest, RemembersTheLatestTwentyFive) {
  for (int i = 0; i < 26; ++i) {
    noteReadFailure("read" + std::to_string(i), std::make_exception_ptr(ApiNetworkError()));
  }
  const auto list = rememberedReadFailures();
  ASSERT_EQ(list.size(), 25u);
  EXPECT_EQ(list.front().label, "read1");
  EXPECT_EQ(list.back().label, "read25");
}

TEST_F(ReadFailuresTest, PanelReadReportsTheFirstFailingKey) {
  ReadFailures failures;
  auto recoverA = failures.recover<int>("a", -1);
  EXPECT_EQ(recoverA(std::make_exception_ptr(ApiError("StatsUnavailable", ""))), -1);
  EXPECT_EQ(failures.panelRead({"a", "b"}).status, PanelReadStatus::notCounted);
  EXPECT_TRUE(failures.notCounted("a"));
  EXPECT_FALSE(failures.hasFailure("a"));
  EXPECT_TRUE(lines_.empty());

  failures.record("c", std::make_exception_ptr(ApiHttpError(500, "C")));
  failures.record("b", std::make_exception_ptr(ApiHttpError(500, "B")));
  const PanelRead read = failures.panelRead({"a", "b", "c"});
  EXPECT_EQ(read.status, PanelReadStatus::failed);
  EXPECT_EQ(read.message, "ApiHttpError: B");
  EXPECT_EQ(failures.failureText("c"), "ApiHttpError: C");
  EXPECT_EQ(failures.panelRead({"x"}).status, PanelReadStatus::ready);
  EXPECT_EQ(lines_.size(), 2u);
}

TEST_F(ReadFailuresTest, ReadFallbackNotesAndReturnsTheFallback) {
  auto handler = readFallback<std::string>("getFeatureGates", "none");
  EXPECT_EQ(handler(std::make_exception_ptr(ApiNetworkError())), "none");
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        "[read] getFeatureGates failed: The server could not be reached (no "
                        "response)"}));
}

}  // namespace
}  // namespace hf
