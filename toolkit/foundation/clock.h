// The wall clock every toolkit and app reading of "now" goes through. The event loop
// installs itself as the source, so the fake loop fakes dates as well as timers.
#pragma once

#include <cstdint>
#include <functional>

namespace ui {

// Microseconds since the Unix epoch, UTC, from the installed source (the system clock when
// none is installed).
int64_t wallClockMicros();

// Replaces the source; returns the previous one (empty means the system clock).
std::function<int64_t()> setWallClockSource(std::function<int64_t()> source);

}  // namespace ui
