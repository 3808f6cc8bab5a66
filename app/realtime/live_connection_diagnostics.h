// The report on the live connection that a manager can copy when live updates stop: a plain
// text made from one StateConnectionDiagnostics snapshot, and the error modal that shows it
// (opened by the shell's realtime status badge). Loop thread only.
#pragma once

#include <cstdint>
#include <string>

#include "app/realtime/state_connection.h"

namespace hf {

// The report's lines joined by "\n" (no final line feed). Times are ISO 8601 UTC with
// milliseconds; an absent time or value is written "—". `copiedAtMs` is when it was made.
std::string liveConnectionDiagnosticsText(const StateConnectionDiagnostics& diagnostics,
                                          std::int64_t copiedAtMs);
// The same, copied now (the loop's wall clock).
std::string liveConnectionDiagnosticsText(const StateConnectionDiagnostics& diagnostics);

// Opens the global error modal: title = the translation of `titleKey`, message = the
// translation of "other.liveUpdatesAreNotArriving", developer data = the report on a snapshot
// of `connection` taken now (later changes of the connection do not change it).
void showLiveConnectionProblem(const std::string& titleKey, const StateConnection& connection);

}  // namespace hf
