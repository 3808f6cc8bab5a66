#include "app/realtime/live_connection_diagnostics.h"

#include <gtest/gtest.h>

#include "app/realtime/error_modal_port.h"

namespace hf {
namespace {

constexpr std::int64_t kCopiedAt = 1772388245123;  // 2026-03-01T18:04:05.123Z

TEST(LiveConnectionDiagnostics, WritesDashesForAConnectionThatNeverConnected) {
  StateConnectionDiagnostics d;
  d.endpoint = "https://game.test/hubs/state";
  EXPECT_EQ(liveConnectionDiagnosticsText(d, kCopiedAt),
            "Hoopforge real time connection\n"
            "Copied at: 2026-03-01T18:04:05.123Z\n"
            "Platform: linux\n"
            "Status: idle\n"
            "Endpoint: https://game.test/hubs/state\n"
            "Transport: WebSockets\n"
            "Retries: 0\n"
            "Last connected: \xE2\x80\x94\n"
            "Last error: \xE2\x80\x94\n"
            "Last error at: \xE2\x80\x94\n"
            "Topics: \xE2\x80\x94\n"
            "\n"
            "Log (oldest first):\n"
            "\xE2\x80\x94");
}

TEST(LiveConnectionDiagnostics, WritesTopicsErrorsAndPaddedLogLines) {
  StateConnectionDiagnostics d;
  d.status = StateConnectionStatus::reconnecting;
  d.endpoint = "e";
  d.retries = 3;
  d.lastError = "";  // empty, not absent
  d.lastErrorAt = 1000;
  d.lastConnectedAt = 0;
  d.topics = {"team:t1", "match:m2"};
  d.log = {{0, "info", "status: connected"}, {1, "error", "dropped: boom"}};
  EXPECT_EQ(liveConnectionDiagnosticsText(d, 0),
            "Hoopforge real time connection\n"
            "Copied at: 1970-01-01T00:00:00.000Z\n"
            "Platform: linux\n"
            "Status: reconnecting\n"
            "Endpoint: e\n"
            "Transport: WebSockets\n"
            "Retries: 3\n"
            "Last connected: 1970-01-01T00:00:00.000Z\n"
            "Last error: \n"
            "Last error at: 1970-01-01T00:00:01.000Z\n"
            "Topics: team:t1, match:m2\n"
            "\n"
            "Log (oldest first):\n"
            "1970-01-01T00:00:00.000Z  info   status: connected\n"
            "1970-01-01T00:00:00.001Z  error  dropped: boom");
}

TEST(LiveConnectionDiagnostics, ShowsASnapshotOfTheConnectionInTheErrorModal) {
  StateConnectionHooks hooks;
  hooks.hubUrl = "https://game.test/hubs/state";
  hooks.hasSession = [] { return false; };
  hooks.logger = [](const std::string&, const std::string&) {};
  auto connection = StateConnection::create(std::move(hooks));
  connection->stop();  // one log line
  std::vector<ErrorModalMessage> shown;
  auto previous = setErrorModalPresenter({.showMessage = [&](const ErrorModalMessage& m) {
    shown.push_back(m);
  }});
  showLiveConnectionProblem("other.realTimeConnectionDown", *connection);
  connection->stop();  // a later change does not reach the shown text
  setErrorModalPresenter(previous);
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_TRUE(shown[0].developerData);
  EXPECT_NE(shown[0].developerData->find("Endpoint: https://game.test/hubs/state\n"), std::string::npos);
  EXPECT_NE(shown[0].developerData->find("info   stopped with the session"), std::string::npos);
  EXPECT_EQ(shown[0].developerData->find("stopped with the session"),
            shown[0].developerData->rfind("stopped with the session"));
}

}  // namespace
}  // namespace hf
