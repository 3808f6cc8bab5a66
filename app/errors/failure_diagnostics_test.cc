#include "app/errors/failure_diagnostics.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/api/client_headers.h"
#include "app/api/errors.h"
#include "app/api/read_failures.h"

namespace hf {
namespace {

TEST(RedactDiagnostics, RemovesEverySecretItKnowsOf) {
  auto previous = setSessionSource([] { return SessionSnapshot{.token = "sess-abcdef"}; });
  const AccessHeaders access = {{"CF-Access-Client-Secret", "proxy-s3cret"}};
  struct Case {
    const char* name;
    const char* text;
    const char* redacted;
  };
  const Case cases[] = {
      {"bearer", "Authorization: Bearer abc.def", "Authorization: [redacted]"},
      {"bearer inline", "sent Bearer abc.def-1 to", "sent Bearer [redacted] to"},
      {"cookie line", "Set-Cookie: sid=1; HttpOnly", "Set-Cookie: [redacted]"},
      {"json password", R"({"identifier":"ada","password":"hunter2"})",
       R"({"identifier":"ada","password":"[redacted]"})"},
      {"json token number", R"({"sessionToken":12345,"x":1})", R"({"sessionToken":"[redacted]","x":1})"},
      {"json client secret", R"({"clientSecret":"q\"w"})", R"({"clientSecret":"[redacted]"})"},
      {"query", "/login?flow=1&token=zzz&x=2", "/login?flow=1&token=[redacted]&x=2"},
      {"access header value anywhere", "echo proxy-s3cret", "echo [redacted]"},
      {"access header line", "cf-access-client-secret: whatever", "cf-access-client-secret: [redacted]"},
      {"session token anywhere", "got sess-abcdef back", "got [redacted] back"},
      {"ordinary text kept", R"({"teamId":"t1","name":"Tokens FC"})",
       R"({"teamId":"t1","name":"Tokens FC"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(redactDiagnostics(c.text, access), c.redacted);
  }
  setSessionSource(std::move(previous));
}

TEST(FailureDiagnostics, ReportTheCallAndRecentFailuresWithoutSecrets) {
  clearRememberedReadFailures();
  auto previousLogger = setReadFailureLogger([](const std::string&, const std::exception_ptr&) {});
  auto error = std::make_exception_ptr(ApiError("TacticChanged", "Reload", {.status = 409}));
  auto details = std::make_shared<ApiErrorDetails>();
  details->url = "https://api.example.com/tactic/SaveTactic";
  details->status = 409;
  details->requestOnceId = "id-1";
  details->requestText = R"({"tacticId":"t","password":"pw-123"})";
  attachErrorDetails(error, details);
  noteReadFailure("saveTactic", error);

  const std::string report = collectFailureDiagnosticsReport({
      .message = "The tactic could not be saved",
      .error = error,
      .connectionState = "connected",
      .logLines = {"[read] x failed: Authorization: Bearer abc"},
  });
  for (const char* expected :
       {"Platform: linux", "What failed: The tactic could not be saved",
        "Error: TacticChanged: Reload \u00B7 HTTP 409", "Call: POST https://api.example.com/tactic/SaveTactic",
        "Request id: id-1", R"(Request body: {"tacticId":"t","password":"[redacted]"})",
        "saveTactic: TacticChanged: Reload", "Live connection: connected",
        "Authorization: Bearer [redacted]"}) {
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
  }
  EXPECT_EQ(report.find("pw-123"), std::string::npos);
  setReadFailureLogger(std::move(previousLogger));
}

}  // namespace
}  // namespace hf
