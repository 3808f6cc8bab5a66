// The diagnostics text a user can copy after a failure: platform and build, what failed (the
// call, status, request id, bodies, trace), the recent remembered failures, the live
// connection's state and recent log lines. Secrets are redacted before the text exists
// outside this module: bearer tokens, cookies, passwords, session tokens, secrets, and the
// proxy access headers (by name and by value).
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/config/api_settings.h"

namespace hf {

struct FailureDiagnosticsInput {
  std::string message;  // what the user saw
  std::optional<std::string> reason;
  std::exception_ptr error;  // its ApiErrorDetails are included when attached
  std::optional<std::string> trace;
  std::optional<std::string> connectionState;  // the live connection, when known
  std::vector<std::string> logLines;
};

std::string collectFailureDiagnosticsReport(const FailureDiagnosticsInput& input);

// Replaces secrets in `text` with "[redacted]": the values of `secretHeaders` and of the
// current session token wherever they appear, header lines of credentials, bearer tokens,
// and JSON members or query parameters named like tokens, passwords, secrets or cookies.
std::string redactDiagnostics(const std::string& text, const AccessHeaders& secretHeaders);

}  // namespace hf
