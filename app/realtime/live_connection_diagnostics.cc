#include "app/realtime/live_connection_diagnostics.h"

#include <optional>
#include <vector>

#include "app/i18n/i18n.h"
#include "app/realtime/error_modal_port.h"
#include "toolkit/foundation/clock.h"
#include "toolkit/foundation/date_time.h"

namespace hf {
namespace {

constexpr const char* kAbsent = "\xE2\x80\x94";  // an em dash

std::string timeText(std::int64_t epochMs) {
  return ui::DateTime::fromMillisecondsSinceEpoch(epochMs, /*isUtc=*/true).toIso8601String();
}

std::string timeText(const std::optional<std::int64_t>& epochMs) {
  return epochMs ? timeText(*epochMs) : std::string(kAbsent);
}

std::string padLevel(std::string level) {
  if (level.size() < 5) level.append(5 - level.size(), ' ');
  return level;
}

}  // namespace

std::string liveConnectionDiagnosticsText(const StateConnectionDiagnostics& d,
                                          std::int64_t copiedAtMs) {
  std::string topics;
  for (std::size_t i = 0; i < d.topics.size(); ++i) topics += (i ? ", " : "") + d.topics[i];
  std::vector<std::string> lines = {
      "Hoopforge real time connection",
      "Copied at: " + timeText(copiedAtMs),
      "Platform: linux",
      std::string("Status: ") + toString(d.status),
      "Endpoint: " + d.endpoint,
      "Transport: " + d.transport,
      "Retries: " + std::to_string(d.retries),
      "Last connected: " + timeText(d.lastConnectedAt),
      "Last error: " + d.lastError.value_or(kAbsent),
      "Last error at: " + timeText(d.lastErrorAt),
      "Topics: " + (d.topics.empty() ? std::string(kAbsent) : topics),
      "",
      "Log (oldest first):",
  };
  for (const StateConnectionLogEntry& entry : d.log) {
    lines.push_back(timeText(entry.time) + "  " + padLevel(entry.level) + "  " + entry.message);
  }
  if (d.log.empty()) lines.emplace_back(kAbsent);
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

std::string liveConnectionDiagnosticsText(const StateConnectionDiagnostics& diagnostics) {
  return liveConnectionDiagnosticsText(diagnostics, ui::wallClockMicros() / 1000);
}

void showLiveConnectionProblem(const std::string& titleKey, const StateConnection& connection) {
  ErrorModalMessage message;
  message.title = translate(titleKey);
  message.message = translate("other.liveUpdatesAreNotArriving");
  message.developerData = liveConnectionDiagnosticsText(connection.diagnostics());
  showErrorModal(message);
}

}  // namespace hf
