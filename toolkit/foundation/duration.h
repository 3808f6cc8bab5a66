// Time spans and points used across the toolkit.
#pragma once

#include <chrono>

namespace ui {

// Every span in the toolkit is microseconds; literals like 300ms convert implicitly.
using Duration = std::chrono::microseconds;

// A point on the event loop's monotonic clock (virtual under the fake loop).
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

}  // namespace ui
