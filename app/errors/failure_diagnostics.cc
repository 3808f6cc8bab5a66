#include "app/errors/failure_diagnostics.h"

#include "app/api/client_headers.h"
#include "app/api/errors.h"
#include "app/api/read_failures.h"
#include "toolkit/foundation/date_time.h"
#include "toolkit/foundation/regexp.h"

namespace hf {

namespace {

constexpr const char kRedacted[] = "[redacted]";

void replaceAll(std::string& text, const std::string& secret) {
  if (secret.size() < 4) return;  // too short to be told apart from ordinary text
  for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
    text.replace(at, secret.size(), kRedacted);
    at += sizeof(kRedacted) - 1;
  }
}

}  // namespace

std::string redactDiagnostics(const std::string& input, const AccessHeaders& secretHeaders) {
  std::string text = input;
  for (const auto& [name, value] : secretHeaders) replaceAll(text, value);
  if (const auto token = currentSession().token) replaceAll(text, *token);

  static const ui::RegExp kBearer("\\b(Bearer)\\s+[A-Za-z0-9\\-._~+/=]+", "gi");
  static const ui::RegExp kHeaderLine(
      "^(\\s*(?:authorization|proxy-authorization|cookie|set-cookie|x-session-token)\\s*:\\s*).*$",
      "gim");
  static const ui::RegExp kJsonMember(
      "(\"[A-Za-z_\\-]*(?:token|password|passwd|secret|cookie|authorization|credential)"
      "[A-Za-z_\\-]*\"\\s*:\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}\\]\\s]+)",
      "gi");
  static const ui::RegExp kQueryParam(
      "([?&;](?:[A-Za-z_]*token|password|secret|code)=)[^&\\s\"]+", "gi");
  text = kBearer.replaceAll(text, "$1 [redacted]");
  text = kHeaderLine.replaceAll(text, "$1[redacted]");
  text = kJsonMember.replaceAll(text, "$1\"[redacted]\"");
  text = kQueryParam.replaceAll(text, "$1[redacted]");
  for (const auto& [name, value] : secretHeaders) {
    const ui::RegExp line("^(\\s*" + ui::RegExp("[.*+?^${}()|[\\]\\\\]").replaceAll(name, "\\$&") +
                              "\\s*:\\s*).*$",
                          "gim");
    text = line.replaceAll(text, "$1[redacted]");
  }
  return text;
}

std::string collectFailureDiagnosticsReport(const FailureDiagnosticsInput& input) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\n"; };
  line("Platform: linux");
  line("Client: " + clientVersion() + " (" + buildLabel() + ")");
  line("Time: " + ui::DateTime::now().toUtc().toIso8601String());
  line("");
  line("What failed: " + input.message);
  if (input.reason) line("Reason: " + *input.reason);
  if (input.error) {
    line("Error: " + describeFailure(input.error));
    if (const auto details = errorDetailsOf(input.error)) {
      line("Call: " + details->method + " " + details->url);
      if (details->status) line("Status: " + std::to_string(*details->status));
      if (details->requestOnceId) line("Request id: " + *details->requestOnceId);
      if (details->requestText) line("Request body: " + *details->requestText);
      if (details->responseText) line("Response body: " + *details->responseText);
    }
  }
  if (input.trace) line("Trace:\n" + *input.trace);
  line("");
  line("Recent failures:");
  const auto failures = rememberedReadFailures();
  if (failures.empty()) line("  (none)");
  for (const RememberedReadFailure& f : failures) {
    line("  " + ui::DateTime::fromMillisecondsSinceEpoch(f.atMs, true).toIso8601String() + " " +
         f.label + ": " + f.text);
  }
  if (input.connectionState) line("Live connection: " + *input.connectionState);
  if (!input.logLines.empty()) {
    line("");
    line("Log:");
    for (const std::string& logLine : input.logLines) line("  " + logLine);
  }
  return redactDiagnostics(out, accessHeadersFromEnvironment());
}

}  // namespace hf
