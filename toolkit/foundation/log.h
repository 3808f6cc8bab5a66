// Diagnostic output. Every diagnostic line of the toolkit and the app goes through
// debugPrint, so tests can capture it. Thread-safe.
#pragma once

#include <functional>
#include <string_view>

namespace ui {

using DebugPrintSink = std::function<void(std::string_view line)>;

// Writes one line (a newline is appended) to the installed sink, stderr by default.
void debugPrint(std::string_view line);

// Writes "[tag] message" through debugPrint.
void logTagged(std::string_view tag, std::string_view message);

// Installs a sink (empty restores stderr); returns the previous one.
DebugPrintSink setDebugPrintSink(DebugPrintSink sink);

}  // namespace ui
